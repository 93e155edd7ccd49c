/*
 * Launches the real AppDelegate on a headless runner and checks what a launch leaves behind in the
 * engine's shared objects: the Director's window and view, the sprite-frame cache, the search
 * paths, and the requests made to the host and the audio backend. Each test builds a runner, then
 * an AppDelegate, then calls launch(); a recorder has to be in place before that call to catch
 * what the launch does. The fixture points the file utilities at a new writable folder and at the
 * game's resources, and collects log lines and host requests for the whole test.
 */
#include "AppDelegate.h"
#include "ResourceCatalogue.h"
#include "Utils/SoundManager.h"
#include "support/LogCapture.h"
#include "support/RecordingHostHandler.h"
#include "support/RecordingAudioBackend.h"

#include "engine/audio/AudioEngine.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

class Launch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp() writes the chosen name over the X's, so this has to be a writable array and
        // not a pointer to a literal. Afterwards `pattern` holds the folder's path.
        char pattern[] = "/tmp/shyglimpse-app-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        FileUtils::getInstance().setWritablePath(pattern);
        FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_RESOURCE_DIR);
    }

    bool logged(const std::string& text) const
    {
        // The whole line has to match; a line that merely contains `text` does not count.
        for (const std::string& line : lines)
            if (line == text)
                return true;
        return false;
    }

    LogCapture log;
    // Refers into `log`, so it has to stay declared after it.
    std::vector<std::string>& lines = log.lines;
    RecordingHostHandler host;
};

TEST_F(Launch, DesignSizeScaleAndWindowFollowTheFrame)
{
    struct Case {
        Size frame;
        Size design;
        Size window;
    };
    // The window keeps the design's width and takes its height from the frame's shape: 1080 x 1920
    // gives 1920 * 320 / 1080 = 568.9, hence 569, and 1920 x 1080 gives 1080 * 480 / 1920 = 270.
    const Case cases[] = {
        {{1080, 1920}, {320, 480}, {320, 569}},
        {{1920, 1080}, {480, 320}, {480, 270}},
        {{640, 960}, {320, 480}, {320, 480}},
        {{800, 800}, {480, 320}, {480, 480}}, // a square frame counts as landscape
    };
    for (const Case& c : cases) {
        // The log runs through the whole test, so without this a line from an earlier case could
        // satisfy the check below.
        lines.clear();
        HeadlessRunner runner(c.frame);
        AppDelegate app;
        ASSERT_TRUE(runner.launch(app));
        Director* director = Director::getInstance();
        EXPECT_EQ(director->getWinSize(), c.window);
        EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 2.0f);
        EXPECT_EQ(director->getOpenGLView()->getTitle(), "Zantro Game");
        EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
        EXPECT_TRUE(logged(formatString("windowSize %f x %f", c.window.width, c.window.height)));
        const HostRequests told = host.takeRequests();
        ASSERT_FALSE(told.empty());
        // The window size has to be the first thing the host hears; later requests are left open.
        EXPECT_EQ(told.front(), (HostRequestSeen{"setWindowSize", {c.window.width, c.window.height}}));
        EXPECT_NE(director->getRunningScene(), nullptr);
    }
}

TEST_F(Launch, AnExistingViewIsKeptWithItsTitle)
{
    HeadlessRunner runner(Size(640, 960));
    // Set before launch(), so that the delegate finds a view already there. It must keep that view
    // and still give it the design size.
    Director::getInstance()->setOpenGLView(View::create("the platform's own"));
    AppDelegate app;
    ASSERT_TRUE(runner.launch(app));
    EXPECT_EQ(Director::getInstance()->getOpenGLView()->getTitle(), "the platform's own");
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(320, 480));
}

