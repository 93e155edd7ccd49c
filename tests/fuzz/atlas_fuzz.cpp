// The sprite-sheet loader: a sheet with any contents beside a real texture.

#include "FuzzSupport.h"

#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <cmath>

// Each run writes the input as sheet.plist, loads it through the shared frame cache and unloads it
// again, so that no frames carry over into the next input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = (fuzz::copyFixture("sprites/sheet.png", "sheet.png"), true);
    (void)prepared;
    fuzz::writeFile("sheet.plist", fuzz::asText(data, size));
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    if (cache.addSpriteFramesWithFile("sheet.plist")) {
        fuzz::require(cache.isSpriteFramesWithFileLoaded("sheet.plist"), "a loaded sheet is known");
        cache.removeSpriteFramesFromFile("sheet.plist");
    }
    // Checked after a refused sheet too: a load that fails halfway must not leave frames behind.
    fuzz::require(cache.getSpriteFrameCount() == 0, "unloading a sheet removes its frames");
    cache.removeSpriteFrames();
    fuzz::endRun();
    return 0;
}
