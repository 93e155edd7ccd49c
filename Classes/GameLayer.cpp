/*
 * Runs the playing field of one stage: it reads the stage data, lays the background tiles and,
 * once the scene transition is over, has the crowd dealt and a target chosen. Touches arrive from
 * the input layer as drags or taps. A drag moves an invisible camera anchor that a follow action
 * turns into scrolling, and a tap is tested against the target. Each update runs the game scene's
 * timer down. A hit sets isCorrect and time running out sets isTimeOver; either flag shuts off
 * touches and updates, and both endings play a timed sequence that closes with gameEnd.
 */
#include "GameLayer.h"

#include "CrowdPlacement.h"
#include "GameScene.h"
#include "InputLayer.h"
#include "PauseLayer.h"
#include "Utils/CommonFunction.h"
#include "Utils/FrameSwap.h"
#include "Utils/GameViewHelper.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/RandomHelper.h"
#include "Utils/SoundManager.h"
#include "Utils/VisibleRect.h"

#include "engine/actions.h"
#include "engine/base/Log.h"
#include "engine/scene/LayerColor.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

GameLayer* GameLayer::create()
{
    auto* layer = new GameLayer();
    return engine::autoreleasedOrNull(layer, layer->init());
}
GameLayer::~GameLayer() = default;

bool GameLayer::init()
{
    if (!Node::init())
        return false;
    // The report is emptied before the load, because the load already writes its errors into it.
    buildReport = StageBuildReport();
    stageData.load(PrivateUserDefault::getCurrentStage(), buildReport.errors);
    const StageData::Settings& settings = stageData.getSettings();
    buildReport.stage = stageData.getStage();
    buildReport.stageFile = stageData.getStageFile();
    buildReport.playable = stageData.isPlayable();
    buildReport.col = settings.col;
    buildReport.row = settings.row;
    buildReport.time = settings.time;
    buildReport.wishedMobs = settings.mob;
    // Only kept here; the scene's timer gets it in onEnterTransitionDidFinish.
    gameTime = settings.time;

    // The tile centres lie on the grid points (0..col) x (0..row) in tile units,
    // so the tiles overhang the content area by half a tile on every side.
    const int tilesAcross = settings.col + 1;
    // One more tile than the setting each way: a stage of 2 by 3 needs 3 * 4 = 12 tiles, and tile
    // 5 goes to column 5 % 3 = 2, row 5 / 3 = 1.
    const int tiles = tilesAcross * (settings.row + 1);
    float tileWidth = 0;
    float tileHeight = 0;
    for (int i = 0; i < tiles; ++i) {
        engine::Sprite* tile = engine::Sprite::createWithSpriteFrameName("main_back.png");
        if (!tile)
            break; // the missing frame is logged once, not once per tile
        tile->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        tileWidth = tile->getBoundingBox().size.width;
        tileHeight = tile->getBoundingBox().size.height;
        tile->setPosition(tileWidth * static_cast<float>(i % tilesAcross),
                          tileHeight * static_cast<float>(i / tilesAcross));
        addChild(tile, kTagBackground, kTagBackground);
        // The first tile stands for all of them: its size is the unit for the crowd grid, the
        // camera bounds and cameraReset.
        if (i == 0)
            visibleRect = tile->getBoundingBox();
    }
    // With no tile picture this becomes zero, which is why later divisions by the content size or
    // tile size are guarded.
    setContentSize(engine::Size(tileWidth * static_cast<float>(settings.col),
                                tileHeight * static_cast<float>(settings.row)));

    if (InputLayer* input = InputLayer::create()) {
        addChild(input, kTagInputLayer, kTagInputLayer);
        input->setTouchEnabled(true);
        input->setTouchDelegate(this);
    }
    return true;
}

