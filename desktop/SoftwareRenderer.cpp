/*
 * Fills textured or plainly coloured triangles into a canvas's bytes on the CPU. draw walks the
 * list's commands, asks imageFor for the pixels, turns vertices into Corners through m_toPixels
 * and hands two triangles per quad to drawTriangle. Coverage is decided in whole numbers, so tests
 * on shared edges are exact, while colour, sampling and blending are done in float. The images in
 * m_images outlast a draw; the transform has to be set before the draw it is meant for.
 */
#include "SoftwareRenderer.h"

#include "SoftwareCanvas.h"

#include "engine/base/Log.h"
#include "engine/renderer/DrawList.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kModule = "software renderer";
constexpr std::int64_t kSubpixels = 256;
// Beyond this many pixels from the canvas a vertex is pulled in, which keeps the
// edge products of 1/256-pixel coordinates inside 64 bits.
constexpr float kFarthest = 4194304.0f;

// GL blend factors.
constexpr std::uint32_t kZero = 0;
constexpr std::uint32_t kOne = 1;
constexpr std::uint32_t kSrcColor = 0x0300;
constexpr std::uint32_t kOneMinusSrcColor = 0x0301;
constexpr std::uint32_t kSrcAlpha = 0x0302;
constexpr std::uint32_t kOneMinusSrcAlpha = 0x0303;
constexpr std::uint32_t kDstAlpha = 0x0304;
constexpr std::uint32_t kOneMinusDstAlpha = 0x0305;
constexpr std::uint32_t kDstColor = 0x0306;
constexpr std::uint32_t kOneMinusDstColor = 0x0307;
constexpr std::uint32_t kSrcAlphaSaturate = 0x0308;

// The factor for channel `c` (3 is alpha) of colours 0..1; an unknown factor counts as one.
float blendFactor(std::uint32_t factor, int c, const float* source, const float* destination)
{
    // Source and destination hold premultiplied colours, so the usual "over" is kOne with
    // kOneMinusSrcAlpha.
    switch (factor) {
    case kZero:
        return 0;
    case kSrcColor:
        return source[c];
    case kOneMinusSrcColor:
        return 1 - source[c];
    case kSrcAlpha:
        return source[3];
    case kOneMinusSrcAlpha:
        return 1 - source[3];
    case kDstAlpha:
        return destination[3];
    case kOneMinusDstAlpha:
        return 1 - destination[3];
    case kDstColor:
        return destination[c];
    case kOneMinusDstColor:
        return 1 - destination[c];
    case kSrcAlphaSaturate:
        return c == 3 ? 1 : std::min(source[3], 1 - destination[3]);
    case kOne:
    default:
        return 1;
    }
}

// Rounds towards minus infinity, where C++ division rounds towards zero: -1 / 256 gives 0, this
// gives -1. Without it, pixel bounds left of or above the canvas would be off by one. The divisor
// must be positive.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

std::int64_t toSubpixels(float pixels)
{
    // Clamping lets NaN through, and rounding NaN gives no defined number, so NaN and both
    // infinities become 0 first. A plain 1.5 becomes 384.
    if (!std::isfinite(pixels))
        pixels = 0;
    return std::llround(static_cast<double>(std::clamp(pixels, -kFarthest, kFarthest)) * kSubpixels);
}

