// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/work_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/files.h"

namespace sorvida {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLockName = "owner.lock";
// A runtime folder is a small tmpfs; copies of a few dozen photos and a song
// must fit, so a fuller one is passed over for the temporary directory.
constexpr unsigned long long kRoomWanted = 1ull << 30;
// A folder without its lock file may be one that another program has just
// made and not yet locked; only an older one is an orphan.
constexpr auto kUnlockedGrace = std::chrono::minutes(1);

struct State {
    std::mutex mutex;
    std::optional<fs::path> folder;
    int lockFd = -1;
    bool exitHookSet = false;
};

State& state() {
    static State s;
    return s;
}

bool hasRoom(const fs::path& dir) {
    struct statvfs v {};
    if (statvfs(dir.c_str(), &v) != 0) {
        return false;
    }
    return static_cast<unsigned long long>(v.f_bavail) * v.f_frsize >= kRoomWanted;
}

// Where a working folder may go, best first.
std::vector<fs::path> candidateBases() {
    std::vector<fs::path> bases;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        struct stat st {};
        if (stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
            hasRoom(runtime)) {
            bases.emplace_back(runtime);
        }
    }
    // A TMPDIR the user set is where they want temporary files, even when it
    // does not work: the error says so rather than filling /tmp behind their back.
    const char* tmp = std::getenv("TMPDIR");
    bases.emplace_back(tmp && tmp[0] == '/' ? tmp : "/tmp");
    return bases;
}

void removeLocked(State& s) {
    if (s.folder) {
        std::error_code ec;
        fs::remove_all(*s.folder, ec);
        s.folder.reset();
    }
    if (s.lockFd >= 0) {
        close(s.lockFd);
        s.lockFd = -1;
    }
}

// Makes a folder under `base` and takes its lock; the reason on failure.
Result<fs::path> makeUnder(const fs::path& base, int& lockFd) {
    std::string pattern = (base / std::string(WorkFolder::kPrefix)).string() + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        return systemError(errno);
    }
    fs::path folder = pattern;
    // Locked under another name and then put in place, so that another
    // program starting at the same moment never finds the lock file unlocked
    // and takes this folder for an orphan.
    const fs::path lock = folder / kLockName;
    const fs::path locking = folder / (std::string(kLockName) + ".new");
    int fd = open(locking.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0 || rename(locking.c_str(), lock.c_str()) != 0) {
        const int why = errno;
        if (fd >= 0) {
            close(fd);
        }
        std::error_code ec;
        fs::remove_all(folder, ec);
        return systemError(why);
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    if (write(fd, pid.data(), pid.size()) != static_cast<ssize_t>(pid.size())) {
        // A full disk: the folder could not hold a single photo either.
        const int why = errno != 0 ? errno : ENOSPC;
        close(fd);
        std::error_code ec;
        fs::remove_all(folder, ec);
        return systemError(why);
    }
    lockFd = fd;
    return folder;
}

constexpr std::string_view kPendingPrefix = "pending-";

// The name of the link in the working folder that records a pending file.
fs::path pendingLink(const fs::path& folder, const fs::path& file) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016zx", std::hash<std::string>{}(file.string()));
    return folder / (std::string(kPendingPrefix) + hex);
}

// The unfinished results a program that died (kill -9, a crash) left beside
// their destinations, found through the links it kept in its folder. Only
// hidden ".part" files of this user are removed.
void removeLeftParts(const fs::path& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(kPendingPrefix, 0) != 0) {
            continue;
        }
        std::error_code linkError;
        const fs::path target = fs::read_symlink(it->path(), linkError);
        const std::string name = target.filename().string();
        struct stat st {};
        if (linkError || name.size() < 6 || name[0] != '.' ||
            name.compare(name.size() - 5, 5, ".part") != 0 || lstat(target.c_str(), &st) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
            continue;
        }
        unlink(target.c_str());
    }
}

}  // namespace

namespace WorkFolder {

Result<fs::path> path() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.folder) {
        return *s.folder;
    }
    // The last place tried, and why it failed.
    Error failed{Error::Kind::storage, 0, {}, {}, Error::Action::makeWorkFolder};
    for (const fs::path& base : candidateBases()) {
        Result<fs::path> made = makeUnder(base, s.lockFd);
        if (made) {
            s.folder = *made;
            if (!s.exitHookSet) {
                s.exitHookSet = true;
                std::atexit([] { WorkFolder::remove(); });
            }
            removeStale(base);
            return *s.folder;
        }
        failed = std::move(made).error();
        failed.path = base;
        failed.action = Error::Action::makeWorkFolder;
    }
    return failed;
}

