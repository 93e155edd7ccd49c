// Checks the committed data set against what the game asks of it: the sheets and
// frames of the data manifest (the one the game and the generator read), textures
// that match their sheets, stage files and catalogue with every key and type, fonts
// with the glyphs the labels print, and a resource folder that stays small.
#include "Classes/ResourceManifest.h"

#include <gtest/gtest.h>
#include <png.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Picks the folder to check: the environment variable if set and not empty, then the folder
// compiled in, then the checkout's own Resources.
std::string resourceRoot() {
    if (const char* env = std::getenv("SHYGLIMPSE_RESOURCE_DIR"); env && *env) return env;
#ifdef SHYGLIMPSE_RESOURCE_DIR
    return SHYGLIMPSE_RESOURCE_DIR;
#else
    return std::string(SHYGLIMPSE_TEST_DATA_DIR) + "/../../Resources";
#endif
}

// The game's file lookup: the search paths in order, then the name as it is.
std::string findResource(const std::string& name) {
    const std::string root = resourceRoot();
    // The first folder that has the file wins, so a file in an earlier folder hides one of the
    // same name in a later folder.
    for (const char* folder : manifest::kSearchPaths) {
        fs::path candidate = fs::path(root) / folder / name;
        if (fs::is_regular_file(candidate)) return candidate.string();
    }
    fs::path plain = fs::path(root) / name;
    // An empty string means not found; callers test for it before they open anything.
    return fs::is_regular_file(plain) ? plain.string() : std::string();
}

// A property-list value, read straight from the XML.
struct Value {
    // The XML tag name. For a boolean the tag is the whole value, so text stays empty.
    std::string type;  // dict, array, string, real, integer, true, false
    std::string text;
    // Kept in file order, duplicates included; get() returns the first entry with the key.
    std::vector<std::pair<std::string, Value>> entries;
    std::vector<Value> items;

    // The pointer leads into this Value and dies with it, so callers hold the root in a local
    // variable while they use what it returns. A missing key gives nullptr.
    const Value* get(const std::string& key) const {
        for (const auto& [k, v] : entries) {
            if (k == key) return &v;
        }
        return nullptr;
    }
    bool isBool() const { return type == "true" || type == "false"; }
    // Text that is not a number gives 0, so tests check the type first where a 0 would mislead.
    double number() const { return std::strtod(text.c_str(), nullptr); }
};

Value readValue(const pugi::xml_node& node) {
    Value v;
    v.type = node.name();
    if (v.type == "dict") {
        // A dict lists each key and its value as neighbours, so the value is the node right after
        // the key: <key>Col</key><integer>3</integer> becomes "Col" with type integer and text 3.
        // The loop steps from key to key and so passes over the values.
        for (pugi::xml_node key = node.child("key"); key; key = key.next_sibling("key")) {
            v.entries.emplace_back(key.child_value(), readValue(key.next_sibling()));
        }
    } else if (v.type == "array") {
        for (pugi::xml_node item : node.children()) v.items.push_back(readValue(item));
    } else {
        v.text = node.child_value();
    }
    return v;
}

// Reads a plist by the name the game uses; an empty dict (and a failure) when it cannot.
Value readPlist(const std::string& name) {
    std::string path = findResource(name);
    pugi::xml_document doc;
    if (path.empty() || !doc.load_file(path.c_str())) {
        ADD_FAILURE() << "cannot read " << name;
        // ADD_FAILURE does not stop the test, so the caller gets a usable empty dict whose get()
        // calls return nullptr.
        return Value{"dict", "", {}, {}};
    }
    pugi::xml_node root = doc.child("plist").first_child();
    return readValue(root);
}

// A decoded picture; width, height and pixels can be trusted only when ok is true.
struct Png {
    unsigned width = 0, height = 0;
    bool ok = false;
    std::vector<unsigned char> pixels;  // RGBA, row by row

    // Packs red into the top byte and alpha into the lowest, so bytes 11 22 33 44 (hex) give
    // 0x11223344. There is no range check: callers must stay inside the image.
    uint32_t pixel(int x, int y) const {
        const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4];
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
};

// Decodes the whole image, so a damaged file fails here and not on a device.
Png readPng(const std::string& path) {
    png_image image{};
    // libpng's simplified reader needs a zeroed struct with the version filled in before the first
    // call.
    image.version = PNG_IMAGE_VERSION;
    Png png;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return png;
    image.format = PNG_FORMAT_RGBA;
    // The size depends on the format, so the format has to be set first; RGBA takes four bytes per
    // pixel.
    png.pixels.resize(PNG_IMAGE_SIZE(image));
    png.width = image.width;
    png.height = image.height;
    // A row stride of 0 asks for rows packed without gaps, which is what pixel() assumes.
    png.ok = png_image_finish_read(&image, nullptr, png.pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return png;
}

// In atlas pixels, counted from the top left. Sizes are halved wherever they are compared with the
// game's units.
struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
};