// Twice the signed area of (a, b, p): positive when p lies to the left of a -> b
// in a y-up frame, which is to the right on the canvas's y-down one.
std::int64_t orient(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t px,
                    std::int64_t py)
{
    // With a = (0, 0) and b = (256, 0), the point (0, 256) gives 65536: positive, and below the
    // edge on the canvas.
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// A centre exactly on an edge belongs to the triangle that runs the edge in this
// direction; the neighbour sharing the edge runs it the other way and skips it.
bool ownsEdge(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by)
{
    // drawTriangle winds its corners so that the inside is positive. An edge going down the canvas
    // then has the inside on its left, and a level one going left has it above, so a triangle owns
    // its right and bottom edges. A square from 0.5 to 2.5 pixels covers the centres 1.5 and 2.5,
    // not 0.5.
    return by > ay || (by == ay && bx < ax);
}

const std::uint8_t* texelAt(const std::uint8_t* rgba, int width, int x, int y)
{
    // Widened before multiplying, so that a large image cannot overflow int. In an image 10 wide,
    // (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    return rgba + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
}

// The premultiplied colour (0..1) at texture coordinates (u, v), v down from the top.
void sample(const std::uint8_t* rgba, int width, int height, bool smooth, float u, float v, float* out)
{
    if (!smooth) {
        // At u = 1 the floor gives the width itself, one past the last column, so the clamp is
        // needed even for coordinates within 0..1.
        const int x = std::clamp(static_cast<int>(std::floor(u * static_cast<float>(width))), 0, width - 1);
        const int y = std::clamp(static_cast<int>(std::floor(v * static_cast<float>(height))), 0, height - 1);
        const std::uint8_t* texel = texelAt(rgba, width, x, y);
        for (int c = 0; c < 4; ++c)
            out[c] = texel[c] / 255.0f;
        return;
    }
    // Texel centres lie at half positions, hence the 0.5. With width 4 and u = 0.5, x is 1.5,
    // which mixes texels 1 and 2 equally.
    const float x = u * static_cast<float>(width) - 0.5f;
    const float y = v * static_cast<float>(height) - 0.5f;
    const float left = std::floor(x);
    const float top = std::floor(y);
    const float fx = x - left;
    const float fy = y - top;
    // Each neighbour is clamped by itself, after the fractions are taken. At u = 0, x is -0.5 and
    // both columns become 0, so the edge texel is mixed with itself and nothing wraps round.
    const int x0 = std::clamp(static_cast<int>(left), 0, width - 1);
    const int x1 = std::clamp(static_cast<int>(left) + 1, 0, width - 1);
    const int y0 = std::clamp(static_cast<int>(top), 0, height - 1);
    const int y1 = std::clamp(static_cast<int>(top) + 1, 0, height - 1);
    const std::uint8_t* a = texelAt(rgba, width, x0, y0);
    const std::uint8_t* b = texelAt(rgba, width, x1, y0);
    const std::uint8_t* c = texelAt(rgba, width, x0, y1);
    const std::uint8_t* d = texelAt(rgba, width, x1, y1);
    for (int i = 0; i < 4; ++i) {
        const float upper = a[i] + (b[i] - a[i]) * fx;
        const float lower = c[i] + (d[i] - c[i]) * fx;
        out[i] = (upper + (lower - upper) * fy) / 255.0f;
    }
}

} // namespace

SoftwareRenderer::SoftwareRenderer() = default;
SoftwareRenderer::~SoftwareRenderer() = default;

engine::AffineTransform SoftwareRenderer::viewOf(const engine::Rect& area, float pixelsPerUnit)
{
    engine::AffineTransform view;
    view.a = pixelsPerUnit;
    view.d = -pixelsPerUnit;
    // With a left edge of -32, a top edge of 480 and a scale of 1, the point (-32, 480) lands on
    // (0, 0) and the origin on (32, 480).
    view.tx = -area.getMinX() * pixelsPerUnit;
    view.ty = area.getMaxY() * pixelsPerUnit;
    return view;
}

void SoftwareRenderer::releaseTextures()
{
    // Swapping with an empty vector gives back its storage too, which clear() would keep. Pointers
    // handed out by imageFor end here.
    std::vector<TextureImage>().swap(m_images);
}

