#pragma once
// The two data files a stage is built from, read once and checked:
// - the stage file "stage%d.plist": its "Setting" (field size in tiles, play
//   time, wished number of mobs) and its "Object" placements, in file order;
// - the object catalogue "ObjectInfo.plist": each object's solid fractions, the
//   hit fractions of the 80 mob kinds and the stage's target entry.
//
// Bad data is one error line naming the file and the key, and only what it
// concerns is left out: one placement, one object kind, one mob kind or the
// target. A stage whose files cannot be read, or whose settings are missing,
// of the wrong type or out of range, is not playable: it keeps a field of the
// settings that could be read (1 x 1 tiles otherwise), a play time of 0 and
// nothing else.

#include "StageBuildReport.h"

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace engine {
class ValueMap;
}

class StageData {
public:
    static constexpr const char* kCatalogueFile = "ObjectInfo.plist";
    // The sheet holding the objects, the mobs and the small target pictures.
    static constexpr const char* kCrowdSheet = "main_gameimage_mob.plist";
    static constexpr int kMobKindCount = 80;
    // Bounds of the settings; beyond them a stage file is taken as broken.
    static constexpr int kMaxTiles = 100;
    static constexpr int kMaxMobs = 10000;

    struct Settings {
        int col = 1;    // field width in tiles
        int row = 1;    // field height in tiles
        float time = 0; // play time in seconds
        int mob = 0;    // wished number of mobs
    };
    // One placement of an object image.
    struct Object {
        std::string frameName;
        engine::Vec2 position;    // of its anchor point, play-field units
        engine::Vec2 anchorPoint;
        bool flipX = false;
        float scaleX = 0; // solid fractions of the bounding box, from the catalogue
        float scaleY = 0;
        // The stairs are drawn behind everything else of the crowd sheet.
        bool isStairs() const;
    };
    struct MobKind {
        int kind = 0;                 // 1 to 80
        std::string frameName;        // picture 1; also the name of its catalogue entry
        std::string secondFrameName;  // picture 2
        engine::Rect hitFractions;    // (RectX, RectY, RectW, RectH) of the bounding box
    };
    struct Target {
        std::string frameName;    // the small picture, in the crowd sheet; also its catalogue entry
        std::string bigFrameName; // the close-up picture
        engine::Rect hitFractions;
        float scale = 0;          // of the close-up picture
        engine::Vec2 zoomPoint;   // fractions of the target's bounding box
    };

    static std::string stageFileName(int stage);
    // "BOTTOM_LEFT" and the seven other names, compared exactly; anything else is the middle.
    static engine::Vec2 anchorPointFor(const std::string& name);

    // Reads both files; every problem is logged and appended to `errors`.
    void load(int stage, std::vector<StageBuildError>& errors);
    // To be called once the crowd sheet is loaded: leaves out the objects, mob
    // kinds and target whose frames are not in the sprite-frame cache.
    void checkFrames(std::vector<StageBuildError>& errors);

    int getStage() const { return stage; }
    const std::string& getStageFile() const { return stageFile; }
    bool isPlayable() const { return playable; }
    const Settings& getSettings() const { return settings; }
    const std::vector<Object>& getObjects() const { return objects; }
    // The usable kinds, in kind order.
    const std::vector<MobKind>& getMobKinds() const { return mobKinds; }
    // Null when the stage has no usable target.
    const Target* getTarget() const { return hasTarget ? &target : nullptr; }

private:
    void readSettings(const engine::ValueMap& stageRoot, std::vector<StageBuildError>& errors);
    void readObjects(const engine::ValueMap& stageRoot, const engine::ValueMap& catalogue,
                     std::vector<StageBuildError>& errors);
    void readMobKinds(const engine::ValueMap& catalogue, std::vector<StageBuildError>& errors);
    void readTarget(const engine::ValueMap& catalogue, std::vector<StageBuildError>& errors);

    int stage = 0;
    std::string stageFile;
    bool playable = false;
    Settings settings;
    std::vector<Object> objects;
    std::vector<MobKind> mobKinds;
    Target target;
    bool hasTarget = false;
};
