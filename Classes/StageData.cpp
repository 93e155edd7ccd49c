/*
 * Turns two property lists into checked settings, object placements, mob kinds and a target.
 * load() reads both files first, then the settings, which alone with the two files decide whether
 * the stage is playable, and then the rest, where a bad entry costs only itself. Nearly all reads
 * go through EntryReader or dictionaryAt(), which record an error and return null or false, so
 * callers just skip what failed. checkFrames() is a second pass over the loaded lists and needs
 * the sprite frames to be in the cache by then.
 */
#include "StageData.h"

#include "engine/base/Log.h"
#include "engine/data/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <cmath>
#include <utility>

using engine::Value;
using engine::ValueMap;

namespace {

// Reads a property list whose root is a dictionary. The file lookup has logged
// a missing or malformed file already, so only the record is added then.
bool readDictionary(const std::string& file, ValueMap& out, std::vector<StageBuildError>& errors)
{
    Value root;
    if (!engine::FileUtils::getInstance().readPropertyList(file, root)) {
        errors.push_back({file, "", "cannot be read"});
        return false;
    }
    if (root.getType() != Value::Type::MAP) {
        recordStageError(errors, file, "", "its root is not a dictionary");
        return false;
    }
    // Moved, since root ends here anyway; on either failure above, out is left as it was.
    out = std::move(root.asValueMap());
    return true;
}

bool isNumber(const Value& value)
{
    const Value::Type type = value.getType();
    return type == Value::Type::INTEGER || type == Value::Type::FLOAT || type == Value::Type::DOUBLE;
}

// Where the reads of one dictionary report to, and what a failure costs.
struct EntryReader {
    // The reader only borrows: the map, both strings and the consequence text must outlive it.
    // Callers therefore keep a composed path or consequence in a named variable beside the reader.
    const ValueMap& map;
    const std::string& file;
    const std::string& path; // of the dictionary inside the file
    const char* consequence;
    std::vector<StageBuildError>& errors;

    const Value* find(const char* key, Value::Type type, const char* typeName) const
    {
        auto it = map.find(key);
        if (it == map.end()) {
            fail(key, "missing");
            return nullptr;
        }
        // DOUBLE stands for any of the three number types here. Every other type must match
        // exactly, so a flipX stored as the integer 1 is refused as not a boolean.
        const bool matches = type == Value::Type::DOUBLE ? isNumber(it->second) : it->second.getType() == type;
        if (!matches) {
            fail(key, std::string("is not ") + typeName);
            return nullptr;
        }
        return &it->second;
    }
    // Reals and integers alike: the value type converts between them.
    const Value* number(const char* key) const
    {
        const Value* value = find(key, Value::Type::DOUBLE, "a number");
        // Stage numbers are kept as floats: a finite double beyond their range counts as infinite.
        if (value && (!std::isfinite(value->asDouble()) || !std::isfinite(value->asFloat()))) {
            fail(key, "is not a finite number");
            return nullptr;
        }
        return value;
    }
    bool integerIn(const char* key, int low, int high, int& out) const
    {
        const Value* value = number(key);
        if (!value)
            return false;
        // Checked before the conversion, which would not hold a huge real.
        const double read = value->asDouble();
        // The upper bound is high + 1.0 so that a real just above high still counts as high's
        // whole number: with 1 to 100, 100.9 passes, while 101 and 0.5 fail. On failure out is not
        // written.
        if (read < low || read >= high + 1.0) {
            fail(key, engine::formatString("is out of range (%d to %d)", low, high));
            return false;
        }
        out = value->asInt();
        return true;
    }
    bool fraction(const char* key, float& out) const
    {
        const Value* value = number(key);
        if (value)
            out = value->asFloat();
        return value != nullptr;
    }
    void fail(const char* key, const std::string& what) const
    {
        // For path "Setting" and key "Col" the error's key is "Setting/Col", and a missing value
        // reads "missing; the stage is played with nothing to find".
        recordStageError(errors, file, path.empty() ? key : path + "/" + key, what + "; " + consequence);
    }
};

// The map under `key`, or null after one error line.
const ValueMap* dictionaryAt(const ValueMap& map, const std::string& key, const std::string& file,
                             const char* consequence, std::vector<StageBuildError>& errors)
{
    auto it = map.find(key);
    if (it == map.end()) {
        recordStageError(errors, file, key, std::string("missing; ") + consequence);
        return nullptr;
    }
    if (it->second.getType() != Value::Type::MAP) {
        recordStageError(errors, file, key, std::string("is not a dictionary; ") + consequence);
        return nullptr;
    }
    // Points into the caller's map, so it is valid only while that map lives unchanged.
    return &it->second.asValueMap();
}

bool frameExists(const std::string& name)
{
    return engine::SpriteFrameCache::getInstance().findSpriteFrame(name) != nullptr;
}

} // namespace