// "{{x,y},{w,h}}" or "{w,h}"
std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> out;
    std::string cleaned;
    // Punctuation becomes spaces, so "{{2,3},{40,50}}" reads as 2, 3, 40 and 50. Reading stops at
    // the first thing that is not a number, so callers check the count before they index.
    for (char c : text) cleaned += (c == '{' || c == '}' || c == ',') ? ' ' : c;
    std::istringstream in(cleaned);
    for (double d; in >> d;) out.push_back(d);
    return out;
}

struct SheetInfo {
    std::string plist;
    std::map<std::string, Rect> frames;  // pixels
    std::string texture;                 // path of the atlas image
    unsigned width = 0, height = 0;
};

// Every sheet of the manifest: the launch's, then the screens' own.
std::vector<const manifest::SpriteSheet*> manifestSheets() {
    std::vector<const manifest::SpriteSheet*> all(std::begin(manifest::kLaunchSheets),
                                                  std::end(manifest::kLaunchSheets));
    all.insert(all.end(), std::begin(manifest::kScreenSheets), std::end(manifest::kScreenSheets));
    return all;
}

// Reads every sheet once, on first use, and keeps the result for all tests in the process. A sheet
// that cannot be read still gets an entry, without frames or texture.
const std::map<std::string, SheetInfo>& sheets() {
    static const std::map<std::string, SheetInfo> all = [] {
        std::map<std::string, SheetInfo> m;
        for (const manifest::SpriteSheet* sheet : manifestSheets()) {
            const std::string plist = sheet->plist;
            SheetInfo info;
            info.plist = plist;
            Value root = readPlist(plist);
            const Value* meta = root.get("metadata");
            if (meta && meta->get("textureFileName")) {
                // The texture name is relative to the folder of its sheet, not to the search
                // paths.
                info.texture = (fs::path(findResource(plist)).parent_path() / meta->get("textureFileName")->text).string();
            }
            if (const Value* frames = root.get("frames")) {
                for (const auto& [name, frame] : frames->entries) {
                    std::vector<double> r = frame.get("frame") ? numbersIn(frame.get("frame")->text)
                                                               : std::vector<double>{};
                    // A frame whose rectangle is malformed is left out, so later look-ups treat it
                    // as missing.
                    if (r.size() == 4) info.frames[name] = {r[0], r[1], r[2], r[3]};
                }
            }
            m[plist] = info;
        }
        return m;
    }();
    return all;
}

// A pattern with a single %d ignores b: "stage%d.plist" with 3 gives "stage3.plist". Results
// longer than 127 characters are cut.
std::string numbered(const char* pattern, int a, int b = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

// Which sheets hold a frame.
std::vector<std::string> sheetsOf(const std::string& frame) {
    std::vector<std::string> out;
    // All sheets are searched, without stopping at the first hit, so comparing the result with a
    // one-element list catches both a missing frame and a frame held twice.
    for (const auto& [plist, info] : sheets()) {
        if (info.frames.count(frame)) out.push_back(plist);
    }
    return out;
}

// Unknown frames give a rectangle of zeros and no failure of their own. Two missing frames would
// therefore compare equal, so a size check needs at least one test against a real number.
Rect frameRect(const std::string& frame) {
    for (const auto& [plist, info] : sheets()) {
        auto it = info.frames.find(frame);
        if (it != info.frames.end()) return it->second;
    }
    return {};
}

}  // namespace

TEST(ResourceSheets, TexturesMatchTheirSheetsAndHoldEveryFrame) {
    // Shared by all sheets, because frame names must be unique over the whole set and not just
    // within one sheet.
    std::set<std::string> seen;
    for (const manifest::SpriteSheet* sheet : manifestSheets()) {
        const std::string plist = sheet->plist;
        SCOPED_TRACE(plist);
        Value root = readPlist(plist);
        const Value* meta = root.get("metadata");
        // The checks for nullptr are fatal because the next lines follow the pointer.
        ASSERT_NE(meta, nullptr);
        ASSERT_NE(meta->get("format"), nullptr);
        EXPECT_EQ(meta->get("format")->number(), 2);
        ASSERT_NE(meta->get("textureFileName"), nullptr);
        // The game removes textures from the cache (or batches one) by file name, so the
        // sheet must point at exactly that file or the texture would stay loaded, or not draw.
        EXPECT_EQ(meta->get("textureFileName")->text, sheet->texture);
        fs::path texture = fs::path(findResource(plist)).parent_path() / meta->get("textureFileName")->text;
        Png png = readPng(texture.string());
        ASSERT_TRUE(png.ok) << texture;
        // A missing size gives an empty list, so the count check fails and no null pointer is
        // followed.
        std::vector<double> size = numbersIn(meta->get("size") ? meta->get("size")->text : "");
        ASSERT_EQ(size.size(), 2u);
        EXPECT_EQ(size[0], png.width);
        EXPECT_EQ(size[1], png.height);
        EXPECT_LE(png.width, 2048u);
        EXPECT_LE(png.height, 2048u);

        const Value* frames = root.get("frames");
        ASSERT_NE(frames, nullptr);
        EXPECT_FALSE(frames->entries.empty());
        for (const auto& [name, frame] : frames->entries) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(seen.insert(name).second) << "frame name used in two sheets";
            std::vector<double> r = numbersIn(frame.get("frame") ? frame.get("frame")->text : "");
            ASSERT_EQ(r.size(), 4u);
            EXPECT_GE(r[0], 0);
            EXPECT_GE(r[1], 0);
            EXPECT_GT(r[2], 0);
            EXPECT_GT(r[3], 0);
            // The right edge is exclusive: a frame at 2000 with width 48 ends exactly at 2048 and
            // still fits.
            EXPECT_LE(r[0] + r[2], png.width);
            EXPECT_LE(r[1] + r[3], png.height);
            ASSERT_NE(frame.get("rotated"), nullptr);
            // Frames must be neither rotated nor trimmed. The size tests rely on it, since they
            // take the atlas rectangle as the size drawn on screen.
            EXPECT_EQ(frame.get("rotated")->type, "false");
            ASSERT_NE(frame.get("offset"), nullptr);
            EXPECT_EQ(numbersIn(frame.get("offset")->text), (std::vector<double>{0, 0}));
            ASSERT_NE(frame.get("sourceSize"), nullptr);
            EXPECT_EQ(numbersIn(frame.get("sourceSize")->text), (std::vector<double>{r[2], r[3]}));
        }
    }
}

