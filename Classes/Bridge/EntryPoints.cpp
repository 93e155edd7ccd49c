/*
 * Forwards the host's native calls to HostCallbacks, turning JNI types into plain ones.
 */
#include "Bridge/EntryPoints.h"

#if SHYGLIMPSE_HAVE_JNI

#include "Bridge/HostCallbacks.h"
#include "engine/platform/JniHost.h"

extern "C" {

JNIEXPORT jfloat JNICALL SHYGLIMPSE_JNI_NAME(SHYGLIMPSE_JNI_HOST, windowSizeX)(JNIEnv*, jclass)
{
    return HostCallbacks::windowSizeX();
}

JNIEXPORT jfloat JNICALL SHYGLIMPSE_JNI_NAME(SHYGLIMPSE_JNI_HOST, windowSizeY)(JNIEnv*, jclass)
{
    return HostCallbacks::windowSizeY();
}

JNIEXPORT void JNICALL SHYGLIMPSE_JNI_NAME(SHYGLIMPSE_JNI_HINT, hintNormCompleted)(JNIEnv*, jclass, jboolean achieved)
{
    // Any value other than JNI_FALSE counts as achieved, not just JNI_TRUE.
    HostCallbacks::hintNormCompleted(achieved != JNI_FALSE);
}

JNIEXPORT void JNICALL SHYGLIMPSE_JNI_NAME(SHYGLIMPSE_JNI_TWEET, tweetCompleted)(JNIEnv*, jclass, jboolean achieved)
{
    HostCallbacks::tweetCompleted(achieved != JNI_FALSE);
}

#ifndef __ANDROID__
JNIEXPORT jint JNICALL JNI_OnLoad_shyglimpse(JavaVM* vm, void*)
{
    // DesktopJavaVM registers its VM before the host class is loaded, so this sets up only a VM
    // that was started elsewhere.
    if (!engine::JniHelper::getJavaVM()) {
        engine::JniHelper::setJavaVM(vm);
        engine::JniHost::install();
    }
    return JNI_VERSION_1_8;
}
#endif

} // extern "C"

#endif
