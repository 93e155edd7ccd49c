/*
 * Finds object layouts for the stages by seeded trial and error, and writes the stages and the
 * object catalogue as property lists. For each plan, buildStages lets place scatter the objects
 * and countCells measure how much of the crowd's grid they cover, and tries again until enough
 * cells stay free. Layout is done in design units, half the pictures' pixel size, with y pointing
 * up. The two write functions take finished data and do no checking of the layout.
 */
#include "Stages.h"

#include "Draw.h"
#include "Files.h"
#include "Objects.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace gen {

namespace {

// x and y are the lower-left corner.
struct Box {
    float x, y, w, h;
    float minX() const { return x; }
    float maxX() const { return x + w; }
    float minY() const { return y; }
    float maxY() const { return y + h; }
};

// Boxes that merely share an edge count as intersecting: 0 to 10 meets 10 to 20.
bool intersects(const Box& a, const Box& b) {
    return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() && b.minY() <= a.maxY();
}

// Gives the anchor as fractions of the box, measured from its lower-left corner. An unknown name
// falls back to the centre.
void anchorPoint(const std::string& name, float& ax, float& ay) {
    ax = 0.5f;
    ay = 0.5f;
    if (name == "BOTTOM_LEFT") { ax = 0; ay = 0; }
    else if (name == "TOP_LEFT") { ax = 0; ay = 1; }
    else if (name == "BOTTOM_RIGHT") { ax = 1; ay = 0; }
    else if (name == "TOP_RIGHT") { ax = 1; ay = 1; }
    else if (name == "MIDDLE_RIGHT") { ax = 1; ay = 0.5f; }
    else if (name == "MIDDLE_LEFT") { ax = 0; ay = 0.5f; }
    else if (name == "MIDDLE_TOP") { ax = 0.5f; ay = 1; }
    else if (name == "MIDDLE_BOTTOM") { ax = 0.5f; ay = 0; }
}

// Steps back from the anchor to the lower-left corner: a picture 100 pixels wide is 50 units, so
// posX 60 with a centred anchor starts at x 35.
Box boundingBox(const Placement& p) {
    const ObjectKind& kind = objectKind(p.frame);
    float w = kind.width / 2.0f, h = kind.height / 2.0f, ax, ay;
    anchorPoint(p.anchor, ax, ay);
    return {static_cast<float>(p.posX) - ax * w, static_cast<float>(p.posY) - ay * h, w, h};
}

// The part of the picture that blocks the crowd, starting at its lower-left corner. Flipping moves
// it to the other side: with box x 10, width 50 and scaleX 0.6, the solid part is 30 wide and
// starts at 30 instead of 10.
Box solidBox(const Placement& p) {
    const ObjectKind& kind = objectKind(p.frame);
    Box b = boundingBox(p);
    Box s{b.x, b.y, b.w * static_cast<float>(kind.scaleX), b.h * static_cast<float>(kind.scaleY)};
    if (p.flipX) s.x += b.w - s.w;
    return s;
}

// The crowd's placement grid and its cell search, as the play field runs them, to
// count the cells that objects cover completely.
void countCells(Stage& stage, float tw, float th, float sw, float sh) {
    float aw = tw * stage.col;
    float ah = th * stage.row - sh * 0.8f;
    // Each crowd member gets an equal share of the area, shaped like sw by half of sh. Rounding
    // columns and rows up gives at least about one cell per member, and the cells are then shrunk
    // to fit: 400 x 200 with 40 members and a ratio of 1 gives a side of 44.7, so 9 x 5 = 45
    // cells. mob must not be zero.
    float per = aw * ah / stage.mob;
    float ratio = sw / (sh * 0.5f);
    float cw0 = std::sqrt(per * ratio);
    float ch0 = cw0 / ratio;
    int cols = static_cast<int>(std::ceil(aw / cw0));
    int rows = static_cast<int>(std::ceil(ah / ch0));
    float cw = aw / cols, ch = ah / rows;
    stage.cells = cols * rows;
    stage.covered = 0;
    bool lastCovered = false;
    for (int c = 0; c < stage.cells; ++c) {
        // Cells are numbered row by row from the top left: with 9 columns, cell 10 is the second
        // one in the second row.
        Box cell{cw * (c % cols), ah - ch * (c / cols + 1), cw, ch};
        bool covered = false;
        for (const Placement& p : stage.objects) {
            // The cell as trimmed by one object is what the next object is tested against, so the
            // order of the objects can change the count.
            Box b = boundingBox(p), s = solidBox(p);
            if (intersects(cell, b) && intersects(cell, s)) {
                // The sides are tried in a fixed order: above, below, right, left. The first one
                // with free space wins, even if another has more.
                if (s.maxY() < cell.maxY()) {
                    cell = {cell.x, s.maxY(), cell.w, cell.maxY() - s.maxY()};
                } else if (s.minY() > cell.minY()) {
                    // Below the solid part only the upper half of the free strip is kept: a cell
                    // from 0 with the solid part starting at 20 becomes 10 to 20.
                    float d = (s.minY() - cell.minY()) * 0.5f;
                    cell = {cell.x, cell.y + d, cell.w, d};
                } else if (s.maxX() < cell.maxX()) {
                    cell = {s.maxX(), cell.y, cell.maxX() - s.maxX(), cell.h};
                } else if (s.minX() > cell.minX()) {
                    cell = {cell.x, cell.y, s.minX() - cell.minX(), cell.h};
                } else {
                    // The solid part reaches past all four sides, so nothing is left and later
                    // objects cannot change that.
                    covered = true;
                    break;
                }
            } else if (intersects(cell, b) && s.maxY() < cell.maxY()) {
                // Only the picture overlaps here, not its solid part. The cell's bottom is set a
                // quarter of the way from the solid top to the cell's top: 20 and 60 give 30.
                float d = cell.maxY() - s.maxY();
                cell = {cell.x, s.maxY() + d * 0.25f, cell.w, d * 0.75f};
            }
        }
        if (covered) ++stage.covered;
        lastCovered = covered;
    }
    // With covered equal to cells, the test in buildStages cannot pass, and the layout is dropped.
    if (lastCovered) stage.covered = stage.cells;  // marks the layout as unusable
}

// A name repeated in kinds stands for that many separate objects. They are placed in list order,
// so the first ones find the field emptiest.
struct StagePlan {
    int col, row;
    double time;
    int mob;
    std::vector<std::string> kinds;  // objects to place, stairs first
};

// The position in this list gives both the stage number and the random seed, so inserting or
// reordering plans changes the layouts of the stages that move.
std::vector<StagePlan> plans() {
    const std::string stairs = "main_back_stairs.png", stairs2 = "main_back_stairs_2.png";
    return {
        {1, 2, 90, 16, {stairs, "main_obj_bench.png", "main_obj_tree.png"}},
        {2, 2, 80, 40, {stairs2, "main_obj_fountain.png", "main_obj_bench.png", "main_obj_lamp.png", "main_obj_tree.png"}},
        {2, 2, 75, 60, {stairs, "main_obj_stall.png", "main_obj_stall.png", "main_obj_vending.png", "main_obj_lamp.png"}},
        {2, 3, 75, 90, {stairs, stairs2, "main_obj_tree.png", "main_obj_tree.png", "main_obj_bench.png", "main_obj_flowerbed.png", "main_obj_statue.png"}},
        {3, 3, 70, 130, {stairs, "main_obj_fountain.png", "main_obj_hedge.png", "main_obj_bench.png", "main_obj_bench.png", "main_obj_lamp.png", "main_obj_lamp.png", "main_obj_tree.png"}},
        {3, 3, 70, 170, {stairs2, "main_obj_stall.png", "main_obj_stall.png", "main_obj_stall.png", "main_obj_vending.png", "main_obj_vending.png", "main_obj_tree.png", "main_obj_flowerbed.png"}},
        {3, 4, 65, 220, {stairs, stairs2, "main_obj_statue.png", "main_obj_fountain.png", "main_obj_hedge.png", "main_obj_hedge.png", "main_obj_bench.png", "main_obj_lamp.png", "main_obj_tree.png", "main_obj_tree.png"}},
        {4, 4, 65, 300, {stairs, stairs, "main_obj_fountain.png", "main_obj_stall.png", "main_obj_stall.png", "main_obj_tree.png", "main_obj_tree.png", "main_obj_bench.png", "main_obj_bench.png", "main_obj_vending.png", "main_obj_lamp.png", "main_obj_flowerbed.png"}},
        {4, 4, 60, 360, {stairs2, stairs2, "main_obj_statue.png", "main_obj_statue.png", "main_obj_hedge.png", "main_obj_flowerbed.png", "main_obj_tree.png", "main_obj_tree.png", "main_obj_tree.png", "main_obj_bench.png", "main_obj_lamp.png", "main_obj_lamp.png"}},
        {4, 5, 60, 450, {stairs, stairs2, "main_obj_fountain.png", "main_obj_fountain.png", "main_obj_stall.png", "main_obj_stall.png", "main_obj_statue.png", "main_obj_hedge.png", "main_obj_tree.png", "main_obj_tree.png", "main_obj_tree.png", "main_obj_bench.png", "main_obj_bench.png", "main_obj_vending.png", "main_obj_lamp.png", "main_obj_flowerbed.png"}},
    };
}

// MIDDLE_BOTTOM stands twice, so an even draw picks it half the time. The length must match the
// range drawn in place.
const char* const kAnchors[] = {"MIDDLE_BOTTOM", "BOTTOM_LEFT", "BOTTOM_RIGHT", "MIDDLE_BOTTOM"};

// Starts from an empty stage, as the same one is reused for each try. Gives up as soon as one
// object finds no room in 200 draws, leaving a partial list that the caller must not use.
bool place(Stage& stage, const StagePlan& plan, Random& random, float tw, float th, float topStrip) {
    stage.objects.clear();
    std::vector<Box> taken;
    float fieldW = tw * stage.col, fieldH = th * stage.row;
    for (const std::string& kindName : plan.kinds) {
        const ObjectKind& kind = objectKind(kindName);
        float w = kind.width / 2.0f, h = kind.height / 2.0f;
        bool placed = false;
        for (int attempt = 0; attempt < 200 && !placed; ++attempt) {
            Placement p;
            p.frame = kindName;
            p.anchor = kAnchors[random.range(0, 3)];
            p.flipX = random.range(0, 1) == 1;
            float ax, ay;
            anchorPoint(p.anchor, ax, ay);
            // Draws the picture's lower-left corner, not its anchor, so the 12-unit border holds
            // whatever the anchor. The field must be larger than the picture plus these borders,
            // or the range turns empty.
            float left = random.range(12, static_cast<int>(fieldW - w - 12));
            float bottom = random.range(12, static_cast<int>(fieldH - topStrip - h));
            // The reverse of boundingBox: left 40, width 50 and a right-hand anchor give posX 90,
            // which leads back to x 40.
            p.posX = left + ax * w;
            p.posY = bottom + ay * h;
            Box b = boundingBox(p);
            // Only the new box is widened, so two pictures end up more than 30 units apart
            // sideways or more than 40 apart vertically.
            Box margin{b.x - 30, b.y - 40, b.w + 60, b.h + 80};
            bool clear = true;
            for (const Box& t : taken) clear = clear && !intersects(margin, t);
            if (!clear) continue;
            stage.objects.push_back(p);
            taken.push_back(b);
            placed = true;
        }
        if (!placed) return false;
    }
    return true;
}

}  // namespace

