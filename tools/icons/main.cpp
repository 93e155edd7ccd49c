// shyglimpse_icons: the program's icon in the sizes desktops look for, made at build
// time from the same frame of the shipped sheets as the window's icon, so that no
// picture of its own has to be kept beside the data.
//
//   shyglimpse_icons RESOURCES OUTPUT SIDE...   writes OUTPUT/SIDExSIDE/apps/shyglimpse.png

#include "AppDelegate.h"
#include "ScratchDirectory.h"
#include "WindowIcon.h"

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostChannel.h"
#include "engine/renderer/ScreenCapture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: shyglimpse_icons RESOURCES OUTPUT SIDE...\n");
        return 2;
    }
    // The data's errors matter here; the host requests of the launch reach no host, as meant.
    engine::setLogSink([](const std::string& line) {
        if (line.rfind("error: ", 0) == 0 && line.rfind(engine::kNoHostLinePrefix, 0) != 0)
            std::fprintf(stderr, "%s\n", line.c_str());
    });
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(argv[1]);
    // The launch reads the settings store: a folder of its own keeps the player's untouched.
    ScratchDirectory scratch;
    std::string error;
    if (!scratch.create(error)) {
        std::fprintf(stderr, "shyglimpse_icons: %s\n", error.c_str());
        return 1;
    }
    files.setWritablePath(scratch.getPath());
    engine::HeadlessRunner runner(engine::Size(640, 1136));
    AppDelegate application;
    if (!runner.launch(application)) {
        std::fprintf(stderr, "shyglimpse_icons: the game's data at %s does not launch\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int side = std::atoi(argv[i]);
        const std::vector<std::uint8_t> icon = makeIconPixels(kIconFrame, side, error);
        if (icon.empty()) {
            std::fprintf(stderr, "shyglimpse_icons: %s\n", error.c_str());
            return 1;
        }
        const std::filesystem::path folder =
            std::filesystem::path(argv[2]) / (std::to_string(side) + "x" + std::to_string(side)) / "apps";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        const std::string path = (folder / "shyglimpse.png").string();
        engine::FramePixels pixels{icon, side, side};
        std::string png;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        const bool written = engine::ScreenCapture::encodePng(pixels, png, error, true)
                             && out.write(png.data(), static_cast<std::streamsize>(png.size())) && out.flush();
        if (!written) {
            std::fprintf(stderr, "shyglimpse_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
