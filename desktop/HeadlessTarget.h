/*
 * Passes each script action straight to a HeadlessRunner, with finger 0 for the touches, so that a
 * script drives it through the ScriptTarget interface. The runner is only referenced and must
 * outlive this object.
 */
#pragma once
// Scripts played on the headless runner.

#include "ScriptPlayer.h"

#include "engine/backends/headless/HeadlessRunner.h"

class HeadlessTarget : public ScriptTarget {
public:
    explicit HeadlessTarget(engine::HeadlessRunner& runner) : m_runner(runner) {}

    void step(unsigned ticks) override { m_runner.step(ticks); }
    float tickLength() const override { return m_runner.getTickLength(); }
    void touchDown(const engine::Vec2& location) override { m_runner.touchDown(0, location); }
    void touchMove(const engine::Vec2& location) override { m_runner.touchMove(0, location); }
    void touchUp(const engine::Vec2& location) override { m_runner.touchUp(0, location); }
    void background() override { m_runner.enterBackground(); }
    void foreground() override { m_runner.enterForeground(); }
    // Fails with a message rather than passing silently, so a script that asks for a picture
    // learns why none exists.
    bool screenshot(const std::string&, std::string& error) override
    {
        error = "screenshots need a window (run without --headless)";
        return false;
    }

private:
    engine::HeadlessRunner& m_runner;
};
