/*
 * Keeps two bit maps of a texture, one bit a texel in 64-bit words, and answers questions about
 * rectangles from them. reset sizes the maps, measureRows fills them, and the queries return false
 * until each row has been measured at least once. A query clips its rectangle and packs it into a
 * key, looks in a small array of recent answers, then in a hash map, and scans the bits only when
 * both miss. These stores are written by const methods without a lock, so threads sharing an
 * object must take turns.
 */
#include "engine/sprites/TextureOpacity.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

constexpr int kBits = 64;

// The opaque and not-clear bits of `columns` pixels (at most 64), a pixel at a time.
void measureWord(const std::uint8_t* pixel, int columns, std::uint64_t& opaque, std::uint64_t& visible)
{
    opaque = 0;
    visible = 0;
    for (int bit = 0; bit < columns; ++bit, pixel += 4) {
        // Bit n stands for column n, and bits past `columns` stay 0. The cast comes before the
        // shift because shifting a 32-bit int by up to 63 would be undefined.
        opaque |= static_cast<std::uint64_t>(pixel[3] == 255) << bit;
        visible |= static_cast<std::uint64_t>((pixel[0] | pixel[1] | pixel[2] | pixel[3]) != 0) << bit;
    }
}

#if defined(__SSE2__)
// The same for 64 whole pixels, 16 at a time: an atlas is measured as it uploads, on the
// thread that uploads it, so a launch's 20 million texels must cost little.
void measureFullWord(const std::uint8_t* pixel, std::uint64_t& opaque, std::uint64_t& visible)
{
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    opaque = 0;
    visible = 0;
    for (int group = 0; group < kBits / 16; ++group, pixel += 64) {
        __m128i quads[4];
        for (int i = 0; i < 4; ++i)
            quads[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel + 16 * i));
        // A pixel is a 32-bit lane, its alpha the top byte (x86 is little-endian). Each comparison
        // gives a lane of all ones or zeros; packing keeps that, one byte a pixel.
        const auto bitsOf = [](__m128i a, __m128i b, __m128i c, __m128i d) {
            // Signed packing keeps -1 as -1 and 0 as 0, and keeps the pixels in order. If only
            // pixel 5 matches, lane 1 of `b` becomes byte 5 and the result is 0x20.
            const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
            return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(bytes)));
        };
        const auto isOpaque = [&](__m128i q) { return _mm_cmpeq_epi32(_mm_and_si128(q, alpha), alpha); };
        const auto isClear = [&](__m128i q) { return _mm_cmpeq_epi32(q, zero); };
        opaque |= bitsOf(isOpaque(quads[0]), isOpaque(quads[1]), isOpaque(quads[2]), isOpaque(quads[3]))
                  << (16 * group);
        const std::uint64_t clear = bitsOf(isClear(quads[0]), isClear(quads[1]), isClear(quads[2]), isClear(quads[3]));
        // Inverting also sets the 48 bits above this group's 16; unmasked, they would mark pixels
        // of later groups as visible.
        visible |= (~clear & 0xFFFFu) << (16 * group);
    }
}
#else
void measureFullWord(const std::uint8_t* pixel, std::uint64_t& opaque, std::uint64_t& visible)
{
    measureWord(pixel, kBits, opaque, visible);
}
#endif

// A set bit for each column of [from, to) within one word of 64 columns.
std::uint64_t columnMask(int from, int to)
{
    // A shift by 64 is undefined, so a full word is handled apart. For [3, 6), `upTo` is 0b111111
    // and clearing the low three bits leaves 0b111000. `from` must be below 64.
    const std::uint64_t upTo = to >= kBits ? ~std::uint64_t{0} : (std::uint64_t{1} << to) - 1;
    return upTo & ~((std::uint64_t{1} << from) - 1);
}

} // namespace

