#pragma once
// The renderer's built-in programs: the default one (texel × vertex colour), the same
// without the colour for quads that are all opaque white (untinted sprites, most of
// them: multiplying by the interpolated colour is a quarter of a software rasteriser's
// time for small sprites), and both again for squares drawn as points (DrawList's
// `squares`).
//
// A square's point reads the quad's own vertices, with no buffer of its own: its
// bottom-left and top-right corners, their texture coordinates and the bottom-left's
// colour, from the quad buffers at a quad's stride (QuadBuffers::pointAtSquares). The
// point sits at the middle of those corners, u_pixelsPerUnit frame pixels a unit wide,
// and each pixel reads the texture where the quad would have interpolated it.

#include "engine/backends/desktop/GLShaderProgram.h"

#include <memory>
#include <string>

namespace engine {

class SpritePrograms {
public:
    // The attribute locations of the squares' top-right corner and its texture coordinates,
    // beside GLProgram's standard ones (bottom-left corner, colour, texture coordinates).
    static constexpr unsigned ATTRIBUTE_OPPOSITE_CORNER = 3;
    static constexpr unsigned ATTRIBUTE_OPPOSITE_TEX_COORD = 4;

    // False with `error` set when one of them does not build.
    bool build(const GLFunctions& gl, std::string& error);

    const GLShaderProgram& getDefault() const { return *m_default; }
    // The program for quads (or squares) with these colours: the default's where `tinted`.
    const GLShaderProgram& get(bool squares, bool tinted) const;

private:
    std::unique_ptr<GLShaderProgram> m_default;
    std::unique_ptr<GLShaderProgram> m_untinted;
    std::unique_ptr<GLShaderProgram> m_squares;
    std::unique_ptr<GLShaderProgram> m_untintedSquares;
};

} // namespace engine
