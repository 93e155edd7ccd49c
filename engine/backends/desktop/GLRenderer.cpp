#include "engine/backends/desktop/GLRenderer.h"

#include "engine/backends/desktop/DesktopWindow.h"
#include "engine/backends/desktop/Letterbox.h"
#include "engine/renderer/GLProgram.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <thread>
#include <vector>

namespace engine {

namespace {

// Decoding on every core makes the launch atlases ready in the time of the slowest
// one; decoded pixels waiting for the upload stay below this many images.
unsigned decodeThreads()
{
    // hardware_concurrency() may return 0 when the count is unknown; the clamp makes that one
    // thread. TextureUploader lowers the number further to the cores it may use.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

// Desktop OpenGL's switches for sizes and texture coordinates from the vertex program,
// which OpenGL ES always has on.
constexpr GLenum GL_VERTEX_PROGRAM_POINT_SIZE = 0x8642;
constexpr GLenum GL_POINT_SPRITE = 0x8861;

} // namespace

// Two steps because a constructor cannot report an error string. When init() fails, the half-made
// renderer is destroyed on return; GL names it had not yet generated are still 0, which the delete
// calls ignore.
std::unique_ptr<GLRenderer> GLRenderer::create(const DesktopWindow& window, std::string& error)
{
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<GLRenderer> renderer(new GLRenderer(window));
    if (!renderer->init(error))
        return nullptr;
    return renderer;
}

GLRenderer::GLRenderer(const DesktopWindow& window)
    : m_window(window), m_gl(window.gl()), m_programs(window.gl()), m_textures(window.gl(), decodeThreads()),
      m_quads(window.gl())
{
}

bool GLRenderer::init(std::string& error)
{
    if (!m_sprites.build(m_gl, error))
        return false;
    GLfloat pointSizes[2] = {0, 0};
    m_gl.GetFloatv(GL_ALIASED_POINT_SIZE_RANGE, pointSizes);
    m_pointsFitSquares = pointSizes[1] >= static_cast<GLfloat>(DrawList::MAX_SQUARE_SIDE);
    m_squaresAsPoints = m_pointsFitSquares;
    if (!m_window.isGLES()) {
        m_gl.Enable(GL_VERTEX_PROGRAM_POINT_SIZE);
        m_gl.Enable(GL_POINT_SPRITE);
    }
    // Pictures wider or taller than the driver's largest texture are refused from their header.
    m_gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &m_largestTexture);
    if (m_largestTexture > 0)
        Image::setMaxSide(std::min<int>(m_largestTexture, Image::DEFAULT_MAX_SIDE));

    const std::uint8_t white[4] = {255, 255, 255, 255};
    m_gl.GenTextures(1, &m_whiteTexture);
    m_gl.BindTexture(GL_TEXTURE_2D, m_whiteTexture);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    // Two triangles per quad, corners in the order bottom-left, bottom-right, top-left, top-right.
    std::vector<GLushort> indices(MAX_QUADS_PER_DRAW * 6);
    for (std::size_t quad = 0; quad < MAX_QUADS_PER_DRAW; ++quad) {
        const auto first = static_cast<GLushort>(quad * 4);
        const GLushort corners[6] = {first, static_cast<GLushort>(first + 1), static_cast<GLushort>(first + 3),
                                     first, static_cast<GLushort>(first + 3), static_cast<GLushort>(first + 2)};
        std::copy(corners, corners + 6, indices.begin() + static_cast<std::ptrdiff_t>(quad * 6));
    }
    m_gl.GenBuffers(1, &m_indexBuffer);
    m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    m_gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                    indices.data(), GL_STATIC_DRAW);
    m_gl.EnableVertexAttribArray(GLProgram::ATTRIBUTE_POSITION);
    m_gl.EnableVertexAttribArray(GLProgram::ATTRIBUTE_COLOR);
    m_gl.EnableVertexAttribArray(GLProgram::ATTRIBUTE_TEX_COORD);
    m_gl.Enable(GL_BLEND);
    m_gl.Disable(GL_DEPTH_TEST);
    m_gl.Disable(GL_CULL_FACE);
    m_gl.ActiveTexture(GL_TEXTURE0);
    return true;
}

GLRenderer::~GLRenderer()
{
    m_gl.DeleteBuffers(1, &m_indexBuffer);
    m_gl.DeleteTextures(1, &m_whiteTexture);
}

// Reads and clears the flag in one step, so a second call before the next drawFrame() returns
// false.
bool GLRenderer::takeDrawnFrame()
{
    return std::exchange(m_frameDrawn, false);
}

