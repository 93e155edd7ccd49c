#pragma once
// The stage preview's rasteriser: draws a draw list into a SoftwareCanvas on the
// CPU, with no display and no GL, so that `--preview-stage` runs on any machine.
//
// Each quad is two triangles (bottom-left, bottom-right, top-left and
// bottom-right, top-right, top-left). A pixel is drawn when its centre lies
// inside a triangle; on an edge shared by two triangles it belongs to exactly
// one of them, so no pixel of a quad is blended twice. Positions are snapped to
// 1/256 pixel. Texture coordinates and the premultiplied colour are interpolated
// across each triangle; the texel (bilinear, or the nearest one for textures
// set to alias, clamped to the image's edges) is multiplied by the colour and
// blended into the canvas with the command's GL blend factors, one pixel at a
// time in draw-list order. Untextured quads draw their colour.
//
// What it does not do, so its pictures are close to the window's, not equal:
// it runs no shader program (a node's own program draws as the default one
// does), makes no projection or letterbox of the view (the caller's transform
// places the list), reads no cooked (KTX 2) texture (it decodes the PNG), and
// blends in float where a GPU rounds in its own fixed point, so edges and
// blends may differ from GL's by a colour step. Nothing compares it with GL:
// the game never draws through it.
//
// A texture's pixels come from the texture when it still holds them (built by a
// node), else from decoding its PNG file (Texture2D::getPath()). They are kept,
// with the texture retained, until releaseTextures(), so drawing again decodes
// nothing. A texture whose image cannot be read is reported once (one error
// line naming the file) and its quads are not drawn, as in the GL renderer.

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/RenderTypes.h"

#include <cstdint>
#include <vector>

namespace engine {
class DrawList;
class Texture2D;
}

class SoftwareCanvas;

class SoftwareRenderer {
public:
    SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;
    ~SoftwareRenderer();

    // The transform that puts `area` (design units, y up) onto a canvas at
    // `pixelsPerUnit`: the area's top-left corner at pixel (0, 0), y down.
    static engine::AffineTransform viewOf(const engine::Rect& area, float pixelsPerUnit);

    // Where the draw list's coordinates land on the canvas, in pixels with y down.
    void setTransform(const engine::AffineTransform& toPixels) { m_toPixels = toPixels; }
    const engine::AffineTransform& getTransform() const { return m_toPixels; }

    // Draws every quad of `list` in its order over what the canvas holds.
    void draw(const engine::DrawList& list, SoftwareCanvas& canvas);

    // Lets go of every kept texture and its pixels.
    void releaseTextures();

private:
    struct TextureImage {
        engine::RefPtr<engine::Texture2D> texture;
        std::vector<std::uint8_t> rgba; // premultiplied; empty when the image could not be read
        int width = 0;
        int height = 0;
        bool smooth = true;
    };
    // Per vertex: position in 1/256 pixels; texture coordinates; colour 0..255.
    struct Corner {
        std::int64_t x, y;
        float u, v;
        float r, g, b, a;
    };

    const TextureImage* imageFor(const engine::Texture2D& texture);
    void drawTriangle(Corner c0, Corner c1, Corner c2, const TextureImage* image, const engine::BlendFunc& blend,
                      SoftwareCanvas& canvas) const;
    Corner cornerOf(const engine::Vertex& vertex) const;

    engine::AffineTransform m_toPixels;
    std::vector<TextureImage> m_images;
};