namespace {

// A touch that moved this far in all (design units) was a drag, not a tap.
constexpr float kTapLimit = 10.0f;
// Units taken off the scene's timer for each missed tap.
constexpr float kMissPenalty = 3.0f;
// Least time between two miss sounds, compared with missInterval, which update counts up in
// seconds.
constexpr float kMissSoundInterval = 0.5f;
constexpr float kCountDownFrom = 5.0f;
// The field's final scale in the close-up; createEffectLayer divides by it to keep its sprites at
// their own size.
constexpr float kCloseUpScale = 10.0f;

// Finds the anchor that addCamera made. It is null before the stage is built or when the anchor's
// picture is missing, so callers must test it; the caller's name goes into the log line.
engine::Sprite* cameraAnchorOf(const engine::Node* field, const char* caller)
{
    auto* anchor = dynamic_cast<engine::Sprite*>(field->getChildByTag(GameLayer::kTagCameraAnchor));
    if (!anchor)
        engine::logError("GameLayer", "%s: no camera anchor (child %d)", caller, GameLayer::kTagCameraAnchor);
    return anchor;
}

// The game scene's top frame is made of this image; lifts over it belong to the HUD.
float topFrameHeight()
{
    // The sprite is made just to be measured and is not added to the scene. Without the picture
    // the height is 0, and no tap is held back for the HUD.
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("main_frame_back.png");
    return frame ? frame->getBoundingBox().size.height : 0.0f;
}

// Gives a miss mark 2.5 s in all, after which it removes itself, so quick misses can leave several
// marks on the field at once.
engine::FiniteTimeAction* missMarkLife()
{
    return engine::Sequence::create(engine::DelayTime::create(2.0f), engine::FadeOut::create(0.5f),
                                    engine::RemoveSelf::create(true), nullptr);
}

} // namespace

// The status is not needed: taps and drags are told apart from the began, moved and ended calls
// below.
void GameLayer::changeTouchStatus(InputLayer::TouchStatus) {}

void GameLayer::changeTouchMoved(const engine::Vec2& delta)
{
    if (isCorrect || isTimeOver)
        return;
    engine::Sprite* anchor = cameraAnchorOf(this, "drag");
    if (!anchor)
        return;
    // The input layer measures the first delta of a touch from where the previous touch ended.
    if (isTouchBegan) {
        // So the first delta is thrown away. If the last touch ended at x = 300 and this one
        // starts at 100, it would make the view jump by about 200.
        isTouchBegan = false;
        return;
    }
    // The anchor goes against the finger: a drag of 10 to the right moves it 10 to the left, and
    // the field follows the finger. Clamping keeps the anchor from running on past the edge, where
    // a drag back would at first show no movement.
    anchor->setPosition(clampToCamera(anchor->getPosition() - delta));
}

void GameLayer::touchBegan(const engine::Vec2& position)
{
    if (isCorrect || isTimeOver)
        return;
    isTouchBegan = true;
    moveDistance = 0;
    posTouchPre = position;
}

void GameLayer::touchMoved(const engine::Vec2& position)
{
    if (isCorrect || isTimeOver)
        return;
    // Adds up the length of the path, not the distance from the start: 6 units out and 6 back make
    // 12, which is a drag although the finger ended where it began.
    moveDistance += position.distance(posTouchPre);
    posTouchPre = position;
}

void GameLayer::touchEnded(const engine::Vec2& position)
{
    if (isCorrect || isTimeOver)
        return;
    isTouchBegan = false;
    if (moveDistance >= kTapLimit)
        return;
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    // y grows upwards, so with a window 480 high and a frame of 60, lifts above 420 are left to
    // the HUD.
    if (position.y > visible.height - topFrameHeight())
        return;
    // Needed to turn the window point into a field point. In a window of 320 x 480 with the anchor
    // at (500, 400), a tap at (200, 240) is 40 right of the centre and lands at (540, 400).
    engine::Sprite* anchor = cameraAnchorOf(this, "tap");
    if (!anchor)
        return;
    // The follow action keeps the camera anchor at the centre of the window.
    const engine::Vec2 fieldPoint =
        position + anchor->getPosition() - engine::Vec2(visible.width * 0.5f, visible.height * 0.5f);
    // Only the target's bounding box counts, not its hit rectangle; a stage
    // that placed no mob has no target, and every tap on it misses.
    if (targetMob && targetMob->getBoundingBox().containsPoint(fieldPoint))
        targetFound();
    else
        createXMark(fieldPoint);
}