TEST(ResourceSheets, EveryFrameOfTheManifestIsInItsSheetAndNoOther) {
    for (const manifest::SpriteSheet* sheet : manifestSheets()) {
        SCOPED_TRACE(sheet->plist);
        const std::vector<std::string> frames = manifest::frameNames(*sheet);
        EXPECT_FALSE(frames.empty());
        for (const std::string& frame : frames) {
            // Equality with a list of one demands that the frame is in this sheet and in no other.
            EXPECT_EQ(sheetsOf(frame), std::vector<std::string>{sheet->plist}) << frame;
        }
    }
    // The sheet folder holds the manifest's sheets and nothing else that looks like one.
    std::set<std::string> expected, found;
    for (const manifest::SpriteSheet* sheet : manifestSheets()) expected.insert(sheet->plist);
    const fs::path folder = fs::path(resourceRoot()) / manifest::kSheetFolder;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Paths relative to the sheet folder, with forward slashes, so they compare directly with
        // the names in the manifest.
        if (entry.path().extension() == ".plist") found.insert(fs::relative(entry.path(), folder).generic_string());
    }
    EXPECT_EQ(found, expected);

    // These two are single images outside the sheets, so they are looked up and decoded on their
    // own.
    for (const char* file : {"title_btn_moreapps.png", "images/share_image.png"}) {
        std::string path = findResource(file);
        ASSERT_FALSE(path.empty()) << file;
        EXPECT_TRUE(readPng(path).ok) << file;
    }
}

TEST(ResourceSheets, FramesAreRingedByCopiesOfTheirEdges) {
    // Sprites drawn scaled with linear filtering read one texel past their frame: it must be
    // the frame's own edge, not the transparent gap, or tiles show seams and outlines fringe.
    for (const auto& [plist, info] : sheets()) {
        SCOPED_TRACE(plist);
        Png png = readPng(info.texture);
        ASSERT_TRUE(png.ok) << info.texture;
        for (const auto& [name, r] : info.frames) {
            SCOPED_TRACE(name);
            const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
            // Last column and row, inclusive: a frame at x 10 with width 4 covers 10 to 13, and
            // its ring lies at 9 and 14.
            const int x1 = static_cast<int>(r.x + r.w) - 1, y1 = static_cast<int>(r.y + r.h) - 1;
            // Fatal, because pixel() does no range check and the ring would be read from outside
            // the image.
            ASSERT_TRUE(x0 >= 1 && y0 >= 1 && x1 + 1 < static_cast<int>(png.width) &&
                        y1 + 1 < static_cast<int>(png.height))
                << "no room for the ring inside the atlas";
            int wrong = 0;
            auto check = [&](int x, int y) {
                // Clamping finds the nearest pixel of the frame: (x0 - 1, y0) is compared with
                // (x0, y0), and a corner of the ring with the frame's corner.
                wrong += png.pixel(x, y) != png.pixel(std::clamp(x, x0, x1), std::clamp(y, y0, y1));
            };
            // The two rows include the corners and the two columns below leave them out, so each
            // ring pixel is tested once. A frame of 4 by 3 has 2 x 6 + 2 x 3 = 18 of them.
            for (int x = x0 - 1; x <= x1 + 1; ++x) {
                check(x, y0 - 1);
                check(x, y1 + 1);
            }
            for (int y = y0; y <= y1; ++y) {
                check(x0 - 1, y);
                check(x1 + 1, y);
            }
            EXPECT_EQ(wrong, 0) << "ring pixels that are not a copy of the nearest edge pixel";
            for (const auto& [other, o] : info.frames) {
                // The ring reaches one pixel beyond the frame. With a last column of 13, a
                // neighbour on the right may begin at 15 at the earliest, since 14 belongs to the
                // ring.
                bool apart = o.x > x1 + 1 || o.x + o.w < x0 || o.y > y1 + 1 || o.y + o.h < y0;
                EXPECT_TRUE(other == name || apart) << "the ring overlaps " << other;
            }
        }
    }
}

