/*
 * Writes and reads one picture as a KTX 2 container around a single Zstandard frame of
 * premultiplied RGBA pixels. Reading a file starts with a short prefix that readLayout() checks,
 * then takes in the rest, and decompresses last, so the sizes are compared with each other before
 * large buffers are made. decode() fills m_pixels in one go, while openRows() followed by
 * readRows() hands out rows in order from a stream kept in m_rows. encode() lays out the fields
 * that readLayout() expects. Failures come back as false, or as an empty vector from encode().
 */
#include "engine/sprites/CookedImage.h"

#ifndef SHYGLIMPSE_HAVE_ZSTD
// The #if lines would take a missing macro as 0, but isAvailable() returns it as a value and so
// needs a definition.
#define SHYGLIMPSE_HAVE_ZSTD 0
#endif
#if SHYGLIMPSE_HAVE_ZSTD
#include <zstd.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

namespace {

// The layout the writer makes, in bytes from the start of the file.
constexpr std::uint8_t kIdentifier[12] = {0xAB, 'K', 'T', 'X', ' ', '2', '0', 0xBB, '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kFormatR8G8B8A8Unorm = 37;
constexpr std::uint32_t kSupercompressionZstandard = 2;
// The 12-byte identifier, nine 32-bit fields, four 32-bit offsets and lengths and two 64-bit ones
// come to 12 + 36 + 16 + 16 = 80. The single level's three 64-bit numbers then end at 104.
constexpr std::size_t kLevelIndexAt = 80;
constexpr std::size_t kDescriptorAt = 104;
// A 4-byte total, 24 bytes of block header and four samples of 16 bytes each.
constexpr std::size_t kDescriptorBytes = 92;
constexpr std::size_t kKeyValuesAt = kDescriptorAt + kDescriptorBytes;
// The writer's key/value data is one short entry; more is not a file it made.
constexpr std::size_t kLargestKeyValues = 1024;
// Enough for the header, the descriptor, the key/value data and a Zstandard frame header.
constexpr std::size_t kPrefixBytes = 2048;
// Arrays and not pointers, so that sizeof counts the text with its closing NUL, which the file
// stores too.
constexpr char kWriterKey[] = "KTXwriter";
constexpr char kWriterName[] = "shyglimpse cook_atlases 1";

struct FileCloser {
    // unique_ptr calls its deleter only for a non-null pointer, so a failed fopen() never reaches
    // fclose().
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Built from single bytes, so it works at any alignment and on any byte order: 2C 01 00 00 gives
// 300. Each cast comes before its shift, because a byte promotes to a signed int and a shift by 24
// could reach the sign bit.
std::uint32_t read32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8
           | static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::uint64_t read64(const std::uint8_t* at)
{
    return static_cast<std::uint64_t>(read32(at)) | static_cast<std::uint64_t>(read32(at + 4)) << 32;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The low half goes first, matching the order in which read64() puts the halves together.
void put64(std::vector<std::uint8_t>& out, std::uint64_t value)
{
    put32(out, static_cast<std::uint32_t>(value));
    put32(out, static_cast<std::uint32_t>(value >> 32));
}

// Rounds up and leaves a multiple as it is: 41 and 44 both give 44 for an alignment of 4.
std::size_t alignedTo(std::size_t value, std::size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// The data format descriptor of premultiplied 8-bit RGBA: one basic block, a sample per channel.
std::array<std::uint8_t, kDescriptorBytes> premultipliedRgbaDescriptor()
{
    std::vector<std::uint8_t> bytes;
    put32(bytes, kDescriptorBytes);
    put32(bytes, 0);                                        // vendor Khronos, basic descriptor type
    // The block size leaves out the 4-byte total in front of it, so the upper half holds 88.
    put32(bytes, 2u | static_cast<std::uint32_t>(kDescriptorBytes - 4) << 16); // version 2, block size
    for (std::uint8_t byte : {1, 1, 1, 1})                  // RGBSDA model, BT.709, linear, premultiplied alpha
        bytes.push_back(byte);
    put32(bytes, 0);                                        // 1 x 1 x 1 texel blocks
    put64(bytes, 4);                                        // 4 bytes in plane 0
    const std::uint32_t channels[4] = {0, 1, 2, 15};        // red, green, blue, alpha
    for (std::uint32_t i = 0; i < 4; ++i) {
        // The length is stored as bits minus one, hence 7. Alpha, the fourth sample, starts at bit
        // 24.
        put32(bytes, i * 8 | 7u << 16 | channels[i] << 24); // bit offset, 8 bits, channel
        put32(bytes, 0);                                    // sample position
        put32(bytes, 0);                                    // lower
        put32(bytes, 255);                                  // upper
    }
    std::array<std::uint8_t, kDescriptorBytes> descriptor{};
    std::memcpy(descriptor.data(), bytes.data(), descriptor.size());
    return descriptor;
}
// encode() writes these bytes and readLayout() compares a file with them, so writer and reader
// cannot drift apart.
const std::array<std::uint8_t, kDescriptorBytes> kDescriptor = premultipliedRgbaDescriptor();

// Where the pixels are, once the container has been checked.
struct Layout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Counted from the start of the file and always a multiple of 8 once checked.
    std::uint64_t dataAt = 0;
    // Length of the compressed frame, which runs to the end of the file.
    std::uint64_t dataBytes = 0;
    // Length once decompressed: width x height x 4.
    std::uint64_t pixelBytes = 0;
};

// --- Zstandard, or a build without it ------------------------------------------------------

#if SHYGLIMPSE_HAVE_ZSTD
constexpr int kWindowLog = 17;
#else
const char* const kNoZstandard = "this build reads no cooked pictures (built without Zstandard)";
#endif

// Ties the length of the file to the sides of the picture, so readLayout() can refuse an oversized
// file from its prefix, before readCookedFile() makes room for the rest.
std::uint64_t largestFrameFor(std::uint64_t pixelBytes)
{
#if SHYGLIMPSE_HAVE_ZSTD
    return ZSTD_compressBound(static_cast<std::size_t>(pixelBytes));
#else
    // A rough bound will do without the library, since frameContentSize() then refuses the file in
    // any case.
    return pixelBytes;
#endif
}

// The pixel bytes the frame at `frame` says it holds, from its header, which must
// also promise a checksum of the pixels: a cooked file that rotted is then caught.
bool frameContentSize(const std::uint8_t* frame, std::size_t available, std::uint64_t& bytes, std::string& error)
{
#if SHYGLIMPSE_HAVE_ZSTD
    // The two values tested next are sentinels at the top of the range, so they must be ruled out
    // before the result is used as a length. Once they are, the header was long enough to parse,
    // and the flag byte behind the magic number can be read.
    const unsigned long long size = ZSTD_getFrameContentSize(frame, available);
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN) {
        error = "its level is no Zstandard frame that states its size";
        return false;
    }
    // Past the 4-byte magic number, the frame header descriptor; bit 2 is the checksum flag (RFC 8878).
    if ((frame[4] & 0x04) == 0) {
        error = "its Zstandard frame has no checksum";
        return false;
    }
    bytes = size;
    return true;
#else
    (void)frame, (void)available, (void)bytes;
    error = kNoZstandard;
    return false;
#endif
}

// The one Zstandard frame of a level, checked to be exactly that.
bool isOneFrame(const std::uint8_t* frame, std::size_t frameBytes, std::string& error)
{
#if SHYGLIMPSE_HAVE_ZSTD
    // Finds the length of the first frame without decompressing it. Equality rules out trailing
    // bytes and a second frame; ZSTD_decompress() by itself would accept several frames in a row.
    const std::size_t compressed = ZSTD_findFrameCompressedSize(frame, frameBytes);
    if (!ZSTD_isError(compressed) && compressed == frameBytes)
        return true;
#else
    (void)frame, (void)frameBytes;
#endif
    error = "its level is not exactly one Zstandard frame";
    return false;
}

bool decompress(const std::uint8_t* frame, std::size_t frameBytes, std::uint8_t* out, std::size_t outBytes,
                std::string& error)
{
#if SHYGLIMPSE_HAVE_ZSTD
    if (!isOneFrame(frame, frameBytes, error))
        return false;
    // This also verifies the checksum that frameContentSize() insists on, so damaged pixels end up
    // as an error here.
    const std::size_t made = ZSTD_decompress(out, outBytes, frame, frameBytes);
    if (ZSTD_isError(made)) {
        error = std::string("Zstandard: ") + ZSTD_getErrorName(made);
        return false;
    }
    // So far only the frame's header has vouched for the size; this compares what really came out.
    if (made != outBytes) {
        error = "its Zstandard frame holds " + std::to_string(made) + " bytes, not " + std::to_string(outBytes);
        return false;
    }
    return true;
#else
    (void)frame, (void)frameBytes, (void)out, (void)outBytes;
    error = kNoZstandard;
    return false;
#endif
}

bool compress(const std::uint8_t* pixels, std::size_t bytes, int level, std::vector<std::uint8_t>& out,
              std::string& error)
{
#if SHYGLIMPSE_HAVE_ZSTD
    // The unique_ptr frees the context on each of the returns below.
    const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), ZSTD_freeCCtx);
    if (!context) {
        error = "out of memory";
        return false;
    }
    // The caller's header is already in `out`, so the frame is appended at its old end.
    const std::size_t start = out.size();
    // ZSTD_compress2() does not grow its output, so the vector gets the worst-case size first and
    // is cut to the real one at the end.
    out.resize(start + ZSTD_compressBound(bytes));
    // `made` carries either a result or an error code. Each step runs only if the one before it
    // succeeded, so the single test after the last step reports the first failure.
    std::size_t made = ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, level);
    // Zstandard writes no checksum unless asked, and frameContentSize() refuses a frame without
    // one.
    if (!ZSTD_isError(made))
        made = ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1);
    // A 128 KB window: a reader of rows then holds that much of the picture, not megabytes
    // (the atlases grow by 6%).
    if (!ZSTD_isError(made))
        made = ZSTD_CCtx_setParameter(context.get(), ZSTD_c_windowLog, kWindowLog);
    if (!ZSTD_isError(made))
        made = ZSTD_compress2(context.get(), out.data() + start, out.size() - start, pixels, bytes);
    if (ZSTD_isError(made)) {
        error = std::string("Zstandard: ") + ZSTD_getErrorName(made);
        return false;
    }
    out.resize(start + made);
    return true;
