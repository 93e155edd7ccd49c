#pragma once
// What the host's calls into the core do: the window-size queries and the two
// reward callbacks. EntryPoints.h wraps them as the exported JNI functions;
// they run on the main thread, as every engine call does.

class HostCallbacks {
public:
    // The window size of the director, in design units; logs the query and the answer.
    // Before the launch there is no director (none is made here): 0, with a line saying so.
    static float windowSizeX();
    static float windowSizeY();

    // Achieved: dispatches the custom event "ShareDeHint" before returning; before
    // the launch, with no director to dispatch it, logs that instead.
    // Otherwise only logs.
    static void hintNormCompleted(bool achieved);

    // Achieved: 0.1 s later (scheduler time) the running scene dispatches the
    // custom event "XXXXX"; lost when that scene is replaced first, and nothing
    // happens when there is no running scene. Otherwise only logs.
    static void tweetCompleted(bool achieved);
};