TEST(ResourceSheets, SizesFitTheScreens) {
    auto size = [](const std::string& frame) { return frameRect(frame); };
    // the meters lay the full image exactly over the empty one
    EXPECT_EQ(size("main_frame_time_empty.png").w, size("main_frame_time_full.png").w);
    EXPECT_EQ(size("main_frame_time_empty.png").h, size("main_frame_time_full.png").h);
    EXPECT_EQ(size("loading_gage_empty.png").w, size("loading_gage_full.png").w);
    EXPECT_EQ(size("loading_gage_empty.png").h, size("loading_gage_full.png").h);
    // backgrounds shown unscaled cover the tallest phone window, 20:9 (320 x 711, 712 rounded up);
    // those scaled from 320 x 480 are made for it
    for (const char* frame : {"title_back_1.png", "main_select_back_1.png"}) {
        EXPECT_GE(size(frame).w, 640) << frame;
        // Images hold two pixels per unit, so 712 units of height need 1424 pixels.
        EXPECT_GE(size(frame).h, 2 * 712) << frame;
    }
    for (const char* frame : {"help_back.png", "ending_back.png"}) {
        EXPECT_EQ(size(frame).w, 640) << frame;
        EXPECT_EQ(size(frame).h, 960) << frame;
    }
    // every mob has the sample's size, and the target is dressed as one of them
    Rect sample = size("main_mob_1_1.png");
    // Without this a missing sample would have size 0 and missing mobs would match it.
    EXPECT_GT(sample.w, 0);
    for (int k = 1; k <= 80; ++k) {
        for (int p = 1; p <= 2; ++p) {
            Rect r = size(numbered("main_mob_%d_%d.png", k, p));
            EXPECT_EQ(r.w, sample.w) << k;
            EXPECT_EQ(r.h, sample.h) << k;
        }
    }
    for (int s = 1; s <= 10; ++s) {
        // The crowd-sized target in its third picture may differ from a mob by a quarter each way,
        // enough for its own outline without standing out by size.
        Rect r = size(numbered("main_target_min_%d_%d.png", s, 3));
        EXPECT_NEAR(r.w, sample.w, sample.w * 0.25) << s;
        EXPECT_NEAR(r.h, sample.h, sample.h * 0.25) << s;
    }
    // five stage buttons must fit side by side in 320 units, the lock covers a button
    EXPECT_LE(5 * size("main_select_stage_1.png").w / 2, 300);
    EXPECT_EQ(size("main_select_stage_lock.png").w, size("main_select_stage_1.png").w);
    EXPECT_EQ(size("main_select_stage_lock.png").h, size("main_select_stage_1.png").h);
    // the result row holds three buttons and two gaps of 20 units
    double row = (size("ending_btn_title.png").w + size("ending_btn_nextstage.png").w +
                  size("ending_btn_twitter.png").w) / 2 + 40;
    EXPECT_LE(row, 320);
    // the HUD: meter and stage plate beside the pause button, all under the top frame
    double hud = 10 + size("main_frame_pause.png").w / 2 + 10 + size("main_frame_stage.png").w / 2 + 10 +
                 size("main_frame_time_empty.png").w / 2 + 10;
    EXPECT_LE(hud, 320);
    EXPECT_EQ(size("main_frame_back.png").w, 640);
    EXPECT_LE(size("main_frame_time_empty.png").h / 2 + 5, size("main_frame_back.png").h / 2);
}

TEST(ResourceSheets, LocksHideTheStageButtonsUnderThem) {
    // The lock lies on its button corner to corner; wherever the button shows, the
    // lock must be as opaque (anti-aliased edges aside), or the number shows through.
    const SheetInfo& sheet = sheets().at("main_select_gameimage1.plist");
    Png png = readPng(sheet.texture);
    ASSERT_TRUE(png.ok) << sheet.texture;
    const Rect lock = frameRect("main_select_stage_lock.png");
    auto alpha = [&](const Rect& frame, int x, int y) {
        // Coordinates are relative to the frame; alpha is the lowest byte of the packed pixel.
        return static_cast<int>(png.pixel(static_cast<int>(frame.x) + x, static_cast<int>(frame.y) + y) & 0xFF);
    };
    for (int stage = 1; stage <= 10; ++stage) {
        const Rect button = frameRect(numbered("main_select_stage_%d.png", stage));
        // Lock and button are read at the same offsets below, so their sizes must agree before the
        // loops start.
        ASSERT_EQ(button.w, lock.w);
        ASSERT_EQ(button.h, lock.h);
        int showing = 0;
        for (int y = 0; y < static_cast<int>(lock.h); ++y) {
            // Counts pixels where the lock is more than 8 steps of 255 less opaque than the
            // button: under a button alpha of 200 a lock alpha of 192 passes and 191 counts.
            for (int x = 0; x < static_cast<int>(lock.w); ++x) showing += alpha(lock, x, y) + 8 < alpha(button, x, y);
        }
        EXPECT_EQ(showing, 0) << "pixels of stage " << stage << "'s button that show through its lock";
    }
}

