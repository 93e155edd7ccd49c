#pragma once
// Renders the director's draw list with OpenGL ES 2.0 (or GL 2.1 with the same shaders).
//
// A frame: every texture the list names is uploaded (see TextureUploader), the
// quads go to the vertex buffers (see QuadBuffers: positions every frame, colours and
// texture coordinates where they changed), and each draw-list command becomes one indexed
// draw (more only past MAX_QUADS_PER_DRAW quads). Colours are premultiplied (blend
// ONE, ONE_MINUS_SRC_ALPHA unless a node asks otherwise; blending off for commands the
// draw list marks BlendFunc::NONE); commands it marks texelExact sample the nearest
// texel while the frame fills the window one to one; untextured quads draw
// with a 1x1 white texture, and a draw whose quads are all opaque white (untinted
// sprites) with a program that leaves the colour out (see SpritePrograms). Commands
// the draw list marks `squares` draw one point a quad while the frame fills the window
// one to one and the driver's points are large enough. The projection maps the
// window's design units onto the frame as the view's policy places them. Once the
// scene stops growing, a frame allocates nothing.
//
// It is the desktop render backend: besides the frames it reads them back; its
// texture uploader loads the textures and its programs link the shader programs
// (a node's own program draws with the same projection). The desktop runner
// installs all three.

#include "engine/backends/desktop/GLPrograms.h"
#include "engine/backends/desktop/GLShaderProgram.h"
#include "engine/backends/desktop/QuadBuffers.h"
#include "engine/backends/desktop/SpritePrograms.h"
#include "engine/backends/desktop/TextureUploader.h"
#include "engine/renderer/DrawList.h"
#include "engine/renderer/RenderBackend.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class DesktopWindow;
class GLProgram;

struct RenderStats {
    std::uint64_t frames = 0;
    std::uint64_t drawCalls = 0;       // over all frames
    std::uint64_t quads = 0;           // over all frames
    std::uint64_t vertexBytes = 0;     // sent to the driver, over all frames
    unsigned lastFrameDrawCalls = 0;
    std::size_t lastFrameQuads = 0;
    std::size_t lastFramePoints = 0;   // of its quads, those drawn as points
    std::size_t lastFrameVertexBytes = 0;
};

class GLRenderer : public RenderBackend {
public:
    // A long run of one texture goes out as draws of at most this many quads (16-bit indices
    // would reach 16,384), each handed to the driver at once: a software rasteriser then fills
    // one part of the frame while the next is set up, instead of starting only at the swap.
    static constexpr std::size_t MAX_QUADS_PER_DRAW = 4096;

    // Null with `error` set when the built-in programs do not build. The window's
    // context must stay current for the renderer's lifetime.
    static std::unique_ptr<GLRenderer> create(const DesktopWindow& window, std::string& error);
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;
    ~GLRenderer() override;

    // Draws `list` into the back buffer.
    void render(const DrawList& list) override;
    // True once after each drawn frame: the caller presents it.
    bool takeDrawnFrame();
    bool readsFrames() const override { return true; }
    // The back buffer as the last frame left it.
    bool readFrame(FramePixels& frame, std::string& error) override;

    const RenderStats& getStats() const { return m_stats; }
    TextureUploader& getTextures() { return m_textures; }
    // The driver's largest texture side in pixels; 0 when the driver did not say.
    int getLargestTextureSide() const { return m_largestTexture; }
    GLPrograms& getPrograms() { return m_programs; }
    // Squares as points where the driver allows (the default), or every quad as two
    // triangles, for comparisons: the pixels are the same.
    void setSquaresAsPoints(bool points) { m_squaresAsPoints = points && m_pointsFitSquares; }
    bool isDrawingSquaresAsPoints() const { return m_squaresAsPoints; }
    // The renderer with its texture loader and program linker, for the install.
    BackendParts getBackendParts() { return {this, &m_textures, &m_programs}; }

private:
    explicit GLRenderer(const DesktopWindow& window);
    bool init(std::string& error);
    // Returns the frame pixels a design unit spans across.
    float computeProjection(float* matrix) const;
    const GLShaderProgram& programFor(const GLProgram* program) const;
    // The squares' own attributes, on only while points are drawn.
    void enableSquareAttributes(bool enabled);
    // Sets the bound smooth texture's sampling for the next draw.
    void sampleNearest(GLuint texture, bool nearest);

    const DesktopWindow& m_window;
    const GLFunctions& m_gl;
    GLPrograms m_programs;
    TextureUploader m_textures;
    SpritePrograms m_sprites;
    GLuint m_whiteTexture = 0;
    GLint m_largestTexture = 0;
    QuadBuffers m_quads;
    GLuint m_indexBuffer = 0;
    std::vector<GLuint> m_sampledNearest; // smooth textures sampled nearest this frame
    RenderStats m_stats;
    bool m_frameDrawn = false;
    bool m_pointsFitSquares = false; // the driver's points reach DrawList::MAX_SQUARE_SIDE
    bool m_squaresAsPoints = false;
};

} // namespace engine
