/*
 * Runs the stage check and the stage preview inside the test process. runTool parses the words as
 * the program would and gathers exit code, output and error text in a ToolRun; the tests then pick
 * lines out of the report or decode the picture that was written. A test that needs broken data
 * edits a ResourceCopy and points --resources at it, which leaves the shipped files as they are.
 * The exit codes met here are 0 for a sound stage, 1 for a broken one and 3 for a picture that
 * cannot be made or written.
 */
#include "ProgramWords.h"
#include "ScratchDirectory.h"
#include "StagePreview.h"
#include "StageTool.h"

#include "AppDelegate.h"

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/data/Value.h"
#include "engine/data/ValueMap.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Tests only read from this folder; one that has to change a file works on a ResourceCopy.
const std::string kShipped = SHYGLIMPSE_RESOURCE_DIR;

struct ToolRun {
    // Stays -1 when the words did not parse and the tool never ran, so it matches none of the
    // codes the tests expect.
    int code = -1;
    std::string out;
    std::string err;
};

ToolRun runTool(const std::vector<std::string>& words)
{
    ProgramOptions options;
    std::string error;
    ToolRun run;
    if (!parse(words, options, error)) {
        ADD_FAILURE() << error;
        return run;
    }
    std::ostringstream out, err;
    run.code = runStageTool(options, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Gives the first such line, or an empty string when there is none. A missing line then fails a
// comparison with the expected text, and it also fails a test that two reports differ, since two
// empty strings are equal.
std::string lineStarting(const std::string& text, const std::string& start)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, start.size(), start) == 0)
            return line;
    return "";
}

std::string readFile(const fs::path& path)
{
    // Binary, so that line ends come through unchanged: the edits below search for exact runs of
    // line breaks and tabs. A file that cannot be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read by the next. The folder must already exist.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A copy of the shipped data in a scratch folder, for a test to break.
class ResourceCopy {
public:
    ResourceCopy()
    {
        std::string error;
        // ASSERT cannot be used in a constructor, so the failure is recorded and root stays empty.
        if (!scratch.create(error)) {
            ADD_FAILURE() << error;
            return;
        }
        root = fs::path(scratch.getPath()) / "Resources";
        fs::copy(kShipped, root, fs::copy_options::recursive);
    }
    std::string path() const { return root.string(); }
    std::string read(const std::string& file) const { return readFile(root / file); }
    // Const because only the disk changes, not the object; the breakIt functions below get a const
    // ResourceCopy.
    void write(const std::string& file, const std::string& text) const { writeFile(root / file, text); }
    // Replaces the first `from` in the file; the test fails when there is none.
    void edit(const std::string& file, const std::string& from, const std::string& to) const
    {
        std::string text = read(file);
        const std::size_t at = text.find(from);
        // ASSERT leaves edit() but not the test that called it, which carries on with the file
        // unedited and the failure recorded.
        ASSERT_NE(at, std::string::npos) << file << " holds no '" << from << "'";
        write(file, text.replace(at, from.size(), to));
    }

private:
    ScratchDirectory scratch;
    fs::path root;
};

// Adds a catalogue entry for the target of a new stage, copied from stage 1's.
void addTargetEntry(const ResourceCopy& resources, int stage)
{
    const std::string file = "data/ObjectInfo.plist";
    std::string text = resources.read(file);
    const std::string key = "<key>main_target_min_1_3.png</key>";
    const std::size_t start = text.find(key);
    ASSERT_NE(start, std::string::npos);
    // The entry is taken to end at the first </dict> after its key, which holds as long as an
    // entry has no dict inside it. The tag's own length is added so that the copy includes it.
    const std::size_t end = text.find("</dict>", start) + std::string("</dict>").size();
    std::string entry = text.substr(start, end - start);
    // The copy begins with the key, so overwriting that many characters from 0 changes the name
    // and leaves the values alone. Stage 11 gets main_target_min_11_3.png.
    entry.replace(0, key.size(), "<key>main_target_min_" + std::to_string(stage) + "_3.png</key>");
    text.insert(start, entry + "\n\t");
    resources.write(file, text);
}

struct Field {
    int col = 0;
    int row = 0;
    engine::Size tile;
};

// Stage `stage`'s size in tiles from its file and the tile's size from the sheets, as the game loads them.
Field shippedField(int stage)
{
    // The root is shared by the whole process and may still point to where an earlier run set it,
    // so it is set before the launch.
    engine::FileUtils::getInstance().setResourceRoot(kShipped);
    engine::HeadlessRunner runner(engine::Size(640, 960));
    AppDelegate application;
    Field field;
    // The zeros returned here are caught by the caller, which requires a tile width above 0.
    if (!runner.launch(application))
        return field;
    engine::ValueMap root = engine::FileUtils::getInstance().getValueMapFromFile(
        "stage" + std::to_string(stage) + ".plist");
    // Refers into root, which therefore has to stay alive until both numbers are read.
    const engine::ValueMap& setting = root["Setting"].asValueMap();
    field.col = setting.at("Col").asInt();
    field.row = setting.at("Row").asInt();
    // Nothing in this function loads a sheet: the frame is in the cache only because the
    // application was launched first.
    if (engine::SpriteFrame* tile = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("main_back.png"))
        field.tile = tile->getOriginalSize();
    return field;
}

} // namespace