namespace {

// A rectangle in game units with y pointing up, so x and y are the lower left corner and maxY() is
// the top edge. Atlas rectangles have y pointing down.
struct Box {
    float x, y, w, h;
    float maxX() const { return x + w; }
    float maxY() const { return y + h; }
};

// Edges count: two boxes that only share a border touch.
bool touches(const Box& a, const Box& b) {
    return a.x <= b.maxX() && b.x <= a.maxX() && a.y <= b.maxY() && b.y <= a.maxY();
}

// Turns an anchor name into fractions of the picture's size, so TOP_LEFT is 0 and 1. A name that
// is not in the table gives the centre.
void anchorOf(const std::string& name, float& ax, float& ay) {
    static const std::map<std::string, std::pair<float, float>> anchors = {
        {"BOTTOM_LEFT", {0, 0}},    {"TOP_LEFT", {0, 1}},    {"BOTTOM_RIGHT", {1, 0}},
        {"TOP_RIGHT", {1, 1}},      {"MIDDLE_RIGHT", {1, 0.5f}}, {"MIDDLE_LEFT", {0, 0.5f}},
        {"MIDDLE_TOP", {0.5f, 1}},  {"MIDDLE_BOTTOM", {0.5f, 0}}};
    auto it = anchors.find(name);
    ax = it == anchors.end() ? 0.5f : it->second.first;
    ay = it == anchors.end() ? 0.5f : it->second.second;
}

// Accepts an integer where a fraction is expected, as well as nullptr, which gives false. Tests
// that insist on a real check the type too.
bool isReal(const Value* v) { return v && (v->type == "real" || v->type == "integer"); }
bool isInteger(const Value* v) { return v && v->type == "integer"; }

}  // namespace