// Multiplying carries the key's low bits up into the top four, which give a slot from 0 to 15; a
// key of 1 would land in slot 9. Two rectangles may share a slot, so callers compare the whole key
// before using what it holds.
std::size_t TextureOpacity::recentSlot(std::uint64_t key)
{
    static_assert(kRecentSlots == 16, "four bits of the mixed key");
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 60);
}

void TextureOpacity::reset(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_measuredRows = 0;
    // Rounded up, so each row starts on a word of its own: a width of 100 takes two words, the
    // second using 36 bits.
    m_wordsPerRow = (static_cast<std::size_t>(m_width) + kBits - 1) / kBits;
    m_opaque.assign(m_wordsPerRow * static_cast<std::size_t>(m_height), 0);
    m_visible.assign(m_wordsPerRow * static_cast<std::size_t>(m_height), 0);
    m_rowMeasured.assign(static_cast<std::size_t>(m_height), false);
    forgetAnswers();
}

void TextureOpacity::forgetAnswers()
{
    m_answers.clear();
    m_visibleAnswers.clear();
    m_recentOpaque.fill({});
    m_recentVisible.fill({});
}

void TextureOpacity::measureRows(const std::uint8_t* rgba, int firstRow, int rowCount)
{
    const std::size_t rowBytes = static_cast<std::size_t>(m_width) * 4;
    for (int r = 0; r < rowCount; ++r) {
        const int row = firstRow + r;
        // The source still advances past a skipped row: with `firstRow` -2, the third row of
        // `rgba` becomes row 0 of the texture.
        if (row < 0 || row >= m_height)
            continue;
        const std::uint8_t* pixel = rgba + static_cast<std::size_t>(r) * rowBytes;
        const std::size_t rowStart = static_cast<std::size_t>(row) * m_wordsPerRow;
        for (std::size_t word = 0; word < m_wordsPerRow; ++word) {
            const int columns = std::min(kBits, m_width - static_cast<int>(word) * kBits);
            std::uint64_t opaque = 0, visible = 0;
            if (columns == kBits)
                measureFullWord(pixel, opaque, visible);
            else
                measureWord(pixel, columns, opaque, visible);
            pixel += static_cast<std::size_t>(columns) * 4;
            m_opaque[rowStart + word] = opaque;
            m_visible[rowStart + word] = visible;
        }
        // A row uploaded again replaces its bits but counts once; otherwise repeats could bring
        // the count to the height while other rows were still unmeasured.
        if (!m_rowMeasured[static_cast<std::size_t>(row)]) {
            m_rowMeasured[static_cast<std::size_t>(row)] = true;
            ++m_measuredRows;
        }
    }
    // Remembered answers may rest on the bits just replaced.
    forgetAnswers();
}

bool TextureOpacity::clipMeasured(Bounds& rect, std::uint64_t& key) const
{
    if (!isMeasured())
        return false;
    rect = Bounds{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, m_width),
                  std::min(rect.bottom, m_height)};
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        return false;
    // Sixteen bits a side: (1, 2, 3, 4) gives 0x0004000300020001. Keys are distinct while the
    // texture's sides are at most 65535. Since left is less than right, the key cannot be all
    // ones, which marks an unused slot.
    key = static_cast<std::uint64_t>(rect.left) | static_cast<std::uint64_t>(rect.top) << 16
          | static_cast<std::uint64_t>(rect.right) << 32 | static_cast<std::uint64_t>(rect.bottom) << 48;
    return true;
}

bool TextureOpacity::isOpaque(int left, int top, int right, int bottom) const
{
    Bounds rect{left, top, right, bottom};
    std::uint64_t key = 0;
    if (!clipMeasured(rect, key))
        return false;
    RecentOpaque& recent = m_recentOpaque[recentSlot(key)];
    if (recent.key == key)
        return recent.opaque;
    auto known = m_answers.find(key);
    if (known == m_answers.end())
        known = m_answers.emplace(key, allSet(m_opaque, rect.left, rect.top, rect.right, rect.bottom)).first;
    // An answer found in the map is copied here too, replacing whatever rectangle held the slot.
    recent = {key, known->second};
    return known->second;
}

