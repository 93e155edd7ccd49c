// The commands that README.md and docs/ give a reader to type, run against the
// built program in a scratch copy of the checkout, and what they make compared
// with what is committed: the docs are true as long as this passes.
//
// Every line of a fenced `sh` block runs, in order, one shell per block, from
// the scratch checkout's root, with HOME, XDG_DATA_HOME and TMPDIR inside the
// scratch folder (no run reads or changes the player's progress) and the window
// off screen; a block that has not ended after 15 minutes fails. The few lines
// that cannot run here are listed in kNotRun with what is checked of them
// instead; a listed line the docs no longer hold fails too.

#include "ScratchDirectory.h"

#include "engine/sprites/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = SHYGLIMPSE_SOURCE_DIR;
const char* const kProgram = SHYGLIMPSE_PROGRAM;

enum class NotRunBecause {
    // It builds, installs or takes minutes: every file it names must exist
    // (a benchmark built into build/*/bench/ by its source in bench/), and every
    // -D option it sets must be one of the build's.
    Builds,
    // It runs until the window is closed: it runs with --ticks 60 instead.
    Endless,
    // It names the reader's own files: its options must be the program's.
    ReadersOwn,
};

struct NotRun {
    const char* command;
    NotRunBecause because;
};

const NotRun kNotRun[] = {
    {"scripts/play", NotRunBecause::Builds},
    {"scripts/test --web", NotRunBecause::Builds},
    {"scripts/web", NotRunBecause::Builds},
    {"scripts/web --serve", NotRunBecause::Builds},
    {"scripts/web && (cd tests/web && npm ci)", NotRunBecause::Builds},
    {"node tests/web/screenshot.mjs docs/screens/web_title.png", NotRunBecause::Builds},
    {"cmake -S . -B build/rel -DCMAKE_BUILD_TYPE=Release -DSHYGLIMPSE_TESTS=OFF && cmake --build build/rel -j",
     NotRunBecause::Builds},
    {"build/rel/bench/sprites_bench; build/rel/bench/plist_bench; build/rel/bench/actions_bench",
     NotRunBecause::Builds},
    {"build/rel/bench/play_bench; build/rel/bench/soak_bench", NotRunBecause::Builds},
    {"bench/count_action_instructions build/rel", NotRunBecause::Builds},
    {"bench/compare", NotRunBecause::Builds},
    {"bench/compare --quick", NotRunBecause::Builds},
    {"SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 build/rel/bench/startup_bench", NotRunBecause::Builds},
    {"SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 build/rel/bench/fill_bench", NotRunBecause::Builds},
    {"SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 0,1 build/rel/bench/startup_bench",
     NotRunBecause::Builds},
    {"cmake -S . -B build/dev -DCMAKE_BUILD_TYPE=Debug -DSHYGLIMPSE_BENCH=OFF", NotRunBecause::Builds},
    {"cmake --build build/dev -j && ctest --test-dir build/dev --output-on-failure", NotRunBecause::Builds},
    {"cmake --install build/release --prefix ~/.local", NotRunBecause::Builds},
    {"scripts/package", NotRunBecause::Builds},
    {"sudo apt install ./build/package/shyglimpse_*.deb", NotRunBecause::Builds},
    {"build/release/desktop/shyglimpse", NotRunBecause::Endless},
    {"$B --record session.txt", NotRunBecause::Endless},
    {"build/release/desktop/shyglimpse --check-stage 11 --resources my/Resources", NotRunBecause::ReadersOwn},
};

// What the runs make that is committed, and must come out the same. The
// screens' pictures are all of docs/screens/ but the browser's.
struct Made {
    std::string made; // in the scratch checkout
    std::string committed;
};

std::vector<Made> madeFiles()
{
    std::vector<Made> made = {{"docs/screenshot.png", "docs/screenshot.png"},
                              {"docs/stage1_preview.png", "docs/stage1_preview.png"},
                              {"docs/stage10_preview.png", "docs/stage10_preview.png"},
                              {"docs/check_stage1.txt", "docs/check_stage1.txt"}};
    for (const fs::directory_entry& entry : fs::directory_iterator(kSource / "docs/screens")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".png" && name != "web_title.png")
            made.push_back({"build/screens/" + name, "docs/screens/" + name});
    }
    std::sort(made.begin(), made.end(), [](const Made& a, const Made& b) { return a.made < b.made; });
    return made;
}

struct DocLine {
    std::string where;   // "README.md:84"
    std::string command; // without its comment
};

struct DocBlock {
    std::string where;
    std::vector<DocLine> lines;
};

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// The text before a comment: a '#' at the start or after a blank.
std::string withoutComment(const std::string& line)
{
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return trimmed(line.substr(0, i));
    return trimmed(line);
}

