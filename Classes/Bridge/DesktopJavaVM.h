#pragma once
// The bridge's desktop part: a Java VM started inside this process, for the
// desktop program's reference host (see JavaHost.h) and the bridge tests. Once
// started it is the process's VM in the engine's JNI utility, through which
// every request goes. On Android the host activity owns the VM and this never
// starts one.

#include <functional>
#include <string>
#include <vector>

class DesktopJavaVM {
public:
    struct Settings {
        // Folders and jars, ':' separated (becomes -Djava.class.path).
        std::string classPath;
        // Further VM options as on the java command line, e.g. "-Xcheck:jni".
        std::vector<std::string> options;
        // Receives each line the VM itself prints (its warnings, -Xcheck:jni
        // reports); when empty the VM prints to stderr. Java's System.out and
        // System.err are not routed here.
        std::function<void(const std::string& line)> output;
    };

    // Starts the VM. The JDK is the one named by JAVA_HOME, else the one of the
    // javac on PATH, else the one found when the game was configured; libjvm.so
    // is opened at run time. Only one VM per process: false with the reason when
    // there is one already, when the build has no JDK or none is found, or when
    // the VM refuses to start.
    static bool start(const Settings& settings, std::string& reason);
};