#else
    (void)pixels, (void)bytes, (void)level, (void)out;
    error = kNoZstandard;
    return false;
#endif
}

// --- The container ----------------------------------------------------------------------------

// Key/value entries, each a length, a key ending in NUL, its value and padding to
// 4 bytes, filling the block exactly; the writer's name comes first.
bool keyValuesHold(const std::uint8_t* at, std::size_t bytes)
{
    std::size_t offset = 0;
    bool first = true;
    while (offset < bytes) {
        if (bytes - offset < 4)
            return false;
        const std::uint32_t length = read32(at + offset);
        offset += 4;
        // The length is compared with what is left and not added to the offset first, as a huge
        // value could wrap the sum where size_t has 32 bits.
        if (length < 2 || length > bytes - offset)
            return false;
        const auto* entry = reinterpret_cast<const char*>(at + offset);
        // A NUL found within the entry keeps the strcmp() below from running past its end.
        const void* keyEnd = std::memchr(entry, '\0', length);
        if (!keyEnd)
            return false;
        if (first && std::strcmp(entry, kWriterKey) != 0)
            return false;
        first = false;
        // Padding that would run past the block makes the final comparison fail: in a block of 10
        // bytes, a length of 6 takes the offset from 4 to 10 and then to 12.
        offset = alignedTo(offset + length, 4);
    }
    // An empty block fails as well, because `first` is then still true.
    return !first && offset == bytes;
}

