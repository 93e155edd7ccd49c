#pragma once
// The application object the backends drive: launch, then any number of
// background / foreground pairs. Exactly one exists at a time.

namespace engine {

class Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    // The one application, or null before it is created.
    static Application* getInstance();

    // Sets up the view and runs the first scene; false stops the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace engine