float GLRenderer::computeProjection(float* matrix) const
{
    // Window point (design units) -> frame pixel -> clip space, with the policy's bars centred.
    const View* view = Director::getInstance()->getOpenGLView();
    const Size drawable = m_window.getDrawableSize();
    Size frame = drawable;
    Size window = drawable;
    float scaleX = 1, scaleY = 1;
    if (view) {
        frame = view->getFrameSize();
        window = view->getDesignResolutionSize();
        scaleX = view->getScaleX();
        scaleY = view->getScaleY();
    }
    const float offsetX = (frame.width - window.width * scaleX) * 0.5f;
    const float offsetY = (frame.height - window.height * scaleY) * 0.5f;
    std::fill(matrix, matrix + 16, 0.0f);
    matrix[0] = 2 * scaleX / frame.width;
    matrix[5] = 2 * scaleY / frame.height;
    matrix[10] = 1;
    matrix[12] = 2 * offsetX / frame.width - 1;
    matrix[13] = 2 * offsetY / frame.height - 1;
    matrix[15] = 1;
    return scaleX;
}

const GLShaderProgram& GLRenderer::programFor(const GLProgram* program) const
{
    // A program linked before the renderer came has nothing to run here: the default draws instead.
    if (program)
        if (const GLShaderProgram* linked = m_programs.find(*program))
            return *linked;
    return m_sprites.getDefault();
}

void GLRenderer::sampleNearest(GLuint texture, bool nearest)
{
    // Where each pixel centre falls on a texel centre, the nearest texel is what smooth
    // sampling reads, for a quarter of its work. Smooth textures return to smooth at the
    // end of the frame.
    const auto found = std::find(m_sampledNearest.begin(), m_sampledNearest.end(), texture);
    if (nearest == (found != m_sampledNearest.end()))
        return;
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (nearest)
        m_sampledNearest.push_back(texture);
    else
        m_sampledNearest.erase(found);
}

void GLRenderer::enableSquareAttributes(bool enabled)
{
    for (const GLuint attribute :
         {SpritePrograms::ATTRIBUTE_OPPOSITE_CORNER, SpritePrograms::ATTRIBUTE_OPPOSITE_TEX_COORD}) {
        if (enabled)
            m_gl.EnableVertexAttribArray(attribute);
        else
            m_gl.DisableVertexAttribArray(attribute);
    }
}

