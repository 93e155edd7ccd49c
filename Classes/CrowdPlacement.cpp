#include "CrowdPlacement.h"

#include "Utils/CommonFunction.h"
#include "Utils/RandomHelper.h"

#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"

#include <cmath>
#include <utility>

using engine::Rect;
using engine::Sprite;
using engine::Vec2;

namespace {

// Cuts the cell away from one object, in the order of the cases below; true
// when the object's solid part covers what is left of the cell.
bool trimCell(Rect& cell, const Rect& box, const Rect& solid)
{
    if (!cell.intersectsRect(box))
        return false;
    if (cell.intersectsRect(solid)) {
        if (solid.getMaxY() < cell.getMaxY()) {
            // The part above the solid part.
            cell = Rect(cell.getMinX(), solid.getMaxY(), cell.size.width, cell.getMaxY() - solid.getMaxY());
        } else if (solid.getMinY() > cell.getMinY()) {
            // The upper half of the part below it.
            const float d = (solid.getMinY() - cell.getMinY()) * 0.5f;
            cell = Rect(cell.getMinX(), cell.getMinY() + d, cell.size.width, d);
        } else if (solid.getMaxX() < cell.getMaxX()) {
            cell = Rect(solid.getMaxX(), cell.getMinY(), cell.getMaxX() - solid.getMaxX(), cell.size.height);
        } else if (solid.getMinX() > cell.getMinX()) {
            cell = Rect(cell.getMinX(), cell.getMinY(), solid.getMinX() - cell.getMinX(), cell.size.height);
        } else {
            return true;
        }
    } else if (solid.getMaxY() < cell.getMaxY()) {
        // Behind the object's upper part: the feet stand a little above its solid part.
        const float d = cell.getMaxY() - solid.getMaxY();
        cell = Rect(cell.getMinX(), solid.getMaxY() + d * 0.25f, cell.size.width, d * 0.75f);
    }
    return false;
}

// Keeps the mob off the field's left, right and top edges.
void applyMargins(Rect& cell, float areaWidth, float areaHeight)
{
    if (cell.getMinX() < 2.5f) {
        cell.origin.x += 2.5f;
        cell.size.width -= 2.5f;
    }
    if (cell.getMaxX() > areaWidth - 2.5f)
        cell.size.width -= 2.5f;
    if (cell.getMaxY() > areaHeight - 5.0f)
        cell.size.height -= 5.0f;
}

// A draw in [low, high]; a range of one value is that value and draws nothing
// (the random helper would only log and give the same without drawing).
int drawIn(int low, int high)
{
    return low < high ? RandomHelper::getRandInt(low, high) : low;
}

// Where the mob's feet go inside the cell. The horizontal range, in thousandths
// of the cell width, keeps a sample-wide mob inside the cell. It is computed in
// double precision, unlike the rest, so that the same draws put the crowd
// where they always have.
Vec2 placeInCell(const Rect& cell, float sampleWidth)
{
    int low = 350;
    int high = 650;
    if (!(cell.size.width < sampleWidth)) {
        const double width = cell.size.width;
        const double half = static_cast<double>(sampleWidth) * 0.5;
        low = static_cast<int>(std::floor(half / width * 1000.0));
        high = static_cast<int>(std::floor((width - half) / width * 1000.0));
        if (high < low)
            std::swap(low, high);
    }
    const int across = drawIn(low, high);
    const int up = drawIn(200, 700);
    return Vec2(cell.getMinX() + static_cast<float>(across) * 0.001f * cell.size.width,
                cell.getMinY() + static_cast<float>(up) * 0.001f * cell.size.height);
}

} // namespace

CrowdPlacement::Grid CrowdPlacement::sizeGrid(const engine::Size& tile, int col, int row, int wishedMobs,
                                              const engine::Size& sample)
{
    Grid grid;
    const float sw = sample.width;
    const float sh = sample.height;
    grid.areaWidth = tile.width * static_cast<float>(col);
    grid.areaHeight = tile.height * static_cast<float>(row) - sh * 0.8f;
    if (!(grid.areaWidth > 0) || !(grid.areaHeight > 0) || !(sw > 0) || !(sh > 0) || wishedMobs < 1)
        return grid;
    const float perMob = grid.areaWidth * grid.areaHeight / static_cast<float>(wishedMobs);
    const float ratio = sw / (sh * 0.5f);
    const float cellWidth = std::sqrt(perMob * ratio);
    const float cellHeight = cellWidth / ratio;
    grid.columns = static_cast<int>(std::ceil(grid.areaWidth / cellWidth));
    grid.rows = static_cast<int>(std::ceil(grid.areaHeight / cellHeight));
    grid.cellWidth = grid.areaWidth / static_cast<float>(grid.columns);
    grid.cellHeight = grid.areaHeight / static_cast<float>(grid.rows);
    return grid;
}

