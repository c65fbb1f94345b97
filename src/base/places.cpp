// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/places.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace sorvida {

namespace fs = std::filesystem;

namespace {

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return home;
    }
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        return pw->pw_dir;
    }
    return "/";
}

// The value of XDG_VIDEOS_DIR in the user-dirs file: "$HOME/..." or an
// absolute path, in double quotes (the file's only form).
std::optional<fs::path> videosDirSetting(const fs::path& home) {
    fs::path config;
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && c[0] == '/') {
        config = c;
    } else {
        config = home / ".config";
    }
    std::ifstream in(config / "user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_VIDEOS_DIR=\"";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') {
            continue;
        }
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) {
            const std::string rest = value.substr(5);
            value = home.string() + rest;
        }
        if (value.empty() || value[0] != '/') {
            return std::nullopt;
        }
        return fs::path(value).lexically_normal();
    }
    return std::nullopt;
}

}  // namespace

fs::path userVideosFolder() {
    const fs::path home = homeFolder();
    std::optional<fs::path> videos = videosDirSetting(home);
    // The user-dirs convention for "no such folder" is the home folder itself;
    // finished videos still get a folder of their own.
    if (!videos || fs::path(*videos).lexically_normal() == home.lexically_normal() ||
        *videos == (home / "").lexically_normal()) {
        return home / "Videos";
    }
    return *videos;
}

fs::path freshName(const fs::path& folder, std::string_view stem, std::string_view extension) {
    std::string name = std::string(stem) + std::string(extension);
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(folder / name, ec)); ++n) {
        name = std::string(stem) + " (" + std::to_string(n) + ")" + std::string(extension);
    }
    return folder / name;
}

}  // namespace sorvida