std::vector<Stage> buildStages(double tileW, double tileH, double mobW, double mobH) {
    std::vector<Stage> stages;
    std::vector<StagePlan> all = plans();
    for (size_t i = 0; i < all.size(); ++i) {
        const StagePlan& plan = all[i];
        Stage stage{static_cast<int>(i + 1), plan.col, plan.row, plan.time, plan.mob, {}};
        // One generator per stage, so a stage's number of tries does not affect the others. It
        // lives outside the loop because a fresh one for each try would repeat the same failed
        // layout.
        Random random(1000 + i);
        bool ok = false;
        for (int attempt = 0; attempt < 500 && !ok; ++attempt) {
            // The strip kept clear at the top is the same 0.8 of the crowd height that countCells
            // takes off the grid.
            if (!place(stage, plan, random, tileW, tileH, mobH * 0.8f)) continue;
            countCells(stage, tileW, tileH, mobW, mobH);
            // Under a third of the cells may be covered, and the free ones must hold 80 percent of
            // the crowd. With 45 cells and 40 members, 14 covered passes the first test but leaves
            // 31, one short of 32.
            ok = stage.covered * 3 < stage.cells && stage.cells - stage.covered >= stage.mob * 0.8;
        }
        if (!ok) throw std::runtime_error("no layout found for stage " + std::to_string(i + 1));
        stages.push_back(stage);
    }
    return stages;
}

