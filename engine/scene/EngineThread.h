#pragma once
// The one thread the game runs on, and the way onto it from any other.
//
// Nothing in the engine or the game locks: every node, action and listener is
// touched from the engine's thread only. A host calls back from threads of its
// own (a phone's UI thread); `perform` hands such a call to the engine's
// thread, where it runs at the start of the next tick (`Director::mainLoop`),
// before the actions step, also while the director is paused. Calls handed over
// run in the order they came, each once; one handed over while the tasks of a
// tick run waits for the next tick.
//
// The engine's thread is the one that made the director. Before any director
// was made there is none, and every call waits for the first tick. Destroying
// the director drops what waits, as it drops the scenes the calls were meant for.

#include <functional>

namespace engine {

class EngineThread {
public:
    // Runs `task` at once on the engine's thread; from any other thread, at the start of its next tick.
    static void perform(std::function<void()> task);
    // True on the engine's thread.
    static bool isCurrent();

    // For the director: makes the calling thread the engine's.
    static void adoptCurrentThread();
    // For the director, at the start of each tick: runs what was handed over, in order.
    static void runHandedOver();
    // For the director, as it goes: forgets what was handed over and not yet run.
    static void dropHandedOver();
};

} // namespace engine
