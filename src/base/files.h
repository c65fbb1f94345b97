// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small file-system helpers shared by the core: fresh identifiers, whole-file
// reads and private copies.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace sorvida {

// A random UUID in its canonical upper-case 36-character form.
std::string makeUUID();

// Bytes from the system's cryptographically secure source.
void secureRandomBytes(void* out, std::size_t count);

// No file is read whole into memory, or mapped, beyond this size.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{200} << 20;  // 200 MiB

// The whole file; an error when it cannot be read, is not a regular file
// (never waits on a FIFO or device) or is larger than maxBytes.
Result<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path,
                                           std::uint64_t maxBytes = kMaxFileBytes);

// Copies the regular file `from` to the new file `to`, readable and writable
// by this user alone. Never blocks on a FIFO or device (they are refused) and
// never replaces an existing `to`; a partial copy is removed. The error is
// RegularFile::open's when `from` cannot be read, else the system's. With
// `reader`, a made copy is also opened for reading, by its descriptor rather
// than its name, so nothing can come between it being made and held; the
// caller closes it (-1 when it could not be opened).
Result<void> copyPrivately(const std::filesystem::path& from, const std::filesystem::path& to,
                           int* reader = nullptr);

// The size of a regular file that can be opened for reading; RegularFile::open's
// error ("cannot open NAME: why") when it cannot be opened or is not a regular file.
Result<std::uint64_t> readableFileSize(const std::filesystem::path& path);

}  // namespace sorvida
