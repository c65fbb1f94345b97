#include "music/song_reader.h"

namespace sorvida {

// Placeholder until the decoder lands: no tempo is ever found.
std::optional<double> SongReader::tempoOf(const std::filesystem::path&) { return std::nullopt; }

}  // namespace sorvida
