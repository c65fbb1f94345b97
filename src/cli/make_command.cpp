// SPDX-License-Identifier: GPL-3.0-or-later
// make: the whole video, through the same Project path as the app: photos
// taken in, the choices applied, Project::make, its progress and its result.

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <new>
#include <system_error>

#include "cli/commands.h"
#include "cli/project_options.h"
#include "timeline/render_job.h"

namespace sorvida::cli {

namespace {

struct MakeArgs {
    ProjectOptions options;
    std::string output;
};

// Shows a make's progress on stderr: a redrawn bar with the percentage and
// the time left on a terminal, one plain line per report otherwise.
class ProgressView {
  public:
    ProgressView() : terminal_(isatty(STDERR_FILENO) == 1), began_(Clock::now()) {}

    void show(double p) {
        const int percent = static_cast<int>(std::floor(p * 100));
        if (!terminal_) {
            if (percent != lastPercent_) {
                std::fprintf(stderr, "%s\n", Project::progressText(p).c_str());
            }
            lastPercent_ = percent;
            return;
        }
        constexpr int kWidth = 30;
        const int filled = static_cast<int>(std::lround(p * kWidth));
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.append(static_cast<std::size_t>(kWidth - filled), '.');
        std::string left = "";
        const double elapsed = std::chrono::duration<double>(Clock::now() - began_).count();
        if (p > 0.02 && p < 1) {
            const auto seconds = static_cast<long>(std::lround(elapsed / p * (1 - p)));
            char text[32];
            std::snprintf(text, sizeof text, "  %ld:%02ld left", seconds / 60, seconds % 60);
            left = text;
        }
        // \033[K clears what a longer earlier line left behind.
        std::fprintf(stderr, "\rMaking your video… [%s] %3d%%%s\033[K", bar.c_str(), percent,
                     left.c_str());
        std::fflush(stderr);
        drawn_ = true;
    }

    // Ends the bar's line so what follows starts on a fresh one.
    void finish() {
        if (terminal_ && drawn_) {
            std::fputc('\n', stderr);
        }
    }

  private:
    using Clock = std::chrono::steady_clock;
    bool terminal_;
    Clock::time_point began_;
    int lastPercent_ = -1;
    bool drawn_ = false;
};

int runMake(const MakeArgs& args) {
    if (std::optional<int> failed = args.options.projectFailure()) return *failed;
    if (args.options.photoFiles().empty()) {
        return usageError("make: give at least one photo file");
    }
    std::filesystem::path output;
    if (!args.output.empty()) {
        if (Result<void> fits = checkOutputOption(args.output, args.options); !fits) {
            return usageError(describe(fits.error()));
        }
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(args.output, ec);
        output = ec ? std::filesystem::path(args.output) : absolute;
    }

    EventLoop loop;
    Project project(loop);
    // The photos are copied on other threads that post to `loop`: every way
    // out waits for them first, or they would post to a loop that is gone.
    struct IntakeEnd {
        EventLoop& loop;
        Project& project;
        ~IntakeEnd() {
            loop.runUntil([this] { return !project.loading(); });
        }
    } intakeEnd{loop, project};
    if (std::optional<int> failed =
            args.options.applyToRender(project, loop, ProjectOptions::PhotoFiles::copied)) {
        return *failed;
    }
    // The photos may still be being copied and looked at: when they cannot
    // be, or one would show as a plain colour, that is what to tell, so each
    // way out waits for the intake to end.
    auto photosIn = [&] { return !project.loading(); };
    auto refused = [&] { return photosIn() && !project.unshownPhotos().empty(); };
    if (!project.renderJob()) {
        loop.runUntil(photosIn);
        if (std::optional<int> unshown = args.options.unshownPhotoError(project)) return *unshown;
        printLine(project.error() ? describe(*project.error()) : "make: " + project.summary());
        return kExitFailed;
    }

    ProgressView view;
    project.setObserver([&](Project::Field f) {
        if (f == Project::Field::progress && project.progress()) {
            view.show(*project.progress());
        }
    });
    bool finished = false;
    if (output.empty()) {
        std::error_code ec;
        project.makeIn(std::filesystem::current_path(ec), [&] { finished = true; });
    } else {
        project.make([&] { finished = true; }, output);
    }
    // A make never goes past a photo it cannot show (it waits for each to be
    // looked at), and is stopped as soon as the intake has found one.
    loop.runUntil([&] { return (finished && photosIn()) || refused(); });
    if (!finished) {
        project.cancelMake();
        loop.runUntil([&] { return finished; });
    }
    view.finish();
    if (std::optional<int> unshown = args.options.unshownPhotoError(project)) return *unshown;

    if (project.result()) {
        std::cout << printable(project.result()->string()) << '\n';
        return kExitOk;
    }
    printLine(describe(project.error().value_or(
        within(Error::Action::makeVideo, failure(Error::Kind::other, Error::Reason::unexpected, {},
                                                 Error::Action::none, {"unknown"})))));
    return kExitFailed;
}

int runMakeSafely(const MakeArgs& args) {
    try {
        return runMake(args);
    } catch (const std::bad_alloc&) {
    } catch (const std::system_error&) {
        // A thread that could not start: the same shortage.
    }
    std::cerr << describe(within(Error::Action::makeVideo, outOfMemory())) << '\n';
    return kExitFailed;
}

}  // namespace

void addMakeCommand(CLI::App& app, Registry& registry) {
    auto args = std::make_shared<MakeArgs>();
    CLI::App* cmd = app.add_subcommand("make", "Make the video: an MP4 of the photos, beat-synced");
    args->options.add(cmd, {.photoCount = false, .words = true});
    needsAName(cmd->add_option("-o,--output", args->output,
                               "Where the MP4 goes (default: \"Sorvida <date and time>.mp4\" in "
                               "the current folder)"));
    registry.add(cmd, [args] { return runMakeSafely(*args); });
}

}  // namespace sorvida::cli
