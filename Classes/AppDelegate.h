#pragma once
// The game's application object: sets up the view, the resource search paths and
// the shared sounds and sprite sheets at launch, runs the first scene, and pauses
// and resumes the engine and the sounds around the background.

#include "engine/platform/Application.h"

class AppDelegate : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
