#include "RenderFixture.h"

#include "engine/progress/ProgressTimer.h"
#include "engine/sprites.h"

using namespace engine;

TEST_F(RenderTest, ABarGrowingFromTheLeftShowsItsPercentageOfTheSpriteUncut)
{
    // quadrants.png (16 x 16 pixels) at 5 times is 40 x 40 units around (160, 240):
    // pixel columns [280, 360), rows from the top [440, 520); one texel is 10 pixels.
    constexpr int left = 280, top = 440, side = 80;
    const auto pictureAt = [](int column, int row) {
        const bool leftHalf = column < left + side / 2, topHalf = row < top + side / 2;
        return topHalf ? (leftHalf ? GREEN : BLUE) : (leftHalf ? WHITE : RED);
    };
    for (const float percentage : {0.0f, 25.0f, 50.0f, 100.0f}) {
        SCOPED_TRACE(testing::Message() << "percentage " << percentage);
        scene->removeAllChildren();
        Sprite* sprite = Sprite::create("render/quadrants.png");
        ASSERT_NE(sprite, nullptr);
        // Nearest texels, so the pixel just inside the bar's edge shows the picture
        // unblended and a squashed picture cannot pass for a cut one.
        sprite->getTexture()->setAliasTexParameters();
        ProgressTimer* bar = ProgressTimer::create(sprite);
        bar->setType(ProgressTimer::Type::BAR);
        bar->setMidpoint(Vec2(0, 0.5f));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPercentage(percentage);
        bar->setScale(5);
        bar->setPosition(160, 240);
        scene->addChild(bar);
        draw();

        const int edge = left + static_cast<int>(side * percentage / 100);
        int wrong = 0;
        for (int row = top - 2; row < top + side + 2; ++row)
            for (int column = left - 2; column < left + side + 2; ++column) {
                const bool shown = column >= left && column < edge && row >= top && row < top + side;
                const Rgb expected = shown ? pictureAt(column, row) : BLACK;
                const Rgb actual = pixel(column, row);
                if (actual != expected && wrong++ == 0)
                    ADD_FAILURE() << "first wrong pixel at column " << column << " row " << row << ": " << actual[0]
                                  << "," << actual[1] << "," << actual[2] << " instead of " << expected[0] << ","
                                  << expected[1] << "," << expected[2];
            }
        EXPECT_EQ(wrong, 0) << "wrong pixels in and around the bar's box";
    }
}
