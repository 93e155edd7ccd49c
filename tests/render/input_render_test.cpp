/*
 * Feeds made-up SDL events to the runner and checks what reaches the touch and key listeners, the
 * Application and the quit flag. The helpers only queue events; they are handled when the runner
 * steps or runs, so a test can line up a whole sequence and have it dealt with in one tick.
 * Listeners and the application record what they are told, and the tests compare the records
 * afterwards.
 */
#include "RenderFixture.h"

#include "engine/events.h"
#include "engine/platform/Application.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

// Keeps the life cycle calls in order. The tests only construct it and never hand it to the
// runner, so it must exist before the step that handles the window events.
class RecordingApplication : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

void pushMouseButton(Uint32 type, int x, int y)
{
    // Zeroed, so that fields not set below hold no stray values. SDL_PushEvent copies the event,
    // so a local is enough.
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void pushWindowEvent(Uint8 what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
}

// SDL gives finger positions as fractions of the window, unlike the mouse's pixels: (0.25, 0.5) is
// a quarter across and half way down.
void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y)
{
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
}

} // namespace

TEST_F(RenderTest, GoingToTheBackgroundCancelsEveryHeldFingerAndTheMouse)
{
    RecordingApplication application;
    std::vector<int> cancelled;
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesCancelled = [&](const std::vector<Touch*>& touches, Event*) {
        for (Touch* touch : touches)
            cancelled.push_back(touch->getId());
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    pushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
    pushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);
    pushFinger(SDL_FINGERUP, 8, 0.5f, 0.5f);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    runner->step(1);
    // Sorted because the order of cancelling is not part of the check.
    std::sort(cancelled.begin(), cancelled.end());
    EXPECT_EQ(cancelled, (std::vector<int>{0, 8})) << "finger 7 is id 8; the lifted finger 8 is not held";
    EXPECT_EQ(application.calls, (std::vector<std::string>{"background"}));
}

TEST_F(RenderTest, MouseIsFingerZeroInWindowDesignUnits)
{
    std::vector<std::pair<int, Vec2>> began;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        began.emplace_back(touch->getId(), touch->getLocation());
        // Claims the touch, so that its end is sent to this listener too.
        return true;
    };
    bool ended = false;
    listener->onTouchEnded = [&](Touch*, Event*) { ended = true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    // Window pixel (200, 400) from the top left is (100, 480 - 200) in units.
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 200, 400);
    pushMouseButton(SDL_MOUSEBUTTONUP, 200, 400);
    runner->step(1);
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0].first, 0);
    EXPECT_EQ(began[0].second, Vec2(100, 280));
    EXPECT_TRUE(ended);
}

TEST_F(RenderTest, EscapeIsTheBackKey)
{
    std::vector<KeyCode> pressed;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode key, Event*) { pressed.push_back(key); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&event);
    runner->step(1);
    EXPECT_EQ(pressed, std::vector<KeyCode>{KeyCode::BACK});
}

TEST_F(RenderTest, MinimiseAndRestoreAreBackgroundAndForegroundOnce)
{
    RecordingApplication application;
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Losing focus while already minimised must not count as a second move to the background, nor
    // gaining it after the restore as a second return.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    runner->step(1);
    EXPECT_EQ(application.calls, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(RenderTest, ClosingTheWindowEndsTheLoop)
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    // No limit is given, so the quit event already queued is what makes this return.
    runner->run(std::nullopt);
    EXPECT_TRUE(runner->isQuitRequested());
}