TEST(StageTool, OneSeedBuildsOneCrowdAndWithoutASeedEveryRunDiffers)
{
    const ToolRun first = runTool({"--check-stage", "3", "--seed", "7", "--resources", kShipped});
    const ToolRun again = runTool({"--check-stage", "3", "--seed", "7", "--resources", kShipped});
    const ToolRun other = runTool({"--check-stage", "3", "--seed", "8", "--resources", kShipped});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(lineStarting(first.out, "result: "), "result: sound");
    EXPECT_EQ(lineStarting(first.out, "errors: "), "errors: none");
    // The whole report is compared, so it may hold nothing that changes between runs with one
    // seed, such as a time or a scratch path.
    EXPECT_EQ(again.out, first.out);
    EXPECT_NE(lineStarting(other.out, "kinds dealt: "), lineStarting(first.out, "kinds dealt: "));

    const ToolRun unseeded = runTool({"--check-stage", "3", "--resources", kShipped});
    const ToolRun unseededAgain = runTool({"--check-stage", "3", "--resources", kShipped});
    EXPECT_EQ(unseeded.code, 0);
    EXPECT_NE(lineStarting(unseeded.out, "kinds dealt: "), lineStarting(first.out, "kinds dealt: "));
    // Two unseeded deals could agree by luck; the test relies on the line covering enough draws to
    // make that unlikely.
    EXPECT_NE(lineStarting(unseeded.out, "kinds dealt: "), lineStarting(unseededAgain.out, "kinds dealt: "));
}