// Checks what the first `available` bytes of a file of `fileBytes` show of it.
bool readLayout(const std::uint8_t* data, std::size_t available, std::uint64_t fileBytes, Layout& layout,
                std::string& error)
{
    // The checks in this function build on each other, so their order matters. Here the length
    // comes before memcmp(), which also means that null data with nothing available is never read.
    if (available < sizeof kIdentifier || std::memcmp(data, kIdentifier, sizeof kIdentifier) != 0) {
        error = "not a KTX 2 file";
        return false;
    }
    // Past this point the fixed offsets up to byte 196, header and descriptor, can be read without
    // further length checks.
    if (available < kKeyValuesAt) {
        error = "the file ends inside its header";
        return false;
    }
    const std::uint32_t format = read32(data + 12);
    if (format != kFormatR8G8B8A8Unorm || read32(data + 16) != 1) {
        error = "its pixels are of Vulkan format " + std::to_string(format) + ", not R8G8B8A8_UNORM ("
                + std::to_string(kFormatR8G8B8A8Unorm) + ")";
        return false;
    }
    layout.width = read32(data + 20);
    layout.height = read32(data + 24);
    // encode() puts its sides through the same check, so a picture it accepts is not turned down
    // here for its size.
    if (!Image::sidesFit(layout.width, layout.height, error))
        return false;
    // In KTX 2 a depth and a layer count of 0 mark a plain 2D picture and not an empty one, while
    // faces and levels count from 1.
    if (read32(data + 28) != 0 || read32(data + 32) != 0 || read32(data + 36) != 1 || read32(data + 40) != 1) {
        error = "it is not one 2D picture of one level (depth, layers, faces or levels)";
        return false;
    }
    const std::uint32_t scheme = read32(data + 44);
    if (scheme != kSupercompressionZstandard) {
        error = "its supercompression is scheme " + std::to_string(scheme) + ", not Zstandard ("
                + std::to_string(kSupercompressionZstandard) + ")";
        return false;
    }
    // The descriptor is compared as one block of bytes, so another channel order or straight alpha
    // fails without being parsed.
    if (read32(data + 48) != kDescriptorAt || read32(data + 52) != kDescriptorBytes
        || std::memcmp(data + kDescriptorAt, kDescriptor.data(), kDescriptorBytes) != 0) {
        error = "its data format descriptor is not premultiplied 8-bit RGBA";
        return false;
    }
    const std::uint32_t keyValuesAt = read32(data + 56);
    const std::uint32_t keyValueBytes = read32(data + 60);
    // The upper limit is tested before the sum, which therefore cannot wrap, and keyValuesHold()
    // runs last, once the whole block is known to lie inside the available bytes.
    if (keyValuesAt != kKeyValuesAt || keyValueBytes > kLargestKeyValues || keyValuesAt + keyValueBytes > available
        || !keyValuesHold(data + keyValuesAt, keyValueBytes)) {
        error = "its key/value data is malformed";
        return false;
    }
    if (read64(data + 64) != 0 || read64(data + 72) != 0) {
        error = "it has supercompression global data, which Zstandard needs none of";
        return false;
    }
    layout.dataAt = read64(data + kLevelIndexAt);
    layout.dataBytes = read64(data + kLevelIndexAt + 8);
    layout.pixelBytes = read64(data + kLevelIndexAt + 16);
    // The level must start at the first multiple of 8 after the key/value data. Testing dataAt
    // against fileBytes first keeps the subtraction from wrapping below zero, and the last test
    // makes sure that at least one byte of the frame is at hand.
    if (layout.dataAt != alignedTo(keyValuesAt + keyValueBytes, 8) || layout.dataAt > fileBytes
        || layout.dataBytes != fileBytes - layout.dataAt || layout.dataAt >= available) {
        error = "its level does not fill the file after the header (" + std::to_string(layout.dataBytes)
                + " bytes at " + std::to_string(layout.dataAt) + " in a file of " + std::to_string(fileBytes) + ")";
        return false;
    }
    // The product starts from a 64-bit operand, so all of it is computed in 64 bits: 2048 x 2048 x
    // 4 gives 16777216.
    const std::uint64_t expected = std::uint64_t{layout.width} * layout.height * 4;
    if (layout.pixelBytes != expected) {
        error = "its level holds " + std::to_string(layout.pixelBytes) + " bytes uncompressed, not "
                + std::to_string(layout.width) + " x " + std::to_string(layout.height) + " x 4";
        return false;
    }
    if (layout.dataBytes > largestFrameFor(layout.pixelBytes)) {
        error = "its level is larger than any Zstandard frame of its pixels";
        return false;
    }
    std::uint64_t frameBytes = 0;
    // With the largest key/value data allowed, the frame starts at 1224, so a full 2048-byte
    // prefix still shows 824 bytes of it. A shorter frame is there as a whole.
    const std::size_t frameAvailable = static_cast<std::size_t>(
        std::min<std::uint64_t>(available - layout.dataAt, layout.dataBytes));
    if (!frameContentSize(data + layout.dataAt, frameAvailable, frameBytes, error))
        return false;
    // The container and the frame each state the size on their own. Buffers are made from the
    // first and filled from the second, so they have to agree.
    if (frameBytes != layout.pixelBytes) {
        error = "its Zstandard frame says " + std::to_string(frameBytes) + " bytes, the level "
                + std::to_string(layout.pixelBytes);
        return false;
    }
    return true;
}