Rect CrowdPlacement::hitRect(const Rect& box, const Rect& fractions)
{
    return Rect(box.getMinX() + box.size.width * fractions.getMinX(),
                box.getMinY() + box.size.height * fractions.getMinY(), box.size.width * fractions.size.width,
                box.size.height * fractions.size.height);
}

Rect CrowdPlacement::solidRect(const Rect& box, float scaleX, float scaleY, bool mirrored)
{
    Rect solid(box.getMinX(), box.getMinY(), box.size.width * scaleX, box.size.height * scaleY);
    if (mirrored)
        solid.origin.x += box.size.width - box.size.width * scaleX;
    return solid;
}

CrowdPlacement::CrowdPlacement(engine::SpriteBatchNode* batchNode, std::vector<Object> stageObjects,
                               const std::vector<StageData::MobKind>& mobKinds, StageBuildReport& buildReport)
    : batch(batchNode), objects(std::move(stageObjects)), kinds(mobKinds), report(buildReport)
{
}

void CrowdPlacement::place(const Grid& grid, const engine::Size& sample, const ProgressSink& progress,
                           const MobStarter& startMob)
{
    report.grid = grid;

    const int cells = grid.cellCount();
    if (kinds.empty())
        recordStageError(report.errors, StageData::kCatalogueFile, "", "no mob kind is usable; no mob is placed");
    else if (cells == 0)
        recordStageError(report.errors, report.stageFile, "Setting", "leaves no room for a mob; no mob is placed");
    if (kinds.empty() || cells == 0) {
        addRemainingObjects();
        return;
    }

    const auto capacity = static_cast<std::size_t>(cells);
    mobs.reserve(capacity);
    mobHitRects.reserve(capacity);
    mobCells.reserve(capacity);
    report.mobs.reserve(capacity);
    report.dealtKinds.reserve(capacity);

    // Indices into `kinds`: every kind is dealt once before any repeats.
    std::vector<std::size_t> bag;
    bag.reserve(kinds.size());
    int next = 0;
    for (int q = 0; q < cells; ++q) {
        if (progress)
            progress(static_cast<float>(q + 1) / static_cast<float>(cells) * 90.0f + 5.0f);

        if (bag.empty())
            for (std::size_t i = 0; i < kinds.size(); ++i)
                bag.push_back(i);
        const std::size_t pick =
            bag.size() > 1 ? static_cast<std::size_t>(RandomHelper::getRandInt(1, static_cast<int>(bag.size())) - 1) : 0;
        const StageData::MobKind& kind = kinds[bag[pick]];
        bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(pick));
        report.dealtKinds.push_back(kind.kind);

        Sprite* mob = Sprite::createWithSpriteFrameName(kind.frameName);
        Rect cell;
        // The last cells may all be covered: the crowd then ends where the grid does.
        if (!mob || !findCell(grid, next, cell))
            break;
        applyMargins(cell, grid.areaWidth, grid.areaHeight);

        mob->setAnchorPoint(Vec2(0.5f, 0.0f));
        mob->setPosition(placeInCell(cell, sample.width));
        if (startMob)
            startMob(mob, kind.kind);

        const Rect mobBox = mob->getBoundingBox();
        for (Object& object : objects)
            if (!object.inBatch && mobDrawsObjectBehind(mobBox, object.box))
                addObject(object);
        batch->addChild(mob, kZOrder, kTag);

        const Rect hit = hitRect(mob->getBoundingBox(), kind.hitFractions);
        mobs.push_back(mob);
        mobHitRects.push_back(hit);
        mobCells.push_back(cell);
        report.mobs.push_back({kind.kind, mob->getPosition(), next, cell, hit});

        if (++next == cells)
            break;
    }
    addRemainingObjects();
}

bool CrowdPlacement::cellDrawsObject(const Rect& cell, int c, int columns, const Rect& box, const Rect& solid)
{
    const bool lastColumn = (c + 1) % columns == 0;
    return cell.containsPoint(Vec2(box.getMaxX(), box.getMinY())) || (cell.getMinY() < solid.getMaxY() && lastColumn);
}

bool CrowdPlacement::mobDrawsObjectBehind(const Rect& mobBox, const Rect& box)
{
    return box.intersectsRect(mobBox) && box.getMinY() >= mobBox.getMinY();
}

