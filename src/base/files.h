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

// The whole file, or nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path);

// Copies the regular file `from` to the new file `to`, readable and writable
// by this user alone. Never blocks on a FIFO or device (they are refused) and
// never replaces an existing `to`; a partial copy is removed. The error says
// why, without naming either file.
Result<void> copyPrivately(const std::filesystem::path& from, const std::filesystem::path& to);

// The size of a regular file that can be opened for reading; an error with
// the system's reason when it cannot be opened, or is not a regular file.
Result<std::uint64_t> readableFileSize(const std::filesystem::path& path);

}  // namespace sorvida
