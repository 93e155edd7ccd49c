#pragma once
// A named rectangle of a texture: what a sprite shows. Rectangles, offsets and sizes
// are kept in pixels as the sheet gives them; the unit forms divide by the content
// scale factor. The original size is the picture before the packer trimmed it.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                          const Vec2& offsetInPixels, const Size& originalSizeInPixels);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return m_texture; }
    const Rect& getRectInPixels() const { return m_rectInPixels; }
    bool isRotated() const { return m_rotated; }
    const Vec2& getOffsetInPixels() const { return m_offsetInPixels; }
    const Size& getOriginalSizeInPixels() const { return m_originalSizeInPixels; }

    // Design units.
    Rect getRect() const;
    Vec2 getOffset() const;
    Size getOriginalSize() const;

    // The name it was registered under in the sprite-frame cache ("" if none).
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

private:
    SpriteFrame() = default;

    Texture2D* m_texture = nullptr;
    Rect m_rectInPixels;
    bool m_rotated = false;
    Vec2 m_offsetInPixels;
    Size m_originalSizeInPixels;
    std::string m_name;
};

} // namespace engine
