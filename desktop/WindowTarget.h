#pragma once
// Scripts played in the window: ticks are fixed 1/60 s steps, each one drawn, so
// that a script's screenshots are the same on every run.

#include "ScriptPlayer.h"

#include "engine/backends/desktop/DesktopRunner.h"

class WindowTarget : public ScriptTarget {
public:
    explicit WindowTarget(engine::DesktopRunner& runner) : m_runner(runner) {}

    void step(unsigned ticks) override { m_runner.step(ticks); }
    float tickLength() const override { return engine::DesktopRunner::FIXED_TICK; }
    void touchDown(const engine::Vec2& location) override { m_runner.touchDown(0, location); }
    void touchMove(const engine::Vec2& location) override { m_runner.touchMove(0, location); }
    void touchUp(const engine::Vec2& location) override { m_runner.touchUp(0, location); }
    void background() override { m_runner.enterBackground(); }
    void foreground() override { m_runner.enterForeground(); }
    // The scene as the last tick left it, drawn again and written as a PNG to `file`.
    bool screenshot(const std::string& file, std::string& error) override;

private:
    engine::DesktopRunner& m_runner;
};