// Ends the play as a win. Needs a target, since its box is read without a test; touchEnded calls
// this only after a hit on it.
void GameLayer::targetFound()
{
    using namespace engine;
    // Set before anything else, so that the timer stops and further taps are ignored during the
    // close-up. gameEnd later passes the flag to the scene as the result.
    isCorrect = true;
    GameScene* scene = getGameScene();
    if (scene)
        scene->removeCountDown();
    SoundManager::getInstance()->stopBackgroundMusic();
    CommonFunction::myEffectPlayWithFile("SE_Zoom.mp3");
    if (scene)
        scene->hideInfoBar();

    // The pictures change places at 0.75 s, in the middle of the zoom that runs from 0.5 s to 1 s,
    // where the movement covers the change.
    runAction(Sequence::create(DelayTime::create(0.5f), DelayTime::create(0.25f), CallFunc::create([this] {
                                   if (targetMobBig)
                                       targetMobBig->setVisible(true);
                                   if (targetMob)
                                       targetMob->setVisible(false);
                               }),
                               nullptr));

    const int frontZOrder = (targetMobBig ? targetMobBig->getLocalZOrder() : kZOrderBigTarget) + 1;
    for (Sprite* mob : arrayFrontTarget) {
        if (!mob)
            continue;
        mob->setLocalZOrder(frontZOrder);
        // The mobs left standing before the target fade to 100 of 255 while the zoom runs, so that
        // the target can be seen through them.
        mob->runAction(Sequence::create(DelayTime::create(0.5f), DelayTime::create(0.0f), FadeTo::create(0.5f, 100),
                                        nullptr));
    }

    // The follow action sets the field's position itself and would work against the MoveTo below,
    // so it has to go before the position is changed.
    stopActionByTag(kFollowActionTag);

    // Zoom about the target's zoom point: it becomes the anchor point, and the
    // position makes up for the change so that nothing moves on screen.
    const Rect box = targetMob->getBoundingBox();
    // The zoom point is given as fractions of the target's box: a box at (100, 50) of 20 x 40 with
    // fractions (0.5, 0.75) gives (110, 80).
    const Vec2 zoomPoint(box.getMinX() + box.size.width * anchorPosMobBig.x,
                         box.getMinY() + box.size.height * anchorPosMobBig.y);
    const Size& size = getContentSize();
    // Must be read before the anchor point changes, as the transform depends on it. At scale 1,
    // going from anchor (0, 0) to the point (110, 80) would shift the field by (-110, -80); the
    // difference of the two readings gives exactly that back.
    const Vec2 onScreen = getNodeToParentTransform().apply(zoomPoint);
    setAnchorPoint(Vec2(size.width > 0 ? zoomPoint.x / size.width : 0.0f,
                        size.height > 0 ? zoomPoint.y / size.height : 0.0f));
    setPosition(getPosition() + onScreen - getNodeToParentTransform().apply(zoomPoint));

    // A node's position is where its anchor point lies, so moving it to the window's centre brings
    // the zoom point there while the field grows around it.
    auto* closeUp = Spawn::create(MoveTo::create(0.5f, VisibleRect::center()), ScaleTo::create(0.5f, kCloseUpScale),
                                  nullptr);
    // Counted from the hit: zoom from 0.5 s to 1 s, effects at 1 s, end of play at 3 s. The
    // effects must wait for the zoom, because they are sized by the scale the field has when they
    // are made.
    runAction(Sequence::create(DelayTime::create(0.5f), EaseIn::create(closeUp, 2.0f),
                               CallFunc::create([this] { createEffectLayer(); }), DelayTime::create(2.0f),
                               CallFunc::create([this] { gameEnd(); }), nullptr));
}

void GameLayer::onEnter() { Node::onEnter(); }
void GameLayer::onExit() { Node::onExit(); }

namespace {

// This frame leads to the batch's texture and also gives the mob size that the placement grid is
// built from.
constexpr const char* kSampleMobFrame = "main_mob_1_1.png";
constexpr std::size_t kCrowdBatchCapacity = 29;

// Made through the texture of one of the sheet's frames, so that the batch
// takes every sprite of the sheet whatever path the texture was loaded by.
engine::SpriteBatchNode* createCrowdBatch(std::vector<StageBuildError>& errors)
{
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().findSpriteFrame(kSampleMobFrame);
    engine::SpriteBatchNode* batch =
        frame && frame->getTexture() ? engine::SpriteBatchNode::createWithTexture(frame->getTexture(), kCrowdBatchCapacity)
                                     : engine::SpriteBatchNode::create("main_gameimage_mob.png", kCrowdBatchCapacity);
    // The texture cache has logged the missing image.
    if (!batch)
        errors.push_back({StageData::kCrowdSheet, "", "texture cannot be loaded; no object or mob is shown"});
    return batch;
}

// The size of the sample mob that the grid is measured with; zero when its frame is missing.
engine::Size measureSampleMob(std::vector<StageBuildError>& errors)
{
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().findSpriteFrame(kSampleMobFrame);
    engine::Sprite* sample = frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
    if (!sample) {
        recordStageError(errors, StageData::kCrowdSheet, kSampleMobFrame, "frame not found; no mob is placed");
        // A zero size makes sizeGrid return a grid without cells, so place adds the objects but no
        // mobs.
        return engine::Size::ZERO;
    }
    return sample->getBoundingBox().size;
}

} // namespace

