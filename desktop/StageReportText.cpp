/*
 * Turns a stage build report into plain text, one fact a line, and judges whether the stage is
 * sound. describeStageBuild puts the sections together in a fixed order from the small formatters
 * above it, and its closing line takes the verdict from isSoundStage, so text and verdict agree.
 * Errors found elsewhere come in as ready lines and weigh as much as the report's own.
 */
#include "StageReportText.h"

#include "engine/base/Log.h"

#include <cmath>

namespace {

// Two decimals, without a "-0.00" for what rounds to zero.
std::string number(float value)
{
    // -0.004 would print as "-0.00", so it becomes 0 first; -0.006 is left alone and prints
    // "-0.01".
    return engine::formatString("%.2f", std::fabs(value) < 0.005f ? 0.0f : value);
}

std::string point(const engine::Vec2& p)
{
    return "(" + number(p.x) + ", " + number(p.y) + ")";
}

// Prints the lower corner and then the size, not two corners: a rectangle from (1, 2) to (4, 6)
// reads "(1.00, 2.00, 3.00, 4.00)".
std::string rect(const engine::Rect& r)
{
    return "(" + number(r.getMinX()) + ", " + number(r.getMinY()) + ", " + number(r.size.width) + ", "
           + number(r.size.height) + ")";
}

// Puts the count before the values: 4, 7 and 9 read "3: 4 7 9". An empty list reads "none", so the
// line never ends in nothing.
std::string counted(const std::vector<int>& values)
{
    if (values.empty())
        return "none";
    std::string text = std::to_string(values.size()) + ":";
    for (int value : values)
        text += " " + std::to_string(value);
    return text;
}

// The distance is printed only for the three moves, as a size whose direction is in the words.
std::string fateOf(const StageBuildReport::FrontMob& front)
{
    using Fate = StageBuildReport::FrontMobFate;
    switch (front.fate) {
    case Fate::Kept:
        return "kept in front";
    case Fate::MovedDown:
        return "moved down by " + number(front.distance);
    case Fate::MovedRight:
        return "moved right by " + number(front.distance);
    case Fate::MovedLeft:
        return "moved left by " + number(front.distance);
    case Fate::Hidden:
        return "hidden";
    }
    return "";
}

// Gathers the indices while printing each mob, so the two summary lines can follow the details
// after a single pass.
void appendFrontMobs(const StageBuildReport& report, std::string& text)
{
    std::vector<int> hidden;
    std::vector<int> moved;
    text += "front mobs: " + std::to_string(report.frontMobs.size()) + "\n";
    for (const StageBuildReport::FrontMob& front : report.frontMobs) {
        text += "  mob " + std::to_string(front.index) + ": " + fateOf(front) + "\n";
        // Whatever is neither hidden nor kept counts as moved, so a fate added later would land in
        // that list unless it gets a branch here.
        if (front.fate == StageBuildReport::FrontMobFate::Hidden)
            hidden.push_back(front.index);
        else if (front.fate != StageBuildReport::FrontMobFate::Kept)
            moved.push_back(front.index);
    }
    text += "hidden: " + counted(hidden) + "\n";
    text += "moved: " + counted(moved) + "\n";
}

void appendTarget(const StageBuildReport& report, std::string& text)
{
    // The index is checked against the mob list before it is used as a subscript below. The sign
    // is tested first, because the cast would turn a negative index into a huge one.
    const bool known = report.targetIndex >= 0 && static_cast<std::size_t>(report.targetIndex) < report.mobs.size();
    if (!known) {
        text += "target: none\n";
        return;
    }
    text += "target: mob " + std::to_string(report.targetIndex) + " (kind "
            + std::to_string(report.mobs[static_cast<std::size_t>(report.targetIndex)].kind) + ") at "
            + point(report.targetPosition) + ", hit rectangle " + rect(report.targetHitRect) + "\n";
}

} // namespace

// Mobs that were moved or hidden do not count against a stage, nor do fewer mobs placed than
// wished; only the flags, the target and the errors decide.
bool isSoundStage(const StageBuildReport& report, const std::vector<std::string>& otherErrors)
{
    return report.playable && report.built && report.targetIndex >= 0 && report.errors.empty()
           && otherErrors.empty();
}

std::string describeStageBuild(const StageBuildReport& report, const std::vector<std::string>& otherErrors)
{
    std::string text = "stage " + std::to_string(report.stage) + " (" + report.stageFile + ")\n";
    text += "field: " + std::to_string(report.col) + " x " + std::to_string(report.row) + " tiles, play time "
            + number(report.time) + " s, " + std::to_string(report.wishedMobs) + " mobs wished\n";
    // Printed only when the build failed. The sections below still follow with whatever the report
    // holds, which helps to see how far it got.
    if (!report.built)
        text += "built: no\n";
    const PlacementGrid& grid = report.grid;
    text += "grid: " + std::to_string(grid.columns) + " columns x " + std::to_string(grid.rows) + " rows = "
            + std::to_string(grid.cellCount()) + " cells of " + number(grid.cellWidth) + " x "
            + number(grid.cellHeight) + " over " + number(grid.areaWidth) + " x " + number(grid.areaHeight)
            + "\n";

    text += "objects: " + std::to_string(report.objects.size()) + "\n";
    for (const StageBuildReport::Object& object : report.objects)
        text += "  " + object.frameName + " box " + rect(object.box) + " solid " + rect(object.solid) + "\n";
    text += "covered cells: " + counted(report.coveredCells) + "\n";

    text += "mobs placed: " + std::to_string(report.mobs.size()) + "\n";
    // The number before the colon is the position in the report's mob list, the same one by which
    // the target line names its mob.
    for (std::size_t i = 0; i < report.mobs.size(); ++i) {
        const StageBuildReport::PlacedMob& mob = report.mobs[i];
        text += "  " + std::to_string(i) + ": kind " + std::to_string(mob.kind) + " at " + point(mob.position)
                + " in cell " + std::to_string(mob.cell) + "\n";
    }
    text += "kinds dealt: " + counted(report.dealtKinds) + "\n";

    appendTarget(report, text);
    appendFrontMobs(report, text);

    // Both sources are added up, so the count matches the number of entries listed below it.
    const std::size_t errorCount = report.errors.size() + otherErrors.size();
    text += "errors: " + (errorCount ? std::to_string(errorCount) : std::string("none")) + "\n";
    // An error without a key reads "file: message", one with a key "file: key: message".
    for (const StageBuildError& error : report.errors)
        text += "  " + error.file + ": " + (error.key.empty() ? "" : error.key + ": ") + error.message + "\n";
    for (const std::string& line : otherErrors)
        text += "  " + line + "\n";
    text += std::string("result: ") + (isSoundStage(report, otherErrors) ? "sound" : "broken") + "\n";
    return text;
}
