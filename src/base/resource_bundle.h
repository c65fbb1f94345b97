// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A directory of resources answering two lookups: a resource by name and
// extension at the top level, and the same inside a named subfolder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sorvida {

class ResourceBundle {
  public:
    explicit ResourceBundle(std::filesystem::path root) : root_(std::move(root)) {}

    // The bundle this program ships with: the build tree's resources when run
    // from the build tree, the installed data directory otherwise.
    static const ResourceBundle& main();

    const std::filesystem::path& root() const { return root_; }

    // The regular file root/name.ext (or root/subfolder/name.ext), if it exists.
    std::optional<std::filesystem::path> path(std::string_view name, std::string_view ext) const;
    std::optional<std::filesystem::path> path(std::string_view name, std::string_view ext,
                                              std::string_view subfolder) const;

  private:
    std::filesystem::path root_;
};

}  // namespace sorvida
