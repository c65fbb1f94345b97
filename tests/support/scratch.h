// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh scratch folder per test, under the build's test-tmp folder (or the
// system temporary directory), removed when the test ends.

#include <filesystem>
#include <string>
#include <string_view>

namespace sorvida {

class Scratch {
  public:
    explicit Scratch(std::string_view name);
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `content` to path()/relative, creating folders on the way.
    std::filesystem::path write(const std::filesystem::path& relative,
                                std::string_view content) const;

  private:
    std::filesystem::path path_;
};

}  // namespace sorvida
