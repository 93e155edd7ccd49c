#pragma once
// The window's icon, made at run time from a frame of the loaded sheets, so
// that no image file of its own has to ship.

#include <cstdint>
#include <string>
#include <vector>

// The close-up of the first stage's character.
inline constexpr const char* kIconFrame = "main_target_1_3.png";
inline constexpr int kIconSide = 64;

// `side` x `side` straight-alpha RGBA pixels, top row first: the frame (the top
// square of a tall one) scaled to fit and centred on transparency. Empty with `error` set when the frame is not
// loaded or its sheet cannot be read.
std::vector<std::uint8_t> makeIconPixels(const std::string& frameName, int side, std::string& error);