TEST_F(Launch, PreloadsMusicThenEffectsAndLoadsTheSheetsInOrder)
{
    HeadlessRunner runner(Size(640, 960));
    // Installed before launch(), or the preloads would go by unrecorded.
    const auto calls = RecordingAudioBackend::install();
    AppDelegate app;
    ASSERT_TRUE(runner.launch(app));
    std::vector<std::string> expected;
    for (const char* music : kMusicFiles)
        expected.push_back(std::string("preloadMusic ") + music);
    for (const char* effect : kEffectFiles)
        expected.push_back(std::string("preloadEffect ") + effect);
    // Guards the range taken in the next line. The launch may make more audio calls after the
    // preloads, so only the head of the journal is compared.
    ASSERT_GE(calls->size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(calls->begin(), calls->begin() + static_cast<long>(expected.size())), expected);
    for (const char* sheet : kLaunchSpriteSheets)
        EXPECT_TRUE(SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(sheet)) << sheet;
    EXPECT_EQ(FileUtils::getInstance().getSearchPaths(),
              (std::vector<std::string>{"particle/", "images/", "data/", "fonts/", "sounds/", "plist/"}));
}

TEST_F(Launch, TriesTheSevenSheetsInTheirFixedOrder)
{
    // The sprite-frame cache keeps no order; but with no data at all each sheet
    // fails with one error line naming it, and those lines come in load order.
    char empty[] = "/tmp/shyglimpse-nodata-XXXXXX";
    // A folder with nothing in it becomes the resource root, which makes the sheets fail to load.
    ASSERT_NE(mkdtemp(empty), nullptr);
    FileUtils::getInstance().setResourceRoot(empty);
    {
        HeadlessRunner runner(Size(640, 960));
        AppDelegate app;
        ASSERT_TRUE(runner.launch(app));
    }
    FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_RESOURCE_DIR);
    std::filesystem::remove(empty);
    const std::vector<std::string> order{
        "main_gameimage1.plist",        "title_gameimage.plist",       "main_gameimage_mob.plist",
        "main_gameimage_target1.plist", "main_gameimage_target2.plist", "main_gameimage_effect.plist",
        "help_gameimage.plist",
    };
    std::vector<std::string> tried;
    // Walks the log in the order it was written, so `tried` ends up in load order. No sheet name
    // is contained in another, so a line naming one sheet adds one entry.
    for (const std::string& line : lines)
        for (const std::string& sheet : order)
            if (line.find(sheet) != std::string::npos)
                tried.push_back(sheet);
    // Then the first scene, the title, loads its own sheet once more.
    ASSERT_EQ(tried.size(), order.size() + 1);
    // The size check above makes these seven and the one after them exist.
    EXPECT_EQ(std::vector<std::string>(tried.begin(), tried.begin() + 7), order);
    EXPECT_EQ(tried.back(), "title_gameimage.plist");
}

TEST_F(Launch, BackgroundAndForegroundOutsideAPlayResumeAtOnce)
{
    // Drops a sound manager left by an earlier test, so that the one used here starts afresh with
    // this launch. It is dropped again at the end for the tests that follow.
    SoundManager::destroyInstance();
    HeadlessRunner runner(Size(640, 960));
    const auto calls = RecordingAudioBackend::install();
    AppDelegate app;
    ASSERT_TRUE(runner.launch(app));
    // A looping effect, so that pausing and resuming every effect has one to act on.
    const unsigned int loop = SoundManager::getInstance()->playSound("SE_Voice.mp3", true, 1.0f, 0.0f, 1.0f);
    calls->clear();
    runner.enterBackground();
    Director* director = Director::getInstance();
    EXPECT_TRUE(director->isPaused());
    EXPECT_FALSE(director->isAnimating());
    runner.enterForeground();
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(director->isAnimating());
    // Coming back mirrors going away: the music is paused first and resumed last, with the effect
    // in between.
    EXPECT_EQ(*calls, (std::vector<std::string>{"pauseMusic", "pauseEffect " + std::to_string(loop),
                                                "resumeEffect " + std::to_string(loop), "resumeMusic"}));
    SoundManager::destroyInstance();
}

} // namespace
