#pragma once
// The play field: the large picture the player searches. A background of
// repeated tiles, the objects of the stage file, a crowd of mobs dealt into the
// free space between them and, among the mobs, the target. The game scene holds
// it as its child with tag 1; the camera moves it and the close-up zooms it.
//
// The picture is built when the scene's entering transition has finished,
// reporting its progress to the loading layer. Its per-frame step is the play
// clock, from gameStart() until the end of the play.

#include "StageBuildReport.h"
#include "StageData.h"
#include "TouchDelegate.h"

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

class GameScene;
class InputLayer;
class PauseLayer;

namespace engine {
class Sprite;
}

class GameLayer : public engine::Node, public TouchDelegate {
public:
    // Children, by tag (the tag is also the z-order, except the big target's, which has none).
    enum Tag {
        kTagBackground = 1,
        kTagBatch = 2,
        kTagMiss = 4,
        kTagCorrectMark = 5,
        kTagCameraAnchor = 6,
        kTagEffect = 7,
        kTagEffectText = 8,
        kTagInputLayer = 9,
    };
    static constexpr int kZOrderBigTarget = 3;
    // The follow action that keeps the camera anchor at the centre of the window.
    static constexpr int kFollowActionTag = 1;

    static GameLayer* create();
    ~GameLayer() override;
    bool init() override;

    virtual std::vector<engine::Sprite*> getArrayObjectSprite() const { return arrayObjectSprite; }
    virtual void setArrayObjectSprite(std::vector<engine::Sprite*> value) { arrayObjectSprite = value; }
    virtual std::vector<engine::Sprite*> getArrayFrontTarget() const { return arrayFrontTarget; }
    virtual void setArrayFrontTarget(std::vector<engine::Sprite*> value) { arrayFrontTarget = value; }
    virtual std::vector<engine::Rect> getArrayObjRectBefore() const { return arrayObjRectBefore; }
    virtual void setArrayObjRectBefore(std::vector<engine::Rect> value) { arrayObjRectBefore = value; }
    virtual std::vector<engine::Sprite*> getArrayMob() const { return arrayMob; }
    virtual void setArrayMob(std::vector<engine::Sprite*> value) { arrayMob = value; }
    virtual float getGameTime() const { return gameTime; }
    virtual void setGameTime(float value) { gameTime = value; }
    virtual engine::Rect getRectCamera() const { return rectCamera; }
    virtual void setRectCamera(engine::Rect value) { rectCamera = value; }
    virtual bool getIsTouchBegan() const { return isTouchBegan; }
    virtual void setIsTouchBegan(bool value) { isTouchBegan = value; }
    virtual engine::Sprite* getTargetMob() const { return targetMob; }
    virtual void setTargetMob(engine::Sprite* value) { targetMob = value; }
    virtual engine::Rect getTargetRectMust() const { return targetRectMust; }
    virtual void setTargetRectMust(engine::Rect value) { targetRectMust = value; }
    virtual engine::Sprite* getTargetMobBig() const { return targetMobBig; }
    virtual void setTargetMobBig(engine::Sprite* value) { targetMobBig = value; }
    virtual engine::Vec2 getAnchorPosMobBig() const { return anchorPosMobBig; }
    virtual void setAnchorPosMobBig(engine::Vec2 value) { anchorPosMobBig = value; }
    virtual float getMoveDistance() const { return moveDistance; }
    virtual void setMoveDistance(float value) { moveDistance = value; }
    virtual engine::Vec2 getPosTouchPre() const { return posTouchPre; }
    virtual void setPosTouchPre(engine::Vec2 value) { posTouchPre = value; }
    virtual engine::Rect getVisibleRect() const { return visibleRect; }
    virtual void setVisibleRect(engine::Rect value) { visibleRect = value; }
    virtual bool getIsCorrect() const { return isCorrect; }
    virtual void setIsCorrect(bool value) { isCorrect = value; }
    virtual bool getIsTimeOver() const { return isTimeOver; }
    virtual void setIsTimeOver(bool value) { isTimeOver = value; }
    virtual float getMissInterval() const { return missInterval; }
    virtual void setMissInterval(float value) { missInterval = value; }

    // What the input layer reports (window coordinates, design units).
    void changeTouchStatus(InputLayer::TouchStatus status) override;
    void changeTouchMoved(const engine::Vec2& delta) override;
    void touchBegan(const engine::Vec2& position) override;
    void touchMoved(const engine::Vec2& position) override;
    void touchEnded(const engine::Vec2& position) override;

    void onEnter() override;
    void onExit() override;
    // Builds the stage.
    void onEnterTransitionDidFinish() override;
    // The play clock.
    void update(float deltaSeconds) override;

    // The parent when it is a game scene, else null.
    GameScene* getGameScene() const;
    // The child with tag 9.
    InputLayer* getInputLayer() const;
    // What the stage build did (grid, crowd, target, data errors), for designers' checks.
    const StageBuildReport& getBuildReport() const { return buildReport; }

    // Camera.
    // Keeps a camera-anchor position where the follow action can centre it inside rectCamera.
    engine::Vec2 clampToCamera(const engine::Vec2& position) const;
    // Switches between the whole field shrunk to one tile and the normal view.
    void cameraReset();
    // Development aids: a coloured rectangle over the field, at z-order and tag `tag`.
    void showDebugView(const engine::Rect& rect, const engine::Color4B& color, int tag);
    void showDebugView(const engine::Rect& rect, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                       std::uint8_t opacity, int tag);
    void nodeRemoveFromParentAndCleanup(engine::Node* node);

    // Animations, hint and the clear effect.
    void animationMob(engine::Sprite* mob, std::string pattern, int kind);
    void animationTarget(engine::Sprite* sprite, std::string pattern, int number);
    void hint();
    void createEffectLayer();

    // Tap judgement and the clock.
    void createXMark(const engine::Vec2& point);
    void createOMark(const engine::Vec2& point);
    void gameStart();
    void gameEnd();

private:
    GameLayer() = default;

    // Play: the two ends of a play, started by a tap on the target and by the clock.
    void targetFound();
    void timeUp();

    std::vector<engine::Sprite*> arrayObjectSprite;
    std::vector<engine::Sprite*> arrayFrontTarget;
    std::vector<engine::Rect> arrayObjRectBefore;
    std::vector<engine::Sprite*> arrayMob;
    float gameTime = 0;
    engine::Rect rectCamera;
    bool isTouchBegan = false;
    engine::Sprite* targetMob = nullptr;
    engine::Rect targetRectMust;
    engine::Sprite* targetMobBig = nullptr;
    engine::Vec2 anchorPosMobBig;
    float moveDistance = 0;
    engine::Vec2 posTouchPre;
    engine::Rect visibleRect;
    bool isCorrect = false;
    bool isTimeOver = false;
    float missInterval = 0.5f;

    // Build: the stage's data, read once by init, and what the stage build did.
    // The build runs once, at the first end of an entering transition.
    void buildStage(PauseLayer* loadLayer);
    void addBigTarget(const StageData::Target& target);
    void addCamera();
    StageData stageData;
    StageBuildReport buildReport;
    bool isStageBuilt = false;
};