void writeStages(const std::string& root, const std::vector<Stage>& stages) {
    for (const Stage& stage : stages) {
        std::ostringstream out;
        out << plistHeader() << "<dict>\n\t<key>Object</key>\n\t<dict>\n";
        // A dictionary key may appear only once, so placements are grouped by frame in order of
        // first use: bench, tree, bench gives one bench array of two and then a tree array of one.
        std::vector<std::string> names;
        for (const Placement& p : stage.objects) {
            bool seen = false;
            for (const std::string& n : names) seen = seen || n == p.frame;
            if (!seen) names.push_back(p.frame);
        }
        for (const std::string& name : names) {
            out << "\t\t<key>" << name << "</key>\n\t\t<array>\n";
            for (const Placement& p : stage.objects) {
                if (p.frame != name) continue;
                out << "\t\t\t<dict>\n"
                    << "\t\t\t\t<key>anchor</key>\n\t\t\t\t<string>" << p.anchor << "</string>\n"
                    << "\t\t\t\t<key>flipX</key>\n\t\t\t\t<" << (p.flipX ? "true" : "false") << "/>\n"
                    << "\t\t\t\t<key>posX</key>\n\t\t\t\t<real>" << real(p.posX) << "</real>\n"
                    << "\t\t\t\t<key>posY</key>\n\t\t\t\t<real>" << real(p.posY) << "</real>\n"
                    << "\t\t\t</dict>\n";
            }
            out << "\t\t</array>\n";
        }
        out << "\t</dict>\n\t<key>Setting</key>\n\t<dict>\n"
            << "\t\t<key>Col</key>\n\t\t<integer>" << stage.col << "</integer>\n"
            << "\t\t<key>Mob</key>\n\t\t<integer>" << stage.mob << "</integer>\n"
            << "\t\t<key>Row</key>\n\t\t<integer>" << stage.row << "</integer>\n"
            << "\t\t<key>Time</key>\n\t\t<real>" << real(stage.time) << "</real>\n"
            << "\t</dict>\n</dict>\n</plist>\n";
        writeText(root + "/data/stage" + std::to_string(stage.number) + ".plist", out.str());
    }
}