bool TextureOpacity::findVisibleBounds(int left, int top, int right, int bottom, Bounds& bounds) const
{
    Bounds rect{left, top, right, bottom};
    std::uint64_t key = 0;
    if (!clipMeasured(rect, key))
        return false;
    RecentVisible& recent = m_recentVisible[recentSlot(key)];
    if (recent.key == key) {
        bounds = recent.bounds;
        return true;
    }
    auto known = m_visibleAnswers.find(key);
    if (known == m_visibleAnswers.end()) {
        Bounds found{0, 0, 0, 0};
        // An all-clear rectangle is remembered as an empty one and still answers true, so it is
        // not scanned again.
        if (!computeVisibleBounds(rect.left, rect.top, rect.right, rect.bottom, found))
            found = Bounds{0, 0, 0, 0};
        known = m_visibleAnswers.emplace(key, found).first;
    }
    bounds = known->second;
    recent = {key, bounds};
    return true;
}

bool TextureOpacity::allSet(const std::vector<std::uint64_t>& bits, int left, int top, int right, int bottom) const
{
    // `right` is exclusive, hence the - 1. For columns [60, 70) the words are 0 and 1, with masks
    // over bits 60 to 63 and 0 to 5. The rectangle must be non-empty and inside the texture, as
    // clipMeasured leaves it.
    const int firstWord = left / kBits, lastWord = (right - 1) / kBits;
    for (int row = top; row < bottom; ++row) {
        const std::uint64_t* words = bits.data() + static_cast<std::size_t>(row) * m_wordsPerRow;
        for (int word = firstWord; word <= lastWord; ++word) {
            const int from = word == firstWord ? left % kBits : 0;
            const int to = word == lastWord ? right - word * kBits : kBits;
            const std::uint64_t mask = columnMask(from, to);
            if ((words[word] & mask) != mask)
                return false;
        }
    }
    return true;
}

bool TextureOpacity::anySetInRow(int row, int left, int right) const
{
    const std::uint64_t* words = m_visible.data() + static_cast<std::size_t>(row) * m_wordsPerRow;
    const int firstWord = left / kBits, lastWord = (right - 1) / kBits;
    for (int word = firstWord; word <= lastWord; ++word) {
        const int from = word == firstWord ? left % kBits : 0;
        const int to = word == lastWord ? right - word * kBits : kBits;
        // One visible texel settles the row, so the walk stops at the first word that has one
        // under the mask.
        if (words[word] & columnMask(from, to))
            return true;
    }
    return false;
}

bool TextureOpacity::anySetInColumn(int column, int top, int bottom) const
{
    const std::size_t word = static_cast<std::size_t>(column / kBits);
    const std::uint64_t bit = std::uint64_t{1} << (column % kBits);
    for (int row = top; row < bottom; ++row)
        if (m_visible[static_cast<std::size_t>(row) * m_wordsPerRow + word] & bit)
            return true;
    return false;
}

// Shrinks the rectangle from each side until it meets a visible texel. Rows go first: once one is
// known to hold such a texel, the later loops are sure to stop and need no limit. Visible texels
// at (3, 4) and (5, 7) alone give left 3, top 4, right 6, bottom 8. `bounds` is left alone when
// nothing is visible.
bool TextureOpacity::computeVisibleBounds(int left, int top, int right, int bottom, Bounds& bounds) const
{
    while (top < bottom && !anySetInRow(top, left, right))
        ++top;
    if (top == bottom)
        return false;
    while (!anySetInRow(bottom - 1, left, right))
        --bottom;
    while (!anySetInColumn(left, top, bottom))
        ++left;
    while (!anySetInColumn(right - 1, top, bottom))
        --right;
    bounds = Bounds{left, top, right, bottom};
    return true;
}

} // namespace engine