// Opens the file and reads up to `limit` bytes of it; `fileBytes` is its whole length.
File openPrefix(const std::string& path, std::vector<std::uint8_t>& prefix, std::uint64_t& fileBytes,
                std::size_t limit, std::string& error)
{
    File file(std::fopen(path.c_str(), "rb"));
    // Stays at -1 if opening or seeking fails, so one test below covers these cases and a failed
    // ftell().
    long length = -1;
    if (file && std::fseek(file.get(), 0, SEEK_END) == 0)
        length = std::ftell(file.get());
    if (!file || length < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        error = "cannot open the file";
        return nullptr;
    }
    fileBytes = static_cast<std::uint64_t>(length);
    // A file shorter than the limit is read whole, so the size of the prefix, and not the limit,
    // tells readLayout() how far it may look.
    prefix.resize(static_cast<std::size_t>(std::min<std::uint64_t>(fileBytes, limit)));
    if (std::fread(prefix.data(), 1, prefix.size(), file.get()) != prefix.size()) {
        error = "cannot read the file";
        return nullptr;
    }
    // The position is now just behind the prefix, which is where readCookedFile() goes on.
    return file;
}

// The whole file, once its first bytes show a container whose length is bounded
// by the largest frame of its pixels: a hostile length is never read.
bool readCookedFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error)
{
    std::uint64_t fileBytes = 0;
    File file = openPrefix(path, bytes, fileBytes, kPrefixBytes, error);
    Layout layout;
    if (!file || !readLayout(bytes.data(), bytes.size(), fileBytes, layout, error))
        return false;
    const std::size_t start = bytes.size();
    // resize() keeps the prefix, so just the rest has to be read. If the prefix was the whole
    // file, this asks for 0 bytes and gets 0, which counts as success.
    bytes.resize(static_cast<std::size_t>(fileBytes));
    if (std::fread(bytes.data() + start, 1, bytes.size() - start, file.get()) != bytes.size() - start) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

} // namespace

