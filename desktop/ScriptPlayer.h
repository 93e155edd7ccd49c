#pragma once
// Plays a script against a running engine: waits advance time in ticks, drags move
// the finger once per tick along a straight line, dumps write the scene tree.

#include "Script.h"

#include <string>
#include <vector>

// What a script drives: the headless runner or a window loop.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    virtual void step(unsigned ticks) = 0;
    virtual float tickLength() const = 0;
    virtual void touchDown(const engine::Vec2& location) = 0;
    virtual void touchMove(const engine::Vec2& location) = 0;
    virtual void touchUp(const engine::Vec2& location) = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    // False with `error` set when no picture can be taken.
    virtual bool screenshot(const std::string& file, std::string& error) = 0;
};

// Writes the running scene's tree as JSON; false with `error` set when it cannot.
bool writeSceneDump(const std::string& file, std::string& error);

// Runs every command in order; false with `error` naming the line that failed.
bool playScript(const std::vector<ScriptCommand>& commands, const std::string& fileName, ScriptTarget& target,
                std::string& error);
