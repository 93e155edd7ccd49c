/*
 * Starts the Java host through the program's own startJavaHost and checks that requests reach it
 * and that a second start is refused.
 */
#include "JavaTestVM.h"

#include "Bridge/JavaHost.h"
#include "Bridge/NativeInterface.h"
#include "engine/platform/JniHelper.h"

#include <gtest/gtest.h>

namespace {

TEST(JavaHost, ProgramStartsTheReferenceHostWhichReceivesEveryRequest)
{
#ifndef SHYGLIMPSE_TEST_CLASS_PATH
    GTEST_SKIP() << "no JDK: the reference host is not built (scripts/setup installs openjdk-17-jdk-headless)";
#else
    // The start must create the VM itself, so a process that already has one cannot run this test.
    if (engine::JniHelper::hasJavaVM())
        GTEST_SKIP() << "this process runs a Java VM already; run this test on its own (ctest does)";
    std::string reason;
    ASSERT_TRUE(startJavaHost(SHYGLIMPSE_HOST_JAR, reason)) << reason;
    setWindowSize(320.0f, 568.0f);
    showInterstitialAdWithCount(3);
    EXPECT_EQ(JavaTestVM::takeRequests(), "setWindowSize(320.0, 568.0)\nshowOptionalAd(3)\n");
    EXPECT_FALSE(startJavaHost(SHYGLIMPSE_HOST_JAR, reason));
    EXPECT_EQ(reason, "this process already has a Java VM");
#endif
}

} // namespace
