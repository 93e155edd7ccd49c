#pragma once
// A fresh folder of its own under the system's temporary directory, removed with
// everything in it when the object goes: where a stage tool's, a script's, a
// screenshot's or the demo's run keeps the settings store, so that such a run
// starts from no saved progress and never touches the player's.

#include <string>

class ScratchDirectory {
public:
    ScratchDirectory() = default;
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory();

    // False with `error` set when no folder can be made.
    bool create(std::string& error);
    // Empty until created.
    const std::string& getPath() const { return path; }

private:
    std::string path;
};
