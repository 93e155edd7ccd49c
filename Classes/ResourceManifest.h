#pragma once
// The data set the game expects, written down once: the folders of the file
// lookup, the sprite sheets (those the launch loads, in its order, and those a
// screen loads for itself) and the frames each sheet must hold, in the order the
// generator packs them. The game's resource catalogue, the check of Resources/
// and the generator that writes Resources/ all read this header, so none of them
// keeps a copy. Plain data and the standard library only.

#include <array>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace manifest {

// Folders of the file lookup under the resource root; earlier ones are searched first.
inline constexpr const char* kSearchPaths[] = {"particle", "images", "data", "fonts", "sounds", "plist"};

// The search path that holds the sprite sheets (a sheet's name is relative to it).
inline constexpr const char* kSheetFolder = "plist";

// Frame names from a pattern with up to two integer placeholders: for every i from
// `first` to `last`, and within it every j from `firstInner` to `lastInner`, the
// pattern formatted with (i, j). A plain name is one frame.
struct FrameRun {
    const char* pattern;
    int first = 0;
    int last = 0;
    int firstInner = 0;
    int lastInner = 0;
};

struct SpriteSheet {
    const char* plist;   // as the game names it, found through the search paths
    const char* texture; // the atlas image beside the plist, as the plist's metadata names it
    const FrameRun* frames;
    std::size_t frameRunCount;
    // The screen that loads the sheet while it shows and unloads it when it goes;
    // null for a sheet that stays loaded from the launch on.
    const char* screen;
};

// The patterns of the figures, which the generator draws from their numbers.
inline constexpr const char* kMobFrames = "main_mob_%d_%d.png";           // kind 1..80, looking left (1) or right (2)
inline constexpr const char* kSmallTargetFrames = "main_target_min_%d_%d.png"; // stage 1..10, facing the player (3)
inline constexpr const char* kTargetFrames = "main_target_%d_%d.png";          // the close-up of the same

inline constexpr FrameRun kMainFrames[] = {
    {"main_back.png"},      {"main_frame_back.png"}, {"main_frame_time_empty.png"}, {"main_frame_time_full.png"},
    {"main_frame_stage.png"}, {"main_frame_pause.png"}, {"main_miss.png"},            {"main_miss_2.png"},
    {"main_correct.png"},   {"main_taptostart.png"},
};
inline constexpr FrameRun kTitleFrames[] = {
    {"title_back_%d.png", 1, 3},   {"title_title.png"},          {"title_btn_start.png"},
    {"title_btn_worldranking.png"}, {"title_btn_zantro.png"},     {"title_icon_speaker_on.png"},
    {"title_icon_speaker_off.png"}, {"title_icon_twitter.png"},   {"title_icon_help.png"},
    {"title_new.png"},             {"ef_item_light_%d.png", 1, 3},
};
// The crowd's sheet also holds the objects that the stage files place.
inline constexpr FrameRun kCrowdFrames[] = {
    {kMobFrames, 1, 80, 1, 2},
    {kSmallTargetFrames, 1, 10, 3, 3},
};
inline constexpr FrameRun kTarget1Frames[] = {{kTargetFrames, 1, 5, 3, 3}};
inline constexpr FrameRun kTarget2Frames[] = {{kTargetFrames, 6, 10, 3, 3}};
inline constexpr FrameRun kEffectFrames[] = {
    {"main_effect_%d.png", 1, 8},
    {"main_effect_text.png"},
    {"main_effect_countdown_%d.png", 1, 5},
    {"main_effect_timeup.png"},
};
inline constexpr FrameRun kHelpFrames[] = {{"help_back.png"}, {"help_help.png"}};
inline constexpr FrameRun kSelectFrames[] = {
    {"main_select_back_1.png"},        {"main_select_title.png"},
    {"main_select_titleback.png"},     {"main_select_stage_lock.png"},
    {"main_select_stage_%d.png", 1, 10}, {"main_select_back_2_%d.png", 1, 10},
};
inline constexpr FrameRun kResultFrames[] = {
    {"ending_back.png"},           {"ending_btn_nextstage.png"},        {"ending_btn_title.png"},
    {"ending_btn_retry.png"},      {"ending_btn_twitter.png"},          {"ending_btn_stageselect.png"},
    {"ending_effect_allstageclear.png"}, {"ending_effect_stageclear.png"}, {"ending_detailback.png"},
    {"ending_newrecord.png"},
};
inline constexpr FrameRun kPauseFrames[] = {
    {"main_pause.png"},          {"main_btn_backgame.png"},  {"main_btn_backtitle.png"},
    {"main_btn_zantro.png"},     {"loading_gage_empty.png"}, {"loading_gage_full.png"},
    {"loading_btn_gamestart.png"}, {"loading_text.png"},
};

