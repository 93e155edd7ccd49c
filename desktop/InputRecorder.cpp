/*
 * Turns input callbacks into script lines. Each recorded event first calls waitUntilNow, which
 * writes the ticks passed since the last one, and then writes its own line; m_lastTick links them.
 * The stream is referenced and must outlive the recorder.
 */
#include "InputRecorder.h"

#include <cstdio>

namespace {

const char* phaseWord(engine::EventTouch::Phase phase)
{
    switch (phase) {
    case engine::EventTouch::Phase::BEGAN:
        return "down";
    case engine::EventTouch::Phase::MOVED:
        return "move";
    case engine::EventTouch::Phase::ENDED:
        return "up";
    case engine::EventTouch::Phase::CANCELLED:
        return "cancel";
    }
    return "cancel";
}

} // namespace

InputRecorder::InputRecorder(std::ostream& out, Clock clock, std::uint32_t seed, const std::string& note)
    : m_out(out), m_clock(std::move(clock))
{
    // Uses m_clock because the parameter has been moved from. Ticks before this moment are not
    // recorded.
    m_lastTick = m_clock();
    m_line = "# " + note;
    writeLine(m_line.c_str());
    char text[32];
    std::snprintf(text, sizeof text, "seed %u", static_cast<unsigned>(seed));
    writeLine(text);
}

void InputRecorder::writeLine(const char* text)
{
    m_out << text << '\n';
    m_out.flush();
}

void InputRecorder::waitUntilNow()
{
    const std::uint64_t now = m_clock();
    // Events within one tick follow each other without a wait line. From tick 120 to 150 the line
    // is "wait-ticks 30". The clock must not run backwards, as the difference is unsigned.
    if (now == m_lastTick)
        return;
    char text[40];
    std::snprintf(text, sizeof text, "wait-ticks %llu", static_cast<unsigned long long>(now - m_lastTick));
    writeLine(text);
    m_lastTick = now;
}

void InputRecorder::touched(engine::EventTouch::Phase phase, const engine::TouchPoint& finger)
{
    waitUntilNow();
    // Nine digits read back as the same float, so the replay touches the same point.
    char text[96];
    const double x = finger.location.x, y = finger.location.y;
    // The short form has no finger number and no cancel, so other cases are spelled out, such as
    // "finger 2 move 10.5 20".
    if (finger.id == 0 && phase != engine::EventTouch::Phase::CANCELLED)
        std::snprintf(text, sizeof text, "%s %.9g %.9g", phaseWord(phase), x, y);
    else
        std::snprintf(text, sizeof text, "finger %d %s %.9g %.9g", finger.id, phaseWord(phase), x, y);
    writeLine(text);
}

void InputRecorder::keyed(engine::KeyCode key, bool pressed)
{
    // The back key is the only one the game hears; a press and its release replay as one.
    if (key != engine::KeyCode::BACK || !pressed)
        return;
    waitUntilNow();
    writeLine("key back");
}

void InputRecorder::wentToBackground()
{
    waitUntilNow();
    writeLine("background");
}

void InputRecorder::cameToForeground()
{
    waitUntilNow();
    writeLine("foreground");
}

void InputRecorder::finish()
{
    waitUntilNow();
}