void GameLayer::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    if (isStageBuilt)
        return;
    // Set before the scene is looked up, so that the stage is built at most once, however often
    // the layer is entered again.
    isStageBuilt = true;
    GameScene* scene = getGameScene();
    if (!scene)
        return;
    scene->setTimer(gameTime);
    // Building reports its progress to the loading layer, so without one the stage is not built.
    if (PauseLayer* loadLayer = scene->getLoadLayer())
        buildStage(loadLayer);
}

// An unplayable stage gets only its camera: the loading layer still reaches 100,
// and the play, with nothing to find, ends as a time-up.
void GameLayer::buildStage(PauseLayer* loadLayer)
{
    buildReport.built = true;
    // Called only while buildStage runs, so the captured layer pointer need not stay valid any
    // longer than that.
    auto progress = [this, loadLayer](float percentage) {
        buildReport.progress.push_back(percentage);
        loadLayer->setPercentage(percentage);
    };

    // The sheet has to be in the cache first: the batch texture, the sample mob and the sprites
    // below are all found by frame name.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(StageData::kCrowdSheet);
    stageData.checkFrames(buildReport.errors);
    const bool playable = stageData.isPlayable();
    engine::SpriteBatchNode* batch = playable ? createCrowdBatch(buildReport.errors) : nullptr;

    std::vector<CrowdPlacement::Object> objects;
    if (batch) {
        const std::vector<StageData::Object>& stageObjects = stageData.getObjects();
        objects.reserve(stageObjects.size());
        arrayObjectSprite.reserve(stageObjects.size());
        arrayObjRectBefore.reserve(stageObjects.size());
        buildReport.objects.reserve(stageObjects.size());
        for (const StageData::Object& data : stageObjects) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(data.frameName);
            // Skipped before anything is stored, so that the sprite list, the solid rectangles and
            // the report's objects keep matching indices.
            if (!sprite)
                continue;
            sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            sprite->setFlippedX(data.flipX);
            sprite->setAnchorPoint(data.anchorPoint);
            sprite->setPosition(data.position);
            // Measured only after the anchor point and position are set, since both move the box.
            const engine::Rect box = sprite->getBoundingBox();
            // The part that keeps mobs out. For a box at (100, 50) of 40 x 80 with scales 0.5 and
            // 0.25 it is 20 x 20 at (100, 50), or at (120, 50) when the object is flipped.
            const engine::Rect solid = CrowdPlacement::solidRect(box, data.scaleX, data.scaleY, data.flipX);
            arrayObjectSprite.push_back(sprite);
            arrayObjRectBefore.push_back(solid);
            buildReport.objects.push_back({data.frameName, box, solid});
            CrowdPlacement::Object object{sprite, box, solid, false};
            // The stairs are drawn behind everything else; the other objects join between the mobs.
            if (data.isStairs()) {
                batch->addChild(sprite, CrowdPlacement::kZOrder, CrowdPlacement::kTag);
                // Keeps the placement from adding the sprite to the batch a second time. All
                // members share one z-order, so joining first is what puts the stairs at the back.
                object.inBatch = true;
            }
            objects.push_back(object);
        }
    }
    // The share of this first part; the crowd then reports from above 5 up to 95, and 100 follows
    // at the end.
    progress(5.0f);

    if (batch) {
        const StageData::Settings& settings = stageData.getSettings();
        CrowdPlacement crowd(batch, std::move(objects), stageData.getMobKinds(), buildReport);
        const engine::Size sample = measureSampleMob(buildReport.errors);
        // Rounding up gives at least as many cells as mobs wished for. With tiles of 320 x 480, 2
        // by 2, a sample of 40 x 80 and 100 mobs, the area is 640 x 896, a cell is about 75.7 wide
        // and high, and the grid gets 9 x 12 = 108 cells.
        const CrowdPlacement::Grid grid =
            CrowdPlacement::sizeGrid(visibleRect.size, settings.col, settings.row, settings.mob, sample);
        // One entry per cell, plus the 5 already reported and the closing 100.
        buildReport.progress.reserve(static_cast<std::size_t>(grid.cellCount()) + 2);
        crowd.place(grid, sample, progress,
                    [this](engine::Sprite* mob, int kind) { animationMob(mob, "main_mob_%d_%d.png", kind); });
        // The batch is given no position of its own, so mob positions and boxes can be used as
        // field coordinates. Tap tests, the big picture and the marks depend on that.
        addChild(batch, kTagBatch, kTagBatch);
        arrayMob = crowd.getMobs();

        if (const StageData::Target* target = stageData.getTarget()) {
            CrowdPlacement::Target chosen = crowd.chooseTarget(target->frameName, target->hitFractions);
            targetMob = chosen.mob;
            // Used by hint to aim the camera; taps are tested against the mob's bounding box
            // instead.
            targetRectMust = chosen.hitRect;
            arrayFrontTarget = std::move(chosen.frontMobs);
            if (targetMob)
                addBigTarget(*target);
        }
    }
    // Comes before the final 100, so that the camera is in place when the loading layer hears that
    // the stage is ready.
    addCamera();
    progress(100.0f);
}

