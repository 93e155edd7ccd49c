#pragma once
// Replaces a file atomically and durably: the text goes to a temporary file
// beside the target ("<target>.tmp"), which is synced and renamed over the
// target, then the directory is synced. After a crash at any moment the target
// holds the old or the new text, never a mix; after a failed write it holds the
// old text and the temporary file is gone.
//
// The writer can be told to fail at one of its steps, as a full disk or a dying
// card would, so that what callers do with a failed write can be tried without
// such a disk.

#include <cstddef>
#include <string>

namespace engine {

class AtomicFileWriter {
public:
    AtomicFileWriter() = delete;

    enum class FaultStep {
        None,
        // The disk fills after `atByte` bytes of the temporary file (ENOSPC).
        Write,
        // Syncing the temporary file fails (EIO).
        Sync,
        // Renaming it over the target fails (EACCES).
        Rename,
        // The file is in place, but syncing its directory fails (EIO).
        SyncDirectory,
    };
    struct Fault {
        FaultStep step = FaultStep::None;
        std::size_t atByte = 0;
    };
    // Every write fails so until a fault with FaultStep::None replaces it.
    static void setFault(Fault fault);

    // `target` is a path as it stands (a link is replaced, not followed). False
    // with `error` naming the step and the system's reason when the write failed.
    static bool replace(const std::string& target, const std::string& text, std::string& error);
};

} // namespace engine