TEST(ResourceStages, StagesHoldEveryKeyAndLeaveTheCrowdRoom) {
    Value catalogue = readPlist("ObjectInfo.plist");
    Rect tile = frameRect("main_back.png"), sample = frameRect("main_mob_1_1.png");
    // Atlas pixels to units: the background tile and the sample mob are drawn at half their pixel
    // size.
    const float tw = static_cast<float>(tile.w / 2), th = static_cast<float>(tile.h / 2);
    const float sw = static_cast<float>(sample.w / 2), sh = static_cast<float>(sample.h / 2);
    ASSERT_GT(tw, 0);
    ASSERT_GT(sw, 0);
    // Carried from stage to stage: the area may stay the same but never shrink, while the crowd
    // must grow each time.
    int previousArea = 0, previousMob = 0;
    for (int s = 1; s <= 10; ++s) {
        SCOPED_TRACE("stage " + std::to_string(s));
        Value stage = readPlist(numbered("stage%d.plist", s));
        const Value* setting = stage.get("Setting");
        const Value* objects = stage.get("Object");
        ASSERT_NE(setting, nullptr);
        ASSERT_NE(objects, nullptr);
        ASSERT_TRUE(isInteger(setting->get("Col")));
        ASSERT_TRUE(isInteger(setting->get("Row")));
        ASSERT_TRUE(isInteger(setting->get("Mob")));
        ASSERT_TRUE(setting->get("Time") && setting->get("Time")->type == "real");
        int col = static_cast<int>(setting->get("Col")->number());
        int row = static_cast<int>(setting->get("Row")->number());
        int mob = static_cast<int>(setting->get("Mob")->number());
        EXPECT_GE(col, 1);
        EXPECT_GE(row, 1);
        EXPECT_GE(mob, 2);
        EXPECT_GT(setting->get("Time")->number(), 0);
        EXPECT_GE(col * row, previousArea);
        EXPECT_GT(mob, previousMob);
        previousArea = col * row;
        previousMob = mob;

        std::vector<Box> bounds, solids;
        for (const auto& [frame, placements] : objects->entries) {
            SCOPED_TRACE(frame);
            ASSERT_EQ(placements.type, "array");
            ASSERT_EQ(sheetsOf(frame), std::vector<std::string>{"main_gameimage_mob.plist"});
            const Value* entry = catalogue.get(frame);
            ASSERT_NE(entry, nullptr);
            ASSERT_TRUE(isReal(entry->get("ScaleX")));
            ASSERT_TRUE(isReal(entry->get("ScaleY")));
            float scaleX = static_cast<float>(entry->get("ScaleX")->number());
            float scaleY = static_cast<float>(entry->get("ScaleY")->number());
            EXPECT_GT(scaleX, 0);
            EXPECT_LE(scaleX, 1);
            EXPECT_GT(scaleY, 0);
            EXPECT_LE(scaleY, 1);
            Rect size = frameRect(frame);
            for (const Value& p : placements.items) {
                ASSERT_TRUE(isReal(p.get("posX")) && p.get("posX")->type == "real");
                ASSERT_TRUE(isReal(p.get("posY")) && p.get("posY")->type == "real");
                ASSERT_TRUE(p.get("anchor") && p.get("anchor")->type == "string");
                ASSERT_TRUE(p.get("flipX") && p.get("flipX")->isBool());
                float ax, ay;
                anchorOf(p.get("anchor")->text, ax, ay);
                float w = static_cast<float>(size.w / 2), h = static_cast<float>(size.h / 2);
                // The position names the anchor point, so the anchor's share of the size is taken
                // off to get the lower left corner. A picture 40 wide at 100 with BOTTOM_RIGHT
                // covers 60 to 100.
                Box b{static_cast<float>(p.get("posX")->number()) - ax * w,
                      static_cast<float>(p.get("posY")->number()) - ay * h, w, h};
                EXPECT_GE(b.x, 0);
                EXPECT_GE(b.y, 0);
                // Objects must stay on the tiled ground, which is Col tiles wide and Row tiles
                // high.
                EXPECT_LE(b.maxX(), tw * col);
                EXPECT_LE(b.maxY(), th * row);
                // The solid part starts at the lower left corner and takes the catalogue's share
                // of the size. With a ScaleX of 0.5, a picture 40 wide is solid over its left 20,
                // or over its right 20 when flipped.
                Box solid{b.x, b.y, w * scaleX, h * scaleY};
                if (p.get("flipX")->type == "true") solid.x += w - solid.w;
                // The two lists are filled together, so the same index means the same object in
                // the search below.
                bounds.push_back(b);
                solids.push_back(solid);
            }
        }

        // the crowd's grid and cell search: a cell is lost when a solid part covers it
        float aw = tw * col, ah = th * row - sh * 0.8f;
        // per is the area for one mob and ratio the wanted cell shape, a mob's width to half its
        // height. Solving for the width gives its root: an area of 200 and a ratio of 2 give a
        // cell of 20 by 10.
        float per = aw * ah / mob, ratio = sw / (sh * 0.5f);
        float cw0 = std::sqrt(per * ratio), ch0 = cw0 / ratio;
        // Rounding up yields at least as many cells as mobs, and the cells then shrink to fill the
        // area exactly. A width of 310 with cells of 20 gives 16 columns of 19.375.
        int cols = static_cast<int>(std::ceil(aw / cw0)), rows = static_cast<int>(std::ceil(ah / ch0));
        float cw = aw / cols, ch = ah / rows;
        int cells = cols * rows, covered = 0;
        bool lastCovered = false;
        for (int c = 0; c < cells; ++c) {
            // Cells run left to right from the top row down. With 16 columns, cell 17 is the
            // second cell of the second row.
            Box C{cw * (c % cols), ah - ch * (c / cols + 1), cw, ch};
            bool lost = false;
            // The cell shrinks as it goes through the objects, and each object is tested against
            // what the earlier ones left, so their order matters.
            for (size_t i = 0; i < bounds.size() && !lost; ++i) {
                const Box &B = bounds[i], &S = solids[i];
                if (touches(C, B) && touches(C, S)) {
                    // Looks for room beside the solid part in a fixed order: above it, below it,
                    // to its right, to its left. Below, only the upper half of the strip is kept:
                    // a cell from 0 to 20 with a solid from 12 to 30 becomes 6 to 12. If no side
                    // has room the cell is lost.
                    if (S.maxY() < C.maxY()) C = {C.x, S.maxY(), C.w, C.maxY() - S.maxY()};
                    else if (S.y > C.y) C = {C.x, C.y + (S.y - C.y) * 0.5f, C.w, (S.y - C.y) * 0.5f};
                    else if (S.maxX() < C.maxX()) C = {S.maxX(), C.y, C.maxX() - S.maxX(), C.h};
                    else if (S.x > C.x) C = {C.x, C.y, S.x - C.x, C.h};
                    else lost = true;
                } else if (touches(C, B) && S.maxY() < C.maxY()) {
                    // The cell meets the picture but not its solid part. It takes the upper three
                    // quarters of the space above the solid: with tops at 40 and 20 it runs from
                    // 25 to 40.
                    float d = C.maxY() - S.maxY();
                    C = {C.x, S.maxY() + d * 0.25f, C.w, d * 0.75f};
                }
            }
            covered += lost ? 1 : 0;
            // After the loop this holds the result for the last cell, where a search that moves on
            // from a covered cell has no next one.
            lastCovered = lost;
        }
        EXPECT_FALSE(lastCovered) << "the cell search would run past the grid";
        // More cells must stay free than are lost, and at least two must be left even on a small
        // stage.
        EXPECT_GT(cells - covered, covered);
        EXPECT_GE(cells - covered, 2);
    }
    // After the loop these hold the values of stage 10, the largest.
    EXPECT_LE(previousArea, 30);
    EXPECT_GE(previousMob, 200) << "the last stage has a crowd of a few hundred";
}