Result<fs::path> newName(std::string_view prefix, std::string_view extension) {
    Result<fs::path> folder = path();
    if (!folder) {
        return std::move(folder).error();
    }
    std::string name(prefix);
    name.append(makeUUID()).append(extension);
    return *folder / name;
}

void remove() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    removeLocked(s);
}

namespace {

// Whether a name can be one makeUnder() gives: the prefix and mkdtemp's six
// letters or digits. A user's own "sorvida-bench/" is not; one that happens
// to fit is still only emptied with our lock file in it.
bool madeByUs(std::string_view name) {
    if (name.size() != kPrefix.size() + 6 || !name.starts_with(kPrefix)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kPrefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

void removeStale(const fs::path& base) {
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path dir = it->path();
        if (!madeByUs(dir.filename().string())) {
            continue;
        }
        struct stat st {};
        if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
            continue;
        }
        const fs::path lock = dir / kLockName;
        int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            const auto age = std::chrono::system_clock::now() -
                             std::chrono::system_clock::from_time_t(st.st_mtime);
            // A folder made but not yet locked holds nothing; anything else
            // without our lock is not ours to empty, whatever its name.
            if (errno == ENOENT && age > kUnlockedGrace) {
                std::error_code ignored;
                fs::remove(dir, ignored);
            }
            continue;
        }
        // The owner holds the lock for as long as it runs.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            removeLeftParts(dir);
            std::error_code ignored;
            fs::remove_all(dir, ignored);
        }
        close(fd);
    }
}

}  // namespace WorkFolder

namespace {

struct Pending {
    std::mutex mutex;
    std::set<fs::path> files;
};

Pending& pending() {
    static Pending p;
    return p;
}

}  // namespace

namespace PendingFiles {

void add(const fs::path& file) {
    Pending& p = pending();
    std::lock_guard lock(p.mutex);
    p.files.insert(file);
    // A link in the working folder lets the next program remove the file if
    // this one is killed outright.
    if (Result<fs::path> folder = WorkFolder::path()) {
        std::error_code ec;
        fs::create_symlink(fs::absolute(file, ec), pendingLink(*folder, file), ec);
    }
}

void forget(const fs::path& file) {
    Pending& p = pending();
    std::lock_guard lock(p.mutex);
    if (p.files.erase(file) != 0) {
        if (Result<fs::path> folder = WorkFolder::path()) {
            std::error_code ec;
            fs::remove(pendingLink(*folder, file), ec);
        }
    }
}

}  // namespace PendingFiles

namespace {

// Where the handler tells the watcher which signal came; set once, before
// the handlers are installed.
int signalPipe = -1;
pid_t watchingProcess = 0;

extern "C" void onExitSignal(int sig) {
    // A child forked but not yet exec'd has the handler too: it ends as the
    // signal would, and leaves this program's files alone.
    if (getpid() != watchingProcess) {
        std::signal(sig, SIG_DFL);
        raise(sig);  // delivered when the handler returns
        return;
    }
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t sent = write(signalPipe, &byte, 1);
    errno = saved;
}

// Caught rather than ignored, for the same reason: an ignored SIGPIPE would
// stay ignored in the programs that libraries start.
extern "C" void onBrokenPipe(int) {}

}  // namespace

void watchExitSignals() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return;  // signals keep their default actions: the files stay until the next start
    }
    // A full pipe already holds a signal; the handler never waits.
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    signalPipe = ends[1];
    watchingProcess = getpid();

    // Handlers, not a blocked mask and sigwait(): a mask would be inherited
    // by every process a library starts (a session bus, a portal), which
    // would then ignore SIGTERM; a caught signal is reset to its default
    // action by exec.
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = onExitSignal;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(sig, &action, nullptr);
    }
    // A write to a closed pipe fails with EPIPE and is reported like any
    // failed write, instead of ending the program with its files left behind.
    action.sa_handler = onBrokenPipe;
    sigaction(SIGPIPE, &action, nullptr);

    // The watcher lives as long as the process; nothing joins it. It does its
    // clean-up as an ordinary thread, so it may take locks and walk folders,
    // which a signal handler may not.
    std::thread([from = ends[0]] {
        unsigned char byte = 0;
        while (read(from, &byte, 1) != 1) {
        }
        const int sig = byte;
        {
            Pending& p = pending();
            std::lock_guard lock(p.mutex);
            for (const fs::path& f : p.files) {
                unlink(f.c_str());
            }
        }
        WorkFolder::remove();
        std::signal(sig, SIG_DFL);
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, sig);
        pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        raise(sig);
        std::_Exit(128 + sig);  // not reached: the signal ends the program
    }).detach();
}

}  // namespace sorvida
