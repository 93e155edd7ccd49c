// The bitmap-font reader: a font description with any contents; its pages may
// name the small picture that lies beside it.

#include "FuzzSupport.h"

#include "engine/labels/BMFontLoader.h"
#include "engine/labels/FontAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = [] {
        for (const char* page : {"tiny.png", "main_font.png", "time_font_white.png"})
            fuzz::copyFixture("fonts/tiny.png", page);
        return true;
    }();
    (void)prepared;
    fuzz::writeFile("font.fnt", fuzz::asText(data, size));
    engine::BMFontLoader::load("font.fnt");
    fuzz::endRun();
    return 0;
}