std::vector<std::string> docFiles()
{
    std::vector<std::string> files = {"README.md", "docs/screens/README.md"};
    for (const fs::directory_entry& entry : fs::directory_iterator(kSource / "docs"))
        if (entry.path().extension() == ".md")
            files.push_back("docs/" + entry.path().filename().string());
    std::sort(files.begin() + 2, files.end());
    return files;
}

std::vector<DocBlock> shBlocks()
{
    std::vector<DocBlock> blocks;
    for (const std::string& file : docFiles()) {
        std::ifstream in(kSource / file);
        bool inBlock = false;
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            const std::string where = file + ":" + std::to_string(number);
            if (!inBlock && trimmed(line) == "```sh") {
                inBlock = true;
                blocks.push_back({where, {}});
            } else if (inBlock && trimmed(line).rfind("```", 0) == 0) {
                inBlock = false;
            } else if (inBlock && !withoutComment(line).empty()) {
                blocks.back().lines.push_back({where, withoutComment(line)});
            }
        }
    }
    return blocks;
}

const NotRun* notRun(const std::string& command)
{
    for (const NotRun& entry : kNotRun)
        if (command == entry.command)
            return &entry;
    return nullptr;
}

std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a shell script with the scratch environment; its output and exit code.
int runShell(const fs::path& scratch, const std::string& script, std::string& output)
{
    const fs::path file = scratch / "block.sh";
    const fs::path log = scratch / "block.log";
    std::ofstream(file) << script;
    const std::string command = "cd " + shellQuoted(scratch.string()) + " && env HOME=" +
                                shellQuoted((scratch / "home").string()) + " XDG_DATA_HOME=" +
                                shellQuoted((scratch / "home/.local/share").string()) + " TMPDIR=" +
                                shellQuoted((scratch / "tmp").string()) +
                                " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy"
                                " ASAN_OPTIONS=detect_leaks=0 timeout 900 bash " +
                                shellQuoted(file.string()) + " > " + shellQuoted(log.string()) + " 2>&1";
    const int status = std::system(command.c_str());
    output = readText(log);
    return status;
}

// The checkout as a reader has it, with the program where the docs say it is
// built; what the docs' commands write lands in it and not in the checkout.
void makeScratchCheckout(const fs::path& scratch)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(kSource)) {
        const std::string name = entry.path().filename().string();
        if (name != "build" && name != "docs" && name != ".git")
            fs::create_symlink(entry.path(), scratch / name);
    }
    fs::create_directories(scratch / "build/release/desktop");
    fs::create_symlink(kProgram, scratch / "build/release/desktop/shyglimpse");
    // Only the screens' scripts are read from docs/; everything else there is made.
    fs::create_directories(scratch / "docs/screens");
    for (const fs::directory_entry& entry : fs::directory_iterator(kSource / "docs/screens"))
        if (entry.path().extension() == ".txt")
            fs::copy_file(entry.path(), scratch / "docs/screens" / entry.path().filename());
    fs::create_directories(scratch / "home/.local/share");
    fs::create_directories(scratch / "tmp");
}

// Off by a rounding here and there, as another GL driver may draw: at most 0.5%
// of the pixels differ by more than 24 in a channel, and the mean difference of
// all channels is at most 1.
void expectPicturesAlike(const fs::path& made, const fs::path& committed)
{
    engine::Image ours;
    engine::Image theirs;
    std::string error;
    ASSERT_TRUE(ours.decodePng(made.string(), error)) << error;
    ASSERT_TRUE(theirs.decodePng(committed.string(), error)) << error;
    ASSERT_EQ(ours.getWidth(), theirs.getWidth()) << made;
    ASSERT_EQ(ours.getHeight(), theirs.getHeight()) << made;
    const std::vector<std::uint8_t>& a = ours.getPixels();
    const std::vector<std::uint8_t>& b = theirs.getPixels();
    ASSERT_EQ(a.size(), b.size());
    std::size_t farPixels = 0;
    double total = 0;
    for (std::size_t pixel = 0; pixel + 4 <= a.size(); pixel += 4) {
        int largest = 0;
        for (std::size_t channel = pixel; channel < pixel + 4; ++channel) {
            const int difference = std::abs(int{a[channel]} - int{b[channel]});
            largest = std::max(largest, difference);
            total += difference;
        }
        farPixels += largest > 24 ? 1 : 0;
    }
    const double pixels = static_cast<double>(a.size() / 4);
    EXPECT_LE(static_cast<double>(farPixels) / pixels, 0.005) << made << ": " << farPixels << " pixels differ";
    EXPECT_LE(total / static_cast<double>(a.size()), 1.0) << made;
}

