#pragma once
// The frame as a list of draw calls: quads gathered from the scene walk, with
// consecutive quads of the same texture, program and blend function merged into one
// call. Its storage is kept between frames, so a steady scene allocates nothing.
//
// Once walked, a frame is finished against the part of the window the frame shows
// (finish()): unless the full fill is asked for (setFullFill, or SHYGLIMPSE_FULL_FILL=1
// in the environment), it then sends less work with the same pixels:
// - quads wholly outside the window are left out (the nodes are untouched: their
//   actions run, their boxes stay);
// - what lies under an opaque quad that covers the whole window is left out;
// - opaque quads draw with BlendFunc::NONE (no blending): the default program and
//   blend function, alpha 255 at every corner, and untextured or over texels that are
//   all opaque (Texture2D::isOpaque), one texel around included for filtering;
// - a picture drawn one texel a pixel, axis-aligned, its corners on whole pixels and
//   texels (a sprite at rest, unscaled, on a pixel) loses its clear margins: its quad
//   shrinks to the texels that are not clear, one texel around kept, and it is marked
//   `texelExact`, so that a renderer whose frame is its window may sample the nearest
//   texel, which smooth sampling at texel centres reads anyway;
// - such pictures that are squares of at most MAX_SQUARE_SIDE pixels, one colour at their
//   corners, unmirrored on screen and wholly inside the window, are gathered in commands
//   marked `squares`: a renderer may draw each as one point instead of two triangles,
//   since a point covers the pixels of its square and reads the texels the quad would.
// Over an opaque source, blending ONE, ONE_MINUS_SRC_ALPHA gives the source exactly;
// a clear premultiplied source blended changes nothing; and the quads of a shrunk
// picture interpolate the same texture coordinates at every pixel they keep: the
// pixels are the ones of the full fill, bit for bit.
//
// Either way it counts the frame's fill: the pixels its quads cover inside the window,
// and how many of them blend.

#include "engine/base/Geometry.h"
#include "engine/renderer/RenderQueue.h"

#include <cstdint>
#include <vector>

namespace engine {

class View;

// Frame pixels: quad areas clipped to the window, added up (overdraw counts again).
struct FillFigures {
    double shaded = 0;
    double blended = 0;
};

class DrawList : public RenderQueue {
public:
    struct Command {
        const Texture2D* texture;
        const GLProgram* program;
        BlendFunc blend;
        std::size_t firstQuad;
        std::size_t quadCount;
        // Every pixel centre of its quads falls on a texel centre, one texel a pixel.
        bool texelExact = false;
        // Besides, each of its quads is a square as the list's notes say.
        bool squares = false;
    };

    // The side in frame pixels up to which a texel-exact square is marked: a point spares
    // the rasteriser a triangle's setup, which only counts for small pictures.
    static constexpr float MAX_SQUARE_SIDE = 64;

    // Forgets the last frame's commands, keeps the memory.
    void clear();
    Quad* allocateQuads(const Texture2D* texture, const GLProgram* program, const BlendFunc& blend,
                        std::size_t count) override;
    void giveBackQuads(std::size_t count) override;

    // After the walk: cuts the fill (see above) and counts it. `shown` is the part of the
    // window the frame shows (window coordinates, design units), `pixelsPerUnit` the
    // frame pixels a unit spans across and up.
    void finish(const Rect& shown, const Vec2& pixelsPerUnit);
    // The same for the frame a view shows; without a view the list stays as walked.
    void finish(const View* view);

    // Every quad as walked, blended: the frame as it was drawn before the fill was cut,
    // for comparisons. The default comes from SHYGLIMPSE_FULL_FILL ("1" sets it).
    static void setFullFill(bool full);
    static bool isFullFill();

    const std::vector<Command>& getCommands() const { return m_commands; }
    const Quad* getQuads() const { return m_quads.data(); }
    std::size_t getQuadCount() const { return m_quadCount; }

    // The last finished frame's fill, and the sum over every finished frame with their count.
    const FillFigures& getFill() const { return m_fill; }
    const FillFigures& getFillTotal() const { return m_fillTotal; }
    std::uint64_t getFinishedFrames() const { return m_finishedFrames; }

private:
    bool isOpaque(const Command& command, const Quad& quad) const;
    // Whether the quad draws its texture one texel a pixel with corners on whole pixels and
    // texels; if so, shrinks it to its texels that are not clear, or sets `clear` when none is.
    bool fitTexelExact(const Texture2D& texture, Quad& quad, const Rect& shown, const Vec2& pixelsPerUnit,
                       bool& clear) const;
    // False, with nothing done or counted, for a window of no pixels.
    bool cutFill(const Rect& shown, const Vec2& pixelsPerUnit);
    void countFill(const Rect& shown, const Vec2& pixelsPerUnit);

    std::vector<Quad> m_quads;
    std::size_t m_quadCount = 0;
    std::vector<Command> m_commands;
    std::vector<Command> m_kept; // the finished frame's commands are built here, then swapped in
    FillFigures m_fill;
    FillFigures m_fillTotal;
    std::uint64_t m_finishedFrames = 0;
};

} // namespace engine
