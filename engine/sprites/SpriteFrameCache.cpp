/*
 * Turns sprite sheets into retained frames that are looked up by name. Both load calls skip a
 * sheet already recorded, read its property list, get the texture and end in addFrames, which
 * parses the entries and registers them through addSpriteFrame. Three maps have to stay in step:
 * the frames, the sheet that owns each name now, and the names each sheet added. Unloading
 * compares the last two, so a name since taken over by another sheet or by a direct add is left
 * alone.
 */
#include "engine/sprites/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/data/Value.h"
#include "engine/data/ValueMap.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// Reads "{a,b}" or "{{a,b},{c,d}}": every number in order, braces and spaces ignored.
bool parseNumbers(const std::string& text, float* out, int count)
{
    // Stops after `count` numbers and then accepts nothing but closing braces and spaces.
    // "{{1,2},{3,4}}" passes with a count of 4 but fails with 2, as a comma follows the first
    // closing brace. Empty text finds no number and fails, which is how readEntry notices a
    // missing key.
    int found = 0;
    const char* p = text.c_str();
    while (*p && found < count) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
            continue;
        }
        char* end = nullptr;
        out[found] = std::strtof(p, &end);
        // "nan" and "inf" read as numbers, but no frame has such a side.
        if (end == p || !std::isfinite(out[found]))
            return false;
        ++found;
        p = end;
    }
    while (*p == '}' || *p == ' ')
        ++p;
    return found == count && *p == '\0';
}

// One entry in pixels, whatever format it was written in. Formats 0 and 1 leave `rotated` false.
struct FrameEntry {
    Rect rect;
    Vec2 offset;
    Size sourceSize;
    bool rotated = false;
};

// On failure `badKey` names the key at fault for the caller's error line. It must come in empty,
// because format 0 takes an empty `badKey` as success.
bool readEntry(const ValueMap& entry, int format, FrameEntry& out, std::string& badKey)
{
    float n[4];
    auto text = [&](const char* key) -> std::string {
        auto it = entry.find(key);
        return it == entry.end() ? std::string() : it->second.asString();
    };
    // A missing key reads as 0 and is no error. A value that is not finite also gives 0 but leaves
    // its key in `badKey`, where the first one evaluated stays; arguments may be evaluated in any
    // order, so with two bad keys either may be named.
    auto number = [&](const char* key) -> float {
        auto it = entry.find(key);
        const float value = it == entry.end() ? 0.0f : it->second.asFloat();
        if (std::isfinite(value))
            return value;
        if (badKey.empty())
            badKey = key;
        return 0;
    };
    if (format == 0) {
        out.rect = Rect(number("x"), number("y"), number("width"), number("height"));
        out.offset = Vec2(number("offsetX"), number("offsetY"));
        out.sourceSize = Size(number("originalWidth"), number("originalHeight"));
        return badKey.empty();
    }
    // Format 3 differs from 1 and 2 in its key names alone; the values are written the same way.
    const char* rectKey = format == 3 ? "textureRect" : "frame";
    const char* offsetKey = format == 3 ? "spriteOffset" : "offset";
    const char* sizeKey = format == 3 ? "spriteSourceSize" : "sourceSize";
    const char* rotatedKey = format == 3 ? "textureRotated" : "rotated";
    if (!parseNumbers(text(rectKey), n, 4)) {
        badKey = rectKey;
        return false;
    }
    out.rect = Rect(n[0], n[1], n[2], n[3]);
    if (!parseNumbers(text(offsetKey), n, 2)) {
        badKey = offsetKey;
        return false;
    }
    out.offset = Vec2(n[0], n[1]);
    if (!parseNumbers(text(sizeKey), n, 2)) {
        badKey = sizeKey;
        return false;
    }
    out.sourceSize = Size(n[0], n[1]);
    auto rotated = entry.find(rotatedKey);
    out.rotated = format >= 2 && rotated != entry.end() && rotated->second.asBool();
    return true;
}

// A texture name in the metadata wins unless it is empty. Otherwise the sheet's extension is
// swapped, so "hero.plist" gives "hero.png", and a name without a dot just gains ".png".
std::string textureNameFor(const std::string& plist, const ValueMap& sheet)
{
    auto metadata = sheet.find("metadata");
    if (metadata != sheet.end()) {
        const ValueMap& meta = metadata->second.asValueMap();
        auto name = meta.find("textureFileName");
        if (name != meta.end() && !name->second.asString().empty())
            return name->second.asString();
    }
    const auto dot = plist.rfind('.');
    return (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
}

} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance()
{
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    if (isSpriteFramesWithFileLoaded(plist))
        return true;
    FileUtils& files = FileUtils::getInstance();
    Value root;
    if (!files.readPropertyList(plist, root))
        return false;
    const ValueMap& sheet = root.asValueMap();
    const std::string textureName = textureNameFor(plist, sheet);
    // The texture usually lies beside the sheet.
    const std::string sheetPath = files.fullPathForFilename(plist);
    std::string texturePath = files.getDirectoryOf(sheetPath) + textureName;
    if (!files.isFileExist(texturePath))
        texturePath = textureName;
    // Stopping here makes a missing texture one line that names the sheet as well as the picture,
    // before the texture cache is asked for it.
    if (!files.isFileExist(texturePath)) {
        logError("sprite frames", "%s: texture '%s' not found", plist.c_str(), textureName.c_str());
        return false;
    }
    Texture2D* texture = TextureCache::getInstance().addImage(texturePath);
    if (!texture) {
        logError("sprite frames", "%s: texture '%s' cannot be loaded", plist.c_str(), textureName.c_str());
        return false;
    }
    return addFrames(plist, sheet, texture);
}

