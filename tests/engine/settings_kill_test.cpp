// A writer of the settings store killed at random moments, most of them inside a
// flush: after every kill the file reads back as the last finished flush or as the
// one in progress, whole, and never as a mix of the two.

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

#include "support/LogCapture.h"

#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::UserDefault;

constexpr int kEntries = 100;
constexpr int kKills = 220;

std::string entryText(int generation, int entry)
{
    return std::to_string(generation) + ":" + std::string(static_cast<std::size_t>(30 + entry % 7), 'a' + entry % 26);
}

void fill(UserDefault& store, int generation)
{
    store.setIntegerForKey("generation", generation);
    for (int i = 0; i < kEntries; ++i)
        store.setStringForKey(("entry" + std::to_string(i)).c_str(), entryText(generation, i));
}

// What the child tells: 'S' and the generation before a flush, 'D' after it.
struct Note {
    char what;
    std::int32_t generation;
};

[[noreturn]] void writeForever(UserDefault& store, int fromGeneration, int notes)
{
    for (int generation = fromGeneration;; ++generation) {
        fill(store, generation);
        Note note{'S', generation};
        if (write(notes, &note, sizeof note) != sizeof note)
            _exit(1);
        store.flush();
        note.what = 'D';
        if (write(notes, &note, sizeof note) != sizeof note)
            _exit(1);
    }
}

using SettingsKill = StoreFixture;

TEST_F(SettingsKill, AKilledWriterLeavesTheLastFinishedFlushOrTheOneInProgress)
{
    UserDefault& first = UserDefault::getInstance();
    fill(first, 0);
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        first.flush();
    // Kills land from the start of a flush to a little past its usual end.
    const auto flushMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now() - started).count() / 5;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<long> delay(0, flushMicros + flushMicros / 4 + 1);
    std::uniform_int_distribution<int> flushesFirst(0, 2);

    int lastFinished = 0;
    int killedInsideAFlush = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int notes[2];
        ASSERT_EQ(pipe(notes), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(notes[0]);
            writeForever(UserDefault::getInstance(), lastFinished + 1, notes[1]);
        }
        close(notes[1]);
        // Waits for the start of the chosen flush, then a random moment into it.
        const int skipped = flushesFirst(random);
        int lastStarted = lastFinished;
        Note note{};
        for (int starts = 0; starts <= skipped;) {
            ASSERT_EQ(read(notes[0], &note, sizeof note), static_cast<ssize_t>(sizeof note));
            if (note.what == 'S') {
                lastStarted = note.generation;
                ++starts;
            } else {
                lastFinished = note.generation;
            }
        }
        usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        while (read(notes[0], &note, sizeof note) == static_cast<ssize_t>(sizeof note)) {
            if (note.what == 'S')
                lastStarted = note.generation;
            else
                lastFinished = note.generation;
        }
        close(notes[0]);
        if (lastStarted != lastFinished)
            ++killedInsideAFlush;

        SCOPED_TRACE("kill " + std::to_string(kill));
        LogCapture log;
        UserDefault::destroyInstance();
        UserDefault& store = UserDefault::getInstance();
        ASSERT_TRUE(log.lines.empty()) << log.lines.front();
        const int generation = store.getIntegerForKey("generation", -1);
        ASSERT_TRUE(generation == lastFinished || generation == lastStarted)
            << generation << " read, " << lastFinished << " finished, " << lastStarted << " in progress";
        for (int i = 0; i < kEntries; ++i)
            ASSERT_EQ(store.getStringForKey(("entry" + std::to_string(i)).c_str()), entryText(generation, i));
        lastFinished = generation;
    }
    EXPECT_GT(killedInsideAFlush, kKills / 2);
    EXPECT_FALSE(fs::exists(UserDefault::getFilePath() + ".broken"));
}

} // namespace