namespace {
// Writes the entries only; the caller opens and closes the dictionary and can add further keys to
// it.
void rectEntries(std::ostringstream& out, const Fractions& f) {
    out << "\t\t<key>RectH</key>\n\t\t<real>" << real(f.h) << "</real>\n"
        << "\t\t<key>RectW</key>\n\t\t<real>" << real(f.w) << "</real>\n"
        << "\t\t<key>RectX</key>\n\t\t<real>" << real(f.x) << "</real>\n"
        << "\t\t<key>RectY</key>\n\t\t<real>" << real(f.y) << "</real>\n";
}
}  // namespace

// targetScale and zoomPoints are read at the index of targetRects, so both must be at least as
// long.
void writeCatalogue(const std::string& root, const std::vector<Fractions>& mobRects,
                    const std::vector<Fractions>& targetRects, const std::vector<double>& targetScale,
                    const std::vector<std::pair<double, double>>& zoomPoints) {
    std::ostringstream out;
    out << plistHeader() << "<dict>\n";
    for (const ObjectKind& kind : objectKinds()) {
        out << "\t<key>" << kind.name << "</key>\n\t<dict>\n"
            << "\t\t<key>ScaleX</key>\n\t\t<real>" << real(kind.scaleX) << "</real>\n"
            << "\t\t<key>ScaleY</key>\n\t\t<real>" << real(kind.scaleY) << "</real>\n\t</dict>\n";
    }
    for (size_t k = 0; k < mobRects.size(); ++k) {
        // Frame names count from 1, the vectors from 0.
        out << "\t<key>main_mob_" << k + 1 << "_1.png</key>\n\t<dict>\n";
        rectEntries(out, mobRects[k]);
        out << "\t</dict>\n";
    }
    for (size_t s = 0; s < targetRects.size(); ++s) {
        out << "\t<key>main_target_min_" << s + 1 << "_3.png</key>\n\t<dict>\n";
        rectEntries(out, targetRects[s]);
        // For targets, ScaleX and ScaleY carry the zoomPoints pair; for object kinds the same keys
        // hold the size of the solid part.
        out << "\t\t<key>Scale</key>\n\t\t<real>" << real(targetScale[s]) << "</real>\n"
            << "\t\t<key>ScaleX</key>\n\t\t<real>" << real(zoomPoints[s].first) << "</real>\n"
            << "\t\t<key>ScaleY</key>\n\t\t<real>" << real(zoomPoints[s].second) << "</real>\n"
            << "\t</dict>\n";
    }
    out << "</dict>\n</plist>\n";
    writeText(root + "/data/ObjectInfo.plist", out.str());
}

}  // namespace gen