TEST(ResourceStages, CatalogueHasTheCrowdEntries) {
    Value catalogue = readPlist("ObjectInfo.plist");
    auto expectFractions = [&](const std::string& frame, std::initializer_list<const char*> keys) {
        const Value* entry = catalogue.get(frame);
        // An ASSERT inside a lambda leaves only the lambda. The test itself goes on, which is why
        // the entry is checked again further down.
        ASSERT_NE(entry, nullptr) << frame;
        for (const char* key : keys) {
            ASSERT_TRUE(isReal(entry->get(key))) << frame << " " << key;
        }
        double x = entry->get("RectX")->number(), y = entry->get("RectY")->number();
        double w = entry->get("RectW")->number(), h = entry->get("RectH")->number();
        EXPECT_GE(x, 0) << frame;
        EXPECT_GE(y, 0) << frame;
        EXPECT_GT(w, 0.2) << frame;
        EXPECT_GT(h, 0.5) << frame;
        // Position and size are fractions of the frame, so together they may reach 1 and no more.
        // The small allowance is for decimal fractions that do not add up exactly in binary.
        EXPECT_LE(x + w, 1.0 + 1e-6) << frame;
        EXPECT_LE(y + h, 1.0 + 1e-6) << frame;
    };
    for (int k = 1; k <= 80; ++k) expectFractions(numbered("main_mob_%d_%d.png", k, 1), {"RectX", "RectY", "RectW", "RectH"});
    for (int s = 1; s <= 10; ++s) {
        std::string frame = numbered("main_target_min_%d_%d.png", s, 3);
        expectFractions(frame, {"RectX", "RectY", "RectW", "RectH", "Scale", "ScaleX", "ScaleY"});
        const Value* entry = catalogue.get(frame);
        ASSERT_NE(entry, nullptr);
        // the big picture, scaled, stands over the small one
        Rect small = frameRect(frame), big = frameRect(numbered("main_target_%d_%d.png", s, 3));
        double scale = entry->get("Scale")->number();
        // Scale has to shrink the big picture to the small one within a tenth: 400 pixels at 0.2
        // make 80, and a small picture of 73 to 88 accepts that.
        EXPECT_NEAR(big.w * scale, small.w, small.w * 0.1) << frame;
        EXPECT_NEAR(big.h * scale, small.h, small.h * 0.1) << frame;
        double zx = entry->get("ScaleX")->number(), zy = entry->get("ScaleY")->number();
        EXPECT_TRUE(zx > 0 && zx < 1 && zy > 0.5 && zy < 1) << frame << ": the zoom point is on the face";
    }
}

namespace {

// What a text .fnt file says: the attributes of its common and page lines as text, and those of
// each char line as numbers, keyed by character code.
struct Font {
    std::map<std::string, std::string> common, page;
    std::map<int, std::map<std::string, int>> chars;
};

// Splits the rest of a line into name=value pairs and strips quotes, so file="a.png" gives file
// and a.png. Tokens are cut at spaces, so a quoted value with a space in it is not kept whole.
std::map<std::string, std::string> fields(std::istringstream& line) {
    std::map<std::string, std::string> out;
    for (std::string token; line >> token;) {
        size_t eq = token.find('=');
        if (eq == std::string::npos) continue;
        std::string value = token.substr(eq + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        out[token.substr(0, eq)] = value;
    }
    return out;
}

// A file that cannot be opened gives an empty Font, which the caller's check of the page count
// then reports.
Font readFont(const std::string& path) {
    Font font;
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) {
        std::istringstream line(text);
        std::string tag;
        line >> tag;
        if (tag == "common") font.common = fields(line);
        if (tag == "page") font.page = fields(line);
        if (tag == "char") {
            std::map<std::string, int> c;
            for (const auto& [k, v] : fields(line)) c[k] = std::atoi(v.c_str());
            font.chars[c["id"]] = c;
        }
    }
    return font;
}

}  // namespace