void GameLayer::addBigTarget(const StageData::Target& target)
{
    engine::Sprite* big = engine::Sprite::createWithSpriteFrameName(target.bigFrameName);
    if (!big)
        return;
    // The mob's anchor point is at its feet, so sharing it and the position makes both pictures
    // stand on the same spot despite their different sizes.
    big->setAnchorPoint(targetMob->getAnchorPoint());
    big->setPosition(targetMob->getPosition());
    big->setScale(target.scale);
    addChild(big, kZOrderBigTarget);
    // Stays hidden until targetFound swaps it for the small picture.
    big->setVisible(false);
    targetMobBig = big;
    anchorPosMobBig = target.zoomPoint;
}

// The camera's boundary reaches under the ad banner below the field and under
// the game scene's top frame above it.
void GameLayer::addCamera()
{
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("main_frame_back.png");
    const float frameHeight = frame ? frame->getBoundingBox().size.height : 0.0f;
    const float adHeight = GameViewHelper::getAdHeight();
    const StageData::Settings& settings = stageData.getSettings();
    // With tiles of 320 x 480, 2 by 2, a frame of 60 and a banner of 50, this is 640 wide and 960
    // + 60 + 50 = 1070 high, from y = -50 to 1020.
    rectCamera = engine::Rect(0, -adHeight, visibleRect.size.width * static_cast<float>(settings.col),
                              visibleRect.size.height * static_cast<float>(settings.row) + frameHeight + adHeight);

    engine::Sprite* anchor = engine::Sprite::createWithSpriteFrameName("main_frame_pause.png");
    if (!anchor)
        return;
    // The sprite only carries a position and is not meant to be seen. Drags, taps and hints all go
    // through it.
    anchor->setOpacity(0);
    addChild(anchor, kTagCameraAnchor, kTagCameraAnchor);
    anchor->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    engine::Follow* follow = engine::Follow::create(anchor, rectCamera);
    // The tag is how targetFound finds this action to stop it.
    follow->setTag(kFollowActionTag);
    runAction(follow);
}

void GameLayer::update(float deltaSeconds)
{
    if (isCorrect || isTimeOver)
        return;
    GameScene* scene = getGameScene();
    if (!scene)
        return;
    // The second condition keeps an update from asking for the countdown again while one is on.
    if (scene->getTimer() <= kCountDownFrom && !scene->getIsCountDown())
        scene->createCountDown();
    // Tested before this step's time is taken off, so the time-up comes on the update after the
    // one that used up the timer.
    if (scene->getTimer() <= 0)
        timeUp();
    scene->addTimer(-deltaSeconds);
    // Time since the last miss sound; createXMark sets it back to 0.
    missInterval += deltaSeconds;
}

