// A sprite sheet: named frames packed into one atlas image, written as a PNG and a
// texture-packer property list (format 2).
#pragma once

#include "Draw.h"

#include <string>
#include <vector>

namespace gen {

struct Frame {
    std::string name;
    Image image;
    int x = 0;  // place of the picture in the atlas, pixels (its extruded ring lies outside)
    int y = 0;
};

class Sheet {
public:
    // plistPath is relative to the resource root, e.g. "plist/title_gameimage.plist";
    // the atlas PNG is written beside it under the given file name.
    Sheet(std::string plistPath, std::string textureName);

    void add(const std::string& name, const Image& image);
    const std::vector<Frame>& frames() const { return m_frames; }
    const std::string& plistPath() const { return m_plistPath; }
    const Frame* find(const std::string& name) const;

    // Packs the frames into the smallest power-of-two atlas up to 2048 x 2048, each ringed
    // by copies of its edge pixels, and writes both files under root.
    void write(const std::string& root);

private:
    void pack();

    std::string m_plistPath;
    std::string m_textureName;
    std::vector<Frame> m_frames;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace gen
