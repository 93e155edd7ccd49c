// The settings file: any file is read or set aside, never fatal; what was read
// survives a flush and a reload, and so does a string of any bytes.

#include "FuzzSupport.h"

#include "engine/platform/UserDefault.h"

#include <filesystem>

namespace {

// Each run puts the input in place as the settings file and takes the UserDefault singleton
// through two rounds of flush, destroy and reload. The first round compares the file texts, the
// second stores the raw input as a value and reads it back. Destroying the instance makes the next
// one start from the file, not from memory.
std::string fileText(const std::string& path)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, read);
        std::fclose(file);
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string dir = fuzz::scratchDir();
    std::error_code ignored;
    // Files left by an earlier input would otherwise make the result depend on the order of runs.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    const std::string input = fuzz::asText(data, size);
    const std::string path = fuzz::writeFile("UserDefault.xml", input);

    engine::UserDefault::destroyInstance();
    engine::UserDefault& first = engine::UserDefault::getInstance();
    first.flush();
    // The comparison starts from flushed text, because the input itself may be in any form.
    const std::string flushed = fileText(path);
    engine::UserDefault::destroyInstance();
    engine::UserDefault& second = engine::UserDefault::getInstance();
    second.flush();
    fuzz::require(fileText(path) == flushed, "flushed settings reload equal");

    second.setStringForKey("fuzz", input);
    second.flush();
    engine::UserDefault::destroyInstance();
    fuzz::require(engine::UserDefault::getInstance().getStringForKey("fuzz") == input,
                  "a string of any bytes is kept byte for byte");
    engine::UserDefault::destroyInstance();
    return 0;
}
