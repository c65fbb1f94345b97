// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a project file: reading never crashes, and a project that
// reads writes a text that reads back as the same project.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = "/projects/fuzz.sorvida";
    sorvida::Result<sorvida::ProjectFile> read = sorvida::ProjectFile::parse(text, file);
    if (!read) {
        return 0;
    }
    sorvida::Result<std::string> written = read->text(file);
    if (!written) {
        return 0;  // a file name that is not UTF-8 text
    }
    sorvida::Result<sorvida::ProjectFile> again = sorvida::ProjectFile::parse(*written, file);
    if (!again || !(*again == *read)) {
        __builtin_trap();
    }
    return 0;
}