// The file and the decompression under way while rows are read.
struct CookedImage::RowStream {
    // The whole container, still compressed; the pixels alone are produced piece by piece.
    std::vector<std::uint8_t> file;
    std::size_t next = 0; // where the frame goes on
    // Rows not yet handed out, the most that readRows() will accept.
    int rowsLeft = 0;
#if SHYGLIMPSE_HAVE_ZSTD
    // Carries the decompression state, with its window of recent output, from one readRows() call
    // to the next.
    std::unique_ptr<ZSTD_DStream, decltype(&ZSTD_freeDStream)> stream{ZSTD_createDStream(), ZSTD_freeDStream};
#endif
};

// The constructor and destructor are defined here because destroying the pointer to RowStream
// needs the complete type.
CookedImage::CookedImage() = default;
CookedImage::~CookedImage() = default;

bool CookedImage::isAvailable()
{
    return SHYGLIMPSE_HAVE_ZSTD;
}

std::vector<std::uint8_t> CookedImage::encode(const std::uint8_t* pixels, int width, int height, int level,
                                              std::string& error)
{
    if (!Image::sidesFit(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), error))
        return {};
    // Each side is widened before multiplying, since the product of two ints could overflow.
    const std::size_t pixelBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::vector<std::uint8_t> keyValues;
    // Both texts count with their NULs, 10 + 26 = 36, but the padding does not. With the length
    // field in front the block takes 40 bytes.
    put32(keyValues, sizeof kWriterKey + sizeof kWriterName);
    keyValues.insert(keyValues.end(), kWriterKey, kWriterKey + sizeof kWriterKey);
    keyValues.insert(keyValues.end(), kWriterName, kWriterName + sizeof kWriterName);
    keyValues.resize(alignedTo(keyValues.size(), 4));
    // 196 + 40 = 236 rounds up to 240, the same sum that readLayout() demands of a file.
    const std::size_t dataAt = alignedTo(kKeyValuesAt + keyValues.size(), 8);

    std::vector<std::uint8_t> out(kIdentifier, kIdentifier + sizeof kIdentifier);
    for (std::uint32_t field : {kFormatR8G8B8A8Unorm, 1u, static_cast<std::uint32_t>(width),
                                static_cast<std::uint32_t>(height), 0u, 0u, 1u, 1u, kSupercompressionZstandard})
        put32(out, field); // format, type size, sides, depth, layers, faces, levels, scheme
    put32(out, kDescriptorAt);
    put32(out, kDescriptorBytes);
    put32(out, kKeyValuesAt);
    put32(out, static_cast<std::uint32_t>(keyValues.size()));
    put64(out, 0); // no supercompression global data
    put64(out, 0);
    // The position is kept because the compressed length, 8 bytes further on, can be filled in
    // only after compress() has run.
    const std::size_t levelIndex = out.size();
    put64(out, dataAt);
    put64(out, 0); // the compressed length, once known
    put64(out, pixelBytes);
    out.insert(out.end(), kDescriptor.begin(), kDescriptor.end());
    out.insert(out.end(), keyValues.begin(), keyValues.end());
    // Fills up with zeros to the aligned start, since compress() appends at the end of the vector.
    out.resize(dataAt);
    if (!compress(pixels, pixelBytes, level, out, error))
        return {};
    // The eight bytes are overwritten in place; inserting them would shift the data away from the
    // offsets already written.
    std::vector<std::uint8_t> length;
    put64(length, out.size() - dataAt);
    std::copy(length.begin(), length.end(), out.begin() + static_cast<std::ptrdiff_t>(levelIndex + 8));
    return out;
}

