/*
 * Wraps the file system, the shell and number formatting for the code that writes data files.
 * writeText and copyFile create the target's parent folder first, and failures are thrown as
 * exceptions.
 */
#include "Files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace gen {

void makeFolders(const std::string& path) { std::filesystem::create_directories(path); }

std::string parentFolder(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

void writeText(const std::string& path, const std::string& text) {
    makeFolders(parentFolder(path));
    // Binary mode keeps line ends as given on every platform.
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

void copyFile(const std::string& from, const std::string& to) {
    makeFolders(parentFolder(to));
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("command failed: " + command);
}

std::string plistHeader() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n";
}

std::string real(double v) {
    char buffer[64];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, v);
        // Takes the first precision that reads back exactly and has no exponent: 270 gives 3e+02,
        // 2.7e+02, then 270.
        if (std::strchr(buffer, 'e') == nullptr && std::strtod(buffer, nullptr) == v) break;
    }
    std::string text = buffer;
    // Marks whole numbers as reals, so 270 becomes 270.0.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

}  // namespace gen
