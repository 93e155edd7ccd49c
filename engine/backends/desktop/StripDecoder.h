#pragma once
// Decompresses a cooked picture (see CookedImage) a strip of rows at a time on a
// thread of its own, a few strips ahead of the thread that takes them: the main
// thread uploads one strip while the next ones are decompressed, the picture never
// sits whole in memory (fresh memory costs a page fault every 4 KB, on a virtual
// machine as much as decompressing into it), and each strip is still in the cache
// when it is uploaded.
//
// The worker reads only its file and writes only its own buffers.

#include "engine/sprites/CookedImage.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class StripDecoder {
public:
    // Bytes of pixels a strip holds at most (whole rows, at least one).
    static constexpr std::size_t STRIP_BYTES = 256 * 1024;
    // Strips decompressed ahead of the one being taken.
    static constexpr std::size_t STRIPS_AHEAD = 3;

    struct Strip {
        const std::uint8_t* pixels = nullptr; // rows x width x 4 bytes, top row first
        int firstRow = 0;
        int rows = 0;
    };
    enum class Progress {
        Ready,    // what was asked for is there
        Waiting,  // not yet (only when not waiting for it)
        Finished, // every strip has been taken
        Failed,   // the file turned out broken: `error` says why
    };

    // Starts decompressing the cooked file at `path`.
    explicit StripDecoder(std::string path);
    StripDecoder(const StripDecoder&) = delete;
    StripDecoder& operator=(const StripDecoder&) = delete;
    // Stops the worker and waits for it.
    ~StripDecoder();

    // The picture's size in pixels, once the file is read and checked; with `wait`,
    // never Waiting.
    Progress size(int& width, int& height, std::string& error, bool wait);
    // Gives the strip taken last back to the worker and takes the next one; with
    // `wait`, never Waiting.
    Progress take(Strip& strip, std::string& error, bool wait);

private:
    void decompress(const std::string& path);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::vector<std::uint8_t>> m_buffers; // the ring of strips
    int m_width = 0;
    int m_height = 0;
    int m_stripRows = 0;
    std::size_t m_strips = 0;   // in the picture
    std::size_t m_filled = 0;   // decompressed so far
    std::size_t m_taken = 0;    // handed out to the taker
    std::size_t m_released = 0; // given back (all taken but the one in use)
    bool m_opened = false;
    bool m_failed = false;
    bool m_stopping = false;
    std::string m_error;
    std::thread m_worker; // last: it starts once everything above is made
};

} // namespace engine
