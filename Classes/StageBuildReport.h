#pragma once
// What the play field's stage build did, for designers checking a stage: the
// placement grid, the cells passed over, every mob placed (kind, position, cell),
// the kinds in the order they were dealt, what became of the mobs in front of
// the target, the target itself, the loading percentages and every data error
// met. It is filled while the stage is built, at no cost of note; nothing in the
// play reads it.
//
// Positions and rectangles are in play-field units (origin at the field's lower
// left corner); cells are numbered row by row from the top left.

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"

#include <string>
#include <utility>
#include <vector>

// A data error: the file, the key path inside it, its parts joined by '/'
// because frame names hold dots ("Setting/Col", "Object/main_obj_tree.png/0/posX",
// a frame name), and what is wrong.
struct StageBuildError {
    std::string file;
    std::string key;
    std::string message;
};

// Logs one line naming the file and the key, and keeps the error.
inline void recordStageError(std::vector<StageBuildError>& errors, std::string file, std::string key,
                             std::string message)
{
    if (key.empty())
        engine::logError("stage", "%s: %s", file.c_str(), message.c_str());
    else
        engine::logError("stage", "%s: %s: %s", file.c_str(), key.c_str(), message.c_str());
    errors.push_back({std::move(file), std::move(key), std::move(message)});
}

// The crowd's placement grid: columns x rows equal cells over the play area
// (areaWidth x areaHeight, lower left at the field's origin).
struct PlacementGrid {
    int columns = 0;
    int rows = 0;
    float cellWidth = 0;
    float cellHeight = 0;
    float areaWidth = 0;
    float areaHeight = 0;
    int cellCount() const { return columns * rows; }
};

struct StageBuildReport {
    struct Object {
        std::string frameName;
        engine::Rect box;   // bounding box
        engine::Rect solid; // the part that the crowd keeps away from
    };
    struct PlacedMob {
        int kind = 0;
        engine::Vec2 position; // of its feet (anchor point (0.5, 0))
        int cell = -1;
        engine::Rect cellRect; // the cell as used: trimmed and with its margins
        engine::Rect hitRect;
    };
    enum class FrontMobFate { Kept, MovedDown, MovedRight, MovedLeft, Hidden };
    // A mob drawn in front of the target whose box overlaps the target's.
    struct FrontMob {
        int index = -1; // in `mobs`
        FrontMobFate fate = FrontMobFate::Kept;
        float distance = 0; // how far it was moved
    };

    int stage = 0;
    std::string stageFile;
    // The stage file and the catalogue could be read and the settings are complete.
    bool playable = false;
    // The build ran (there was a loading layer to report to).
    bool built = false;

    // Settings as used.
    int col = 0;
    int row = 0;
    float time = 0;
    int wishedMobs = 0;

    PlacementGrid grid;

    std::vector<Object> objects;          // in stage-file order
    std::vector<int> coveredCells;        // passed over: the solid part of an object covers them
    std::vector<int> dealtKinds;          // in dealing order; one more than `mobs` when the grid ran out
    std::vector<PlacedMob> mobs;          // in placement order
    std::vector<FrontMob> frontMobs;      // in `mobs` order
    int targetIndex = -1;                 // in `mobs`; -1: no target
    engine::Vec2 targetPosition;
    engine::Rect targetHitRect;
    std::vector<float> progress;          // the percentages given to the loading layer, in order
    std::vector<StageBuildError> errors;  // in the order met
};
