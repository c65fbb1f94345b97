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

// The whole file, or nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path);

}  // namespace sorvida
