#include "Sheet.h"

#include "Files.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <sstream>
#include <stdexcept>

namespace gen {

namespace {
// Sprites are drawn scaled with linear filtering (no mipmaps), which reads at most one
// texel past a frame's edge: a ring of copied edge pixels makes that texel the frame's
// own colour instead of the transparent gap, so tiles meet without seams.
constexpr int kExtrude = 1;
// Transparent pixels between two frames' rings, so no ring ever touches a neighbour.
constexpr int kGap = 2;
constexpr int kMaxSide = 2048;

// Shelf packing of the frames (tallest first) into a strip of the given width;
// returns the height used, or -1 when a frame is wider than the strip.
int shelfPack(std::vector<Frame>& frames, const std::vector<size_t>& order, int width) {
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        Frame& f = frames[i];
        int w = f.image.width() + 2 * kExtrude + kGap, h = f.image.height() + 2 * kExtrude + kGap;
        if (w > width) return -1;
        if (x + w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        f.x = x + kExtrude;
        f.y = y + kExtrude;
        x += w;
        shelf = std::max(shelf, h);
    }
    return y + shelf;
}

// Skyline packing (each frame where its bottom edge ends highest, then leftmost), which
// also fills the column beside a tall frame; returns the height used, or -1 when a frame
// is wider than the strip.
int skylinePack(std::vector<Frame>& frames, const std::vector<size_t>& order, int width) {
    struct Span {
        int x, y, w;  // the free space starts at row y over columns x .. x + w - 1
    };
    std::vector<Span> line{{0, 0, width}};
    int used = 0;
    for (size_t i : order) {
        Frame& f = frames[i];
        const int w = f.image.width() + 2 * kExtrude + kGap, h = f.image.height() + 2 * kExtrude + kGap;
        size_t best = line.size();
        int bestY = 0, bestBottom = 0;
        for (size_t start = 0; start < line.size(); ++start) {
            if (line[start].x + w > width) break;
            int y = 0;
            for (size_t k = start; k < line.size() && line[k].x < line[start].x + w; ++k) y = std::max(y, line[k].y);
            if (best == line.size() || y + h < bestBottom) {
                best = start;
                bestY = y;
                bestBottom = y + h;
            }
        }
        if (best == line.size()) return -1;
        const int x = line[best].x;
        f.x = x + kExtrude;
        f.y = bestY + kExtrude;
        used = std::max(used, bestBottom);
        // the frame's bottom edge replaces the spans it lies on; a span it half covers keeps its rest
        std::vector<Span> next;
        bool placed = false;
        for (const Span& span : line) {
            const int end = span.x + span.w;
            if (end <= x || span.x >= x + w) {
                next.push_back(span);
                continue;
            }
            if (span.x < x) next.push_back({span.x, span.y, x - span.x});
            if (!placed) next.push_back({x, bestBottom, w});
            placed = true;
            if (end > x + w) next.push_back({x + w, span.y, end - (x + w)});
        }
        line.clear();
        for (const Span& span : next) {
            if (!line.empty() && line.back().y == span.y) line.back().w += span.w;
            else line.push_back(span);
        }
    }
    return used;
}

// Fills the ring of kExtrude pixels around a frame already blitted into the atlas with
// copies of the nearest edge pixel (corners take the corner pixel).
void extrude(const Image& atlas, const Frame& f) {
    cairo_surface_t* surface = atlas.surface();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto pixel = [&](int x, int y) -> uint32_t& {
        return reinterpret_cast<uint32_t*>(data + static_cast<long>(y) * stride)[x];
    };
    const int left = f.x, right = f.x + f.image.width() - 1, top = f.y, bottom = f.y + f.image.height() - 1;
    for (int y = top; y <= bottom; ++y) {
        for (int e = 1; e <= kExtrude; ++e) {
            pixel(left - e, y) = pixel(left, y);
            pixel(right + e, y) = pixel(right, y);
        }
    }
    for (int e = 1; e <= kExtrude; ++e) {
        for (int x = left - kExtrude; x <= right + kExtrude; ++x) {
            pixel(x, top - e) = pixel(x, top);
            pixel(x, bottom + e) = pixel(x, bottom);
        }
    }
    cairo_surface_mark_dirty(surface);
}

int nextPow2(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}
}  // namespace

Sheet::Sheet(std::string plistPath, std::string textureName)
    : m_plistPath(std::move(plistPath)), m_textureName(std::move(textureName)) {}

void Sheet::add(const std::string& name, const Image& image) {
    if (find(name)) throw std::runtime_error("frame " + name + " added twice");
    m_frames.push_back({name, image});
}

const Frame* Sheet::find(const std::string& name) const {
    for (const Frame& f : m_frames) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

void Sheet::pack() {
    std::vector<size_t> order(m_frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return m_frames[a].image.height() > m_frames[b].image.height();
    });
    // the smallest atlas either packing gives; on a tie the shelves, then the narrower strip
    using Packer = int (*)(std::vector<Frame>&, const std::vector<size_t>&, int);
    const Packer packers[] = {shelfPack, skylinePack};
    long best = -1;
    int bestWidth = 0;
    Packer bestPacker = nullptr;
    for (int width = 64; width <= kMaxSide; width *= 2) {
        for (Packer packer : packers) {
            int used = packer(m_frames, order, width);
            if (used < 0 || used > kMaxSide) continue;
            long area = static_cast<long>(width) * nextPow2(used);
            if (best < 0 || area < best) {
                best = area;
                bestWidth = width;
                bestPacker = packer;
            }
        }
    }
    if (best < 0) throw std::runtime_error(m_plistPath + ": frames do not fit 2048 x 2048");
    m_width = bestWidth;
    m_height = nextPow2(bestPacker(m_frames, order, bestWidth));
}

void Sheet::write(const std::string& root) {
    pack();
    Image atlas(m_width, m_height);
    for (const Frame& f : m_frames) {
        blit(atlas, f.image, f.x, f.y);
        extrude(atlas, f);
    }
    std::string folder = parentFolder(root + "/" + m_plistPath);
    makeFolders(folder);
    writePng(atlas, folder + "/" + m_textureName);

    std::ostringstream out;
    out << plistHeader() << "<dict>\n\t<key>frames</key>\n\t<dict>\n";
    for (const Frame& f : m_frames) {
        int w = f.image.width(), h = f.image.height();
        out << "\t\t<key>" << f.name << "</key>\n\t\t<dict>\n"
            << "\t\t\t<key>frame</key>\n\t\t\t<string>{{" << f.x << "," << f.y << "},{" << w << ","
            << h << "}}</string>\n"
            << "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n"
            << "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n"
            << "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{0,0},{" << w << "," << h
            << "}}</string>\n"
            << "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{" << w << "," << h << "}</string>\n"
            << "\t\t</dict>\n";
    }
    out << "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
        << "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
        << "\t\t<key>realTextureFileName</key>\n\t\t<string>" << m_textureName << "</string>\n"
        << "\t\t<key>size</key>\n\t\t<string>{" << m_width << "," << m_height << "}</string>\n"
        << "\t\t<key>textureFileName</key>\n\t\t<string>" << m_textureName << "</string>\n"
        << "\t</dict>\n</dict>\n</plist>\n";
    writeText(root + "/" + m_plistPath, out.str());
}

}  // namespace gen
