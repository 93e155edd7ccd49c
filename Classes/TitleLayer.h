#pragma once
// The title screen: a character who looks away and then at the player, the
// pulsing logo, start and ranking, the maker's and other apps, a row of icons
// (sound on/off, share on Twitter, help) and the best score. Start opens the
// stage select screen; help opens the help pages over the title; the rest go
// to the host. Only a portrait window gets a layout; a landscape one stays
// empty. Keys, the back key included, are left alone here.

#include "Utils/ScreenSheet.h"
#include "GameMode.h"

#include "engine/base/Geometry.h"
#include "engine/events/Event.h"
#include "engine/scene/Scene.h"

#include <ctime>
#include <functional>
#include <string>

namespace engine {
class Label;
class Sprite;
} // namespace engine

class TitleLayer : public engine::Scene {
public:
    // Children and buttons, by tag (for children the tag is also the z-order).
    enum Tag {
        kTagBackground = 1,
        kTagCharacter = 2, // the blink sparkles carry it too
        kTagLogo = 6,
        kTagMainMenu = 7,  // start and ranking
        kTagAppsMenu = 8,  // more apps and the maker's apps
        kTagIconMenu = 9,  // sound, Twitter, help
        kTagStartButton = 12,
        kTagRankingButton = 13,
        kTagMoreAppsButton = 15,
        kTagZantroButton = 16,
        kTagSoundToggle = 17,
        kTagTwitterButton = 18,
        kTagHelpButton = 19,
        kTagNewBadge = 20,
        kTagBestLabel = 22,
        kTagHelp = 23,
    };

    // Seconds since the epoch; the title asks it for "now".
    using Clock = std::function<std::time_t()>;

    static TitleLayer* create();
    static TitleLayer* scene();

    ~TitleLayer() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool init() override;
    virtual void onKeyPressed(engine::KeyCode key, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);
    // A sparkle that plays the three light frames with `frameDelay` seconds each
    // and removes itself: once = fade in, then back out; else out, `pause`
    // seconds, in. The caller places and adds it; null without the frames.
    virtual engine::Sprite* createBlinkSprite(float frameDelay, float pause, bool once);

    // The best label, or null (landscape).
    engine::Label* getBestLabel() const;
    // Shows "new" on the maker's apps button when the player has not opened
    // them since the release, or not for 10 days.
    void setNewBadge();
    void gameStart();
    // Replaces the scene by the stage select screen in a 0.8 s fade; the mode is not used there.
    void gameStart(GameMode mode);
    void setTitleMenusEnabled(bool enabled);

    void startTouched(engine::Ref* sender);
    void rankingTouched(engine::Ref* sender);
    void moreAppsTouched(engine::Ref* sender);
    void zantroMoreAppsTouched(engine::Ref* sender);
    void soundTouched(engine::Ref* sender);
    void twitterTouched(engine::Ref* sender);
    void helpTouched(engine::Ref* sender);
    // The end of the screenshot of twitterTouched: shares it, or only the text
    // when no file was written.
    void afterCaptured(bool succeeded, const std::string& path);

    // An empty clock restores the system's time.
    static void setClock(Clock clock);
    static std::time_t now();

private:
    TitleLayer();

    // Loaded with the screen, unloaded when the last screen of its kind goes.
    ScreenSheet sheet;
    void buildPortrait();
    void runCharacterLoop();
    void addCharacterBlink();

    bool isPortrait = false;
    // A press that leaves the screen, or asks for a capture, runs once: a second
    // press in the same frame would build a second scene or open a second composer.
    bool isLeaving = false;
    bool isSharing = false;
    engine::Size winSize;
    engine::Vec2 centerPoint;
    engine::Vec2 bestLabelPosition;
};
