/*
 * A worker thread decompresses a picture into a ring of buffers while another thread takes the
 * strips in order. The counters under m_mutex keep m_released <= m_taken <= m_filled, and changes
 * the other side may wait for are announced through m_changed. Pixels are handed out as pointers
 * into the ring, valid until the next take().
 */
#include "engine/backends/desktop/StripDecoder.h"

#include <algorithm>
#include <utility>

namespace engine {

StripDecoder::StripDecoder(std::string path) : m_worker([this, path = std::move(path)] { decompress(path); })
{
}

// The flag is set under the mutex so the worker cannot miss it between its check and its sleep. A
// strip being decompressed is finished first.
StripDecoder::~StripDecoder()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

void StripDecoder::decompress(const std::string& path)
{
    CookedImage image;
    std::string error;
    const bool opened = image.openRows(path, error);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_opened = true;
        m_failed = !opened;
        m_error = error;
        if (opened) {
            m_width = image.getWidth();
            m_height = image.getHeight();
            const std::size_t rowBytes = static_cast<std::size_t>(m_width) * 4;
            // For 1000x600 pixels a row is 4000 bytes, so a strip has 262144 / 4000 = 65 rows;
            // that makes 10 strips, the last of 15 rows, in a ring of 4 buffers.
            m_stripRows = static_cast<int>(std::clamp<std::size_t>(STRIP_BYTES / rowBytes, 1, m_height));
            m_strips = (static_cast<std::size_t>(m_height) + m_stripRows - 1) / m_stripRows;
            m_buffers.resize(std::min(STRIPS_AHEAD + 1, m_strips));
        }
    }
    m_changed.notify_all();
    for (std::size_t index = 0; opened && index < m_strips; ++index) {
        {
            // With 4 buffers, strip 4 reuses the buffer of strip 0 and waits until m_released is
            // at least 1.
            std::unique_lock<std::mutex> lock(m_mutex);
            // Its buffer is free once the strip a ring before it has been given back.
            m_changed.wait(lock, [&] { return m_stopping || index < m_released + m_buffers.size(); });
            if (m_stopping)
                return;
        }
        // Only this thread touches a buffer between its release and its being filled.
        std::vector<std::uint8_t>& buffer = m_buffers[index % m_buffers.size()];
        const int rows = std::min(m_stripRows, m_height - static_cast<int>(index) * m_stripRows);
        buffer.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(m_width) * 4);
        const bool read = image.readRows(buffer.data(), rows, error);
        {
            // Counted only once complete: the taker sees the new count under the same mutex, and
            // with it the finished pixels.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (read)
                ++m_filled;
            m_failed = !read;
            m_error = error;
        }
        m_changed.notify_all();
        if (!read)
            return;
    }
}

StripDecoder::Progress StripDecoder::size(int& width, int& height, std::string& error, bool wait)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (wait)
        m_changed.wait(lock, [this] { return m_opened; });
    if (!m_opened)
        return Progress::Waiting;
    // The width stays 0 only if opening failed. Rows that break later are reported by take().
    if (m_width == 0) {
        error = m_error;
        return Progress::Failed;
    }
    width = m_width;
    height = m_height;
    return Progress::Ready;
}

StripDecoder::Progress StripDecoder::take(Strip& strip, std::string& error, bool wait)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The previous strip goes back even if this call then returns Waiting, so its pixels must not
    // be used any more.
    if (m_released != m_taken) {
        m_released = m_taken;
        m_changed.notify_all();
    }
    const auto decided = [this] { return m_opened && (m_failed || m_filled > m_taken || m_taken == m_strips); };
    if (wait)
        m_changed.wait(lock, decided);
    if (!decided())
        return Progress::Waiting;
    // A failure comes before strips already decompressed: the picture is given up as a whole.
    if (m_failed) {
        error = m_error;
        return Progress::Failed;
    }
    if (m_taken == m_strips)
        return Progress::Finished;
    const std::size_t index = m_taken++;
    strip.pixels = m_buffers[index % m_buffers.size()].data();
    strip.firstRow = static_cast<int>(index) * m_stripRows;
    strip.rows = std::min(m_stripRows, m_height - strip.firstRow);
    return Progress::Ready;
}

} // namespace engine
