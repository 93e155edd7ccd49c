#pragma once
// What the pause menu and the loading layer report to the scene that made them.
// Every operation does nothing unless overridden.

class PauseDelegate {
public:
    // The pause menu's back-to-game button.
    virtual void restartTouched() {}
    // The pause menu's back-to-title button.
    virtual void titleTouched() {}
    // The pause menu's more-apps button.
    virtual void moreAppsTouched() {}
    // The loading layer's start button.
    virtual void playTouched() {}

protected:
    ~PauseDelegate() = default;
};
