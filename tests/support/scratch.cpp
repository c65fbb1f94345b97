// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/scratch.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

namespace sorvida {

// Gives a test its own folder, named from the given name, the process id and a counter so that
// programs and tests running side by side do not collide, fills it with files on request and
// deletes it with the object.
Scratch::Scratch(std::string_view name) {
    static std::atomic<int> counter{0};
    const char* root = std::getenv("SORVIDA_TEST_TMP");
    std::filesystem::path base =
        root != nullptr ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
    path_ = base /
            (std::string(name) + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Process ids get reused, so a folder left by an earlier run could have this very name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

Scratch::~Scratch() {
    // The overload with an error code does not throw for a failed removal, which in a destructor
    // would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path Scratch::write(const std::filesystem::path& relative,
                                     std::string_view content) const {
    std::filesystem::path p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return p;
}

}  // namespace sorvida
