// cook_atlases PICTURE.png COOKED.ktx2 [LEVEL]
//
// Writes a PNG's pixels, decoded as the texture cache decodes them (premultiplied
// RGBA, top row first), into a cooked file that the cache reads in its place (see
// engine/sprites/CookedImage.h). LEVEL is Zstandard's, 1..19 (default 3). The build
// runs it for every picture of the resource root; exit code 1 and one line naming
// the file when the PNG cannot be read or the cooked file cannot be written.

#include "engine/sprites/CookedImage.h"
#include "engine/sprites/Image.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kDefaultLevel = 3;

int usage()
{
    std::fprintf(stderr, "usage: cook_atlases PICTURE.png COOKED.ktx2 [LEVEL 1..19]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
        return usage();
    const std::string picture = argv[1];
    const std::string cooked = argv[2];
    int level = kDefaultLevel;
    if (argc == 4) {
        char* end = nullptr;
        level = static_cast<int>(std::strtol(argv[3], &end, 10));
        if (*end != '\0' || level < 1 || level > 19)
            return usage();
    }
    // A cooked file holds what the renderer could hold: the largest side any texture may have.
    engine::Image::setMaxSide(engine::Image::LARGEST_MAX_SIDE);
    engine::Image image;
    std::string error;
    if (!image.decodePng(picture, error)) {
        std::fprintf(stderr, "cook_atlases: %s: %s\n", picture.c_str(), error.c_str());
        return 1;
    }
    if (!engine::CookedImage::writeFile(cooked, image.getPixels().data(), image.getWidth(), image.getHeight(), level,
                                        error)) {
        std::fprintf(stderr, "cook_atlases: %s: %s\n", cooked.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
