// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/files.h"
#include "base/places.h"
#include "base/work_folder.h"

namespace sorvida {

namespace fs = std::filesystem;

namespace {

// A place a result may not go.
Error refused(const fs::path& output, Error::Reason why) {
    return failure(Error::Kind::badInput, why, output, Error::Action::output);
}

// The destination's folder, made absolute so a bare name means the current one.
fs::path folderOf(const fs::path& destination) {
    fs::path parent = destination.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// The next free name after `taken`, counting on from its " (N)" if it has one.
fs::path nextFreeName(const fs::path& taken) {
    const std::string extension = taken.extension().string();
    std::string stem = taken.stem().string();
    if (!stem.empty() && stem.back() == ')') {
        const std::size_t open = stem.rfind(" (");
        if (open != std::string::npos && open + 3 < stem.size() &&
            stem.find_first_not_of("0123456789", open + 2) == stem.size() - 1) {
            stem.erase(open);
        }
    }
    return freshName(folderOf(taken), stem, extension);
}

// Gives `temporary` what protects the file it is about to replace: the
// permission bits, and the group when the user may give it (else the group
// may not read what it could not read before).
void takeProtectionOf(const fs::path& replaced, int temporary) {
    struct stat old {};
    if (stat(replaced.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
        return;
    }
    mode_t mode = old.st_mode & 0777;
    struct stat now {};
    if (fstat(temporary, &now) == 0 && now.st_gid != old.st_gid &&
        fchown(temporary, static_cast<uid_t>(-1), old.st_gid) != 0) {
        mode &= ~static_cast<mode_t>(0070);
    }
    (void)fchmod(temporary, mode);
}

// Renames `from` to `to` unless `to` exists: false with EEXIST then.
bool renameWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without the flag: a new link fails on an existing name.
    if (link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    unlink(from.c_str());
    return true;
}

}  // namespace

Result<void> checkOutput(const fs::path& output, std::span<const fs::path> inputs) {
    struct stat out {};
    if (stat(output.c_str(), &out) != 0) {
        return {};  // a new name; whether its folder takes it shows when writing
    }
    if (!S_ISREG(out.st_mode)) {
        return refused(output, Error::Reason::outputNotRegular);
    }
    for (const fs::path& input : inputs) {
        struct stat in {};
        if (stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
            return refused(output, Error::Reason::outputIsInput);
        }
    }
    // The write bits, not only access(): root may write anything, but a file
    // its owner made read-only is one they meant to keep.
    if ((out.st_mode & 0222) == 0 || access(output.c_str(), W_OK) != 0) {
        return refused(output, Error::Reason::outputReadOnly);
    }
    return {};
}

fs::path temporaryBeside(const fs::path& destination) {
    const std::string name = destination.filename().string();
    const std::string tag = makeUUID().substr(0, 8);
    // "." + name + "." + tag + ".part"
    const std::size_t full = 1 + name.size() + 1 + tag.size() + 5;
    long limit = pathconf(folderOf(destination).c_str(), _PC_NAME_MAX);
    if (limit <= 0) {
        limit = NAME_MAX;
    }
    if (full <= static_cast<std::size_t>(limit)) {
        return folderOf(destination) / ("." + name + "." + tag + ".part");
    }
    return folderOf(destination) / (".sorvida-" + tag + ".part");
}

OutputFile::OutputFile(fs::path destination, Replace replace)
    : destination_(std::move(destination)),
      temporary_(temporaryBeside(destination_)),
      replace_(replace) {
    // Known before it exists: a signal that comes the moment it is made
    // finds it among the files to remove.
    PendingFiles::add(temporary_);
    // O_EXCL: the name is ours alone, never a file or link someone placed there.
    fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        made_ = systemError(errno);
        PendingFiles::forget(temporary_);
        return;
    }
    writePath_ = "/proc/self/fd/" + std::to_string(fd_);
}

OutputFile::~OutputFile() {
    if (!committed_ && made_) {
        unlink(temporary_.c_str());
    }
    if (fd_ >= 0) {
        close(fd_);
    }
    PendingFiles::forget(temporary_);
}

Result<void> OutputFile::commit() {
    if (!made_) {
        return made_;
    }
    if (replace_ == Replace::existing) {
        if (Result<void> fits = checkOutput(destination_, {}); !fits) {
            return fits;
        }
        takeProtectionOf(destination_, fd_);
        if (rename(temporary_.c_str(), destination_.c_str()) != 0) {
            return systemError(errno, destination_, Error::Action::save);
        }
    } else {
        // Far more names than makes could start in one second.
        constexpr int kTries = 10000;
        for (int tries = 0;; ++tries) {
            if (renameWithoutReplacing(temporary_, destination_)) {
                break;
            }
            if (errno != EEXIST || tries == kTries) {
                return systemError(errno, destination_, Error::Action::save);
            }
            destination_ = nextFreeName(destination_);
        }
    }
    committed_ = true;
    return {};
}

}  // namespace sorvida