inline constexpr SpriteSheet kMainSheet{"main_gameimage1.plist", "main_gameimage1.png", kMainFrames,
                                        std::size(kMainFrames), nullptr};
inline constexpr SpriteSheet kTitleSheet{"title_gameimage.plist", "title_gameimage.png", kTitleFrames,
                                         std::size(kTitleFrames), "title"};
inline constexpr SpriteSheet kCrowdSheet{"main_gameimage_mob.plist", "main_gameimage_mob.png", kCrowdFrames,
                                         std::size(kCrowdFrames), nullptr};
inline constexpr SpriteSheet kTarget1Sheet{"main_gameimage_target1.plist", "main_gameimage_target1.png",
                                           kTarget1Frames, std::size(kTarget1Frames), nullptr};
inline constexpr SpriteSheet kTarget2Sheet{"main_gameimage_target2.plist", "main_gameimage_target2.png",
                                           kTarget2Frames, std::size(kTarget2Frames), nullptr};
inline constexpr SpriteSheet kEffectSheet{"main_gameimage_effect.plist", "main_gameimage_effect.png", kEffectFrames,
                                          std::size(kEffectFrames), nullptr};
inline constexpr SpriteSheet kHelpSheet{"help_gameimage.plist", "help_gameimage.png", kHelpFrames,
                                        std::size(kHelpFrames), nullptr};
inline constexpr SpriteSheet kSelectSheet{"main_select_gameimage1.plist", "main_select_gameimage1.png", kSelectFrames,
                                          std::size(kSelectFrames), "stage select"};
inline constexpr SpriteSheet kResultSheet{"ending_gameimage.plist", "ending_gameimage.png", kResultFrames,
                                          std::size(kResultFrames), "result"};
inline constexpr SpriteSheet kPauseSheet{"loading/main_gameimage_loading.plist", "main_gameimage_loading.png",
                                         kPauseFrames, std::size(kPauseFrames), "pause and loading"};

// Loaded by the launch, in this order.
inline constexpr const SpriteSheet* kLaunchSheets[] = {&kMainSheet,    &kTitleSheet,  &kCrowdSheet, &kTarget1Sheet,
                                                       &kTarget2Sheet, &kEffectSheet, &kHelpSheet};
// Loaded by their screens only.
inline constexpr const SpriteSheet* kScreenSheets[] = {&kSelectSheet, &kResultSheet, &kPauseSheet};

template <std::size_t N>
constexpr std::array<const char*, N> plistsOf(const SpriteSheet* const (&sheets)[N])
{
    std::array<const char*, N> plists{};
    for (std::size_t i = 0; i < N; ++i)
        plists[i] = sheets[i]->plist;
    return plists;
}

// The launch's sheets by name, in its order.
inline constexpr std::array<const char*, std::size(kLaunchSheets)> kLaunchSpriteSheets = plistsOf(kLaunchSheets);

// Calls `visit(run, i, j, name)` for every frame of the sheet, in order.
template <typename Visit>
void forEachFrame(const SpriteSheet& sheet, Visit&& visit)
{
    for (std::size_t r = 0; r < sheet.frameRunCount; ++r) {
        const FrameRun& run = sheet.frames[r];
        for (int i = run.first; i <= run.last; ++i)
            for (int j = run.firstInner; j <= run.lastInner; ++j) {
                char name[128];
                std::snprintf(name, sizeof name, run.pattern, i, j);
                visit(run, i, j, std::string(name));
            }
    }
}

// The names of the sheet's frames, in order.
inline std::vector<std::string> frameNames(const SpriteSheet& sheet)
{
    std::vector<std::string> names;
    forEachFrame(sheet, [&](const FrameRun&, int, int, const std::string& name) { names.push_back(name); });
    return names;
}

} // namespace manifest
