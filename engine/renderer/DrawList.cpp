#include "engine/renderer/DrawList.h"

#include "engine/scene/View.h"
#include "engine/sprites/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

bool fullFillFromEnvironment()
{
    const char* value = std::getenv("SHYGLIMPSE_FULL_FILL");
    return value && std::strcmp(value, "1") == 0;
}

bool s_fullFill = fullFillFromEnvironment();

// The corners as a polygon, counter-clockwise for an unmirrored quad.
constexpr int kAround[4] = {0, 1, 3, 2};

struct Bounds {
    float minX, minY, maxX, maxY;
};

Bounds boundsOf(const Quad& quad)
{
    Bounds b{quad.corners[0].x, quad.corners[0].y, quad.corners[0].x, quad.corners[0].y};
    for (const Vertex& v : quad.corners) {
        b.minX = std::min(b.minX, v.x);
        b.maxX = std::max(b.maxX, v.x);
        b.minY = std::min(b.minY, v.y);
        b.maxY = std::max(b.maxY, v.y);
    }
    return b;
}

// Whether a quad of bounds `b` can cover a pixel centre inside `shown`: one that only
// touches its edge cannot.
bool overlaps(const Bounds& b, const Rect& shown)
{
    return b.maxX > shown.origin.x && b.minX < shown.origin.x + shown.size.width && b.maxY > shown.origin.y
           && b.minY < shown.origin.y + shown.size.height;
}

