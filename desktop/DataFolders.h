#pragma once
// Where the program's data lies: beside its own executable, never at a path
// compiled in. Installed, bin/shyglimpse finds share/shyglimpse/ (the resource
// folders, the cooked pictures in cooked/, the Java host in java/). The build
// tree has the same shape: build/desktop/shyglimpse finds build/share/shyglimpse,
// a link to the checkout's Resources/, the cooked pictures at build/cooked and the
// Java host at build/host.
// So a built program runs without options, and a moved or unpacked one too.

#include <string>

struct DataFolders {
    // The resource root; "" when there is none beside the executable.
    std::string resources;
    // The cooked pictures of that root; "" when there are none (the PNGs alone).
    std::string cooked;
    // The reference Java host's jar; "" when there is none.
    std::string hostJar;
};

// The folders beside `executable` (a path to the program's file, links resolved or not).
DataFolders findDataBeside(const std::string& executable);

// The running program's own file ("" where the system does not tell).
std::string runningExecutable();