bool StageData::Object::isStairs() const
{
    return frameName == "main_back_stairs.png" || frameName == "main_back_stairs_2.png";
}

std::string StageData::stageFileName(int stage)
{
    return engine::formatString("stage%d.plist", stage);
}

// An unknown name raises no error: a misspelled anchor in a stage file places the object by its
// middle without a line in the error list.
engine::Vec2 StageData::anchorPointFor(const std::string& name)
{
    static const std::pair<const char*, engine::Vec2> kNames[] = {
        {"BOTTOM_LEFT", {0, 0}},      {"TOP_LEFT", {0, 1}},        {"BOTTOM_RIGHT", {1, 0}},
        {"TOP_RIGHT", {1, 1}},        {"MIDDLE_RIGHT", {1, 0.5f}}, {"MIDDLE_LEFT", {0, 0.5f}},
        {"MIDDLE_TOP", {0.5f, 1}},    {"MIDDLE_BOTTOM", {0.5f, 0}},
    };
    for (const auto& [text, point] : kNames)
        if (name == text)
            return point;
    return {0.5f, 0.5f};
}

void StageData::load(int stageNumber, std::vector<StageBuildError>& errors)
{
    stage = stageNumber;
    stageFile = stageFileName(stageNumber);
    playable = false;
    settings = Settings();
    objects.clear();
    mobKinds.clear();
    // The previous target stays in its member; this flag is what makes getTarget() return null
    // until readTarget() succeeds.
    hasTarget = false;

    // Both maps end with this call. The read methods copy the values they keep into members, so
    // nothing points into the maps afterwards.
    ValueMap stageRoot;
    ValueMap catalogue;
    // Both files are read before either result is tested, so a broken stage file does not hide a
    // broken catalogue.
    const bool stageRead = readDictionary(stageFile, stageRoot, errors);
    const bool catalogueRead = readDictionary(kCatalogueFile, catalogue, errors);
    bool settingsRead = false;
    if (stageRead) {
        // errors belongs to the caller and may already hold entries, so success is judged by
        // whether readSettings() added any, not by the list being empty.
        const std::size_t errorsBefore = errors.size();
        readSettings(stageRoot, errors);
        settingsRead = errors.size() == errorsBefore;
    }
    // Settled before the objects, mob kinds and target are read: errors met there leave things out
    // but do not make the stage unplayable.
    playable = stageRead && catalogueRead && settingsRead;
    if (!playable)
        settings.time = 0;
    // Read also when the settings are broken, so that one look at the errors shows them all.
    if (stageRead && catalogueRead) {
        readObjects(stageRoot, catalogue, errors);
        readMobKinds(catalogue, errors);
        readTarget(catalogue, errors);
    }
}

