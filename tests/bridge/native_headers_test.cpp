// javac writes the natives of the host classes as Java declares them. With those
// headers and ours in one file, a return or parameter type that differs is a
// conflicting declaration and stops the build; the test then shows the names agree.
#include "Bridge/EntryPoints.h"

#include <gtest/gtest.h>

#if SHYGLIMPSE_HOST_HEADERS_BUILT
#include "com_zantrogame_shyglimpse_HintHelper.h"
#include "com_zantrogame_shyglimpse_ShyGlimpse.h"
#include "com_zantrogame_shyglimpse_TwitterRewardHelper.h"

TEST(NativeHeaders, EntryPointsAreTheFunctionsJavaDeclares)
{
    EXPECT_EQ(&SHYGLIMPSE_JNI_NAME(SHYGLIMPSE_JNI_HOST, windowSizeX), &Java_com_zantrogame_shyglimpse_ShyGlimpse_windowSizeX);
    EXPECT_EQ(&SHYGLIMPSE_JNI_NAME(SHYGLIMPSE_JNI_HOST, windowSizeY), &Java_com_zantrogame_shyglimpse_ShyGlimpse_windowSizeY);
    EXPECT_EQ(&SHYGLIMPSE_JNI_NAME(SHYGLIMPSE_JNI_HINT, hintNormCompleted),
              &Java_com_zantrogame_shyglimpse_HintHelper_hintNormCompleted);
    EXPECT_EQ(&SHYGLIMPSE_JNI_NAME(SHYGLIMPSE_JNI_TWEET, tweetCompleted),
              &Java_com_zantrogame_shyglimpse_TwitterRewardHelper_tweetCompleted);
}
#endif
