// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a result file without destroying anything on the way: what may be
// written over, and a hidden temporary beside the destination that takes its
// place only when complete.

#include <filesystem>
#include <span>

#include "base/result.h"

namespace sorvida {

// Whether `output` may receive a result: it must be a regular file that
// can be written (a file its owner made read-only is kept, as cp keeps it,
// even from root) or a new name, and not the same file (device and inode,
// after links) as any of `inputs`. The error names the output and says why
// not, e.g. "“photo.jpg” is one of the inputs", "“old.mp4” is read-only".
Result<void> checkOutput(const std::filesystem::path& output,
                         std::span<const std::filesystem::path> inputs);

// Whether a result may take the place of a file that has its name.
enum class Replace : bool {
    // The user named the destination: what is there is replaced.
    existing,
    // The destination is a free name we picked ("NAME.ext", "NAME (2).ext"):
    // a file that took it in the meantime (another make in the same second)
    // is kept, and the result moves on to the next free " (N)" name.
    never,
};

// A hidden temporary file in the destination's folder, made empty on
// construction (so the name is ours), renamed over the destination by
// commit() and removed otherwise, also when a signal ends the program.
class OutputFile {
  public:
    // Makes the temporary; check ok() before writing to temporary().
    explicit OutputFile(std::filesystem::path destination, Replace replace = Replace::existing);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Empty on success; why the temporary could not be made otherwise.
    const Result<void>& made() const { return made_; }
    const std::filesystem::path& temporary() const { return temporary_; }
    // The name to write the temporary through: a name of the file this
    // object holds open, so a writer that opens it with O_CREAT reaches the
    // same file even after a signal's clean-up has removed the temporary's
    // name, and never makes it anew.
    const std::filesystem::path& writePath() const { return writePath_; }
    // Where the result is, after commit() (with Replace::never it may be a
    // later free name than the one given).
    const std::filesystem::path& destination() const { return destination_; }

    // Puts the finished temporary in the destination's place. Refuses a
    // destination that has become something other than a writable regular
    // file. A replaced file's protection carries over: the result gets its
    // permission bits, and its group where the user may give it.
    Result<void> commit();

  private:
    std::filesystem::path destination_;
    std::filesystem::path temporary_;
    std::filesystem::path writePath_;
    int fd_ = -1;
    Replace replace_;
    Result<void> made_;
    bool committed_ = false;
};

// The name of the temporary for `destination`: ".NAME.XXXXXXXX.part" beside
// it, or a shorter ".sorvida-XXXXXXXX.part" when NAME leaves no room for the
// suffix within the file-system's name limit.
std::filesystem::path temporaryBeside(const std::filesystem::path& destination);

}  // namespace sorvida
