#pragma once
// The full-window overlay of the game scene, in one of two roles:
// - the loading layer: a gauge that fills with the play field's build progress
//   and a randomised animation of 4 to 5 s, whichever is behind, and a start
//   button that turns active when both are full;
// - the pause menu: back to the game, back to the title, the maker's other apps.
// It blocks every touch to what lies beneath it and reports its buttons to its
// delegate (the game scene).

#include "ModalLayer.h"

class PauseDelegate;

namespace engine {
class Menu;
}

class PauseLayer : public ModalLayer {
public:
    // Children, by tag (the tag is also the z-order).
    enum Tag {
        kTagDimmer = 1,
        kTagPanel = 2,
        kTagBackGame = 3,  // in the menu kTagGameMenu
        kTagBackTitle = 4, // in the menu kTagGameMenu
        kTagMoreApps = 5,  // in the menu kTagAppsMenu
        kTagGameMenu = 6,
        kTagAppsMenu = 7,
        kTagStartMenu = 8,
        kTagStartButton = 9, // in the menu kTagStartMenu
        kTagGauge = 10,
        kTagCaption = 11,
        kTagCarrier = 12,
    };

    // `isLoading`: the loading layer, else the pause menu. The delegate is not owned.
    static PauseLayer* create(PauseDelegate* delegate, bool isLoading);
    bool initWithDelegate(PauseDelegate* delegate, bool isLoading);

    // The real build progress, 0 to 100, that the play field reports.
    virtual float getPercentage() const { return percentage; }
    virtual void setPercentage(float value) { percentage = value; }
    PauseDelegate* getDelegate() const { return delegate; }
    // The back-to-game / back-to-title menu, or null.
    engine::Menu* getMenu() const;

    void restartTouched(engine::Ref* sender);
    void titleTouched(engine::Ref* sender);
    void moreAppsTouched(engine::Ref* sender);
    void playTouched(engine::Ref* sender);

    // The loading role's steps: the filling animation, the gauge every frame,
    // and the end of loading.
    void startMeterAnim();
    void meterUpdate(float deltaSeconds);
    void prepareDone();

private:
    PauseLayer() = default;
    // `panel`: where the reference panel stands, in the layer's coordinates (design units).
    void buildPauseMenu(const engine::Vec2& panel);
    void buildLoading(const engine::Vec2& panel, const engine::Size& window);

    float percentage = 0;
    PauseDelegate* delegate = nullptr;
};
