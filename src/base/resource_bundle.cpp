// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/resource_bundle.h"

#include <array>
#include <system_error>

namespace sorvida {

namespace {

// The build writes this marker into its resources folder, so a folder that
// merely happens to be called share/sorvida is never taken for ours.
constexpr const char* kMarker = ".sorvida-resources";

std::filesystem::path findMainRoot() {
    namespace fs = std::filesystem;
    // The data sits in share/sorvida beside the program's bin/ folder when
    // installed, and at the same place under the build root in the build
    // tree, so one walk up from the program finds either.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path up = exe.parent_path(); !up.empty(); up = up.parent_path()) {
            const fs::path candidate = up / "share" / "sorvida";
            if (fs::exists(candidate / kMarker, ec)) {
                return candidate;
            }
            if (up == up.root_path()) {
                break;
            }
        }
    }
    return fs::path(SORVIDA_INSTALL_RESOURCES);
}

}  // namespace

const ResourceBundle& ResourceBundle::main() {
    static const ResourceBundle bundle(findMainRoot());
    return bundle;
}

std::optional<std::filesystem::path> ResourceBundle::path(std::string_view name,
                                                          std::string_view ext) const {
    return path(name, ext, "");
}

std::optional<std::filesystem::path> ResourceBundle::path(std::string_view name,
                                                          std::string_view ext,
                                                          std::string_view subfolder) const {
    if (name.empty()) {
        return std::nullopt;
    }
    std::string file(name);
    if (!ext.empty()) {
        file += '.';
        file += ext;
    }
    std::filesystem::path p = subfolder.empty() ? root_ / file : root_ / subfolder / file;
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) {
        return p;
    }
    return std::nullopt;
}

}  // namespace sorvida