TEST(Docs, EveryCommandRunsAndMakesWhatIsCommitted)
{
    ScratchDirectory scratchFolder;
    std::string error;
    ASSERT_TRUE(scratchFolder.create(error)) << error;
    const fs::path scratch = scratchFolder.getPath();
    makeScratchCheckout(scratch);
    std::string output;
    if (runShell(scratch, std::string(kProgram) + " --host none --frame-size 64x64 --screenshot tmp/probe.png\n",
                 output) != 0)
        GTEST_SKIP() << "no window off screen: " << output;

    for (const DocBlock& block : shBlocks()) {
        SCOPED_TRACE(block.where);
        std::string script = "set -o pipefail\n";
        for (const DocLine& line : block.lines) {
            const NotRun* entry = notRun(line.command);
            if (entry && entry->because != NotRunBecause::Endless)
                continue;
            const std::string command = entry ? line.command + " --ticks 60" : line.command;
            script += "{ " + command + "\n} || { echo " + shellQuoted("failed: " + line.where + ": " + command) +
                      "; exit 1; }\n";
        }
        EXPECT_EQ(runShell(scratch, script, output), 0) << output;
    }

    for (const Made& file : madeFiles()) {
        SCOPED_TRACE(file.made);
        ASSERT_TRUE(fs::exists(scratch / file.made)) << "no command of the docs makes it";
        if (fs::path(file.made).extension() == ".png")
            expectPicturesAlike(scratch / file.made, kSource / file.committed);
        else
            EXPECT_EQ(readText(scratch / file.made), readText(kSource / file.committed));
    }
}

TEST(Docs, CommandsThatDoNotRunHereNameWhatExists)
{
    std::vector<std::string> commands;
    for (const DocBlock& block : shBlocks())
        for (const DocLine& line : block.lines)
            commands.push_back(line.command);
    std::string help;
    {
        const std::string command = std::string(kProgram) + " --help";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[4096];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            help.append(buffer, read);
        pclose(pipe);
    }
    const std::string cmake = readText(kSource / "CMakeLists.txt");
    const std::regex benchmark("^build/[^/]+/bench/([a-z_0-9]+)$");
    const std::regex option("^--[a-z-]+$");
    const std::regex define("^-D([A-Z_0-9]+)=.*$");
    for (const NotRun& entry : kNotRun) {
        SCOPED_TRACE(entry.command);
        EXPECT_NE(std::find(commands.begin(), commands.end(), entry.command), commands.end())
            << "the docs no longer have this command";
        std::istringstream words(entry.command);
        for (std::string word; words >> word;) {
            word.erase(word.find_last_not_of(";)") + 1);
            if (word.rfind("./", 0) == 0)
                word.erase(0, 2);
            std::smatch match;
            if (entry.because != NotRunBecause::Builds) {
                if (std::regex_match(word, option)) {
                    EXPECT_NE(help.find(word), std::string::npos) << word << " is not in shyglimpse --help";
                }
            } else if (std::regex_match(word, match, benchmark)) {
                EXPECT_TRUE(fs::exists(kSource / "bench" / (match[1].str() + ".cpp"))) << word;
            } else if (std::regex_match(word, match, define)) {
                if (match[1] != "CMAKE_BUILD_TYPE") {
                    EXPECT_NE(cmake.find(match[1].str()), std::string::npos) << word << " is no option of the build";
                }
            } else if (word.find('/') != std::string::npos && word.rfind("build/", 0) != 0 && word[0] != '$'
                       && word[0] != '~') {
                EXPECT_TRUE(fs::exists(kSource / word)) << word;
            }
        }
    }
}

// GitHub's anchor of a heading: lower case, punctuation dropped, blanks as hyphens.
std::string anchorOf(const std::string& heading)
{
    std::string anchor;
    for (const char c : heading) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
            anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (c == ' ')
            anchor += '-';
    }
    return anchor;
}

TEST(Docs, LinksAndPicturesLeadToFilesAndHeadingsThatExist)
{
    const std::regex link(R"re(\]\(([^)\s]+)\)|<img src="([^"]+)")re");
    for (const std::string& file : docFiles()) {
        const fs::path folder = (kSource / file).parent_path();
        const std::string text = readText(kSource / file);
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            const std::string target = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
            if (target.find("://") != std::string::npos)
                continue;
            SCOPED_TRACE(file + ": " + target);
            const std::size_t hash = target.find('#');
            const fs::path linked = hash == 0 ? kSource / file : folder / target.substr(0, hash);
            ASSERT_TRUE(fs::exists(linked)) << "no such file";
            if (hash == std::string::npos)
                continue;
            std::vector<std::string> anchors;
            std::istringstream lines(readText(linked));
            for (std::string line; std::getline(lines, line);)
                if (line.rfind('#', 0) == 0)
                    anchors.push_back(anchorOf(trimmed(line.substr(line.find_first_not_of('#')))));
            EXPECT_NE(std::find(anchors.begin(), anchors.end(), target.substr(hash + 1)), anchors.end())
                << "no such heading";
        }
    }
}

} // namespace
