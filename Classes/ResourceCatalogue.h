#pragma once
// The names of the files that the whole game shares, in the orders the launch uses them.

inline constexpr const char* kFontBasic = "fonts/Zantro_Basic.ttf";
inline constexpr const char* kFontTime = "fonts/time_font_white.fnt";
inline constexpr const char* kFontMain = "fonts/main_font.fnt";

// Folders of the file lookup; earlier ones are searched first.
inline constexpr const char* kSearchPaths[] = {"particle", "images", "data", "fonts", "sounds", "plist"};

inline constexpr const char* kMusicFiles[] = {"BGM_InGame.mp3", "BGM_Result.mp3", "BGM_Title.mp3"};

inline constexpr const char* kEffectFiles[] = {"SE_Enter.mp3",    "SE_Jump.mp3", "SE_Coin.mp3", "SE_GameOver.mp3",
                                               "SE_NG.mp3",       "SE_Voice.mp3", "SE_Zoom.mp3"};

inline constexpr const char* kLaunchSpriteSheets[] = {
    "main_gameimage1.plist",         "title_gameimage.plist",        "main_gameimage_mob.plist",
    "main_gameimage_target1.plist",  "main_gameimage_target2.plist", "main_gameimage_effect.plist",
    "help_gameimage.plist",
};