void StageData::readSettings(const ValueMap& stageRoot, std::vector<StageBuildError>& errors)
{
    static constexpr const char* kConsequence = "the stage is played with nothing to find";
    const ValueMap* map = dictionaryAt(stageRoot, "Setting", stageFile, kConsequence, errors);
    if (!map)
        return;
    const std::string path = "Setting";
    const EntryReader reader{*map, stageFile, path, kConsequence, errors};
    // Collected in a local and stored even if some keys fail, so the good ones survive. With Col
    // 12 and a Row of the wrong type the field is 12 x 1 tiles, and the error recorded for Row
    // makes load() set the time to 0. Without a "Setting" dictionary the defaults stay.
    Settings read;
    if (!reader.integerIn("Col", 1, kMaxTiles, read.col))
        read.col = Settings().col;
    if (!reader.integerIn("Row", 1, kMaxTiles, read.row))
        read.row = Settings().row;
    if (const Value* time = reader.number("Time")) {
        // Zero is accepted; only a negative time counts as an error.
        if (time->asFloat() >= 0)
            read.time = time->asFloat();
        else
            reader.fail("Time", "is negative");
    }
    if (!reader.integerIn("Mob", 1, kMaxMobs, read.mob))
        read.mob = Settings().mob;
    settings = read;
}

void StageData::readObjects(const ValueMap& stageRoot, const ValueMap& catalogue,
                            std::vector<StageBuildError>& errors)
{
    const ValueMap* kinds = dictionaryAt(stageRoot, "Object", stageFile, "the stage has no objects", errors);
    if (!kinds)
        return;
    std::size_t placements = 0;
    for (const auto& entry : *kinds)
        placements += entry.second.asValueVector().size();
    objects.reserve(placements);

    static constexpr const char* kKindLeftOut = "the object is left out";
    for (const auto& [name, value] : *kinds) {
        const std::string kindPath = "Object/" + name;
        if (value.getType() != Value::Type::VECTOR) {
            recordStageError(errors, stageFile, kindPath, std::string("is not an array; ") + kKindLeftOut);
            continue;
        }
        const ValueMap* entry = dictionaryAt(catalogue, name, kCatalogueFile, kKindLeftOut, errors);
        if (!entry)
            continue;
        // The file name is a character pointer, so a temporary string is made for the reader's
        // reference. Brace initialisation of an aggregate keeps that temporary alive as long as
        // the reader; a constructor taking the reference would leave it dangling.
        const EntryReader entryReader{*entry, kCatalogueFile, name, kKindLeftOut, errors};
        float scaleX = 0;
        float scaleY = 0;
        // The fractions come from the catalogue once per kind and are copied into each of its
        // placements. If either is bad, the whole kind is skipped before its placements are looked
        // at.
        if (!entryReader.fraction("ScaleX", scaleX) || !entryReader.fraction("ScaleY", scaleY))
            continue;

        const engine::ValueVector& list = value.asValueVector();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string path = kindPath + "/" + std::to_string(i);
            if (list[i].getType() != Value::Type::MAP) {
                recordStageError(errors, stageFile, path, "is not a dictionary; the placement is left out");
                continue;
            }
            const EntryReader reader{list[i].asValueMap(), stageFile, path, "the placement is left out", errors};
            const Value* posX = reader.number("posX");
            // Each read runs only if the one before gave a value. So flipX is set only when all
            // four are good, and a bad placement gives one error line, for its first bad key.
            const Value* posY = posX ? reader.number("posY") : nullptr;
            const Value* anchor = posY ? reader.find("anchor", Value::Type::STRING, "a string") : nullptr;
            const Value* flipX = anchor ? reader.find("flipX", Value::Type::BOOLEAN, "a boolean") : nullptr;
            if (!flipX)
                continue;
            Object object;
            object.frameName = name;
            object.position = engine::Vec2(posX->asFloat(), posY->asFloat());
            object.anchorPoint = anchorPointFor(anchor->asString());
            object.flipX = flipX->asBool();
            object.scaleX = scaleX;
            object.scaleY = scaleY;
            objects.push_back(std::move(object));
        }
    }
}