bool CookedImage::writeFile(const std::string& path, const std::uint8_t* pixels, int width, int height, int level,
                            std::string& error)
{
    const std::vector<std::uint8_t> bytes = encode(pixels, width, height, level, error);
    // A finished container holds at least its header, so an empty result can only mean failure.
    if (bytes.empty())
        return false;
    // The bytes go to a neighbouring file that is renamed at the end, so a write that fails
    // halfway leaves whatever stood at `path` as it was.
    const std::string partial = path + ".part";
    File file(std::fopen(partial.c_str(), "wb"));
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // Closed by hand because buffered bytes may fail to reach the disk only now. release() keeps
    // the deleter from closing the file a second time, and `written` stands last so that the file
    // is closed even after a short write.
    written = file && std::fclose(file.release()) == 0 && written;
    if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        error = "cannot write the file";
        return false;
    }
    return true;
}

bool CookedImage::readSize(const std::string& path, ImageSize& size, std::string& error)
{
    std::vector<std::uint8_t> prefix;
    std::uint64_t fileBytes = 0;
    // The returned handle is a temporary and closes at the end of this condition; the prefix holds
    // all that is needed for the sides.
    if (!openPrefix(path, prefix, fileBytes, kPrefixBytes, error))
        return false;
    Layout layout;
    if (!readLayout(prefix.data(), prefix.size(), fileBytes, layout, error))
        return false;
    size.width = static_cast<int>(layout.width);
    size.height = static_cast<int>(layout.height);
    return true;
}

bool CookedImage::decode(const std::string& path, std::string& error)
{
    std::vector<std::uint8_t> bytes;
    if (!readCookedFile(path, bytes, error)) {
        m_width = m_height = 0;
        m_pixels.clear();
        return false;
    }
    // This checks the container a second time, now with all bytes at hand, because decodeData()
    // can also be called on its own.
    return decodeData(bytes.data(), bytes.size(), error);
}

bool CookedImage::decodeData(const std::uint8_t* data, std::size_t size, std::string& error)
{
    // The sides stay 0 until the pixels are complete, so a failure leaves an empty picture and not
    // old sides beside new data.
    m_width = m_height = 0;
    Layout layout;
    // Null data counts as 0 bytes available, which the first check refuses without touching the
    // pointer.
    if (!readLayout(data, data ? size : 0, size, layout, error)) {
        m_pixels.clear();
        return false;
    }
    m_pixels.resize(static_cast<std::size_t>(layout.pixelBytes));
    if (!decompress(data + layout.dataAt, static_cast<std::size_t>(layout.dataBytes), m_pixels.data(),
                    m_pixels.size(), error)) {
        m_pixels.clear();
        return false;
    }
    m_width = static_cast<int>(layout.width);
    m_height = static_cast<int>(layout.height);
    return true;
}

