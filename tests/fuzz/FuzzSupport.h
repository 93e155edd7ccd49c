#pragma once
// What every fuzz target shares: a scratch folder that is both the resource root
// and the writable folder, files written into it from the input, and a log that
// keeps its lines to itself (a broken input logs on every run).

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/TextureCache.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzz {

inline const std::string& scratchDir()
{
    static const std::string dir = [] {
        std::string pattern = "/tmp/shyglimpse-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        engine::setLogSink([](const std::string&) {});
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoot(pattern);
        files.setSearchPaths({""});
        files.setWritablePath(pattern);
        return pattern + "/";
    }();
    return dir;
}

inline std::string writeFile(const std::string& name, const std::string& bytes)
{
    const std::string path = scratchDir() + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

inline std::string asText(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Copies a file of the test data into the scratch folder under `name`.
inline void copyFixture(const std::string& fixture, const std::string& name)
{
    std::FILE* file = std::fopen((std::string(SHYGLIMPSE_TEST_DATA_DIR) + "/" + fixture).c_str(), "rb");
    if (!file)
        std::abort();
    std::string bytes;
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, read);
    std::fclose(file);
    writeFile(name, bytes);
}

// A fault the sanitizers cannot see: the fuzzer keeps the input that shows it.
inline void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz property broken: %s\n", what);
        std::abort();
    }
}

// What one run made is gone before the next: the cache would keep it to the end.
inline void endRun()
{
    engine::AutoreleasePool::getInstance().drain();
    engine::TextureCache::getInstance().removeAllTextures();
}

} // namespace fuzz
