// The native side's first code on Android. The host activity loads
// libshyglimpse.so: JNI_OnLoad hands the Java VM to the engine's JNI utility,
// then the engine's Android glue calls androidApplicationInit once before the
// launch, which creates the one application object.

#include "AppDelegate.h"
#include "engine/platform/Application.h"
#include "engine/platform/JniHelper.h"

#include <android/log.h>

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    engine::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_6;
}

void androidApplicationInit(JNIEnv*)
{
    __android_log_print(ANDROID_LOG_DEBUG, "main", "androidApplicationInit");
    // The activity may be created again in the same process; the application
    // object is made once and lives as long as the process.
    if (!engine::Application::getInstance())
        new AppDelegate();
}

} // extern "C"
