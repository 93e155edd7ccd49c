#pragma once
// The program's own application until the game's title screen exists: a portrait
// view of 320 design units across and a small scene that moves and answers taps.

#include "engine/platform/Application.h"

class DemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