void GameLayer::timeUp()
{
    using namespace engine;
    SoundManager::getInstance()->stopBackgroundMusic();
    CommonFunction::myEffectPlayWithFile("SE_GameOver.mp3");
    // From here update returns early and touches are ignored, so this sequence is started once.
    isTimeOver = true;
    // Without a target there is nothing to show, but the play still ends on time.
    runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([this] {
                                   // The camera starts towards the target at 1.5 s and takes 1 s,
                                   // so it arrives just as the mark appears and the play ends at
                                   // 2.5 s.
                                   if (targetMob)
                                       hint();
                               }),
                               DelayTime::create(1.0f), CallFunc::create([this] {
                                   if (targetMob) {
                                       const Rect box = targetMob->getBoundingBox();
                                       createOMark(Vec2(box.getMidX(), box.getMaxY() + 5));
                                   }
                                   gameEnd();
                               }),
                               nullptr));
}

// Null when the parent is not a GameScene, so callers test the result.
GameScene* GameLayer::getGameScene() const { return dynamic_cast<GameScene*>(getParent()); }
InputLayer* GameLayer::getInputLayer() const { return dynamic_cast<InputLayer*>(getChildByTag(kTagInputLayer)); }

// Keeps a point where the window, centred on it, stays inside rectCamera. With bounds from 0 to
// 640 and a window 320 wide, x stays within 160 to 480. With bounds only 200 wide the limits are
// 160 and 40: x = 100 becomes 160, x = 300 becomes 40.
engine::Vec2 GameLayer::clampToCamera(const engine::Vec2& position) const
{
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    const engine::Rect& bounds = rectCamera;
    engine::Vec2 clamped = position;
    // Lower bound first: on an axis narrower than the window the upper bound
    // lies below the lower one, and only points under the lower bound keep it.
    if (clamped.x < bounds.getMinX() + visible.width * 0.5f)
        clamped.x = bounds.getMinX() + visible.width * 0.5f;
    else if (clamped.x > bounds.getMaxX() - visible.width * 0.5f)
        clamped.x = bounds.getMaxX() - visible.width * 0.5f;
    if (clamped.y < bounds.getMinY() + visible.height * 0.5f)
        clamped.y = bounds.getMinY() + visible.height * 0.5f;
    else if (clamped.y > bounds.getMaxY() - visible.height * 0.5f)
        clamped.y = bounds.getMaxY() - visible.height * 0.5f;
    return clamped;
}

void GameLayer::cameraReset()
{
    engine::Sprite* anchor = cameraAnchorOf(this, "cameraReset");
    if (!anchor)
        return;
    // Works as a switch: a field at any other scale goes back to 1 with the anchor in its middle,
    // and a field at scale 1 is shrunk below.
    if (getScale() != 1.0f) {
        anchor->setPosition(engine::Vec2(getContentSize().width * 0.5f, getContentSize().height * 0.5f));
        setScale(1.0f);
        return;
    }
    // The whole field shrunk to the size of one background tile.
    const float cols = getContentSize().width / visibleRect.size.width;
    const float rows = getContentSize().height / visibleRect.size.height;
    // The larger tile count decides, so that both directions fit: a field of 2 by 3 tiles gets the
    // scale 1/3.
    const float scale = 1.0f / (cols < rows ? rows : cols);
    // Missing tiles give 0 / 0 above, and an empty field gives 1 / 0; neither may reach setScale.
    if (!std::isfinite(scale) || scale <= 0) {
        engine::logError("GameLayer", "cameraReset: no overview of a field of %g x %g with tiles of %g x %g",
                         getContentSize().width, getContentSize().height, visibleRect.size.width,
                         visibleRect.size.height);
        return;
    }
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    anchor->setPosition(engine::Vec2(visible.width * 0.5f * scale, visible.height * 0.5f * scale));
    setScale(scale);
}

void GameLayer::showDebugView(const engine::Rect& rect, const engine::Color4B& color, int tag)
{
    showDebugView(rect, color.r, color.g, color.b, color.a, tag);
}

void GameLayer::showDebugView(const engine::Rect& rect, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                              std::uint8_t opacity, int tag)
{
    // One view per tag: a new one replaces the old. Whatever child has the tag is removed, so the
    // tag must not be one the field uses for something else.
    if (engine::Node* previous = getChildByTag(tag))
        previous->removeFromParentAndCleanup(true);
    engine::LayerColor* view =
        engine::LayerColor::create(engine::Color4B(red, green, blue, opacity), rect.size.width, rect.size.height);
    if (!view)
        return;
    view->setPosition(rect.origin);
    addChild(view, tag, tag);
}

