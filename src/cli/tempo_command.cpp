// SPDX-License-Identifier: GPL-3.0-or-later
// tempo: the tempo the song reader finds in each file, as the app would use
// it for `--music mine:FILE` or `video:FILE`.

extern "C" {
#include <libavutil/log.h>
}

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/commands.h"
#include "cli/english.h"
#include "music/song_reader.h"

namespace sorvida::cli {

namespace {

struct TempoArgs {
    std::vector<std::string> files;
    bool json = false;
};

// Every file's tempo and beat grid, in argument order; the files are read
// side by side.
std::vector<Result<Tempo::Analysis>> tempi(const std::vector<std::string>& files) {
    std::vector<Result<Tempo::Analysis>> out(files.size(), Tempo::Analysis{});
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            out[i] = SongReader::readSong(files[i]);
        }
    };
    const std::size_t workers =
        std::min<std::size_t>(files.size(), std::max(1u, std::thread::hardware_concurrency()));
    {
        std::vector<std::jthread> pool;
        for (std::size_t w = 1; w < workers; ++w) {
            pool.emplace_back(work);
        }
        work();
    }  // joins the pool
    return out;
}

int runTempo(const TempoArgs& args) {
    // A file that is not a sound, or has no steady beat, is an answer here
    // ("-"), not a complaint; one that cannot be opened at all fails the
    // command, after every file has had its line.
    av_log_set_level(AV_LOG_QUIET);
    const std::vector<Result<Tempo::Analysis>> found = tempi(args.files);
    auto bpmOf = [&](std::size_t i) { return found[i] ? found[i]->bpm : std::nullopt; };
    if (args.json) {
        // Grid times to a hundredth of a millisecond: finer says nothing.
        auto seconds = [](double s) { return std::round(s * 1e5) / 1e5; };
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < args.files.size(); ++i) {
            const std::optional<double> bpm = bpmOf(i);
            nlohmann::ordered_json grid = nullptr;
            if (found[i] && found[i]->grid) {
                const Tempo::BeatGrid& g = *found[i]->grid;
                grid = {{"period", seconds(g.period)}, {"firstBeat", seconds(g.firstBeat)}};
            }
            out.push_back({{"file", args.files[i]},
                           {"bpm", bpm ? nlohmann::ordered_json(*bpm) : nullptr},
                           {"grid", grid}});
        }
        // File names are bytes; any that are not UTF-8 are shown replaced.
        std::cout << out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                  << '\n';
    } else {
        for (std::size_t i = 0; i < args.files.size(); ++i) {
            char bpm[32] = "-";
            if (const std::optional<double> b = bpmOf(i)) {
                std::snprintf(bpm, sizeof bpm, "%.1f", *b);
            }
            std::cout << bpm << ' ' << printable(args.files[i]) << '\n';
        }
    }
    std::cout.flush();
    int status = kExitOk;
    for (const Result<Tempo::Analysis>& r : found) {
        if (!r) {
            printLine("tempo: " + describe(r.error()));
            status = kExitFailed;
        }
    }
    return status;
}

}  // namespace

void addTempoCommand(CLI::App& app, Registry& registry) {
    auto args = std::make_shared<TempoArgs>();
    CLI::App* cmd = app.add_subcommand(
        "tempo", "Find the tempo of song or video files (from 10 s to 50 s of their sound)");
    cmd->add_option("files", args->files, "Song or video files")->required();
    cmd->add_flag("--json", args->json, "Print one JSON list");
    registry.add(cmd, [args] { return runTempo(*args); });
}

}  // namespace sorvida::cli
