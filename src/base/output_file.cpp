#include "base/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "base/files.h"
#include "base/work_folder.h"

namespace sorvida {

namespace fs = std::filesystem;

namespace {

// A place a result may not go: "“NAME” is not a regular file".
Error refused(const fs::path& output, const char* why) {
    return Error{Error::Kind::badInput, 0, why, output, Error::Action::output};
}

// The destination's folder, made absolute so a bare name means the current one.
fs::path folderOf(const fs::path& destination) {
    fs::path parent = destination.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

}  // namespace

Result<void> checkOutput(const fs::path& output, std::span<const fs::path> inputs) {
    struct stat out {};
    if (stat(output.c_str(), &out) != 0) {
        return {};  // a new name; whether its folder takes it shows when writing
    }
    if (!S_ISREG(out.st_mode)) {
        return refused(output, "is not a regular file");
    }
    for (const fs::path& input : inputs) {
        struct stat in {};
        if (stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
            return refused(output, "is one of the inputs");
        }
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

OutputFile::OutputFile(fs::path destination)
    : destination_(std::move(destination)), temporary_(temporaryBeside(destination_)) {
    // O_EXCL: the name is ours alone, never a file or link someone placed there.
    fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        made_ = systemError(errno);
        return;
    }
    writePath_ = "/proc/self/fd/" + std::to_string(fd_);
    PendingFiles::add(temporary_);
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
    if (Result<void> fits = checkOutput(destination_, {}); !fits) {
        return fits;
    }
    if (rename(temporary_.c_str(), destination_.c_str()) != 0) {
        return systemError(errno, destination_, Error::Action::save);
    }
    committed_ = true;
    return {};
}

}  // namespace sorvida