bool CrowdPlacement::findCell(const Grid& grid, int& next, Rect& cell)
{
    for (const int cells = grid.cellCount(); next < cells; ++next) {
        const int c = next;
        Rect candidate(grid.cellWidth * static_cast<float>(c % grid.columns),
                       grid.areaHeight - grid.cellHeight * static_cast<float>(c / grid.columns + 1), grid.cellWidth,
                       grid.cellHeight);
        bool covered = false;
        for (const Object& object : objects) {
            if (trimCell(candidate, object.box, object.solid)) {
                covered = true;
                break;
            }
        }
        for (Object& object : objects)
            if (!object.inBatch && cellDrawsObject(candidate, c, grid.columns, object.box, object.solid))
                addObject(object);
        if (!covered) {
            cell = candidate;
            return true;
        }
        report.coveredCells.push_back(c);
    }
    return false;
}

void CrowdPlacement::addObject(Object& object)
{
    batch->addChild(object.sprite, kZOrder, kTag);
    object.inBatch = true;
}

void CrowdPlacement::addRemainingObjects()
{
    for (Object& object : objects)
        if (!object.inBatch)
            addObject(object);
}

CrowdPlacement::Target CrowdPlacement::chooseTarget(const std::string& frameName, const Rect& hitFractions)
{
    Target target;
    if (mobs.empty()) {
        recordStageError(report.errors, report.stageFile, "", "no mob could be placed; the play has nothing to find");
        return target;
    }
    const std::size_t index =
        mobs.size() > 1 ? static_cast<std::size_t>(RandomHelper::getRandInt(0, static_cast<int>(mobs.size()) - 1)) : 0;
    Sprite* mob = mobs[index];
    mob->stopAllActions();
    CommonFunction::setNodeFrameName(mob, frameName.c_str());

    // The target shows its new frame from the next step on; its hit rectangle is
    // measured now, on a sprite of that frame standing where it stands.
    if (Sprite* probe = Sprite::createWithSpriteFrameName(frameName)) {
        probe->setAnchorPoint(mob->getAnchorPoint());
        probe->setPosition(mob->getPosition());
        target.hitRect = hitRect(probe->getBoundingBox(), hitFractions);
    }
    target.mob = mob;
    report.targetIndex = static_cast<int>(index);
    report.targetPosition = mob->getPosition();
    report.targetHitRect = target.hitRect;
    clearViewOnto(index, mob->getBoundingBox(), target);
    return target;
}

CrowdPlacement::FrontMobMove CrowdPlacement::clearFrontMob(const Rect& t, const Rect& f, const Rect& k)
{
    using Fate = StageBuildReport::FrontMobFate;
    FrontMobMove move;
    if (!t.intersectsRect(f))
        return move;
    // Down until the top of its hit rectangle is level with the target's bottom,
    // if its bottom stays inside its cell.
    if (t.getMinY() <= f.getMaxY()) {
        const float dy = f.getMaxY() - t.getMinY();
        if (k.getMinY() < f.getMinY() - dy)
            return {Fate::MovedDown, Vec2(0, -dy)};
    }
    // Sideways, if its centre stays inside its cell.
    if (t.getMaxX() >= f.getMinX() && f.getMinX() > t.getMinX()) {
        const float dx = t.getMaxX() - f.getMinX();
        if (k.getMaxX() > f.getMidX() + dx)
            return {Fate::MovedRight, Vec2(dx, 0)};
    }
    if (t.getMinX() <= f.getMaxX() && f.getMinX() < t.getMinX()) {
        const float dx = f.getMaxX() - t.getMinX();
        if (k.getMinX() < f.getMidX() - dx)
            return {Fate::MovedLeft, Vec2(-dx, 0)};
    }
    move.fate = Fate::Hidden;
    return move;
}

// The mobs drawn in front of the target (placed after it) whose box overlaps the
// target's box; the target's box is still that of its mob frame. The kept hit
// rectangles and cells are those of placement: a move does not update them.
void CrowdPlacement::clearViewOnto(std::size_t targetIndex, const Rect& targetBox, Target& target)
{
    using Fate = StageBuildReport::FrontMobFate;
    for (std::size_t j = targetIndex + 1; j < mobs.size(); ++j) {
        Sprite* mob = mobs[j];
        if (!mob->getBoundingBox().intersectsRect(targetBox))
            continue;
        const FrontMobMove move = clearFrontMob(target.hitRect, mobHitRects[j], mobCells[j]);
        if (move.fate == Fate::Hidden) {
            mob->setVisible(false);
        } else {
            if (move.fate != Fate::Kept)
                mob->setPosition(mob->getPositionX() + move.offset.x, mob->getPositionY() + move.offset.y);
            target.frontMobs.push_back(mob);
        }
        report.frontMobs.push_back(
            {static_cast<int>(j), move.fate, std::fabs(move.offset.x) + std::fabs(move.offset.y)});
    }
}
