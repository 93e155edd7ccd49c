#pragma once
// What the host's calls into the core do: the window-size queries and the two
// reward callbacks. EntryPoints.h wraps them as the exported JNI functions.
//
// A host may call from any thread (on a phone its UI thread is not the
// engine's). A call on the engine's thread takes effect at once; one from any
// other thread is handed to the engine's thread (engine/scene/EngineThread.h)
// and takes effect at the start of its next tick, log lines included, in the
// order the calls came. A window-size query cannot wait for a tick: from
// another thread it answers at once with the size the launch told the host
// (`setWindowSize`), and its log lines follow on the engine's thread.

class HostCallbacks {
public:
    // The window size of the director, in design units; logs the query and the answer.
    // Before the launch there is no director (none is made here): 0, with a line saying so.
    static float windowSizeX();
    static float windowSizeY();

    // Achieved: dispatches the custom event "ShareDeHint"; before the launch,
    // with no director to dispatch it, logs that instead. Otherwise only logs.
    static void hintNormCompleted(bool achieved);

    // Achieved: 0.1 s later (scheduler time) the running scene dispatches the
    // custom event "XXXXX"; lost when that scene is replaced first, and nothing
    // happens when there is no running scene. Otherwise only logs.
    static void tweetCompleted(bool achieved);

    // The window size the launch tells the host, in design units: what a
    // query from another thread answers.
    static void setLaunchWindowSize(float width, float height);
};
