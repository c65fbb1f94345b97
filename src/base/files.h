#pragma once
// Small file-system helpers shared by the core: the application's temporary
// folder, fresh identifiers and whole-file reads.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sorvida {

// The system temporary directory's "sorvida" folder (not created here).
std::filesystem::path tempFolder();

// A random UUID in its canonical upper-case 36-character form.
std::string makeUUID();

// Bytes from the system's cryptographically secure source.
void secureRandomBytes(void* out, std::size_t count);

// No file is read whole into memory, or mapped, beyond this size.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{200} << 20;  // 200 MiB

// The whole file, or nothing when it cannot be read, is not a regular file
// (never waits on a FIFO or device) or is larger than maxBytes.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path,
                                                  std::uint64_t maxBytes = kMaxFileBytes);

}  // namespace sorvida
