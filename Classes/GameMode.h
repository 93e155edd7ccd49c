#pragma once
// The play mode: every screen starts plays in Normal; the mode picks the
// best-score table and travels to the result screen.

enum class GameMode : int {
    Normal = 0,
    Premium = 1,
};
