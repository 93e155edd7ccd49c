#pragma once
// The names of the files that the whole game shares, in the orders the launch uses them.
// The search paths and the sprite sheets come from the data manifest, which the data
// check and the generator of Resources/ read as well.

#include "ResourceManifest.h"

inline constexpr const char* kFontBasic = "fonts/Zantro_Basic.ttf";
inline constexpr const char* kFontTime = "fonts/time_font_white.fnt";
inline constexpr const char* kFontMain = "fonts/main_font.fnt";

// Folders of the file lookup; earlier ones are searched first.
using manifest::kSearchPaths;

inline constexpr const char* kMusicFiles[] = {"BGM_InGame.mp3", "BGM_Result.mp3", "BGM_Title.mp3"};

inline constexpr const char* kEffectFiles[] = {"SE_Enter.mp3",    "SE_Jump.mp3", "SE_Coin.mp3", "SE_GameOver.mp3",
                                               "SE_NG.mp3",       "SE_Voice.mp3", "SE_Zoom.mp3"};

// Sprite sheets that the launch loads, in its order.
using manifest::kLaunchSpriteSheets;
