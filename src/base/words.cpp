// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/words.h"

#include <cstddef>
#include <optional>
#include <utility>

namespace sorvida {

namespace {

// Qt's white space (QChar::isSpace), which the window's text fields trim:
// ASCII tab to carriage return, space, NEL, and Unicode's space, line and
// paragraph separators.
bool isWordSpace(char32_t c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The code point of the UTF-8 sequence at the start of `s` and its length,
// or nothing for a byte that starts no valid sequence.
std::optional<std::pair<char32_t, std::size_t>> firstCodePoint(std::string_view s) {
    if (s.empty()) {
        return std::nullopt;
    }
    const auto b0 = static_cast<unsigned char>(s[0]);
    const std::size_t length = b0 < 0x80           ? 1
                               : (b0 >> 5) == 0x6  ? 2
                               : (b0 >> 4) == 0xE  ? 3
                               : (b0 >> 3) == 0x1E ? 4
                                                   : 0;
    if (length == 0 || s.size() < length) {
        return std::nullopt;
    }
    char32_t c = length == 1 ? b0 : b0 & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (b & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[length]) {
        return std::nullopt;  // an overlong form
    }
    return std::pair(c, length);
}

}  // namespace

std::string_view trimmedWords(std::string_view text) {
    for (;;) {
        std::optional<std::pair<char32_t, std::size_t>> c = firstCodePoint(text);
        if (!c || !isWordSpace(c->first)) {
            break;
        }
        text.remove_prefix(c->second);
    }
    for (;;) {
        // The last sequence starts at most three continuation bytes back.
        std::size_t start = text.size();
        while (start > 0 && text.size() - start < 4 &&
               (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
            --start;
        }
        if (start == 0) {
            break;
        }
        --start;
        std::optional<std::pair<char32_t, std::size_t>> c = firstCodePoint(text.substr(start));
        if (!c || start + c->second != text.size() || !isWordSpace(c->first)) {
            break;
        }
        text.remove_suffix(c->second);
    }
    return text;
}

}  // namespace sorvida
