#pragma once
// Which texels of a texture are wholly opaque (alpha 255) and which are wholly clear
// (all four bytes 0), learnt from its pixels when they are uploaded, so that the
// renderer can draw a picture whose texels are all opaque without blending (over an
// opaque source, blending gives the source exactly) and leave out the clear margins
// of a picture (blending a clear premultiplied source changes nothing). Two bits a
// texel (1 MB for a 2048 x 2048 atlas).
//
// Until every row has been measured, no rectangle is opaque.

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class TextureOpacity {
public:
    // Starts over for a texture of `width` x `height` pixels.
    void reset(int width, int height);
    // Measures `rowCount` rows of 8-bit RGBA pixels (`width` x 4 bytes each, top row first)
    // starting at row `firstRow`. Rows outside the texture are ignored.
    void measureRows(const std::uint8_t* rgba, int firstRow, int rowCount);
    bool isMeasured() const { return m_width > 0 && m_measuredRows == m_height; }

    // Whether every texel with a column in [left, right) and a row in [top, bottom) is
    // opaque; the rectangle is clipped to the texture first (sampling clamps to its edge).
    // Answers are remembered, so a picture drawn every frame is looked at once.
    bool isOpaque(int left, int top, int right, int bottom) const;

    // The smallest rectangle holding every texel of [left, right) x [top, bottom) that is not
    // clear, as (left, top, right, bottom) in `bounds`, empty (left == right) when all are
    // clear; false when the texture is not measured yet or the rectangle lies outside it.
    // Answers are remembered too.
    struct Bounds {
        int left, top, right, bottom;
    };
    bool findVisibleBounds(int left, int top, int right, int bottom, Bounds& bounds) const;

private:
    // Clips `rect` to the texture; false when it is not measured or nothing is left. `key`
    // names the clipped rectangle among the remembered answers.
    bool clipMeasured(Bounds& rect, std::uint64_t& key) const;
    bool allSet(const std::vector<std::uint64_t>& bits, int left, int top, int right, int bottom) const;
    bool anySetInRow(int row, int left, int right) const;
    bool anySetInColumn(int column, int top, int bottom) const;
    bool computeVisibleBounds(int left, int top, int right, int bottom, Bounds& bounds) const;
    void forgetAnswers();

    int m_width = 0;
    int m_height = 0;
    int m_measuredRows = 0;
    std::size_t m_wordsPerRow = 0;
    std::vector<std::uint64_t> m_opaque;  // a set bit is an opaque texel
    std::vector<std::uint64_t> m_visible; // a set bit is a texel that is not clear
    std::vector<bool> m_rowMeasured;
    mutable std::unordered_map<std::uint64_t, bool> m_answers;
    mutable std::unordered_map<std::uint64_t, Bounds> m_visibleAnswers; // left == right: all clear
    // The last answers again, each in a slot its rectangle picks: a frame asks about the
    // same few pictures thousands of times, and a slot is cheaper to look in than a table.
    static constexpr std::size_t kRecentSlots = 16;
    static constexpr std::uint64_t kNoRectangle = ~std::uint64_t{0}; // no clipped rectangle's key
    struct RecentOpaque {
        std::uint64_t key = kNoRectangle;
        bool opaque = false;
    };
    struct RecentVisible {
        std::uint64_t key = kNoRectangle;
        Bounds bounds{};
    };
    static std::size_t recentSlot(std::uint64_t key);
    mutable std::array<RecentOpaque, kRecentSlots> m_recentOpaque{};
    mutable std::array<RecentVisible, kRecentSlots> m_recentVisible{};
};

} // namespace engine