TEST(StageTool, ABrokenStageExitsWith1NamingTheFileAndTheKey)
{
    struct Case {
        const char* name;
        int stage;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*breakIt)(const ResourceCopy&);
        const char* error; // as the check lists it
    };
    const Case cases[] = {
        {"a setting missing", 1,
         [](const ResourceCopy& r) { r.edit("data/stage1.plist", "<key>Time</key>", "<key>Tiempo</key>"); },
         "  stage1.plist: Setting/Time: missing"},
        {"a placement key missing", 1,
         [](const ResourceCopy& r) {
             // The blanks must match the file to the character. edit() replaces the first match,
             // which is why the error names placement 0 of the bench.
             r.edit("data/stage1.plist", "<key>posX</key>\n\t\t\t\t<real>86.0</real>", "");
         },
         "  stage1.plist: Object/main_obj_bench.png/0/posX: missing"},
        {"a new stage whose target has no frame", 11,
         [](const ResourceCopy& r) {
             // With both the stage file and the catalogue entry in place, the picture of the
             // target is the one thing stage 11 lacks.
             r.write("data/stage11.plist", r.read("data/stage1.plist"));
             addTargetEntry(r, 11);
         },
         "  stage11.plist: main_target_min_11_3.png: frame not found"},
        {"no stage file", 12, [](const ResourceCopy&) {}, "  stage12.plist: cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResourceCopy resources;
        c.breakIt(resources);
        const std::string stage = std::to_string(c.stage);
        const ToolRun run = runTool({"--check-stage", stage, "--seed", "1", "--resources", resources.path()});
        EXPECT_EQ(run.code, 1);
        // The line break in front ties the match to the start of a line, so the indent is checked
        // as well.
        EXPECT_NE(run.out.find(std::string("\n") + c.error), std::string::npos) << run.out;
        EXPECT_EQ(lineStarting(run.out, "result: "), "result: broken");
        EXPECT_NE(run.err.find("stage" + stage + ".plist is broken"), std::string::npos) << run.err;
    }
}

TEST(StageTool, ACheckKeepsItsSettingsAwayFromTheSavedProgress)
{
    // The first folder plays the part of the usual place for settings, the second is the one named
    // with --writable.
    ScratchDirectory player, given;
    std::string error;
    ASSERT_TRUE(player.create(error) && given.create(error)) << error;
    const fs::path saved = fs::path(player.getPath()) / "UserDefault.xml";
    // Not a settings file at all, so a store saved over it would show at once in the comparison
    // below.
    writeFile(saved, "the player's progress");
    // Where a run without --writable would otherwise write.
    engine::FileUtils::getInstance().setWritablePath(player.getPath());

    EXPECT_EQ(runTool({"--check-stage", "2", "--resources", kShipped}).code, 0);
    EXPECT_EQ(readFile(saved), "the player's progress");
    EXPECT_EQ(runTool({"--check-stage", "2", "--resources", kShipped, "--writable", given.getPath()}).code, 0);
    // Shows that a check does write its settings somewhere, which gives the untouched file above
    // its meaning.
    EXPECT_TRUE(fs::exists(fs::path(given.getPath()) / "UserDefault.xml"));
}

