#pragma once
// What a player does in a play, driven through a runner: headless, in a window
// or from a demo alike.

#include <string>

class GameScene;

namespace engine {
class Runner;
}

// Pans the running play's picture by drags until the middle of the target's hit
// rectangle lies on screen below the top frame, then taps it there; where the
// camera can bring it no closer, taps the middle of the part of the hit
// rectangle that the window shows below the top frame. Strokes keep
// inside the play area of the window (off the HUD) and each begins with one
// move that only arms the drag, as the play field ignores a touch's first delta.
// False with `error` set when the play is not running or no part of the target's
// hit rectangle can be brought on screen; the play's clock runs on while the fingers move.
bool findTarget(engine::Runner& runner, GameScene& scene, std::string& error);
