// The data set is made by tools/generate and must come out the same every time:
// the generator, built from this checkout and run into a scratch folder, writes
// Resources/ byte for byte as committed. Where the generator's packages are
// missing (tools/setup installs them) the tests are skipped, saying which.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What tools/generate hands the generator besides its folders.
const char* const kFontDir = "/usr/share/fonts/truetype/dejavu";
const char* const kFontLicence = "/usr/share/doc/fonts-dejavu-core/copyright";

fs::path checkout() { return fs::weakly_canonical(fs::path(SHYGLIMPSE_TEST_DATA_DIR) / ".." / ".."); }

fs::path resources() {
    if (const char* env = std::getenv("SHYGLIMPSE_RESOURCE_DIR"); env && *env) return env;
    return checkout() / "Resources";
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The exit status of a shell command, or -1 when it did not exit by itself.
int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The packages of tools/setup that are not there, by what is missing.
std::string missingPackages() {
    std::string missing;
    if (run("pkg-config --exists cairo cairo-ft freetype2") != 0) missing += " cairo (libcairo2-dev)";
    for (const char* tool : {"sox", "lame", "cmake", "c++"}) {
        if (run(std::string("command -v ") + tool + " >/dev/null 2>&1") != 0) missing += std::string(" ") + tool;
    }
    for (const fs::path& font : {fs::path(kFontDir) / "DejaVuSans.ttf", fs::path(kFontDir) / "DejaVuSans-Bold.ttf",
                                fs::path(kFontLicence)}) {
        if (!fs::is_regular_file(font)) missing += " " + font.string();
    }
    return missing;
}

fs::path makeScratch() {
    std::string pattern = (fs::temp_directory_path() / "shyglimpse-generator-XXXXXX").string();
    return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

class Generator : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = missingPackages();
        if (!missing.empty()) {
            GTEST_SKIP() << "the data generator cannot be built here, missing:" << missing
                         << ". tools/setup installs what it needs.";
        }
        scratch = makeScratch();
        ASSERT_FALSE(scratch.empty());
        ASSERT_TRUE(build()) << readFile(buildFolder() / "build.log");
    }
    void TearDown() override {
        if (!scratch.empty()) fs::remove_all(scratch);
    }

    // Apart from the game's build (as tools/generate does), beside the test program, so
    // that a second run builds only what changed; once per test program.
    static fs::path buildFolder() { return fs::read_symlink("/proc/self/exe").parent_path() / "data_generator"; }
    // Each test runs in a process of its own, and two may reach here at once: the
    // build folder is taken in turn.
    static bool build() {
        static const int status = [] {
            fs::create_directories(buildFolder());
            const int lock = open((buildFolder() / ".lock").c_str(), O_CREAT | O_RDWR, 0644);
            if (lock >= 0)
                flock(lock, LOCK_EX);
            const int result = run("cmake -S " + quoted(checkout() / "tools" / "generator") + " -B " +
                                   quoted(buildFolder()) + " -DCMAKE_BUILD_TYPE=Release > " +
                                   quoted(buildFolder() / "build.log") + " 2>&1 && cmake --build " +
                                   quoted(buildFolder()) + " -j 2 >> " + quoted(buildFolder() / "build.log") +
                                   " 2>&1");
            if (lock >= 0)
                close(lock);
            return result;
        }();
        return status == 0;
    }
    static fs::path program() { return buildFolder() / "shyglimpse_datagen"; }

    fs::path scratch;
};

// Every file under `root`, by its path relative to it.
std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
    }
    return files;
}

}  // namespace

TEST_F(Generator, RewritesResourcesByteForByte) {
    const fs::path out = scratch / "Resources";
    const std::string command = quoted(program()) + " --resources " + quoted(out) + " --docs " + quoted(scratch / "docs") +
                                " --font-dir " + quoted(kFontDir) + " --font-licence " + quoted(kFontLicence) +
                                " --scratch " + quoted(scratch / "work") + " > " + quoted(scratch / "run.log") + " 2>&1";
    ASSERT_EQ(run(command), 0) << readFile(scratch / "run.log");

    const std::set<std::string> committed = filesUnder(resources()), written = filesUnder(out);
    EXPECT_EQ(written, committed);
    std::vector<std::string> changed;
    for (const std::string& file : committed) {
        if (written.count(file) && readFile(resources() / file) != readFile(out / file)) changed.push_back(file);
    }
    std::ostringstream list;
    for (const std::string& file : changed) list << "\n  " << file;
    EXPECT_TRUE(changed.empty()) << "files the generator writes otherwise:" << list.str();
}

TEST_F(Generator, RefusesAnUnknownOptionWithOneLine) {
    const std::string log = (scratch / "refused.log").string();
    EXPECT_EQ(run(quoted(program()) + " --resources " + quoted(scratch / "Resources") + " --colour blue 2> '" + log + "'"),
              2);
    const std::string text = readFile(log);
    EXPECT_EQ(text, "shyglimpse_datagen: unknown option '--colour'\n");
    EXPECT_FALSE(fs::exists(scratch / "Resources")) << "nothing is written when the options are wrong";
}
