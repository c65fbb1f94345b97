// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one rule for the white space around the words people type (a title, a
// caption, a watermark): what the window's text fields count as white space,
// so that words the window shows as blank are blank everywhere.

#include <string_view>

namespace sorvida {

// `text` without the white space at both ends: ASCII tab to carriage return,
// space, NEL, and Unicode's spaces and line and paragraph separators. Bytes
// that are not UTF-8 are kept as they are.
std::string_view trimmedWords(std::string_view text);

// Nothing but white space.
inline bool blankWords(std::string_view text) { return trimmedWords(text).empty(); }

}  // namespace sorvida
