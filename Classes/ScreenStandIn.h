#pragma once
// Plain screens that stand where the title and result screens will be: each
// says what it was given, and a tap anywhere goes on, so a play can be started,
// finished and started again. The title starts the highest unlocked stage; the
// result goes back to the title.

#include "GameMode.h"

#include "engine/scene/Scene.h"

#include <cstdint>
#include <string>
#include <vector>

class ScreenStandIn : public engine::Scene {
public:
    static ScreenStandIn* titleScene();
    static ScreenStandIn* resultScene(GameMode mode, std::int64_t score, bool cleared);

    // What the screen shows, one line each.
    const std::vector<std::string>& getLines() const { return lines; }
    // The stage a tap on the title starts: the highest unlocked one, 1 to 10.
    static int stageToStart();

private:
    enum class Kind { Title, Result };

    ScreenStandIn() = default;
    bool initWithLines(Kind kind, std::vector<std::string> text);
    void touched();

    Kind kind = Kind::Title;
    std::vector<std::string> lines;
};
