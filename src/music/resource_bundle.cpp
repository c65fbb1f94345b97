#include "music/resource_bundle.h"

#include <array>
#include <system_error>

namespace sorvida {

namespace {

// The build writes this marker into its resources folder, so a folder that
// merely happens to be called "resources" is never taken for ours.
constexpr const char* kMarker = ".sorvida-resources";

std::filesystem::path findMainRoot() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        fs::path installed = dir.parent_path() / "share" / "sorvida";
        if (fs::exists(installed / kMarker, ec)) {
            return installed;
        }
        // From the build tree: bin/, src/cli/, tests/ ... sit below the build root.
        for (fs::path up = dir; !up.empty() && up != up.root_path(); up = up.parent_path()) {
            if (fs::exists(up / "resources" / kMarker, ec)) {
                return up / "resources";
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

std::optional<std::filesystem::path> ResourceBundle::url(std::string_view name,
                                                         std::string_view ext) const {
    return url(name, ext, "");
}

std::optional<std::filesystem::path> ResourceBundle::url(std::string_view name,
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
