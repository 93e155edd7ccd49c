#pragma once
// Writes the player's input in a window as a script that replays it exactly:
// `seed N` first, then every touch, key, background and foreground with the
// ticks that ran before it as `wait-ticks N`. The mouse is finger 0 and writes
// down / move / up; screen fingers and cancelled touches write `finger ID ...`.
// Each line goes out as it happens, so that a crash keeps what came before.

#include "engine/backends/desktop/DesktopInput.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

class InputRecorder : public engine::InputObserver {
public:
    using Clock = std::function<std::uint64_t()>;

    // `note`: a comment for the head of the script (how the run was started).
    InputRecorder(std::ostream& out, Clock clock, std::uint32_t seed, const std::string& note);

    void touched(engine::EventTouch::Phase phase, const engine::TouchPoint& finger) override;
    void keyed(engine::KeyCode key, bool pressed) override;
    void wentToBackground() override;
    void cameToForeground() override;

    // The ticks after the last input, so that the replay ends where the run did.
    void finish();

private:
    void writeLine(const char* text);
    void waitUntilNow();

    std::ostream& m_out;
    Clock m_clock;
    std::uint64_t m_lastTick = 0;
    std::string m_line;
};