void GameLayer::nodeRemoveFromParentAndCleanup(engine::Node* node)
{
    if (node)
        node->removeFromParentAndCleanup(true);
}

// Each mob switches between its two pictures every 2 s, on a beat of its own:
// it starts after 0 to 2 s, in steps of 0.002 s. The delay is formed in double
// and handed to the wait in single precision.
void GameLayer::animationMob(engine::Sprite* mob, std::string pattern, int kind)
{
    using namespace engine;
    if (!mob)
        return;
    // A draw of 750 gives 0.75 * 2 = 1.5 s. This draw comes after the mob's kind and place, so
    // moving it would change the order in which the crowd uses its random numbers.
    const double delay = RandomHelper::getRandInt(0, 1000) * 0.001 * 2;
    // Kind 3 gives main_mob_3_1.png and main_mob_3_2.png, so the pattern must take exactly two
    // integers, the kind first.
    std::string first = formatString(pattern.c_str(), kind, 1);
    std::string second = formatString(pattern.c_str(), kind, 2);
    auto startLoop = [mob, first = std::move(first), second = std::move(second)] {
        const FrameSwap toFirst(first);
        const FrameSwap toSecond(second);
        // Both the wait and the loop run on the mob itself, so the stopAllActions in chooseTarget
        // ends them. Otherwise the loop would later put the mob's own picture back over the
        // target's.
        mob->runAction(RepeatForever::create(
            Sequence::create(CallFunc::create([mob, toFirst] { toFirst.runOn(mob); }), DelayTime::create(2.0f),
                             CallFunc::create([mob, toSecond] { toSecond.runOn(mob); }), DelayTime::create(2.0f),
                             nullptr)));
    };
    mob->runAction(
        Sequence::create(DelayTime::create(static_cast<float>(delay)), CallFunc::create(startLoop), nullptr));
}

// Pictures 1 to 5 and back, 2 s each, after 0.1 s; 18 s a round.
void GameLayer::animationTarget(engine::Sprite* sprite, std::string pattern, int number)
{
    using namespace engine;
    if (!sprite)
        return;
    auto startLoop = [sprite, pattern = std::move(pattern), number] {
        // The list starts and ends with picture 1, so from one round to the next that picture
        // stays for 4 s.
        static constexpr int kPictures[] = {1, 2, 3, 4, 5, 4, 3, 2, 1};
        std::vector<FiniteTimeAction*> steps;
        // A swap and a wait for each picture.
        steps.reserve(2 * std::size(kPictures));
        for (int picture : kPictures) {
            const FrameSwap swap(formatString(pattern.c_str(), number, picture));
            steps.push_back(CallFunc::create([sprite, swap] { swap.runOn(sprite); }));
            steps.push_back(DelayTime::create(2.0f));
        }
        sprite->runAction(RepeatForever::create(Sequence::create(steps)));
    };
    sprite->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create(startLoop), nullptr));
}

void GameLayer::hint()
{
    engine::Sprite* anchor = cameraAnchorOf(this, "hint");
    if (!anchor)
        return;
    if (!targetMob) {
        engine::logError("GameLayer", "hint: the stage has no target");
        return;
    }
    // Aims at the middle of the hit rectangle. For a target near the edge the clamp stops the
    // camera early, so the target then appears off the centre.
    const engine::Vec2 goal(targetRectMust.getMidX(), targetRectMust.getMidY());
    // Only the anchor is moved; the follow action must still be running to bring the field along.
    // timeUp waits this same second before it marks the target.
    anchor->runAction(engine::MoveTo::create(1.0f, clampToCamera(goal)));
}

