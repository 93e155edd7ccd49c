#pragma once
// The sprite sheet of a screen, held for as long as the screen lives: loaded
// when the first holder is made, its frames and texture unloaded when the last
// one goes. Two screens of one kind may live at once (the one leaving and the
// one coming), and the leaving one must not take the sheet from the other.

#include <string>

class ScreenSheet {
public:
    ScreenSheet(std::string plist, std::string texture);
    ~ScreenSheet();
    ScreenSheet(const ScreenSheet&) = delete;
    ScreenSheet& operator=(const ScreenSheet&) = delete;

private:
    std::string m_plist;
    std::string m_texture;
};
