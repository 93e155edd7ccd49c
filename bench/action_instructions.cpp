// What the action manager's tick costs per action, in instructions, for actions
// that mostly wait. Run under callgrind by bench/count_action_instructions, which
// counts only the ticks inside `measuredTick` and divides by what this prints.
//
//   action_instructions wait N             N bare waits that never end
//   action_instructions mob N waiting      N sprites on the mob's idle loop, ticks between swaps
//   action_instructions mob N swap         the same, only the ticks in which they swap frames
//   action_instructions mob N cycle        the same, whole cycles of the loop
//
// The mob's idle loop is `repeat forever (frame, wait 2, frame, wait 2)`, a frame
// being an animate of a one-frame animation of 1/60 s; all N run in step.
// Prints "ticks=T actions=N" for the measured ticks.

#include "engine/actions.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base.h"
#include "engine/scene.h"
#include "engine/sprites.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr float kTick = 1.0f / 60;
// Measured ticks begin after this many, so that every loop has settled into its cycle.
constexpr unsigned kSettleTicks = 300;
// The loop takes 4 s and two ticks: 242 ticks; the cycle mode measures this many whole ones.
constexpr unsigned kCycleTicks = 242;
constexpr unsigned kCycles = 4;
constexpr unsigned kWaitingTicks = 100;

// callgrind counts what runs inside this function only.
__attribute__((noinline)) void measuredTick(ActionManager* manager)
{
    manager->update(kTick);
}

void plainTick(ActionManager* manager)
{
    manager->update(kTick);
}

Action* mobLoop(SpriteFrame* first, SpriteFrame* second)
{
    auto frame = [](SpriteFrame* shown) {
        return Animate::create(Animation::createWithSpriteFrames({shown}, 1.0f / 60));
    };
    return RepeatForever::create(
        Sequence::create(frame(first), DelayTime::create(2), frame(second), DelayTime::create(2), nullptr));
}

struct Stage {
    explicit Stage(unsigned sprites)
    {
        runner.installView(320, 480);
        Director* director = Director::getInstance();
        director->runWithScene(Scene::create());
        runner.step();
        Texture2D* texture = Texture2D::create("bench.png", 128, 64);
        first = SpriteFrame::createWithTexture(texture, Rect(0, 0, 64, 64));
        second = SpriteFrame::createWithTexture(texture, Rect(64, 0, 64, 64));
        for (unsigned i = 0; i < sprites; ++i) {
            Sprite* sprite = Sprite::createWithSpriteFrame(second.get());
            director->getRunningScene()->addChild(sprite);
            this->sprites.push_back(sprite);
        }
        manager = director->getActionManager();
    }

    HeadlessRunner runner{Size(640, 960)};
    RefPtr<SpriteFrame> first;
    RefPtr<SpriteFrame> second;
    std::vector<Sprite*> sprites;
    ActionManager* manager = nullptr;
};

// The ticks (counted from 1) in which the mob loop swaps frames, up to `ticks`, seen
// on a single sprite stepped on its own.
std::vector<bool> swapTicks(unsigned ticks)
{
    Stage stage(1);
    Sprite* sprite = stage.sprites.front();
    sprite->runAction(mobLoop(stage.first.get(), stage.second.get()));
    std::vector<bool> swaps(ticks + 1, false);
    for (unsigned tick = 1; tick <= ticks; ++tick) {
        SpriteFrame* before = sprite->getSpriteFrame();
        plainTick(stage.manager);
        swaps[tick] = sprite->getSpriteFrame() != before;
        AutoreleasePool::getInstance().drain();
    }
    return swaps;
}

int usage()
{
    std::fprintf(stderr, "usage: action_instructions wait N | mob N waiting|swap|cycle\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const std::string scenario = argv[1];
    const unsigned actions = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const std::string phase = argc > 3 ? argv[3] : "";
    if (actions == 0 || (scenario != "wait" && scenario != "mob"))
        return usage();
    if (scenario == "mob" && phase != "waiting" && phase != "swap" && phase != "cycle")
        return usage();

    const unsigned total = kSettleTicks + kCycles * kCycleTicks;
    const std::vector<bool> swaps = scenario == "mob" ? swapTicks(total) : std::vector<bool>(total + 1, false);

    Stage stage(actions);
    for (Sprite* sprite : stage.sprites)
        sprite->runAction(scenario == "wait" ? static_cast<Action*>(DelayTime::create(1e6f))
                                             : mobLoop(stage.first.get(), stage.second.get()));
    unsigned measured = 0, waitingMeasured = 0;
    for (unsigned tick = 1; tick <= total; ++tick) {
        bool measure = false;
        if (tick > kSettleTicks) {
            if (scenario == "wait" || phase == "cycle")
                measure = true;
            else if (phase == "swap")
                measure = swaps[tick];
            else
                measure = !swaps[tick] && waitingMeasured < kWaitingTicks;
        }
        SpriteFrame* before = stage.sprites.front()->getSpriteFrame();
        if (measure) {
            measuredTick(stage.manager);
            ++measured;
            waitingMeasured += !swaps[tick];
        } else {
            plainTick(stage.manager);
        }
        if ((stage.sprites.front()->getSpriteFrame() != before) != swaps[tick]) {
            std::fprintf(stderr, "tick %u: the sprites did not swap as the lone sprite did\n", tick);
            return 1;
        }
        AutoreleasePool::getInstance().drain();
    }
    std::printf("ticks=%u actions=%u\n", measured, actions);
    return 0;
}