void StageData::readMobKinds(const ValueMap& catalogue, std::vector<StageBuildError>& errors)
{
    mobKinds.reserve(kMobKindCount);
    for (int kind = 1; kind <= kMobKindCount; ++kind) {
        MobKind mob;
        mob.kind = kind;
        mob.frameName = engine::formatString("main_mob_%d_%d.png", kind, 1);
        mob.secondFrameName = engine::formatString("main_mob_%d_%d.png", kind, 2);
        // Kept in a variable because the reader below holds only the pointer to its characters.
        const std::string consequence = engine::formatString("mob kind %d is left out", kind);
        const ValueMap* entry = dictionaryAt(catalogue, mob.frameName, kCatalogueFile, consequence.c_str(), errors);
        if (!entry)
            continue;
        const EntryReader reader{*entry, kCatalogueFile, mob.frameName, consequence.c_str(), errors};
        float x = 0, y = 0, w = 0, h = 0;
        if (reader.fraction("RectX", x) && reader.fraction("RectY", y) && reader.fraction("RectW", w)
            && reader.fraction("RectH", h)) {
            mob.hitFractions = engine::Rect(x, y, w, h);
            // Kinds left out close up the list, so an index is not a kind number: if only kind 3
            // fails, index 2 holds kind 4. The kind field is what identifies an entry.
            mobKinds.push_back(std::move(mob));
        }
    }
}

void StageData::readTarget(const ValueMap& catalogue, std::vector<StageBuildError>& errors)
{
    static constexpr const char* kConsequence = "the stage has no target";
    // Filled in a local and stored only when every key was read, so the member never holds a
    // half-read target.
    Target read;
    // Stage 7 gives "main_target_min_7_3.png" and "main_target_7_3.png". Only the first is looked
    // up in the catalogue; its entry also describes the close-up.
    read.frameName = engine::formatString("main_target_min_%d_%d.png", stage, 3);
    read.bigFrameName = engine::formatString("main_target_%d_%d.png", stage, 3);
    const ValueMap* entry = dictionaryAt(catalogue, read.frameName, kCatalogueFile, kConsequence, errors);
    if (!entry)
        return;
    const EntryReader reader{*entry, kCatalogueFile, read.frameName, kConsequence, errors};
    float x = 0, y = 0, w = 0, h = 0, zoomX = 0, zoomY = 0;
    if (!reader.fraction("RectX", x) || !reader.fraction("RectY", y) || !reader.fraction("RectW", w)
        || !reader.fraction("RectH", h) || !reader.fraction("Scale", read.scale) || !reader.fraction("ScaleX", zoomX)
        || !reader.fraction("ScaleY", zoomY))
        return;
    read.hitFractions = engine::Rect(x, y, w, h);
    read.zoomPoint = engine::Vec2(zoomX, zoomY);
    target = std::move(read);
    hasTarget = true;
}

void StageData::checkFrames(std::vector<StageBuildError>& errors)
{
    // The placements of one object kind are neighbours, so each kind is checked (and logged) once.
    std::vector<Object> kept;
    kept.reserve(objects.size());
    const std::string* checkedName = nullptr;
    bool checkedExists = false;
    for (Object& object : objects) {
        if (!checkedName || *checkedName != object.frameName) {
            // Points at the name inside objects, which must stay intact until the next kind
            // begins.
            checkedName = &object.frameName;
            checkedExists = frameExists(object.frameName);
            if (!checkedExists)
                recordStageError(errors, stageFile, "Object/" + object.frameName,
                                 "frame not found in the sprite sheets; the object is left out");
        }
        if (checkedExists)
            kept.push_back(object);
    }
    objects = std::move(kept);

    std::vector<MobKind> usable;
    usable.reserve(mobKinds.size());
    for (MobKind& mob : mobKinds) {
        // A kind needs both pictures. Only the first missing one is reported, so each kind dropped
        // here costs one error line.
        const std::string* missing = !frameExists(mob.frameName)          ? &mob.frameName
                                     : !frameExists(mob.secondFrameName) ? &mob.secondFrameName
                                                                         : nullptr;
        if (missing)
            recordStageError(errors, kCrowdSheet, *missing,
                             engine::formatString("frame not found; mob kind %d is left out", mob.kind));
        else
            usable.push_back(std::move(mob));
    }
    mobKinds = std::move(usable);

    if (hasTarget) {
        // Either picture missing drops the target, and stopping at the first keeps it to one error
        // line.
        for (const std::string* name : {&target.frameName, &target.bigFrameName}) {
            if (!frameExists(*name)) {
                recordStageError(errors, stageFile, *name, "frame not found; the stage has no target");
                hasTarget = false;
                break;
            }
        }
    }
}
