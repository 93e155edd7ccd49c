#pragma once
// The codes of the screens, told to the host so that it can arrange its ads and
// overlays for what is shown now.

#include "Bridge/NativeInterface.h"

enum class GameSceneCode : int {
    Play = 0,        // play begins: the loading layer's start, the pause menu's back-to-game
    Title = 1,       // the title screen; the pause menu's back-to-title
    Result = 2,      // the result screen
    Help = 3,        // the help pages
    Game = 4,        // the game scene is entered, and whenever a play is paused
    StageSelect = 5, // the stage select screen
};

inline void reportSceneEnter(GameSceneCode code)
{
    onSceneEnter(static_cast<int>(code));
}