bool CookedImage::openRows(const std::string& path, std::string& error)
{
    // An earlier stream and picture go first, so after a failed open readRows() has nothing old to
    // continue.
    m_rows.reset();
    m_pixels.clear();
    m_width = m_height = 0;
    auto rows = std::make_unique<RowStream>();
    Layout layout;
    // The one-frame check has to happen here: a stream stops at the end of its first frame and
    // would not notice bytes after it. decode() gets the same check through decompress().
    if (!readCookedFile(path, rows->file, error)
        || !readLayout(rows->file.data(), rows->file.size(), rows->file.size(), layout, error)
        || !isOneFrame(rows->file.data() + layout.dataAt, static_cast<std::size_t>(layout.dataBytes), error))
        return false;
#if SHYGLIMPSE_HAVE_ZSTD
    if (!rows->stream) {
        error = "out of memory";
        return false;
    }
#endif
    rows->next = static_cast<std::size_t>(layout.dataAt);
    rows->rowsLeft = static_cast<int>(layout.height);
    m_width = static_cast<int>(layout.width);
    m_height = static_cast<int>(layout.height);
    // Stored as the last step, so m_rows is set only when the stream is ready to be read.
    m_rows = std::move(rows);
    return true;
}

bool CookedImage::readRows(std::uint8_t* out, int rows, std::string& error)
{
    // A stream that was never opened, has failed or has been read to its end is refused like a bad
    // count. A bad count leaves an open stream as it was, so the caller can ask again.
    if (!m_rows || rows < 1 || rows > m_rows->rowsLeft) {
        error = "no such rows are left to read";
        return false;
    }
#if SHYGLIMPSE_HAVE_ZSTD
    // A failure ends the stream for good: the position inside the frame is lost, and later calls
    // get the error above.
    auto fail = [this, &error](std::string why) {
        error = std::move(why);
        m_rows.reset();
        return false;
    };
    ZSTD_DStream* stream = m_rows->stream.get();
    const std::vector<std::uint8_t>& file = m_rows->file;
    // Reading resumes where the last call stopped; `next` counts from the start of the container
    // and not of the frame.
    ZSTD_inBuffer input{file.data(), file.size(), m_rows->next};
    // Room for exactly the rows asked for: 3 rows of width 100 take 1200 bytes. What the library
    // has decoded beyond that it keeps for the next call.
    ZSTD_outBuffer output{out, static_cast<std::size_t>(rows) * static_cast<std::size_t>(m_width) * 4, 0};
    // ZSTD_decompressStream() returns 0 once the frame is complete; the 1 merely lets the loop
    // start.
    std::size_t hint = 1;
    while (output.pos < output.size && hint != 0) {
        const std::size_t before = input.pos + output.pos;
        hint = ZSTD_decompressStream(stream, &output, &input);
        if (ZSTD_isError(hint))
            return fail(std::string("Zstandard: ") + ZSTD_getErrorName(hint));
        // If neither input nor output moved, the data has run out, and without this break the loop
        // would never end.
        if (input.pos + output.pos == before)
            break;
    }
    // Counted down before the test, so the end of the frame is an error only while rows are still
    // owed. With the last rows it may come in the same call.
    m_rows->rowsLeft -= rows;
    if (output.pos < output.size || (hint == 0 && m_rows->rowsLeft > 0))
        return fail("its Zstandard frame ends before its last row");
    m_rows->next = input.pos;
    if (m_rows->rowsLeft > 0)
        return true;
    // After the last row the frame must end, its checksum matching, and hold no byte more.
    std::uint8_t beyond = 0;
    // All pixels can be out while the checksum is still unread, so the frame is driven on until
    // the hint is 0. The one spare byte stays empty unless the frame holds more pixels than its
    // rows.
    ZSTD_outBuffer more{&beyond, 1, 0};
    while (hint != 0) {
        const std::size_t before = input.pos;
        hint = ZSTD_decompressStream(stream, &more, &input);
        if (ZSTD_isError(hint))
            return fail(std::string("Zstandard: ") + ZSTD_getErrorName(hint));
        if (more.pos > 0)
            return fail("its Zstandard frame holds more than its rows");
        // The frame wants more input but took none, so another turn of the loop would change
        // nothing.
        if (hint != 0 && input.pos == before)
            return fail("its Zstandard frame ends before its checksum");
    }
    // Frees the compressed file and the stream as soon as the last row is out; m_width and
    // m_height stay set.
    m_rows.reset();
    return true;
#else
    (void)out;
    error = kNoZstandard;
    return false;
#endif
}

} // namespace engine