void GLRenderer::render(const DrawList& list)
{
    m_textures.uploadDecoded();
    // The buffers turn, so this one is not the last frame's: it fills while that frame is rasterised.
    const std::size_t vertexBytes = list.getQuadCount() > 0 ? m_quads.upload(list.getQuads(), list.getQuadCount()) : 0;
    // One frame in flight: the last frame was rasterised while this one was walked.
    // Without the wait, swaps that do not throttle (off screen, no vsync) let a software
    // driver queue hundreds of frames, gigabytes of them. A browser paces its own frames,
    // and there the wait would stall its GPU process every frame.
#ifndef __EMSCRIPTEN__
    m_gl.Finish();
#endif

    // A window resized by the user keeps the game's proportions; the bars are the clear colour.
    const Size drawable = m_window.getDrawableSize();
    const View* view = Director::getInstance()->getOpenGLView();
    const Size frameSize = view ? view->getFrameSize() : drawable;
    const Rect picture = letterbox(frameSize, drawable);
    m_gl.ClearColor(0, 0, 0, 1);
    m_gl.Clear(GL_COLOR_BUFFER_BIT);
    m_gl.Viewport(static_cast<GLint>(std::lround(picture.origin.x)), static_cast<GLint>(std::lround(picture.origin.y)),
                  static_cast<GLsizei>(std::lround(picture.size.width)),
                  static_cast<GLsizei>(std::lround(picture.size.height)));

    unsigned drawCalls = 0;
    std::size_t points = 0;
    std::size_t quadsSinceFlush = 0;
    if (list.getQuadCount() > 0) {
        m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        float projection[16];
        const float pixelsPerUnit = computeProjection(projection);
        // Pixels and texels keep to each other only where the frame fills the window one to one.
        const bool oneToOne = picture.size.width == frameSize.width && picture.size.height == frameSize.height;
        const GLShaderProgram* currentProgram = nullptr;
        GLuint currentTexture = 0;
        BlendFunc currentBlend{0, 0};
        m_gl.Enable(GL_BLEND);
        bool blending = true;
        bool drawingPoints = false;
        for (const DrawList::Command& command : list.getCommands()) {
            // A texture still being decoded is waited for here, the draws before it flushed to the rasteriser.
            const GLuint texture = command.texture ? m_textures.drawableHandle(*command.texture) : m_whiteTexture;
            if (!texture)
                continue; // its image could not be loaded; that was reported once
            const GLShaderProgram& commandProgram = programFor(command.program);
            if (texture != currentTexture) {
                m_gl.BindTexture(GL_TEXTURE_2D, texture);
                currentTexture = texture;
            }
            if (command.texture && command.texture->isAntiAliased())
                sampleNearest(texture, command.texelExact && oneToOne);
            // Opaque pictures skip the read of the frame that blending costs.
            const bool blends = command.blend != BlendFunc::NONE;
            if (blends != blending) {
                if (blends)
                    m_gl.Enable(GL_BLEND);
                else
                    m_gl.Disable(GL_BLEND);
                blending = blends;
            }
            if (blends && command.blend != currentBlend) {
                m_gl.BlendFunc(command.blend.source, command.blend.destination);
                currentBlend = command.blend;
            }
            const bool asPoints = command.squares && oneToOne && m_squaresAsPoints && !command.program;
            if (asPoints != drawingPoints) {
                enableSquareAttributes(asPoints);
                drawingPoints = asPoints;
            }
            for (std::size_t done = 0; done < command.quadCount; done += MAX_QUADS_PER_DRAW) {
                const std::size_t count = std::min(MAX_QUADS_PER_DRAW, command.quadCount - done);
                const std::size_t firstQuad = command.firstQuad + done;
                const GLShaderProgram* program = &commandProgram;
                if (program == &m_sprites.getDefault())
                    program = &m_sprites.get(asPoints, m_quads.anyTinted(firstQuad, count));
                if (program != currentProgram) {
                    program->use(projection, pixelsPerUnit);
                    if (program == &commandProgram && program != &m_sprites.getDefault())
                        m_programs.use(*command.program);
                    currentProgram = program;
                }
                if (asPoints) {
                    m_quads.pointAtSquares(firstQuad);
                    m_gl.DrawArrays(GL_POINTS, 0, static_cast<GLsizei>(count));
                    points += count;
                } else {
                    m_quads.pointAt(firstQuad);
                    m_gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
                }
                ++drawCalls;
                quadsSinceFlush += count;
                if (quadsSinceFlush >= MAX_QUADS_PER_DRAW) {
                    m_gl.Flush();
                    quadsSinceFlush = 0;
                }
            }
        }
        if (drawingPoints)
            enableSquareAttributes(false);
    }
    for (const GLuint texture : m_sampledNearest) {
        m_gl.BindTexture(GL_TEXTURE_2D, texture);
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    m_sampledNearest.clear();
    // Rasterised while the next frame is walked; the wait for it is at the top of that frame.
    m_gl.Flush();
    m_textures.collectUnused();
    ++m_stats.frames;
    m_stats.drawCalls += drawCalls;
    m_stats.quads += list.getQuadCount();
    m_stats.lastFrameDrawCalls = drawCalls;
    m_stats.lastFrameQuads = list.getQuadCount();
    m_stats.lastFramePoints = points;
    m_stats.vertexBytes += vertexBytes;
    m_stats.lastFrameVertexBytes = vertexBytes;
    m_frameDrawn = true;
}

// Needs a current context and the drawn frame still in the back buffer, so call it before
// presenting. The result is tightly packed RGBA, top row first.
bool GLRenderer::readFrame(FramePixels& frame, std::string& error)
{
    const Size drawable = m_window.getDrawableSize();
    frame.width = static_cast<int>(drawable.width);
    frame.height = static_cast<int>(drawable.height);
    if (frame.width <= 0 || frame.height <= 0) {
        error = "the window has no pixels";
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 4;
    frame.rgba.resize(rowBytes * static_cast<std::size_t>(frame.height));
    // GetError() hands out one recorded error per call, so it is called until none is left.
    while (m_gl.GetError() != GL_NO_ERROR) {
        // Earlier errors are not the read's.
    }
    // No padding between rows, whatever alignment was set before; the buffer size and the row swap
    // below count on rowBytes.
    m_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    m_gl.ReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    if (m_gl.GetError() != GL_NO_ERROR) {
        error = "the frame cannot be read back";
        return false;
    }
    // GL's rows run bottom-up.
    std::vector<std::uint8_t> swap(rowBytes);
    // With 5 rows, 0 and 4 then 1 and 3 change places; the middle row stays where it is.
    for (int top = 0, bottom = frame.height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = frame.rgba.data() + static_cast<std::size_t>(top) * rowBytes;
        std::uint8_t* b = frame.rgba.data() + static_cast<std::size_t>(bottom) * rowBytes;
        std::copy(a, a + rowBytes, swap.data());
        std::copy(b, b + rowBytes, a);
        std::copy(swap.data(), swap.data() + rowBytes, b);
    }
    return true;
}

} // namespace engine