float cross(const Vec2& a, const Vec2& b, const Vec2& p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Whether the (convex) quad holds the whole of `shown`, whichever way it is turned.
bool covers(const Quad& quad, const Rect& shown)
{
    const float left = shown.origin.x, bottom = shown.origin.y;
    const float right = left + shown.size.width, top = bottom + shown.size.height;
    const Bounds b = boundsOf(quad);
    if (b.minX > left || b.minY > bottom || b.maxX < right || b.maxY < top)
        return false;
    const Vec2 points[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    bool anyNegative = false, anyPositive = false;
    for (int edge = 0; edge < 4; ++edge) {
        const Vertex& a = quad.corners[kAround[edge]];
        const Vertex& b = quad.corners[kAround[(edge + 1) % 4]];
        for (const Vec2& p : points) {
            const float side = cross({a.x, a.y}, {b.x, b.y}, p);
            anyNegative |= side < 0;
            anyPositive |= side > 0;
        }
    }
    return !(anyNegative && anyPositive);
}

bool inside(const Bounds& b, const Rect& shown)
{
    return b.minX >= shown.origin.x && b.maxX <= shown.origin.x + shown.size.width && b.minY >= shown.origin.y
           && b.maxY <= shown.origin.y + shown.size.height;
}

float areaOf(const Quad& quad)
{
    float twice = 0;
    for (int i = 0; i < 4; ++i) {
        const Vertex& a = quad.corners[kAround[i]];
        const Vertex& b = quad.corners[kAround[(i + 1) % 4]];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

// The area of a quad that is not wholly inside `shown`, clipping its polygon edge by edge.
float clippedArea(const Quad& quad, const Rect& shown)
{
    Vec2 polygon[8], next[8];
    int count = 4;
    for (int i = 0; i < 4; ++i)
        polygon[i] = {quad.corners[kAround[i]].x, quad.corners[kAround[i]].y};
    const float limits[4] = {shown.origin.x, shown.origin.y, shown.origin.x + shown.size.width,
                             shown.origin.y + shown.size.height};
    for (int side = 0; side < 4 && count > 0; ++side) {
        // Sides 0 and 1 keep what is above the limit (x, then y); 2 and 3 what is below.
        const bool alongY = side % 2 == 1;
        const float sign = side < 2 ? 1.0f : -1.0f;
        auto inside = [&](const Vec2& p) { return sign * ((alongY ? p.y : p.x) - limits[side]); };
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const Vec2& a = polygon[i];
            const Vec2& b = polygon[(i + 1) % count];
            const float da = inside(a), db = inside(b);
            if (da >= 0)
                next[kept++] = a;
            if ((da >= 0) != (db >= 0)) {
                const float t = da / (da - db);
                next[kept++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            }
        }
        count = std::min(kept, 8);
        std::copy(next, next + count, polygon);
    }
    float twice = 0;
    for (int i = 0; i < count; ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % count];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

// The area of the quad inside `shown`; most quads lie wholly inside, and their area is their own.
inline float areaInside(const Quad& quad, const Bounds& bounds, const Rect& shown)
{
    return inside(bounds, shown) ? areaOf(quad) : clippedArea(quad, shown);
}

// The bounds of a quad whose corners are an upright rectangle.
Bounds uprightBounds(const Quad& quad)
{
    const Vertex* c = quad.corners;
    return {std::min(c[0].x, c[1].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[1].x), std::max(c[0].y, c[2].y)};
}

bool sameColor(const Color4B& a, const Color4B& b)
{
    std::uint32_t wordA, wordB;
    std::memcpy(&wordA, &a, sizeof wordA);
    std::memcpy(&wordB, &b, sizeof wordB);
    return wordA == wordB;
}

// Whether a texel-exact quad (upright, its sides whole pixels long) wholly inside the window
// is a square to mark: sides that differ differ by a pixel or more, within rounding once shrunk.
bool isSquare(const Quad& quad, const Bounds& bounds, const Vec2& pixelsPerUnit)
{
    const Vertex* c = quad.corners;
    const float width = (bounds.maxX - bounds.minX) * pixelsPerUnit.x;
    const float height = (bounds.maxY - bounds.minY) * pixelsPerUnit.y;
    return c[0].x < c[1].x && c[0].y < c[2].y && std::fabs(width - height) < 0.5f
           && width < DrawList::MAX_SQUARE_SIDE + 0.5f && sameColor(c[0].color, c[1].color)
           && sameColor(c[0].color, c[2].color) && sameColor(c[0].color, c[3].color);
}

bool isWhole(float value)
{
    return std::floor(value) == value;
}

} // namespace

void DrawList::setFullFill(bool full)
{
    s_fullFill = full;
}

bool DrawList::isFullFill()
{
    return s_fullFill;
}

void DrawList::clear()
{
    m_quadCount = 0;
    m_commands.clear();
}

Quad* DrawList::allocateQuads(const Texture2D* texture, const GLProgram* program, const BlendFunc& blend,
                              std::size_t count)
{
    // The vector's size serves as capacity, and m_quadCount says how much is in use. Growing may
    // move the storage, so a pointer returned earlier must not be used after another call.
    if (m_quadCount + count > m_quads.size())
        m_quads.resize(std::max(m_quads.size() * 2, m_quadCount + count));
    if (!m_commands.empty()) {
        Command& last = m_commands.back();
        if (last.texture == texture && last.program == program && last.blend == blend) {
            last.quadCount += count;
            Quad* room = m_quads.data() + m_quadCount;
            m_quadCount += count;
            return room;
        }
    }
    m_commands.push_back(Command{texture, program, blend, m_quadCount, count});
    Quad* room = m_quads.data() + m_quadCount;
    m_quadCount += count;
    return room;
}

void DrawList::giveBackQuads(std::size_t count)
{
    if (count == 0 || m_commands.empty())
        return;
    Command& last = m_commands.back();
    count = std::min(count, last.quadCount);
    last.quadCount -= count;
    m_quadCount -= count;
    if (last.quadCount == 0)
        m_commands.pop_back();
}

void DrawList::finish(const View* view)
{
    if (!view)
        return;
    // As the renderer's projection places the design in the frame, bars included.
    const Size frame = view->getFrameSize();
    const Size window = view->getDesignResolutionSize();
    const float scaleX = view->getScaleX(), scaleY = view->getScaleY();
    if (scaleX <= 0 || scaleY <= 0)
        return;
    const float offsetX = (frame.width - window.width * scaleX) * 0.5f;
    const float offsetY = (frame.height - window.height * scaleY) * 0.5f;
    finish(Rect(-offsetX / scaleX, -offsetY / scaleY, frame.width / scaleX, frame.height / scaleY),
           Vec2(scaleX, scaleY));
}

void DrawList::finish(const Rect& shown, const Vec2& pixelsPerUnit)
{
    if (s_fullFill || !cutFill(shown, pixelsPerUnit))
        countFill(shown, pixelsPerUnit);
    m_fillTotal.shaded += m_fill.shaded;
    m_fillTotal.blended += m_fill.blended;
    ++m_finishedFrames;
}

bool DrawList::isOpaque(const Command& command, const Quad& quad) const
{
    if (command.blend != BlendFunc::ALPHA_PREMULTIPLIED || command.program)
        return false;
    for (const Vertex& v : quad.corners)
        if (v.color.a != 255)
            return false;
    if (!command.texture)
        return true;
    float minU = quad.corners[0].u, maxU = minU, minV = quad.corners[0].v, maxV = minV;
    for (const Vertex& v : quad.corners) {
        minU = std::min(minU, v.u);
        maxU = std::max(maxU, v.u);
        minV = std::min(minV, v.v);
        maxV = std::max(maxV, v.v);
    }
    // Filtering reaches half a texel past the sampled points, which lie within the corners'
    // coordinates: one texel more on every side, rounded outwards, holds every texel read.
    const float width = static_cast<float>(command.texture->getPixelsWide());
    const float height = static_cast<float>(command.texture->getPixelsHigh());
    return command.texture->isOpaque(static_cast<int>(std::floor(minU * width)) - 1,
                                     static_cast<int>(std::floor(minV * height)) - 1,
                                     static_cast<int>(std::ceil(maxU * width)) + 1,
                                     static_cast<int>(std::ceil(maxV * height)) + 1);
}

bool DrawList::cutFill(const Rect& shown, const Vec2& pixelsPerUnit)
{
    if (shown.size.width <= 0 || shown.size.height <= 0 || pixelsPerUnit.x <= 0 || pixelsPerUnit.y <= 0)
        return false;
    // One pass over the quads, which a crowd makes too many for the caches, counting the fill
    // as it goes. What lies under the topmost opaque quad that covers the window is hidden:
    // it is dropped at the end.
    const double pixelsPerArea = static_cast<double>(pixelsPerUnit.x) * pixelsPerUnit.y;
    constexpr std::size_t none = ~std::size_t{0};
    std::size_t cover = none, coverCommand = 0;
    m_fill = FillFigures{};
    m_kept.clear();
    std::size_t kept = 0;
    for (const Command& command : m_commands) {
        const std::size_t end = command.firstQuad + command.quadCount;
        for (std::size_t q = command.firstQuad; q < end; ++q) {
            Quad& quad = m_quads[q];
            Bounds bounds = boundsOf(quad);
            if (!overlaps(bounds, shown))
                continue;
            const bool opaque = isOpaque(command, quad);
            bool texelExact = false, clear = false;
            if (command.texture && !command.program)
                texelExact = fitTexelExact(*command.texture, quad, shown, pixelsPerUnit, clear);
            if (clear)
                continue;
            if (texelExact)
                bounds = uprightBounds(quad); // it may have shrunk
            const bool wholly = inside(bounds, shown);
            const BlendFunc blend = opaque ? BlendFunc::NONE : command.blend;
            const bool square = texelExact && wholly && isSquare(quad, bounds, pixelsPerUnit);
            if (m_kept.empty() || m_kept.back().texture != command.texture || m_kept.back().program != command.program
                || m_kept.back().blend != blend || m_kept.back().texelExact != texelExact
                || m_kept.back().squares != square)
                m_kept.push_back(Command{command.texture, command.program, blend, kept, 0, texelExact, square});
            ++m_kept.back().quadCount;
            if (opaque && covers(quad, shown)) {
                cover = kept;
                coverCommand = m_kept.size() - 1;
            }
            const double pixels = (wholly ? areaOf(quad) : clippedArea(quad, shown)) * pixelsPerArea;
            m_fill.shaded += pixels;
            if (blend != BlendFunc::NONE)
                m_fill.blended += pixels;
            if (kept != q)
                m_quads[kept] = quad;
            ++kept;
        }
    }
    m_commands.swap(m_kept);
    m_quadCount = kept;
    if (cover == none || cover == 0)
        return true;
    m_commands.erase(m_commands.begin(), m_commands.begin() + static_cast<std::ptrdiff_t>(coverCommand));
    m_commands.front().quadCount -= cover - m_commands.front().firstQuad;
    for (Command& command : m_commands)
        command.firstQuad = command.firstQuad < cover ? 0 : command.firstQuad - cover;
    std::copy(m_quads.begin() + static_cast<std::ptrdiff_t>(cover),
              m_quads.begin() + static_cast<std::ptrdiff_t>(m_quadCount), m_quads.begin());
    m_quadCount -= cover;
    countFill(shown, pixelsPerUnit);
    return true;
}

bool DrawList::fitTexelExact(const Texture2D& texture, Quad& quad, const Rect& shown, const Vec2& pixelsPerUnit,
                             bool& clear) const
{
    // Corners 0-1 and 2-3 run along x with u, corners 0-2 and 1-3 along y with v (a frame
    // packed turned has them the other way, and is left as it is).
    Vertex* c = quad.corners;
    if (c[0].y != c[1].y || c[2].y != c[3].y || c[0].x != c[2].x || c[1].x != c[3].x || c[0].u != c[2].u
        || c[1].u != c[3].u || c[0].v != c[1].v || c[2].v != c[3].v)
        return false;
    const float width = static_cast<float>(texture.getPixelsWide());
    const float height = static_cast<float>(texture.getPixelsHigh());
    const float x0 = (c[0].x - shown.origin.x) * pixelsPerUnit.x, x1 = (c[1].x - shown.origin.x) * pixelsPerUnit.x;
    const float y0 = (c[0].y - shown.origin.y) * pixelsPerUnit.y, y2 = (c[2].y - shown.origin.y) * pixelsPerUnit.y;
    const float u0 = c[0].u * width, u1 = c[1].u * width;
    const float v0 = c[0].v * height, v2 = c[2].v * height;
    if (!isWhole(x0) || !isWhole(x1) || !isWhole(y0) || !isWhole(y2) || !isWhole(u0) || !isWhole(u1) || !isWhole(v0)
        || !isWhole(v2) || x0 == x1 || y0 == y2 || std::fabs(x1 - x0) != std::fabs(u1 - u0)
        || std::fabs(y2 - y0) != std::fabs(v2 - v0))
        return false;

    const int left = static_cast<int>(std::min(u0, u1)), right = static_cast<int>(std::max(u0, u1));
    const int top = static_cast<int>(std::min(v0, v2)), bottom = static_cast<int>(std::max(v0, v2));
    TextureOpacity::Bounds visible{};
    if (!texture.findVisibleBounds(left, top, right, bottom, visible))
        return true; // its pixels are not known yet: drawn whole
    if (visible.left == visible.right) {
        clear = true;
        return true;
    }
    // One clear texel kept around what shows, as smooth sampling would read it.
    visible = {std::max(visible.left - 1, left), std::max(visible.top - 1, top), std::min(visible.right + 1, right),
               std::min(visible.bottom + 1, bottom)};
    if (visible.left == left && visible.top == top && visible.right == right && visible.bottom == bottom)
        return true; // nothing to leave out
    // Texel column u sits at pixel x0 + (u - u0) * sign: shrink each side along its axis.
    const float signX = (x1 - x0) * (u1 - u0) > 0 ? 1.0f : -1.0f;
    const float signY = (y2 - y0) * (v2 - v0) > 0 ? 1.0f : -1.0f;
    auto xAt = [&](float u) { return shown.origin.x + (x0 + (u - u0) * signX) / pixelsPerUnit.x; };
    auto yAt = [&](float v) { return shown.origin.y + (y0 + (v - v0) * signY) / pixelsPerUnit.y; };
    const float newU0 = u0 < u1 ? static_cast<float>(visible.left) : static_cast<float>(visible.right);
    const float newU1 = u0 < u1 ? static_cast<float>(visible.right) : static_cast<float>(visible.left);
    const float newV0 = v0 < v2 ? static_cast<float>(visible.top) : static_cast<float>(visible.bottom);
    const float newV2 = v0 < v2 ? static_cast<float>(visible.bottom) : static_cast<float>(visible.top);
    const float leftX = xAt(newU0), rightX = xAt(newU1), bottomY = yAt(newV0), topY = yAt(newV2);
    c[0].x = c[2].x = leftX;
    c[1].x = c[3].x = rightX;
    c[0].y = c[1].y = bottomY;
    c[2].y = c[3].y = topY;
    c[0].u = c[2].u = newU0 / width;
    c[1].u = c[3].u = newU1 / width;
    c[0].v = c[1].v = newV0 / height;
    c[2].v = c[3].v = newV2 / height;
    return true;
}

void DrawList::countFill(const Rect& shown, const Vec2& pixelsPerUnit)
{
    m_fill = FillFigures{};
    const double pixelsPerArea = static_cast<double>(pixelsPerUnit.x) * pixelsPerUnit.y;
    for (const Command& command : m_commands) {
        // Full fill blends every quad, as the renderer then has blending on throughout.
        const bool blends = s_fullFill || command.blend != BlendFunc::NONE;
        for (std::size_t q = command.firstQuad; q < command.firstQuad + command.quadCount; ++q) {
            const Quad& quad = m_quads[q];
            const Bounds bounds = boundsOf(quad);
            if (!overlaps(bounds, shown))
                continue;
            const double pixels = areaInside(quad, bounds, shown) * pixelsPerArea;
            m_fill.shaded += pixels;
            if (blends)
                m_fill.blended += pixels;
        }
    }
}

} // namespace engine
