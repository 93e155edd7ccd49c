// File output of the generator: folders, text files and the property-list prologue.
#pragma once

#include <string>

namespace gen {

void makeFolders(const std::string& path);
std::string parentFolder(const std::string& path);
void writeText(const std::string& path, const std::string& text);
void copyFile(const std::string& from, const std::string& to);
// Runs a shell command; throws when it fails.
void run(const std::string& command);
std::string plistHeader();
// Shortest text for a real number that still reads back as the same float.
std::string real(double v);

}  // namespace gen
