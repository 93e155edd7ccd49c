#pragma once
// Deals the crowd of a stage into the free space between its objects, draws
// objects and mobs from back to front through the crowd sheet's batch node,
// chooses one mob as the target and clears the view onto it.
//
// The play area (areaWidth x areaHeight, lower-left corner at the play field's
// origin) is cut into equal cells, numbered row by row from the top left. Each
// mob takes the next free cell, trimmed away from the objects' solid parts, and
// stands at a random place inside it. Every stage is dealt afresh on each play:
// per mob, the draws are the kind (when the bag holds more than one), the
// horizontal place, the vertical place, then whatever the mob starter draws;
// after the crowd, the target. All arithmetic is single precision except the
// horizontal range, which is computed in double.
//
// Every object and mob joins the batch node with z-order 2 and tag 2, each
// exactly once; what happened is written into the build report.

#include "StageBuildReport.h"
#include "StageData.h"

#include "engine/base/Geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class SpriteBatchNode;
} // namespace engine

class CrowdPlacement {
public:
    static constexpr int kZOrder = 2;
    static constexpr int kTag = 2;

    struct Object {
        engine::Sprite* sprite = nullptr; // not owned: the scene graph holds it once it is in the batch node
        engine::Rect box;                 // bounding box
        engine::Rect solid;
        bool inBatch = false;
    };
    using Grid = PlacementGrid;
    // What the crowd placement keeps of the target choice.
    struct Target {
        engine::Sprite* mob = nullptr; // null when no mob was placed
        engine::Rect hitRect;
        std::vector<engine::Sprite*> frontMobs;
    };
    using ProgressSink = std::function<void(float percentage)>;
    using MobStarter = std::function<void(engine::Sprite* mob, int kind)>;

    // Cells of about the area per wished mob, as wide as a sample mob and half as
    // high (the top 0.8 sample heights of the field get none). No cells when the
    // sizes leave no area.
    static Grid sizeGrid(const engine::Size& tile, int col, int row, int wishedMobs, const engine::Size& sample);
    // (x + w * fx, y + h * fy, w * fw, h * fh) of a bounding box (x, y, w, h).
    static engine::Rect hitRect(const engine::Rect& box, const engine::Rect& fractions);
    // The box's left part (its right part when mirrored) that is scaleX wide and
    // scaleY high, measured from the bottom.
    static engine::Rect solidRect(const engine::Rect& box, float scaleX, float scaleY, bool mirrored);

    // What becomes of a mob in front of the target, from its hit rectangle and
    // its cell as placed: when it blocks the target's hit rectangle it steps
    // down, else right, else left, as far as its cell allows, else it is hidden.
    struct FrontMobMove {
        StageBuildReport::FrontMobFate fate = StageBuildReport::FrontMobFate::Kept;
        engine::Vec2 offset; // by which the mob moves
    };
    static FrontMobMove clearFrontMob(const engine::Rect& targetHit, const engine::Rect& mobHit,
                                      const engine::Rect& mobCell);

    // The drawing order, from back to front. The cell search draws an object from
    // the cell `c` of a grid of `columns` (as trimmed so far) that holds the
    // object's lower-right corner, or that ends a row and reaches below the top of
    // its solid part. A mob draws an object behind itself when their boxes meet and
    // the object's foot is level with the mob's feet or higher.
    static bool cellDrawsObject(const engine::Rect& cell, int c, int columns, const engine::Rect& box,
                                const engine::Rect& solid);
    static bool mobDrawsObjectBehind(const engine::Rect& mobBox, const engine::Rect& box);

    // Objects in stage-file order; those already in the batch node are marked.
    // Kinds in kind order. The report must outlive the placement.
    CrowdPlacement(engine::SpriteBatchNode* batch, std::vector<Object> objects,
                   const std::vector<StageData::MobKind>& kinds, StageBuildReport& report);

    // Places up to one mob per cell. `progress` gets a percentage after every
    // cell (above 5 up to 95); `startMob` starts each placed mob's animation.
    // Afterwards every object is in the batch node too.
    void place(const Grid& grid, const engine::Size& sample, const ProgressSink& progress,
               const MobStarter& startMob);
    // One mob becomes the target and shows `frameName`; the mobs in front of it
    // are moved aside, hidden or listed. Without mobs, one error line naming the
    // stage file and no target.
    Target chooseTarget(const std::string& frameName, const engine::Rect& hitFractions);

    const std::vector<engine::Sprite*>& getMobs() const { return mobs; }

private:
    // The next free cell from `next` on, trimmed; false when the grid has run out.
    bool findCell(const Grid& grid, int& next, engine::Rect& cell);
    void addObject(Object& object);
    void addRemainingObjects();
    void clearViewOnto(std::size_t targetIndex, const engine::Rect& targetBox, Target& target);

    engine::SpriteBatchNode* batch;
    std::vector<Object> objects;
    const std::vector<StageData::MobKind>& kinds;
    StageBuildReport& report;

    std::vector<engine::Sprite*> mobs;
    // Per placed mob, as placed.
    std::vector<engine::Rect> mobHitRects;
    std::vector<engine::Rect> mobCells;
};