// Looks the texture up by address, which stays unique because the entry holds a reference to it.
// The result points into m_images, so it may dangle after the next call that adds an entry; draw
// finishes a command's quads before asking again.
const SoftwareRenderer::TextureImage* SoftwareRenderer::imageFor(const engine::Texture2D& texture)
{
    for (TextureImage& image : m_images) {
        if (image.texture.get() == &texture) {
            // Read anew at each lookup, so a change of the texture's filter shows without fetching
            // its pixels again.
            image.smooth = texture.isAntiAliased();
            return image.rgba.empty() ? nullptr : &image;
        }
    }
    TextureImage image;
    // Kept only to hold the texture alive while its pixels are kept; never changed.
    image.texture = const_cast<engine::Texture2D*>(&texture);
    image.smooth = texture.isAntiAliased();
    const std::size_t heldBytes = static_cast<std::size_t>(std::max(texture.getPixelsWide(), 0))
                                  * static_cast<std::size_t>(std::max(texture.getPixelsHigh(), 0)) * 4;
    // Held pixels count only when they are exactly four bytes a pixel, 24 for a 2 x 3 texture;
    // otherwise the file is decoded.
    if (!texture.getPixels().empty() && texture.getPixels().size() == heldBytes) {
        image.rgba = texture.getPixels();
        image.width = texture.getPixelsWide();
        image.height = texture.getPixelsHigh();
    } else {
        engine::Image decoded;
        std::string error;
        if (decoded.decodePng(texture.getPath(), error) && decoded.getWidth() > 0 && decoded.getHeight() > 0) {
            image.width = decoded.getWidth();
            image.height = decoded.getHeight();
            image.rgba = decoded.takePixels();
        } else {
            engine::logError(kModule, "image '%s': %s", texture.getPath().c_str(),
                             error.empty() ? "no pixels" : error.c_str());
        }
    }
    // Failures are stored as well, with empty rgba. That entry is what stops a second decode and a
    // second error line.
    m_images.push_back(std::move(image));
    return m_images.back().rgba.empty() ? nullptr : &m_images.back();
}

SoftwareRenderer::Corner SoftwareRenderer::cornerOf(const engine::Vertex& vertex) const
{
    const engine::Vec2 p = m_toPixels.apply(engine::Vec2(vertex.x, vertex.y));
    return Corner{toSubpixels(p.x),       toSubpixels(p.y),       vertex.u,
                  vertex.v,               vertex.color.r / 255.0f, vertex.color.g / 255.0f,
                  vertex.color.b / 255.0f, vertex.color.a / 255.0f};
}

void SoftwareRenderer::draw(const engine::DrawList& list, SoftwareCanvas& canvas)
{
    const engine::Quad* quads = list.getQuads();
    for (const engine::DrawList::Command& command : list.getCommands()) {
        // To drawTriangle a null image means a plain coloured quad, so a command whose texture
        // failed has to be skipped, or it would show as a solid block.
        const TextureImage* image = nullptr;
        if (command.texture) {
            image = imageFor(*command.texture);
            if (!image)
                continue;
        }
        for (std::size_t q = command.firstQuad; q < command.firstQuad + command.quadCount; ++q) {
            const engine::Vertex* v = quads[q].corners;
            const Corner bottomLeft = cornerOf(v[0]), bottomRight = cornerOf(v[1]);
            const Corner topLeft = cornerOf(v[2]), topRight = cornerOf(v[3]);
            // The two triangles run their common diagonal in opposite directions, bottom right to
            // top left and back, which is what ownsEdge relies on. Keep both corner orders in
            // step.
            drawTriangle(bottomLeft, bottomRight, topLeft, image, command.blend, canvas);
            drawTriangle(bottomRight, topRight, topLeft, image, command.blend, canvas);
        }
    }
}

