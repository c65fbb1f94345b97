// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "cli/english.h"
#include "base/files.h"
#include "base/output_file.h"
#include "base/places.h"
#include "base/work_folder.h"
#include "support/scratch.h"

namespace sorvida {
namespace {

namespace fs = std::filesystem;

unsigned modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Sets an environment variable for one scope.
class EnvGuard {
  public:
    EnvGuard(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvGuard() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// The folder is private to this user, holds private copies, and is gone
// once removed; the next use makes a fresh one.
TEST(WorkFolder, IsPrivateAndMadeAfreshAfterRemoval) {
    Scratch tmp("work-private");
    EnvGuard tmpdir("TMPDIR", tmp.path().c_str());
    EnvGuard runtime("XDG_RUNTIME_DIR", nullptr);
    WorkFolder::remove();

    Result<fs::path> folder = WorkFolder::path();
    ASSERT_TRUE(folder) << describe(folder.error());
    EXPECT_EQ(folder->parent_path(), tmp.path());
    EXPECT_EQ(folder->filename().string().rfind(WorkFolder::kPrefix, 0), 0u);
    EXPECT_EQ(modeOf(*folder), 0700u);

    const fs::path source = tmp.write("photo.jpg", "bytes");
    fs::permissions(source, fs::perms::all);  // even a world-readable original
    Result<fs::path> copy = WorkFolder::newName("photo-", ".jpg");
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copyPrivately(source, *copy));
    EXPECT_EQ(modeOf(*copy), 0600u);
    EXPECT_FALSE(copyPrivately(source, *copy)) << "an existing file is never replaced";

    WorkFolder::remove();
    EXPECT_FALSE(fs::exists(*folder));
    Result<fs::path> again = WorkFolder::path();
    ASSERT_TRUE(again);
    EXPECT_NE(*again, *folder);
    WorkFolder::remove();
}

// Folders whose program has died go; a living program's folder, and
// anything that is not a working folder of this user, stay.
TEST(WorkFolder, RemovesOnlyTheFoldersOfProgramsThatAreGone) {
    Scratch tmp("work-stale");
    const fs::path dead = tmp.path() / "sorvida-dead00";
    const fs::path alive = tmp.path() / "sorvida-alive0";
    const fs::path other = tmp.path() / "unrelated";
    for (const fs::path& d : {dead, alive, other}) {
        fs::create_directories(d);
        std::ofstream(d / "owner.lock") << "1\n";
    }
    // A killed program's part file, recorded in its folder.
    const fs::path part = tmp.write("out/.video.mp4.0A1B2C3D.part", "half a video");
    fs::create_symlink(part, dead / "pending-0000000000000001");
    const fs::path kept = tmp.write("out/video.mp4", "a finished video");
    fs::create_symlink(kept, dead / "pending-0000000000000002");

    // Folders of the user's own that look like ours, left long ago, and an
    // empty one of ours that was never locked (its program died at once).
    const fs::path ownBench = tmp.path() / "sorvida-bench";
    const fs::path ownLookalike = tmp.path() / "sorvida-photos";
    const fs::path unlocked = tmp.path() / "sorvida-x1y2z3";
    for (const fs::path& d : {ownBench, ownLookalike, unlocked}) fs::create_directories(d);
    std::ofstream(ownBench / "kept.jpg") << "a photo";
    std::ofstream(ownLookalike / "kept.jpg") << "a photo";
    for (const fs::path& d : {ownBench, ownLookalike, unlocked})
        fs::last_write_time(d, fs::file_time_type::clock::now() - std::chrono::hours(1));

    // The living owner holds its lock.
    const int fd = open((alive / "owner.lock").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    WorkFolder::removeStale(tmp.path());
    close(fd);

    EXPECT_FALSE(fs::exists(dead));
    EXPECT_FALSE(fs::exists(part));
    EXPECT_TRUE(fs::exists(kept)) << "only hidden part files are removed through the links";
    EXPECT_TRUE(fs::exists(alive));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(ownBench / "kept.jpg"));
    EXPECT_TRUE(fs::exists(ownLookalike / "kept.jpg"));
    EXPECT_FALSE(fs::exists(unlocked));
}

TEST(OutputFile, TakesTheDestinationsPlaceOnlyWhenCommitted) {
    Scratch tmp("output-file");
    const fs::path dest = tmp.write("picture.png", "the old picture");
    {
        OutputFile out(dest);
        ASSERT_TRUE(out.made());
        EXPECT_EQ(out.temporary().parent_path(), tmp.path());
        std::ofstream(out.writePath()) << "half";
    }  // abandoned: the old file stays, the temporary goes
    std::ifstream in(dest);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "the old picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);

    OutputFile out(dest);
    std::ofstream(out.writePath()) << "the new picture";
    ASSERT_TRUE(out.commit());
    std::ifstream again(dest);
    text.assign((std::istreambuf_iterator<char>(again)), {});
    EXPECT_EQ(text, "the new picture");
}

TEST(OutputFile, NamesThatLeaveNoRoomGetAShorterTemporary) {
    Scratch tmp("output-long");
    for (std::size_t length : {10u, 230u, 240u, 255u}) {
        SCOPED_TRACE(length);
        const fs::path dest = tmp.path() / (std::string(length - 4, 'v') + ".mp4");
        const fs::path temporary = temporaryBeside(dest);
        EXPECT_LE(temporary.filename().string().size(), 255u);
        EXPECT_EQ(temporary.filename().string().front(), '.');
        OutputFile out(dest);
        ASSERT_TRUE(out.made()) << describe(out.made().error());
        std::ofstream(out.writePath()) << "x";
        EXPECT_TRUE(out.commit());
        EXPECT_TRUE(fs::exists(dest));
    }
}

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A free name picked for a result is never taken from a file that got it
// in the meantime (another make in the same second): the result moves on
// to the next free " (N)".
TEST(OutputFile, AFreeNameIsNeverTakenFromAFileThatGotItMeanwhile) {
    Scratch tmp("output-fresh");
    const fs::path first = freshName(tmp.path(), "Sorvida 2026-01-02 03.04.05", ".mp4");
    ASSERT_EQ(first.filename(), "Sorvida 2026-01-02 03.04.05.mp4");
    OutputFile mine(first, Replace::never);
    OutputFile theirs(first, Replace::never);
    std::ofstream(theirs.writePath()) << "theirs";
    std::ofstream(mine.writePath()) << "mine";
    ASSERT_TRUE(theirs.commit());
    // A third file takes " (2)" too while this one is being made.
    std::ofstream(tmp.path() / "Sorvida 2026-01-02 03.04.05 (2).mp4") << "another";
    ASSERT_TRUE(mine.commit());
    EXPECT_EQ(mine.destination().filename(), "Sorvida 2026-01-02 03.04.05 (3).mp4");
    EXPECT_EQ(bytesOf(first), "theirs");
    EXPECT_EQ(bytesOf(tmp.path() / "Sorvida 2026-01-02 03.04.05 (2).mp4"), "another");
    EXPECT_EQ(bytesOf(mine.destination()), "mine");
}

// A replaced file's protection carries over; a new one gets the umask's.
TEST(OutputFile, AReplacedFileKeepsItsPermissions) {
    Scratch tmp("output-mode");
    for (unsigned mode : {0600u, 0640u, 0664u, 0604u}) {
        SCOPED_TRACE(mode);
        const fs::path dest = tmp.write("video.mp4", "old");
        ASSERT_EQ(chmod(dest.c_str(), mode), 0);
        OutputFile out(dest);
        std::ofstream(out.writePath()) << "new";
        ASSERT_TRUE(out.commit());
        EXPECT_EQ(bytesOf(dest), "new");
        EXPECT_EQ(modeOf(dest), mode);
    }
}

TEST(OutputFile, AReadOnlyFileIsNotReplaced) {
    Scratch tmp("output-read-only");
    const fs::path dest = tmp.write("video.mp4", "old");
    ASSERT_EQ(chmod(dest.c_str(), 0444), 0);
    Result<void> fits = checkOutput(dest, {});
    ASSERT_FALSE(fits);
    EXPECT_EQ(describe(fits.error()), "“video.mp4” is read-only");
    // Made read-only while the result was being written.
    ASSERT_EQ(chmod(dest.c_str(), 0644), 0);
    OutputFile out(dest);
    std::ofstream(out.writePath()) << "new";
    ASSERT_EQ(chmod(dest.c_str(), 0444), 0);
    EXPECT_FALSE(out.commit());
    EXPECT_EQ(bytesOf(dest), "old");
}

// What a program started from a thread of ours (a library's helper: a
// session bus, a portal) begins with, from its /proc status: the masks of
// blocked, ignored and caught signals, as hexadecimal bit sets.
std::string signalStateOfAChild(const fs::path& report) {
    std::thread starter([&] {
        const std::string command =
            "grep -E '^Sig(Blk|Ign|Cgt)' /proc/self/status > '" + report.string() + "'";
        const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) ==
            0) {
            waitpid(pid, nullptr, 0);
        }
    });
    starter.join();
    return bytesOf(report);
}

unsigned long long maskOf(const std::string& status, const std::string& field) {
    const std::size_t at = status.find(field + ":");
    return at == std::string::npos ? ~0ull
                                   : std::stoull(status.substr(at + field.size() + 1), nullptr, 16);
}

TEST(ExitSignals, ProgramsStartedLaterGetTheDefaultSignals) {
    Scratch tmp("signals-child");
    const fs::path report = tmp.path() / "status";
    // In a child of the test, which the watcher may take over for good.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        watchExitSignals();
        signalStateOfAChild(report);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string state = bytesOf(report);
    ASSERT_FALSE(state.empty());
    const auto bit = [](int sig) { return 1ull << (sig - 1); };
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(strsignal(sig));
        EXPECT_EQ(maskOf(state, "SigBlk") & bit(sig), 0u) << state;
        EXPECT_EQ(maskOf(state, "SigIgn") & bit(sig), 0u) << state;
    }
}

}  // namespace
}  // namespace sorvida
