// SPDX-License-Identifier: GPL-3.0-or-later
// sorvida-songgen: composes, renders, masters and encodes the bundled songs and
// writes their catalogue.
//
//   sorvida-songgen OUT_DIR [--only id,id...]   writes OUT_DIR/music.json and OUT_DIR/Music/*.m4a
//   sorvida-songgen --check OUT_DIR             decodes every catalogued song and checks
//                                               loudness, true peak and length
//
// Songs render in parallel, one per worker; the output is the same on every run.

#include "dsp.h"
#include "master.h"
#include "song.h"

#include "english.h"
#include "media/audio_decoder.h"
#include "media/audio_file_writer.h"
#include "media/ffmpeg.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace songgen;
using sorvida::media::AudioFileWriter;

namespace {

// Produces finished song files with a JSON catalogue, or checks an existing set against the same
// limits. To generate, a song is composed, rendered, mastered, encoded and decoded again, and the
// decoded audio is what gets judged, because encoding changes levels. Songs are spread over
// threads, and a job writes only to its own result slot, so the catalogue follows the order of the
// ids and not of completion. The catalogue is replaced only after all requested songs succeed.
// Exit codes carry the outcome to the caller.
constexpr double kTargetLufs = -14.0;
constexpr double kLimitTruePeak = -1.0;  // what the shipped file must meet
// Either side of the target, so -14.5 to -13.5 LUFS passes, both in make() and in check().
constexpr double kLoudnessTolerance = 0.5;

// Reads a whole file back as interleaved stereo float at 44.1 kHz.
std::optional<std::vector<float>> decode(const fs::path& path) {
    auto decoder = sorvida::media::AudioDecoder::open(path);
    if (!decoder || !decoder->hasAudio() || !decoder->start(0.0, 1e6, {44100, 2})) {
        return std::nullopt;
    }
    std::vector<float> out;
    for (auto block = decoder->next(); !block.empty(); block = decoder->next()) {
        out.insert(out.end(), block.begin(), block.end());
    }
    // An empty block ends the loop, so the error state is asked for separately; otherwise a file
    // that broke off midway would count as a shorter song.
    if (decoder->failed()) {
        return std::nullopt;
    }
    return out;
}

// Runs job(i) for i in [0, count) on up to one worker per core.
template <typename Job>
void parallelFor(size_t count, Job job) {
    std::atomic<size_t> next{0};
    auto worker = [&]() {
        // The atomic increment hands out each index once, so a worker that gets short songs simply
        // takes more of them.
        for (size_t i = next++; i < count; i = next++) {
            job(i);
        }
    };
    // hardware_concurrency() may return 0, hence the lower bound of 1. Three songs on eight cores
    // start three workers; the inner max keeps the bounds in order when count is 0.
    const size_t workers =
        std::clamp<size_t>(std::thread::hardware_concurrency(), 1, std::max<size_t>(count, 1));
    std::vector<std::thread> pool;
    for (size_t w = 0; w < workers; ++w) {
        pool.emplace_back(worker);
    }
    for (std::thread& t : pool) {
        t.join();
    }
}

// ok starts false, so an early return counts as a failure. The entry goes into the catalogue only
// when ok is true, while the report is printed either way.
struct Made {
    nlohmann::ordered_json entry;
    std::string report;
    bool ok = false;
};

// Output is cut at 511 characters. Arguments go straight to snprintf, so strings must be passed as
// c_str() and types must match the format.
std::string format(const char* fmt, auto... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

bool encode(const std::vector<float>& audio, const fs::path& path, std::string& error) {
    auto writer = AudioFileWriter::open(path, {});
    if (!writer) {
        error = sorvida::describe(writer.error());
        return false;
    }
    if (auto r = (*writer)->write(audio); !r) {
        error = sorvida::describe(r.error());
        return false;
    }
    // Finishing can fail even after a good write, so success is reported only past this point.
    if (auto r = (*writer)->finish(); !r) {
        error = sorvida::describe(r.error());
        return false;
    }
    return true;
}

// Renders once, then repeats only mastering, encoding and measuring, up to four times, until the
// encoded peak fits. A loudness miss is not retried: it returns with ok false.
Made make(const std::string& id, const fs::path& musicDir) {
    Made made;
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    const Song song = compose(id);
    std::vector<float> mix = render(song);
    const auto t1 = Clock::now();
    const fs::path file = musicDir / (id + ".m4a");
    // Attempts go to this name, and the final name is taken only by an encoding whose peak has
    // passed.
    const fs::path temp = musicDir / (id + ".part.m4a");

    // Encoding can lift the true peak a little above the mastered one; if it
    // lands above the limit, master again with more headroom.
    MasterTarget target{kTargetLufs, -1.6};
    for (int attempt = 0; attempt < 4; ++attempt) {
        // master() fades and scales its buffer in place, so each attempt needs a fresh copy;
        // reusing one would apply the fade twice.
        std::vector<float> audio = mix;
        const Loudness mastered = master(audio, target);
        std::string error;
        if (!encode(audio, temp, error)) {
            made.report = id + ": " + error;
            return made;
        }
        const auto decoded = decode(temp);
        if (!decoded) {
            made.report = id + ": cannot read back " + temp.string();
            return made;
        }
        const Loudness shipped = measure(*decoded);
        // Asks for 0.05 dB more than the limit, so a song accepted here has a little room when
        // check() measures it.
        if (shipped.truePeakDb > kLimitTruePeak - 0.05) {
            // Lowers the target by the overshoot above -1.1 dB. A measured -0.7 is 0.4 too high,
            // so -1.6 becomes -2.0 for the next attempt.
            target.truePeakDb -= shipped.truePeakDb - (kLimitTruePeak - 0.1);
            continue;
        }
        fs::rename(temp, file);
        // Samples are interleaved stereo, so half the count is frames: 10,584,000 values make 120
        // s.
        const double duration = static_cast<double>(audio.size() / 2) / kSampleRate;
        // The ordered JSON type keeps the keys in the sequence written here.
        made.entry = {{"id", song.id},
                      {"title", song.title},
                      {"mood", song.mood},
                      {"bpm", song.bpm},
                      {"firstBeat", 0.0},
                      {"bars", song.bars},
                      {"beatsPerBar", song.beatsPerBar},
                      {"introBars", song.introBars},
                      {"duration", std::round(duration * 1000.0) / 1000.0},
                      {"file", id + ".m4a"}};
        const auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
        made.report = format(
            "%-11s %5.1f bpm %3d bars %6.1f s  mastered %.2f LUFS %.2f dBTP, "
            "encoded %.2f LUFS %.2f dBTP  (synthesis %.1f s, the rest %.1f s)",
            id.c_str(), song.bpm, song.bars, duration, mastered.integratedLufs, mastered.truePeakDb,
            shipped.integratedLufs, shipped.truePeakDb, seconds(t1 - t0),
            seconds(Clock::now() - t1));
        made.ok = std::fabs(shipped.integratedLufs - kTargetLufs) <= kLoudnessTolerance;
        if (!made.ok) {
            made.report += "  (loudness off target)";
        }
        return made;
    }
    // Reached only when all four attempts stayed too loud at the peaks.
    made.report = id + ": true peak stays above the limit";
    return made;
}

// Items are taken as written, spaces included, and "a,,b" yields an empty item in the middle. An
// empty list yields no items, which generate() reads as a request for all songs.
std::vector<std::string> split(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        out.push_back(item);
    }
    return out;
}

int generate(const fs::path& outDir, const std::vector<std::string>& only) {
    const fs::path musicDir = outDir / "Music";
    fs::create_directories(musicDir);
    const std::vector<std::string>& ids = only.empty() ? styleIds() : only;
    // Sized before the threads start, so jobs fill separate elements without a lock and nothing is
    // reallocated under them.
    std::vector<Made> results(ids.size());
    std::mutex printing;
    parallelFor(ids.size(), [&](size_t i) {
        try {
            results[i] = make(ids[i], musicDir);
        } catch (const std::exception& e) {
            results[i].report = ids[i] + ": " + e.what();
        }
        // Guards the console only, so that lines do not mix; they appear as songs finish.
        std::lock_guard lock(printing);
        std::cout << results[i].report << "\n" << std::flush;
    });
    nlohmann::ordered_json tracks = nlohmann::ordered_json::array();
    bool ok = true;
    // Walks the results in id order. A run with --only therefore lists just the songs it was
    // given.
    for (const Made& m : results) {
        ok = ok && m.ok;
        if (m.ok) {
            tracks.push_back(m.entry);
        }
    }
    // Stops before the catalogue is touched, so an earlier music.json stays as it was.
    if (!ok) {
        std::cerr << "sorvida-songgen: some songs failed\n";
        return 1;
    }
    const fs::path catalogue = outDir / "music.json";
    const fs::path temp = outDir / "music.json.part";
    {
        // The stream lives in its own block so that it is closed before the rename below.
        std::ofstream out(temp);
        out << nlohmann::ordered_json{{"tracks", tracks}}.dump(2) << "\n";
        if (!out) {
            std::cerr << "sorvida-songgen: cannot write " << temp << "\n";
            return 1;
        }
    }
    fs::rename(temp, catalogue);
    return 0;
}

// Reads the catalogue back and holds every song to the shipping targets.
int check(const fs::path& outDir) {
    std::ifstream in(outDir / "music.json");
    if (!in) {
        std::cerr << "no catalogue in " << outDir << "\n";
        return 1;
    }
    // The last argument turns exceptions off; bad JSON comes back as a discarded value, tested
    // next.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("tracks")) {
        std::cerr << "unreadable catalogue in " << outDir << "\n";
        return 1;
    }
    // Copied into a vector so that jobs can reach tracks by index.
    const std::vector<nlohmann::json> tracks(doc["tracks"].begin(), doc["tracks"].end());
    std::vector<std::string> lines(tracks.size());
    // An empty catalogue counts as one failure, otherwise it would pass with nothing checked.
    std::atomic<int> failures{tracks.empty() ? 1 : 0};
    parallelFor(tracks.size(), [&](size_t i) {
        const auto& t = tracks[i];
        const std::string id = t.value("id", "?");
        const auto audio = decode(outDir / "Music" / t.value("file", ""));
        if (!audio) {
            lines[i] = id + ": cannot decode";
            ++failures;
            return;
        }
        const Loudness l = measure(*audio);
        const double seconds = static_cast<double>(audio->size() / 2) / kSampleRate;
        // A song must last 120 to 180 s and match its entry within 0.05 s: for an entry of 150.00,
        // 150.02 passes and 150.06 fails. A missing duration reads as 0 and so fails.
        const bool ok = std::fabs(l.integratedLufs - kTargetLufs) <= kLoudnessTolerance &&
                        l.truePeakDb <= kLimitTruePeak && seconds >= 120.0 && seconds <= 180.0 &&
                        std::fabs(seconds - t.value("duration", 0.0)) < 0.05;
        lines[i] = format("%-11s %.2f LUFS %.2f dBTP %.2f s (catalogue %.2f s) %s", id.c_str(),
                          l.integratedLufs, l.truePeakDb, seconds, t.value("duration", 0.0),
                          ok ? "ok" : "FAILED");
        failures += ok ? 0 : 1;
    });
    // Printed after all jobs are done, so the lines follow the catalogue order.
    for (const std::string& line : lines) {
        std::cout << line << "\n";
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The log level is global to the process, so it is set before any worker starts.
    av_log_set_level(AV_LOG_ERROR);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--check") {
        return check(args[1]);
    }
    // Two arguments that are not a --check call match neither form and fall through to the usage
    // text.
    if (args.size() == 1 || (args.size() == 3 && args[1] == "--only")) {
        return generate(args[0], args.size() == 3 ? split(args[2]) : std::vector<std::string>{});
    }
    std::cerr << "usage: sorvida-songgen OUT_DIR [--only id,...]\n"
                 "       sorvida-songgen --check OUT_DIR\n";
    // Tells a wrong command line apart from a run that failed, which returns 1.
    return 2;
}