TEST(ResourceFonts, BitmapFontsHaveTheGlyphsTheLabelsPrint) {
    struct Case {
        const char* file;
        std::string glyphs;
    };
    const Case cases[] = {{"fonts/main_font.fnt", "0123456789 abcd"}, {"fonts/time_font_white.fnt", "0123456789:. "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = findResource(c.file);
        ASSERT_FALSE(path.empty());
        Font font = readFont(path);
        ASSERT_EQ(font.common["pages"], "1");
        int lineHeight = std::atoi(font.common["lineHeight"].c_str());
        EXPECT_GT(lineHeight, 0);
        EXPECT_GT(std::atoi(font.common["base"].c_str()), 0);
        fs::path pagePath = fs::path(path).parent_path() / font.page["file"];
        Png page = readPng(pagePath.string());
        ASSERT_TRUE(page.ok) << pagePath;
        EXPECT_EQ(std::to_string(page.width), font.common["scaleW"]);
        EXPECT_EQ(std::to_string(page.height), font.common["scaleH"]);
        for (char g : c.glyphs) {
            // The cast keeps the code from going negative where char is signed.
            auto it = font.chars.find(static_cast<unsigned char>(g));
            ASSERT_NE(it, font.chars.end()) << "no glyph '" << g << "'";
            auto& ch = it->second;
            EXPECT_GT(ch["xadvance"], 0) << g;
            EXPECT_LE(ch["x"] + ch["width"], static_cast<int>(page.width)) << g;
            EXPECT_LE(ch["y"] + ch["height"], static_cast<int>(page.height)) << g;
            // A space needs an advance but no picture, so its width may be 0.
            if (g != ' ') {
                EXPECT_GT(ch["width"], 0) << g;
            }
        }
    }
    // the stage label "abcd 3" reads STAGE 3 inside its plate
    Font main = readFont(findResource("fonts/main_font.fnt"));
    // Measured with stage 10, the longest number the label shows. Each letter's advance is added,
    // and 8 pixels of the plate must stay free.
    int width = 0;
    for (char g : std::string("abcd 10")) width += main.chars[g]["xadvance"];
    EXPECT_LE(width, frameRect("main_frame_stage.png").w - 8);
    EXPECT_LE(std::atoi(main.common["lineHeight"].c_str()), frameRect("main_frame_stage.png").h);

    std::string ttf = findResource("fonts/Zantro_Basic.ttf");
    ASSERT_FALSE(ttf.empty());
    std::ifstream in(ttf, std::ios::binary);
    // Starts as zeros, so a file that cannot be read fails the second check. A TrueType file opens
    // with the bytes 00 01 00 00.
    unsigned char magic[4] = {};
    in.read(reinterpret_cast<char*>(magic), 4);
    EXPECT_EQ(magic[0], 0);
    EXPECT_EQ(magic[1], 1);
    EXPECT_TRUE(fs::is_regular_file(fs::path(ttf).parent_path() / "Zantro_Basic.LICENSE.txt"));
}

TEST(ResourceFiles, SoundsParticleShadersAndSize) {
    for (const char* name : {"BGM_InGame.mp3", "BGM_Result.mp3", "BGM_Title.mp3", "SE_Enter.mp3", "SE_Jump.mp3",
                             "SE_Coin.mp3", "SE_GameOver.mp3", "SE_NG.mp3", "SE_Voice.mp3", "SE_Zoom.mp3"}) {
        std::string path = findResource(name);
        ASSERT_FALSE(path.empty()) << name;
        std::ifstream in(path, std::ios::binary);
        unsigned char head[3] = {};
        in.read(reinterpret_cast<char*>(head), 3);
        bool id3 = head[0] == 'I' && head[1] == 'D' && head[2] == '3';
        // Without an ID3 tag, an MP3 starts with its frame sync, eleven set bits: a whole FF and
        // the top three bits of the next byte.
        bool frameSync = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
        EXPECT_TRUE(id3 || frameSync) << name << " is not an MP3";
        EXPECT_LT(fs::file_size(path), 200u * 1024) << name;
    }

    Value particle = readPlist("ending_particle.plist");
    for (const char* key : {"maxParticles", "duration", "emitterType", "gravityx", "gravityy", "speed",
                            "speedVariance", "angle", "angleVariance", "particleLifespan",
                            "particleLifespanVariance", "startParticleSize", "finishParticleSize",
                            "startColorRed", "startColorAlpha", "finishColorRed", "finishColorAlpha",
                            "blendFuncSource", "blendFuncDestination", "sourcePositionx", "sourcePositiony",
                            "sourcePositionVariancex", "sourcePositionVariancey"}) {
        // A missing key makes get() return nullptr, which isReal turns into a plain failure with
        // the key's name.
        EXPECT_TRUE(isReal(particle.get(key))) << key;
    }
    ASSERT_NE(particle.get("textureFileName"), nullptr);
    fs::path texture = fs::path(findResource("ending_particle.plist")).parent_path() /
                       particle.get("textureFileName")->text;
    EXPECT_TRUE(readPng(texture.string()).ok) << texture;

    auto text = [](const std::string& name) {
        // A shader that is missing reads as empty text, so the searches for its words below fail.
        std::ifstream in(findResource(name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    std::string vsh = text("gray.vsh"), fsh = text("gray.fsh");
    for (const char* word : {"attribute vec4 a_position", "attribute vec4 a_color", "attribute vec2 a_texCoord",
                             "uniform mat4 u_MVPMatrix", "v_fragmentColor", "v_texCoord"}) {
        EXPECT_NE(vsh.find(word), std::string::npos) << word;
    }
    for (const char* word : {"precision mediump float", "uniform sampler2D u_texture", "v_fragmentColor",
                             "gl_FragColor"}) {
        EXPECT_NE(fsh.find(word), std::string::npos) << word;
    }
    // GLSL allows a #version line only ahead of everything else, so a source that has one cannot
    // have other text put before it. An empty file would pass here but has failed above.
    EXPECT_EQ(vsh.find("#version"), std::string::npos);
    EXPECT_EQ(fsh.find("#version"), std::string::npos);

    // Counts every file under the root, whether or not the game asks for it; the limit is 40 MiB.
    uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(resourceRoot())) {
        if (entry.is_regular_file()) total += entry.file_size();
    }
    EXPECT_LT(total, 40u * 1024 * 1024);
}