void GameLayer::createEffectLayer()
{
    using namespace engine;
    const float scale = getScale();
    // targetFound made the zoom point the anchor point, so in field coordinates this is the spot
    // now at the window's centre.
    const Vec2 effectPosition = getAnchorPointInPoints();
    // Both are children of the zoomed field: dividing by its scale shows them at their natural size.
    if (Sprite* effect = Sprite::createWithSpriteFrameName(formatString("main_effect_%d.png", 1))) {
        effect->setScale(1.0f / scale);
        effect->setPosition(effectPosition);
        addChild(effect, kTagEffect, kTagEffect);
        if (Animate* animate = CommonFunction::createFrameAnimate("main_effect_%d.png", 1, 2, 0.1f))
            effect->runAction(RepeatForever::create(animate));
    }

    auto voice = [] { CommonFunction::myEffectPlayWithFile("SE_Voice.mp3"); };
    runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create(voice), nullptr));

    Sprite* text = Sprite::createWithSpriteFrameName("main_effect_text.png");
    if (!text)
        return;
    text->setOpacity(0);
    text->setScale(0);
    addChild(text, kTagEffectText, kTagEffectText);
    const float visibleHeight = VisibleRect::getVisibleRect().size.height;
    // A fifth of the window's height below the centre, in field units: at a height of 480 and
    // scale 10 that is 9.6, seen as 96 on screen.
    const Vec2 lowPoint = effectPosition + Vec2(0, -visibleHeight * 0.2f / scale);
    // The opening steps of no length hide the text, and Place puts it back at the centre, so each
    // round starts alike. A round lasts 0.25 + 0.25 + 0.25 = 0.75 s.
    auto* bounce = Sequence::create(
        FadeOut::create(0), ScaleTo::create(0, 0), DelayTime::create(0.25f), Place::create(effectPosition),
        Spawn::create(FadeIn::create(0.125f), ScaleTo::create(0.25f, 1.0f / scale), MoveTo::create(0.25f, lowPoint),
                      nullptr),
        DelayTime::create(0.25f), nullptr);
    // Four rounds take 3 s, more than the 2 s targetFound leaves before gameEnd, so the text is
    // still bouncing when the play ends.
    text->runAction(Repeat::create(bounce, 4));
}

void GameLayer::createXMark(const engine::Vec2& point)
{
    using namespace engine;
    // Only the sound is held back for quick misses; the mark and the time penalty come with each
    // one.
    if (missInterval >= kMissSoundInterval) {
        missInterval = 0;
        CommonFunction::myEffectPlayWithFile("SE_NG.mp3");
    }

    Rect xBox = Rect::ZERO;
    if (Sprite* mark = Sprite::createWithSpriteFrameName("main_miss.png")) {
        mark->setPosition(point);
        addChild(mark, kTagMiss, kTagMiss);
        mark->runAction(missMarkLife());
        // The label is placed from this box, so the mark must already have its position.
        xBox = mark->getBoundingBox();
    }

    if (Sprite* label = Sprite::createWithSpriteFrameName("main_miss_2.png")) {
        // Beside the X, on the side of the window centre, so that it stays on screen.
        if (Node* anchor = getChildByTag(kTagCameraAnchor)) {
            // A tap right of the camera centre gets its label on the left. For an X from 480 to
            // 520 the label ends at 475, otherwise it starts at 525.
            if (anchor->getBoundingBox().getMidX() < point.x) {
                label->setAnchorPoint(Vec2(1, 0.5f));
                label->setPosition(Vec2(xBox.getMinX() - 5, point.y));
            } else {
                label->setAnchorPoint(Vec2(0, 0.5f));
                label->setPosition(Vec2(xBox.getMaxX() + 5, point.y));
            }
        } else {
            label->setPosition(point);
        }
        addChild(label, kTagMiss, kTagMiss);
        label->runAction(missMarkLife());
    }

    if (GameScene* scene = getGameScene()) {
        scene->addTimer(-kMissPenalty);
        if (scene->getTimer() <= kCountDownFrom)
            scene->createCountDown();
    }
}

void GameLayer::createOMark(const engine::Vec2& point)
{
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("main_correct.png");
    if (!mark)
        return;
    // The mark hangs down from its point: timeUp passes the spot 5 above the target's top, so the
    // mark covers the target from there.
    mark->setAnchorPoint(engine::Vec2(0.5f, 1));
    mark->setPosition(point);
    addChild(mark, kTagCorrectMark, kTagCorrectMark);
}

void GameLayer::gameStart()
{
    // The timer does not run before this call, since update is what counts it down.
    scheduleUpdate();
}

void GameLayer::gameEnd()
{
    // No update may reach the timer once the scene has been told the result. isCorrect is set only
    // by targetFound, so a time-up reports false.
    unscheduleUpdate();
    if (GameScene* scene = getGameScene())
        scene->gameEnd(isCorrect);
}
