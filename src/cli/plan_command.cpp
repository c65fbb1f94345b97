// SPDX-License-Identifier: GPL-3.0-or-later
// plan: the style, beat and timeline a project would get, and what shows at
// chosen moments. Also the catalogue listings (styles, destinations, effects,
// songs).

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "cli/project_options.h"
#include "timeline/beat_strip.h"

namespace sorvida::cli {

namespace {

using Json = nlohmann::ordered_json;

// A missing kind becomes JSON null rather than a left-out key, so readers find the same keys in
// each object. Both arms are wrapped in Json because the conditional needs one common type.
Json optionalKind(const std::optional<TransitionKind>& k) {
    return k ? Json(std::string(rawValue(*k))) : Json(nullptr);
}

// Walks the segments in timeline order and keeps their index as it is, counting from 0, while the
// text table in runPlan adds 1. Times go out as unrounded doubles. Json is the ordered variant, so
// keys print in the order written here, and moving a line changes the output.
Json timelineJson(const Timeline& tl) {
    Json segments = Json::array();
    for (const Segment& s : tl.segments) {
        segments.push_back({{"index", s.index},
                            {"start", s.start},
                            {"duration", s.duration},
                            {"transitionOut", optionalKind(s.transitionOut)},
                            {"transitionLength", s.transitionLength},
                            {"motionSeed", s.motionSeed}});
    }
    return {{"duration", tl.duration},
            {"beatsPerPhoto", tl.beatsPerPhoto},
            {"photosUsed", tl.photosUsed},
            {"segments", segments}};
}

// Pairs the asked moment with what frameAt answered for it. `incoming` and `kind` are optional and
// turn into null; `segment` and `incoming` count from 0, so the photo shown as 1 in the text table
// is 0 here.
Json frameJson(double t, const Timeline::Frame& f) {
    return {{"t", t},
            {"segment", f.segment},
            {"localTime", f.localTime},
            {"incoming", f.incoming ? Json(*f.incoming) : Json(nullptr)},
            {"blend", f.blend},
            {"kind", optionalKind(f.kind)}};
}

// What the parser fills in for one plan run. An empty `svg` or `saveProject` means the option was
// not given, which holds because needsAName refuses an empty value. `at` keeps the raw text so
// that runPlan can quote a bad value back to the user.
struct PlanArgs {
    ProjectOptions options;
    std::vector<std::string> at;
    bool json = false;
    std::string svg;
    std::string saveProject;
};

// The beat strip as an SVG at `path`.
Result<void> writeStrip(const std::string& svg, const std::string& path) {
    // The lambda writes to the file it is handed, not to `path`: writeInPlaceOf commits that file
    // only after the lambda reports success. The messages still name `path`, the name the user
    // typed.
    return writeInPlaceOf(path, [&](const std::filesystem::path& file) -> Result<void> {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(svg.data(), static_cast<std::streamsize>(svg.size()));
        // Closing before the test matters: the last buffered bytes go out here, so a full disk may
        // show up only now. A failed open or write also stays in the stream's state, so the one
        // test below covers all three steps.
        out.close();
        if (!out) {
            const int code = errno != 0 ? errno : EIO;
            return said(kindOfErrno(code),
                        "could not write " + path + " (" + std::strerror(code) + ")", path);
        }
        return {};
    });
}

// The project the options describe, as a file at --save-project.
std::optional<int> saveProject(const PlanArgs& args, Project& project) {
    // Photos made from a bare count have ids but no files behind them, so there would be nothing
    // for a project file to point to. On success the function returns nullopt, otherwise the exit
    // code that runPlan hands back.
    if (args.options.photoCountGiven()) {
        return usageError("--save-project: a project needs photo files, not --photos");
    }
    // An unsuitable target is a mistake in the command line and exits as a usage error. A failure
    // in the save below exits with kExitFailed instead, so scripts can tell the two apart.
    if (Result<void> fits = checkOutputOption(args.saveProject, args.options, "--save-project");
        !fits) {
        return usageError(describe(fits.error()));
    }
    if (Result<void> saved = project.saveProject(args.saveProject); !saved) {
        std::cerr << "plan: " << describe(saved.error()) << '\n';
        return kExitFailed;
    }
    return std::nullopt;
}

// Checks the cheap things first (project file, --at, --svg), then builds the project, writes the
// files asked for, and prints last. A step that fails returns at once, so stdout stays empty
// unless the files were written. --svg and --save-project add to the printed plan and do not
// replace it.
int runPlan(const PlanArgs& args) {
    if (std::optional<int> failed = args.options.projectFailure()) return *failed;
    std::vector<double> times;
    for (const std::string& text : args.at) {
        // parseNumber takes the whole text or nothing, so "1.5" is kept and "1.5s" is refused. The
        // times are turned into numbers here, before a project exists, and stay in the order
        // given.
        std::optional<double> t = parseNumber(text);
        if (!t) {
            return usageError("--at: '" + text + "' is not a number of seconds");
        }
        times.push_back(*t);
    }
    if (!args.svg.empty()) {
        if (Result<void> fits = checkOutputOption(args.svg, args.options, "--svg"); !fits) {
            return usageError(describe(fits.error()));
        }
    }
    // The loop is declared before the project that uses it, so it is destroyed after it. Keep this
    // order.
    EventLoop loop;
    Project project(loop);
    // `counted` leaves the photo files where they are and decodes none of them, since the plan
    // depends on their number and order. Their sizes are still checked in apply, so a file that
    // cannot be read is refused here too.
    if (std::optional<int> failed =
            args.options.applyToRender(project, loop, ProjectOptions::PhotoFiles::counted)) {
        return *failed;
    }

    // Saving comes before the timeline is asked for, so the project is written even when its
    // photos give no timeline to draw or print.
    if (!args.saveProject.empty()) {
        if (std::optional<int> failed = saveProject(args, project)) {
            return *failed;
        }
    }

    const Style style = project.chosenStyle();
    const double beat = project.beat();
    // The result holds either a timeline or the problem that prevented one. The two pointers are
    // null for the alternative that is absent, and the code below branches on them.
    const TimelineResult result = project.timeline();
    const Timeline* tl = std::get_if<Timeline>(&result);
    const auto* problem = std::get_if<Timeline::Problem>(&result);

    if (!args.svg.empty()) {
        // Without a timeline an --svg request cannot be met, so the command fails. The same
        // problem without --svg is an ordinary answer: it is printed and the exit code is kExitOk.
        if (tl == nullptr) {
            printLine("plan: there is no timeline to draw: " + project.summary());
            return kExitFailed;
        }
        char caption[160];
        // `beat` is in seconds, so a beat of 0.5 is captioned 60 / 0.5 = 120.0 bpm. The test for a
        // positive beat avoids a division by zero and shows 0.0 instead. snprintf cuts a caption
        // that would not fit the buffer.
        std::snprintf(caption, sizeof caption, "%s · %.1f bpm · %d beats per photo · %.1f s",
                      style.id.c_str(), beat > 0 ? 60 / beat : 0.0, tl->beatsPerPhoto,
                      tl->duration);
        if (Result<void> written =
                writeStrip(beatStripSvg(beatStrip(*tl, beat), caption), args.svg);
            !written) {
            printLine("plan: " + describe(written.error()));
            return kExitFailed;
        }
    }

    if (args.json) {
        Json out;
        out["style"] = style.id;
        out["beat"] = beat;
        out["songStart"] = project.songStart();
        out["summary"] = project.summary();
        // The keys `problem`, `timeline` and `frames` are written whether or not there is a
        // timeline, as null or an empty array where there is nothing to say, so a script need not
        // test for them.
        if (problem == nullptr) {
            out["problem"] = nullptr;
        } else if (problem->kind == Timeline::Problem::Case::tooMany) {
            // The double braces make an object: each inner pair is a key and its value. With a
            // single pair of braces around "case" and "tooMany" the library would build an array
            // of two strings.
            out["problem"] = {{"case", "tooMany"}, {"maxPhotos", problem->maxPhotos}};
        } else {
            out["problem"] = {{"case", "noPhotos"}};
        }
        out["timeline"] = tl ? timelineJson(*tl) : Json(nullptr);
        Json frames = Json::array();
        if (tl) {
            for (double t : times) {
                frames.push_back(frameJson(t, tl->frameAt(t)));
            }
        }
        out["frames"] = frames;
        std::cout << out.dump() << '\n';
        return kExitOk;
    }

    std::cout << project.summary() << '\n';
    std::printf("style %s, %.4g seconds per beat\n", style.id.c_str(), beat);
    // The summary and style above are the whole answer when there is no timeline. The --at times
    // are left out as well, since there are no frames to look up.
    if (!tl) {
        return kExitOk;
    }
    std::printf("%d beats per photo, %.3f seconds in all\n\n", tl->beatsPerPhoto, tl->duration);
    std::printf("%5s %9s %9s  %-10s %7s %7s\n", "photo", "start", "duration", "transition",
                "length", "seed");
    for (const Segment& s : tl->segments) {
        // The temporary string behind c_str() lives until the printf call ends, so the pointer is
        // valid there. It must not be stored in a variable first. The index is shown from 1, so
        // segment 0 is photo 1.
        std::printf("%5d %9.3f %9.3f  %-10s %7.3f %7d\n", s.index + 1, s.start, s.duration,
                    s.transitionOut ? std::string(rawValue(*s.transitionOut)).c_str() : "-",
                    s.transitionLength, s.motionSeed);
    }
    if (!times.empty()) {
        std::printf("\n%9s %5s %10s %8s %6s  %s\n", "at", "photo", "local", "incoming", "blend",
                    "transition");
        for (double t : times) {
            // Both the photo on screen and the incoming one are shown from 1, to match the table
            // above. With segment 0 blending into 1, the line shows photo 1 and incoming 2; a dash
            // means nothing is coming in.
            Timeline::Frame f = tl->frameAt(t);
            std::printf("%9.4f %5d %10.4f %8s %6.3f  %s\n", t, f.segment + 1, f.localTime,
                        f.incoming ? std::to_string(*f.incoming + 1).c_str() : "-", f.blend,
                        f.kind ? std::string(rawValue(*f.kind)).c_str() : "-");
        }
    }
    return kExitOk;
}

Json styleJson(const Style& s) {
    Json transitions = Json::array();
    for (TransitionKind k : s.transitions) {
        transitions.push_back(std::string(rawValue(k)));
    }
    return {{"id", s.id},
            {"name", s.name},
            {"symbol", s.symbol},
            {"trackID", s.trackID},
            {"transitions", transitions},
            {"beatsPerPhoto", s.beatsPerPhoto},
            {"transitionBeats", s.transitionBeats},
            {"motion", s.motion},
            {"effect", std::string(rawValue(s.effect))},
            {"titleStyle", std::string(rawValue(s.titleStyle))}};
}

// Text lines are printed as the loop goes, while JSON is gathered and printed once at the end, so
// that stdout holds a single array. The other listings work in the same way.
int listStyles(bool json) {
    Json out = Json::array();
    for (const Style& s : Style::all()) {
        out.push_back(styleJson(s));
        if (!json) {
            std::printf("%-11s %-11s %d beats  %-9s %s\n", s.id.c_str(), s.name.c_str(),
                        s.beatsPerPhoto, std::string(rawValue(s.effect)).c_str(),
                        std::string(rawValue(s.titleStyle)).c_str());
        }
    }
    if (json) {
        std::cout << out.dump() << '\n';
    }
    return kExitOk;
}

int listDestinations(bool json) {
    Json out = Json::array();
    for (Destination d : kAllDestinations) {
        // The size belongs to the shape, not to the destination, so two destinations with the same
        // shape list the same width and height.
        const PixelSize px = pixelSize(shape(d));
        out.push_back({{"id", std::string(rawValue(d))},
                       {"name", std::string(name(d))},
                       {"shape", std::string(rawValue(shape(d)))},
                       {"label", std::string(label(shape(d)))},
                       {"width", px.width},
                       {"height", px.height},
                       {"maxSeconds", maxSeconds(d)},
                       {"symbol", std::string(symbol(d))},
                       {"tip", std::string(tip(d))}});
        if (!json) {
            std::printf("%-15s %-20s %-10s %4d x %-4d  up to %d s\n",
                        std::string(rawValue(d)).c_str(), std::string(name(d)).c_str(),
                        std::string(label(shape(d))).c_str(), px.width, px.height, maxSeconds(d));
        }
    }
    if (json) {
        std::cout << out.dump() << '\n';
    }
    return kExitOk;
}

int listEffects(bool json) {
    Json out = Json::array();
    for (VideoEffect e : kAllVideoEffects) {
        out.push_back({{"id", std::string(rawValue(e))},
                       {"name", std::string(name(e))},
                       {"symbol", std::string(symbol(e))}});
        if (!json) {
            std::printf("%-10s %s\n", std::string(rawValue(e)).c_str(),
                        std::string(name(e)).c_str());
        }
    }
    if (json) {
        std::cout << out.dump() << '\n';
    }
    return kExitOk;
}

int listSongs(bool json) {
    const ResourceBundle& bundle = ResourceBundle::main();
    const std::vector<Track> tracks = MusicLibrary::load(bundle);
    // An empty catalogue is reported as a broken installation with a failing exit code, rather
    // than as an empty list that a script would take for an answer.
    if (tracks.empty()) {
        printLine("songs: no song catalogue was found in “" + bundle.root().string() +
                  "”. Reinstall Sorvida.");
        return kExitFailed;
    }
    Json out = Json::array();
    for (const Track& t : tracks) {
        // A track can be in the catalogue without its audio file. It is still listed, with a null
        // path in JSON and a note in the text, and the command still succeeds.
        std::optional<std::filesystem::path> path = MusicLibrary::pathFor(t, bundle);
        out.push_back({{"id", t.id},
                       {"title", t.title},
                       {"mood", t.mood},
                       {"bpm", t.bpm},
                       {"firstBeat", t.firstBeat},
                       {"bars", t.bars},
                       {"beatsPerBar", t.beatsPerBar},
                       {"introBars", t.introBars},
                       {"duration", t.duration},
                       {"file", t.file},
                       {"path", path ? Json(path->string()) : Json(nullptr)}});
        if (!json) {
            std::printf("%-11s %-24s %6.1f bpm  %6.1f s  %s\n", t.id.c_str(), t.title.c_str(),
                        t.bpm, t.duration, path ? path->string().c_str() : "(no audio file)");
        }
    }
    if (json) {
        std::cout << out.dump() << '\n';
    }
    return kExitOk;
}

}  // namespace

void addCatalogCommands(CLI::App& app, Registry& registry) {
    struct Listing {
        const char* name;
        const char* help;
        int (*list)(bool);
    };
    static constexpr Listing kListings[] = {
        {"styles", "List the styles", listStyles},
        {"destinations", "List the destinations and their frame shapes", listDestinations},
        {"effects", "List the colour effects", listEffects},
        {"songs", "List the bundled songs", listSongs},
    };
    for (const Listing& l : kListings) {
        // The parser writes into this bool during parsing and the command reads it later, after
        // this function has returned, so the lambda shares ownership. A new one is made for each
        // listing, or the commands would share one flag.
        auto json = std::make_shared<bool>(false);
        CLI::App* cmd = app.add_subcommand(l.name, l.help);
        cmd->add_flag("--json", *json, "Print JSON");
        registry.add(cmd, [json, list = l.list] { return list(*json); });
    }
}

void addPlanCommand(CLI::App& app, Registry& registry) {
    // Shared with the lambda registered below, because the parser keeps references to these
    // fields, and the options keep a callback on their own address, long after this function
    // returns. The object must not be copied or moved in between.
    auto args = std::make_shared<PlanArgs>();
    CLI::App* cmd = app.add_subcommand("plan", "Show the style, beat and timeline of a project");
    // The words only go into a --save-project file; the plan is the same without them.
    args->options.add(cmd, {.photoCount = true, .words = true});
    // One time per --at: the photo files after it are not its values.
    cmd->add_option("--at", args->at, "Seconds: show what is on screen at this moment")
        ->allow_extra_args(false);
    cmd->add_flag("--json", args->json, "Print one JSON object");
    needsAName(
        cmd->add_option("--svg", args->svg,
                        "Also write the beat strip (beats, photos, transitions) as an SVG file"));
    needsAName(cmd->add_option("--save-project", args->saveProject,
                               "Also write the project these options describe as a .sorvida file"));
    registry.add(cmd, [args] { return runPlan(*args); });
}

}  // namespace sorvida::cli
