#pragma once
// Sprite frames by name, loaded from sprite sheets: property lists in the common
// texture-packer format (a "frames" dictionary of "frame", "offset", "rotated" and
// "sourceSize" entries, formats 1 to 3, and "metadata" naming the texture file,
// which is looked for beside the sheet first, then through the search paths).
//
// Loading a sheet that is loaded already changes nothing. A missing frame is one
// error line naming the frame and a null result; a broken sheet, or one whose
// texture is missing, is one error line naming the file and adds no frame.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class SpriteFrame;
class Texture2D;
class ValueMap;

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // False when nothing could be loaded.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The same without the error line, for callers that probe.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    // Unloads the frames that the sheet added (not its texture).
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    bool addFrames(const std::string& plist, const ValueMap& sheet, Texture2D* texture);

    std::map<std::string, SpriteFrame*> m_frames; // retained
    // The sheet that put each frame in place; frames added one by one have none. A
    // frame's address cannot tell: it may have been freed and given to a newer frame.
    std::map<std::string, std::string> m_sheetOfFrame;
    std::map<std::string, std::vector<std::string>> m_framesOfFile; // frame names, by sheet name
};

} // namespace engine