void SoftwareRenderer::drawTriangle(Corner c0, Corner c1, Corner c2, const TextureImage* image,
                                    const engine::BlendFunc& blend, SoftwareCanvas& canvas) const
{
    // Zero area covers nothing and would divide by zero below. A negative one means the other
    // winding, usual under a view that flips y; swapping two whole corners turns it round and
    // keeps their colours and texture coordinates with them.
    std::int64_t area = orient(c0.x, c0.y, c1.x, c1.y, c2.x, c2.y);
    if (area == 0)
        return;
    if (area < 0) {
        std::swap(c1, c2);
        area = -area;
    }
    // Pixels whose centres (i * 256 + 128) can lie inside the triangle, on the canvas.
    const std::int64_t half = kSubpixels / 2;
    // Negating before and after floorDivide makes it a ceiling. A least x of 300 gives (300 - 128)
    // / 256 rounded up, pixel 1, whose centre is 384; a greatest x of 700 gives 572 / 256 rounded
    // down, pixel 2, centre 640.
    const std::int64_t left = std::max<std::int64_t>(
        0, -floorDivide(-(std::min({c0.x, c1.x, c2.x}) - half), kSubpixels));
    const std::int64_t right =
        std::min<std::int64_t>(canvas.getWidth() - 1, floorDivide(std::max({c0.x, c1.x, c2.x}) - half, kSubpixels));
    const std::int64_t top = std::max<std::int64_t>(
        0, -floorDivide(-(std::min({c0.y, c1.y, c2.y}) - half), kSubpixels));
    const std::int64_t bottom =
        std::min<std::int64_t>(canvas.getHeight() - 1, floorDivide(std::max({c0.y, c1.y, c2.y}) - half, kSubpixels));
    // Empty when the triangle is off the canvas or slips between centres: x from 130 to 380 gives
    // left 1 and right 0.
    if (left > right || top > bottom)
        return;

    // Edge i is the one facing corner i; its value at a centre, over the area, is corner i's weight.
    const Corner* corners[3] = {&c0, &c1, &c2};
    std::int64_t stepX[3];
    std::int64_t bias[3];
    for (int i = 0; i < 3; ++i) {
        const Corner& a = *corners[(i + 1) % 3];
        const Corner& b = *corners[(i + 2) % 3];
        // The change in orient when the point moves one pixel right, so the inner loop adds
        // instead of multiplying.
        stepX[i] = -(b.y - a.y) * kSubpixels;
        // Edge values are whole numbers, so needing at least 1 means strictly inside, and needing
        // 0 lets centres on an owned edge in.
        bias[i] = ownsEdge(a.x, a.y, b.x, b.y) ? 0 : 1;
    }
    const double inverseArea = 1.0 / static_cast<double>(area);
    for (std::int64_t y = top; y <= bottom; ++y) {
        const std::int64_t centreY = y * kSubpixels + half;
        const std::int64_t centreX = left * kSubpixels + half;
        std::int64_t edge[3];
        for (int i = 0; i < 3; ++i) {
            const Corner& a = *corners[(i + 1) % 3];
            const Corner& b = *corners[(i + 2) % 3];
            edge[i] = orient(a.x, a.y, b.x, b.y, centreX, centreY);
        }
        std::uint8_t* pixel = canvas.getRow(static_cast<int>(y)) + static_cast<std::size_t>(left) * 4;
        // The pixel pointer and the edge values must advance for uncovered pixels too, or they
        // fall out of step with x.
        for (std::int64_t x = left; x <= right; ++x, pixel += 4) {
            if (edge[0] >= bias[0] && edge[1] >= bias[1] && edge[2] >= bias[2]) {
                const float w0 = static_cast<float>(static_cast<double>(edge[0]) * inverseArea);
                const float w1 = static_cast<float>(static_cast<double>(edge[1]) * inverseArea);
                // The three edge values add up to the area, so the last weight is what the others
                // leave.
                const float w2 = 1 - w0 - w1;
                float colour[4] = {w0 * c0.r + w1 * c1.r + w2 * c2.r, w0 * c0.g + w1 * c1.g + w2 * c2.g,
                                   w0 * c0.b + w1 * c1.b + w2 * c2.b, w0 * c0.a + w1 * c1.a + w2 * c2.a};
                float source[4] = {colour[0], colour[1], colour[2], colour[3]};
                if (image) {
                    float texel[4];
                    sample(image->rgba.data(), image->width, image->height, image->smooth,
                           w0 * c0.u + w1 * c1.u + w2 * c2.u, w0 * c0.v + w1 * c1.v + w2 * c2.v, texel);
                    for (int c = 0; c < 4; ++c)
                        source[c] = texel[c] * colour[c];
                }
                // Copied before the writes below, since factors for later channels may read the
                // old colour or alpha.
                const float destination[4] = {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f,
                                              pixel[3] / 255.0f};
                for (int c = 0; c < 4; ++c) {
                    const float value = source[c] * blendFactor(blend.source, c, source, destination)
                                        + destination[c] * blendFactor(blend.destination, c, source, destination);
                    // Sums may pass 1 with additive factors, so they are clamped before the
                    // conversion to a byte; 0.5 becomes 128.
                    pixel[c] = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
                }
            }
            for (int i = 0; i < 3; ++i)
                edge[i] += stepX[i];
        }
    }
}