TEST(StageTool, APreviewShowsTheWholeFieldWithTheTargetsHitRectangleOutlined)
{
    ScratchDirectory folder;
    std::string error;
    ASSERT_TRUE(folder.create(error)) << error;
    const std::string file = folder.getPath() + "/stage1.png";
    // Check and preview run in one call because the test holds the rectangle from the report
    // against the pixels of the picture.
    const ToolRun run =
        runTool({"--check-stage", "1", "--preview-stage", "1", file, "--seed", "1", "--resources", kShipped});
    ASSERT_EQ(run.code, 0) << run.err;

    const Field field = shippedField(1);
    ASSERT_GT(field.tile.width, 0);
    engine::Image picture;
    ASSERT_TRUE(picture.decodePng(file, error)) << error;
    // The picture is one tile larger than the field in each direction, half a tile over on every
    // side. Stage 1 has 1 x 2 tiles, so with tiles of 320 x 480 it comes to 640 x 1440 pixels.
    EXPECT_EQ(picture.getWidth(), std::lround(field.tile.width * static_cast<float>(field.col + 1)));
    EXPECT_EQ(picture.getHeight(), std::lround(field.tile.height * static_cast<float>(field.row + 1)));

    float x = 0, y = 0, w = 0, h = 0;
    const std::string target = lineStarting(run.out, "target: ");
    ASSERT_EQ(std::sscanf(target.substr(target.find("hit rectangle")).c_str(), "hit rectangle (%f, %f, %f, %f)", &x,
                          &y, &w, &h),
              4)
        << target;
    // The picture's pixel (0, 0) is the field point (-tile width / 2, top of the overhang).
    const float top = field.tile.height * (static_cast<float>(field.row) + 0.5f);
    // floor and not a bare cast, which would round a point just left of the picture up to column
    // 0. With tiles 320 wide, field x = 0 falls in column 160.
    auto column = [&](float fieldX) { return static_cast<int>(std::floor(fieldX + field.tile.width * 0.5f)); };
    // Field y grows upwards and picture rows grow downwards, hence the subtraction. For stage 1
    // top is 480 * 2.5 = 1200, so field y = 0 falls in row 1200.
    auto row = [&](float fieldY) { return static_cast<int>(std::floor(top - fieldY)); };
    auto colourAt = [&](int px, int py) {
        // Four bytes a pixel, row after row from the top. The row is widened before multiplying so
        // that the offset of a large picture does not overflow an int. px and py must lie inside
        // the picture.
        const std::uint8_t* p = picture.getPixels().data() + (static_cast<std::size_t>(py) * picture.getWidth() + px) * 4;
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    };
    // One point in the middle of each side, clear of the corners, so that each side is tested by
    // itself.
    const struct {
        const char* edge;
        int px, py;
    } edges[] = {
        {"left", column(x), row(y + h * 0.5f)},
        {"right", column(x + w), row(y + h * 0.5f)},
        {"bottom", column(x + w * 0.5f), row(y)},
        {"top", column(x + w * 0.5f), row(y + h)},
    };
    for (const auto& edge : edges)
        EXPECT_EQ(colourAt(edge.px, edge.py), StagePreview::kMark) << edge.edge << " edge at " << edge.px << ", "
                                                                   << edge.py;
    // The tiles reach every corner, wherever the camera had moved the field: nothing of the
    // black the picture starts from is left.
    const engine::Color4B black(0, 0, 0, 255);
    for (const auto& [px, py] : {std::pair{0, 0}, {picture.getWidth() - 1, 0}, {0, picture.getHeight() - 1},
                                 {picture.getWidth() - 1, picture.getHeight() - 1}})
        EXPECT_NE(colourAt(px, py), black) << px << ", " << py;
}

TEST(StageTool, APictureBeyondTheBoundsOrUnwritableIsAnErrorNotAnAllocation)
{
    struct Case {
        const char* name;
        // Text, because the sizes are pasted into the plist as they stand.
        const char* col;
        const char* row;
        bool writable;
        int code;
        const char* message;
    };
    // At four bytes a pixel the second row's picture would take over 6 GB, so it has to be refused
    // by its size before any memory is asked for.
    const Case cases[] = {
        // Beyond the field sizes a stage may have: taken as broken, the picture is of one tile.
        {"10000 x 10000 tiles", "10000", "10000", true, 1, "Setting/Col:"},
        // The largest field a stage may have: 32,320 x 48,480 pixels.
        {"100 x 100 tiles", "100", "100", true, 3, "beyond the bounds"},
        {"an unwritable file", "1", "2", false, 3, "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResourceCopy resources;
        // These edits rely on the shipped stage 1 being 1 x 2 tiles. The unwritable row puts the
        // same numbers back, so there the path is the only thing wrong.
        resources.edit("data/stage1.plist", "<key>Col</key>\n\t\t<integer>1</integer>",
                       std::string("<key>Col</key>\n\t\t<integer>") + c.col + "</integer>");
        resources.edit("data/stage1.plist", "<key>Row</key>\n\t\t<integer>2</integer>",
                       std::string("<key>Row</key>\n\t\t<integer>") + c.row + "</integer>");
        const std::string file = c.writable ? resources.path() + "/preview.png" : resources.path() + "/no/such/dir.png";
        const ToolRun run = runTool({"--preview-stage", "1", file, "--resources", resources.path()});
        EXPECT_EQ(run.code, c.code);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // A broken stage still gets its picture written, while code 3 must leave no file behind.
        EXPECT_EQ(fs::exists(file), c.code == 1);
    }
}