// The caller's texture is used whatever the sheet's metadata names. If the sheet is loaded
// already, `textureFile` is ignored.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    if (isSpriteFramesWithFileLoaded(plist))
        return true;
    Value root;
    if (!FileUtils::getInstance().readPropertyList(plist, root))
        return false;
    Texture2D* texture = TextureCache::getInstance().addImage(textureFile);
    if (!texture) {
        logError("sprite frames", "%s: texture '%s' cannot be loaded", plist.c_str(), textureFile.c_str());
        return false;
    }
    return addFrames(plist, root.asValueMap(), texture);
}

bool SpriteFrameCache::addFrames(const std::string& plist, const ValueMap& sheet, Texture2D* texture)
{
    auto frames = sheet.find("frames");
    if (frames == sheet.end() || frames->second.getType() != Value::Type::MAP) {
        logError("sprite frames", "%s: no 'frames' dictionary", plist.c_str());
        return false;
    }
    // A sheet that states no format is read as format 0, with one number under each key.
    int format = 0;
    auto metadata = sheet.find("metadata");
    if (metadata != sheet.end()) {
        const ValueMap& meta = metadata->second.asValueMap();
        auto it = meta.find("format");
        if (it != meta.end())
            format = it->second.asInt();
    }
    if (format < 0 || format > 3) {
        logError("sprite frames", "%s: metadata/format %d is not supported", plist.c_str(), format);
        return false;
    }
    // This lookup creates the record that marks the sheet as loaded, so it comes after the checks:
    // a refused sheet can be tried again. A sheet whose entries all turn out malformed still
    // counts as loaded.
    std::vector<std::string>& added = m_framesOfFile[plist];
    for (const auto& [name, value] : frames->second.asValueMap()) {
        FrameEntry entry;
        std::string badKey;
        // A malformed entry costs only itself: it is logged and the rest of the sheet still loads.
        if (!readEntry(value.asValueMap(), format, entry, badKey)) {
            logError("sprite frames", "%s: frames/%s/%s is malformed", plist.c_str(), name.c_str(), badKey.c_str());
            continue;
        }
        // Offsets are measured from the centre of the original picture.
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, entry.rect, entry.rotated, entry.offset,
                                                            entry.sourceSize);
        // addSpriteFrame erases the owner of the name, so the sheet is recorded after it. In the
        // other order the frame would have no owner and unloading the sheet would leave it behind.
        addSpriteFrame(frame, name);
        m_sheetOfFrame[name] = plist;
        added.push_back(name);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame)
        return;
    // Retained before the old frame is released, so registering the same frame again under its
    // name cannot free it in between.
    frame->retain();
    frame->setName(name);
    m_sheetOfFrame.erase(name);
    auto it = m_frames.find(name);
    if (it != m_frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        m_frames.emplace(name, frame);
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
    // Sheets are known by the exact string they were loaded with, so unloading needs that same
    // spelling.
    return m_framesOfFile.count(plist) != 0;
}

// The pointer is borrowed from the cache; a caller that keeps it beyond a removal needs a
// reference of its own.
SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const
{
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame)
        logError("sprite frames", "frame '%s' not found", name.c_str());
    return frame;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    auto it = m_framesOfFile.find(plist);
    if (it == m_framesOfFile.end())
        return;
    // A frame of the same name that a later sheet put in its place stays.
    for (const std::string& name : it->second) {
        // If sheets A and B both hold "coin" and B was loaded last, B owns the name: unloading A
        // keeps the frame and unloading B removes it. A's earlier frame does not come back.
        auto owner = m_sheetOfFrame.find(name);
        if (owner != m_sheetOfFrame.end() && owner->second == plist)
            removeSpriteFrameByName(name);
    }
    m_framesOfFile.erase(it);
}

// The name stays listed in m_framesOfFile. The unload loop walks that list while calling this, so
// it must not change here. The sheet also still counts as loaded, and loading it again does not
// bring the frame back.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    auto it = m_frames.find(name);
    if (it == m_frames.end())
        return;
    it->second->release();
    m_frames.erase(it);
    m_sheetOfFrame.erase(name);
}

// The sheet records go too, so every sheet can be loaded afresh afterwards.
void SpriteFrameCache::removeSpriteFrames()
{
    for (auto& [name, frame] : m_frames)
        frame->release();
    m_frames.clear();
    m_sheetOfFrame.clear();
    m_framesOfFile.clear();
}

} // namespace engine
