// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a desktop user expects things: the folders named by the XDG user
// directories, and fresh names in them that never replace an existing file.

#include <filesystem>
#include <string_view>

namespace sorvida {

// The user's videos folder: XDG_VIDEOS_DIR from the user-dirs file (what
// `xdg-user-dir VIDEOS` prints), else ~/Videos. Not created here.
std::filesystem::path userVideosFolder();

// `folder`/`stem` + `extension`, or `folder`/`stem` + " (2)" + `extension`
// and so on when that name is taken.
std::filesystem::path freshName(const std::filesystem::path& folder, std::string_view stem,
                                std::string_view extension);

}  // namespace sorvida
