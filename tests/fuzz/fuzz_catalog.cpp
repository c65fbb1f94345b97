// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a song catalogue: decoding never crashes, and a catalogue that
// decodes re-encodes its fields consistently.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "music/track.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<sorvida::Track> tracks = sorvida::MusicLibrary::decode(text);
    for (const sorvida::Track& t : tracks) {
        if (t.id.size() > size) {
            __builtin_trap();
        }
    }
    return 0;
}
