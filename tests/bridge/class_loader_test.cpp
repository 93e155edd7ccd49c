/*
 * Checks that JniHelper can find a class through the loader of a class it is given, and that it
 * goes back to FindClass when that loader is taken away. The helper loads a class from a jar
 * outside the class path; the test looks the same class up before, during and after the loader is
 * set. The loader stays set between calls, so the test has to reset it at its end.
 */
#include "JvmTest.h"

#include "Bridge/NativeInterface.h"
#include "engine/platform/JniHelper.h"

#if SHYGLIMPSE_HOST_HEADERS_BUILT

namespace {

constexpr const char* kLoaderOnly = "com/zantrogame/shyglimpse/loaderonly/LoaderOnlyHost";

// Loads the class through a class loader of its own over the jar that is not on the
// class path, as an Android app's classes stand to a thread the engine attached.
jclass loadThroughItsOwnLoader(JNIEnv* env)
{
    // Each call is checked before the next, as -Xcheck:jni asks.
    const auto ok = [env] { return engine::JniHelper::takeException(env).empty(); };
    jclass fileClass = env->FindClass("java/io/File");
    jobject file = env->NewObject(fileClass, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"),
                                  env->NewStringUTF(SHYGLIMPSE_LOADER_ONLY_JAR));
    if (!ok())
        return nullptr;
    jobject uri = env->CallObjectMethod(file, env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
    if (!ok())
        return nullptr;
    jclass uriClass = env->FindClass("java/net/URI");
    jobject url = env->CallObjectMethod(uri, env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"));
    if (!ok())
        return nullptr;
    jobjectArray urls = env->NewObjectArray(1, env->FindClass("java/net/URL"), url);
    jclass loaderClass = env->FindClass("java/net/URLClassLoader");
    // newInstance without a parent argument uses the system class loader as parent, so classes on
    // the class path stay reachable through the new loader.
    jobject loader = env->CallStaticObjectMethod(
        loaderClass, env->GetStaticMethodID(loaderClass, "newInstance", "([Ljava/net/URL;)Ljava/net/URLClassLoader;"),
        urls);
    if (!ok())
        return nullptr;
    // loadClass takes the name with dots, while FindClass and kLoaderOnly use slashes.
    jobject loaded = env->CallObjectMethod(
        loader, env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;"),
        env->NewStringUTF("com.zantrogame.shyglimpse.loaderonly.LoaderOnlyHost"));
    return ok() ? static_cast<jclass>(loaded) : nullptr;
}

} // namespace

using AppClassLoader = JvmTest;

TEST_F(AppClassLoader, ClassesAreLookedUpThroughTheLoaderOfTheAppsClass)
{
    JNIEnv* env = engine::JniHelper::getEnv();
    engine::JniMethodInfo info;
    EXPECT_FALSE(engine::JniHelper::getStaticMethodInfo(info, kLoaderOnly, "answer", "()I")) << "not on the class path";
    // Taking the log here also empties it, so the count further down covers only the later
    // lookups.
    EXPECT_EQ(takeLog().size(), 1u);

    // The frame frees the local references made while loading. setClassLoaderFrom must come before
    // the pop, since appClass is dead after it; the lookup that follows shows that the loader
    // outlives the frame.
    env->PushLocalFrame(32);
    jclass appClass = loadThroughItsOwnLoader(env);
    ASSERT_NE(appClass, nullptr);
    ASSERT_TRUE(engine::JniHelper::setClassLoaderFrom(env, appClass));
    env->PopLocalFrame(nullptr);

    ASSERT_TRUE(engine::JniHelper::getStaticMethodInfo(info, kLoaderOnly, "answer", "()I"));
    const jint answer = info.env->CallStaticIntMethod(info.classID, info.methodID);
    EXPECT_FALSE(info.env->ExceptionCheck());
    EXPECT_EQ(answer, 42);
    // The lookup hands over classID as a local reference, which the caller deletes.
    info.env->DeleteLocalRef(info.classID);
    // The loader's parents still bring the host; a class no loader knows is one line.
    showWallAd();
    EXPECT_EQ(JavaTestVM::takeRequests(), "showWallAd()\n");
    EXPECT_FALSE(engine::JniHelper::getStaticMethodInfo(info, "com/example/Nowhere", "call", "()V"));
    EXPECT_FALSE(JavaTestVM::exceptionPending());
    const auto log = takeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("class com/example/Nowhere not found"), std::string::npos) << log[0];

    EXPECT_TRUE(engine::JniHelper::setClassLoaderFrom(env, nullptr));
    EXPECT_FALSE(engine::JniHelper::getStaticMethodInfo(info, kLoaderOnly, "answer", "()I")) << "FindClass again";
}

#endif
