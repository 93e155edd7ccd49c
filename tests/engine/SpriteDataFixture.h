#pragma once
// EngineTest with the test fixtures as the resource root, the "sprites" folder searched
// and images at twice the design resolution. tests/fixtures/sprites/sheet.plist holds
// "mob.png" (80 x 160 pixels, 40 x 80 units) and "small.png" on a 128 x 160 texture.

#include "EngineFixture.h"

#include "engine/platform/FileUtils.h"

class SpriteDataTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_TEST_DATA_DIR);
        engine::FileUtils::getInstance().setSearchPaths({"sprites"});
        engine::Director::getInstance()->setContentScaleFactor(2);
    }
};
