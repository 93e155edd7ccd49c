#pragma once
// The reference Java host for the desktop program: a Java VM started inside
// the program (DesktopJavaVM.h) with the host jar built next to it, so that
// every request of a play reaches the reference host, which prints one line
// per request ("host: showOptionalAd(3)") on stderr.
//
// Without it every request is a logged no-op and the game goes on.

#include <string>

// Starts the VM with the host jar `jar` (the program finds it beside itself) and
// loads the host activity class. False, with the reason, when the build has no
// JDK, no JDK is found at run time, the jar is missing or the host class does
// not load. Without `echo` the host serves requests without printing them.
bool startJavaHost(const std::string& jar, std::string& reason, bool echo = true);
