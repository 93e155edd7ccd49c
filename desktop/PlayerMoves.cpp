#include "PlayerMoves.h"

#include "GameLayer.h"
#include "GameScene.h"

#include "engine/platform/Runner.h"
#include "engine/scene/Director.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Keeps fingers off the window's edges, where a real screen has its bezel.
constexpr float kMargin = 24.0f;
// Design units a finger covers per tick: a brisk swipe.
constexpr float kStepLength = 30.0f;
// Far more than the largest picture needs; a picture that needs more is a fault.
constexpr int kMaxStrokes = 40;
// Less than this between two looks means the camera did not move.
constexpr float kStuck = 0.5f;
// A stroke shorter than the play field's tap limit (10 units) would be judged as a tap.
constexpr float kShortestStroke = 12.0f;

// The play field takes no taps over the game scene's top frame.
float topFrameHeight()
{
    const engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance().getSpriteFrameByName("main_frame_back.png");
    return frame ? frame->getOriginalSize().height : 0.0f;
}

std::string pointText(const engine::Vec2& point)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", static_cast<double>(point.x), static_cast<double>(point.y));
    return buffer;
}

// The part of `rect` (in the field) that the window shows below the top frame, in window units.
engine::Rect tappablePart(const engine::Node& field, const engine::Rect& rect, const engine::Size& window)
{
    const engine::Vec2 a = field.convertToWorldSpace(rect.origin);
    const engine::Vec2 b = field.convertToWorldSpace(rect.origin + engine::Vec2(rect.size.width, rect.size.height));
    const float minX = std::max(std::min(a.x, b.x), 0.0f);
    const float maxX = std::min(std::max(a.x, b.x), window.width);
    const float minY = std::max(std::min(a.y, b.y), 0.0f);
    const float maxY = std::min(std::max(a.y, b.y), window.height - topFrameHeight());
    return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
}

void stroke(engine::Runner& runner, const engine::Vec2& from, const engine::Vec2& to)
{
    const engine::Vec2 way = to - from;
    const float length = way.length();
    const engine::Vec2 unit = length > 0 ? way * (1.0f / length) : engine::Vec2(0, 0);
    runner.touchDown(0, from);
    runner.step(1);
    // The arming move: its delta is measured from the previous touch and dropped.
    runner.touchMove(0, from + unit);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kStepLength)));
    for (int i = 1; i <= steps; ++i) {
        runner.step(1);
        runner.touchMove(0, from + way * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    runner.touchUp(0, to);
    // The camera follows its anchor on the next tick.
    runner.step(1);
}

} // namespace

bool findTarget(engine::Runner& runner, GameScene& scene, std::string& error)
{
    GameLayer* field = scene.getGameLayer();
    if (!field) {
        error = "the play has no play field";
        return false;
    }
    if (!field->getTargetMob() || field->getBuildReport().targetIndex < 0) {
        error = "the stage has no target";
        return false;
    }
    const engine::Rect hit = field->getTargetRectMust();
    const engine::Vec2 goal(hit.getMidX(), hit.getMidY());
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Rect area(kMargin, kMargin, window.width - 2 * kMargin,
                            window.height - topFrameHeight() - 2 * kMargin);
    const engine::Vec2 middle(area.getMidX(), area.getMidY());
    // Where the camera stands at the picture's edge, the middle may stay near the
    // window's edge: a finger then taps the middle of what it sees of the target.
    const auto tapWhatIsSeen = [&](const std::string& why) {
        const engine::Rect seen = tappablePart(*field, hit, window);
        if (seen.size.width <= 0 || seen.size.height <= 0) {
            error = why;
            return false;
        }
        runner.tap(engine::Vec2(seen.getMidX(), seen.getMidY()));
        return true;
    };
    for (int strokes = 0; strokes <= kMaxStrokes; ++strokes) {
        if (!scene.getIsGameStart() || scene.getIsGameOver() || field->getIsCorrect() || field->getIsTimeOver()) {
            error = strokes == 0 ? "the play is not running (it has not started, or it is over)"
                                 : "the play ended before the target was on screen";
            return false;
        }
        if (engine::Director::getInstance()->isPaused()) {
            error = "the play is paused";
            return false;
        }
        const engine::Vec2 seen = field->convertToWorldSpace(goal);
        if (area.containsPoint(seen)) {
            runner.tap(seen);
            return true;
        }
        engine::Vec2 shift = middle - seen;
        shift.x = std::clamp(shift.x, -area.size.width, area.size.width);
        shift.y = std::clamp(shift.y, -area.size.height, area.size.height);
        if (shift.length() < kShortestStroke)
            shift = shift * (kShortestStroke / std::max(shift.length(), 0.001f));
        stroke(runner, middle - shift * 0.5f, middle + shift * 0.5f);
        if (field->convertToWorldSpace(goal).distance(seen) < kStuck && !field->getIsTimeOver())
            return tapWhatIsSeen("the camera does not bring the target (at " + pointText(goal) +
                                 " in the field) on screen; it stays at " + pointText(seen) + " in the window");
    }
    return tapWhatIsSeen("the target was not on screen after " + std::to_string(kMaxStrokes) + " strokes");
}
