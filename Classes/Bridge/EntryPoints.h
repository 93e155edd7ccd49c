#pragma once
// The native methods of the host classes, exported under their JNI names. The
// names follow from the class paths set at build time (BridgeSettings.h):
// "Java_" + the class path with '_' written "_1" and '/' written '_' + "_" +
// the method. Also JNI_OnLoad_shyglimpse, through which a desktop Java VM takes
// this program for the host's native library "shyglimpse" (on Android the host
// loads libshyglimpse.so, whose JNI_OnLoad is in jni/).

#include "engine/platform/JniHelper.h"

#if SHYGLIMPSE_HAVE_JNI

#define SHYGLIMPSE_JNI_NAME_(classPrefix, method) classPrefix##_##method
#define SHYGLIMPSE_JNI_NAME(classPrefix, method) SHYGLIMPSE_JNI_NAME_(classPrefix, method)

extern "C" {

// Window size in design units.
JNIEXPORT jfloat JNICALL SHYGLIMPSE_JNI_NAME(SHYGLIMPSE_JNI_HOST, windowSizeX)(JNIEnv* env, jclass hostClass);
JNIEXPORT jfloat JNICALL SHYGLIMPSE_JNI_NAME(SHYGLIMPSE_JNI_HOST, windowSizeY)(JNIEnv* env, jclass hostClass);
JNIEXPORT void JNICALL SHYGLIMPSE_JNI_NAME(SHYGLIMPSE_JNI_HINT, hintNormCompleted)(JNIEnv* env, jclass hintClass,
                                                                                  jboolean achieved);
JNIEXPORT void JNICALL SHYGLIMPSE_JNI_NAME(SHYGLIMPSE_JNI_TWEET, tweetCompleted)(JNIEnv* env, jclass tweetClass,
                                                                                jboolean achieved);

#ifndef __ANDROID__
JNIEXPORT jint JNICALL JNI_OnLoad_shyglimpse(JavaVM* vm, void* reserved);
#endif

} // extern "C"

#endif
