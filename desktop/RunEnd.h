#pragma once
// What a run checks before it may end as a success: every file it was asked to
// write is whole on disk, and the last save of the player's progress reached
// the disk. Each failure is one line for the program's error output; the
// program then exits 1.

#include <fstream>
#include <string>

// Flushes and closes `out`, the stream of `file`; false with `error` set when
// any write to it failed, so that the file is cut short.
bool closeWrittenFile(std::ofstream& out, const std::string& file, std::string& error);

// False with `error` set when the settings store's last flush failed: the file
// on disk holds less than the run saved.
bool progressIsSaved(std::string& error);
