// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options every project-shaped command shares (plan, frame, make): which
// photos, style, effect, music, destination, pace and words. They are parsed
// by CLI11 as text and checked here, so every command reports a bad value the
// same way: one line naming the option and its valid values, exit status 2.

#include <CLI/CLI.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/dispatch.h"
#include "base/result.h"
#include "cli/english.h"
#include "model/project.h"

namespace sorvida::cli {

class ProjectOptions {
  public:
    // What the command accepts besides the shared choices.
    struct Features {
        bool photoCount = false;  // --photos N stands in for photo files (plan only)
        bool words = false;       // --title, --end-line, --watermark, --caption N=TEXT
    };

    void add(CLI::App* command, Features features);

    // Why the --project file could not be used, printed, and the exit
    // status 1; nothing when there is none or it was used. Once the command
    // line is parsed, the file's values stand in for the options not given
    // (the command line's win): its photos and their captions unless photo
    // files were given, and every choice. It cannot be used when it cannot
    // be read, is no project this version opens, or names files that are
    // not there. Every command asks this first.
    std::optional<int> projectFailure() const;

    // Checks every value and puts the choices into `project`: photos (through
    // Project::load unless `copyPhotos` is false: they join at once, and are
    // still being copied when this returns while `project.loading()`), the
    // music's tempo estimate (waited for), style, effect and the rest. Runs
    // `loop` while it waits.
    // A bad value gives an error of the kind usage; describe() makes the line to print.
    Result<void> apply(Project& project, EventLoop& loop, bool copyPhotos) const;

    // The date the automatic style choice uses, when --date was given.
    std::optional<MonthDay> date() const;

    const std::vector<std::string>& photoFiles() const { return photos_; }
    // Whether --photos N stands in for photo files.
    bool photoCountGiven() const { return !photoCount_.empty(); }
    // Every file the options read: the photos and the own sound.
    std::vector<std::filesystem::path> inputFiles() const;

    // What a command does with the photo files: counts them (plan), reads
    // them where they are (frame), or takes them in as copies (make).
    enum class PhotoFiles { counted, read, copied };

    // apply(), then readyToRender(), then (for photos read where they are)
    // a photo that would be a plain colour is refused (exit status 2):
    // nothing when the project can be rendered as asked; otherwise the exit
    // status, its line printed on stderr.
    std::optional<int> applyToRender(Project& project, EventLoop& loop, PhotoFiles photos) const;
    // For copied photos, once they are taken in: the first that would be a
    // plain colour refused as applyToRender refuses it, or nothing.
    std::optional<int> unshownPhotoError(const Project& project) const;

    // After apply(): what keeps the project from being rendered as asked, as
    // the line to print (exit status 1): photos that could not be taken in,
    // or our songs asked for when none are installed.
    Result<void> readyToRender(const Project& project) const;

  private:
    // Whether the option was given on the command line.
    bool given(const std::string& name) const;
    // Fills in the --project file's values; runs when parsing is complete.
    Result<void> useProjectFile();

    CLI::App* command_ = nullptr;
    std::string project_;
    std::optional<std::string> projectFailure_;
    Features features_;
    std::vector<std::string> photos_;
    std::string photoCount_;
    std::string style_ = "auto";
    std::string effect_ = "style";
    std::string music_ = "ours";
    std::string start_;
    std::string destination_ = "whatsappStatus";
    std::string pace_ = "normal";
    std::string date_;
    std::string title_;
    std::string endLine_;
    std::string watermark_;
    std::vector<std::string> captions_;
};

// "a, b, c" for the valid-values part of a usage message.
template <typename Range, typename Name>
std::string joinNames(const Range& range, Name name) {
    std::string out;
    for (const auto& item : range) {
        if (!out.empty()) {
            out += ", ";
        }
        out += std::string(name(item));
    }
    return out;
}

// A finite decimal number taking the whole text, or nothing.
std::optional<double> parseNumber(const std::string& text);

// Whether TEXT, given to the output option `option`, may receive the
// result: a regular file or a new name that is none of the inputs. The
// message is the usage line to print.
Result<void> checkOutputOption(const std::string& text, const ProjectOptions& options,
                               const std::string& option = "-o");

// Writes the file `path` through a temporary beside it that takes its place
// only when complete, so a full disk never leaves an older file cut short:
// `write` fills the file named by the path it is given. A failure's message
// is "could not write PATH" and why.
Result<void> writeInPlaceOf(const std::string& path,
                            const std::function<Result<void>(const std::filesystem::path&)>& write);

// A command line that asks for what cannot be: `line` is what to print.
Error usage(std::string line);

// A failure the command line words itself: `line` is what it prints.
Error said(Error::Kind kind, std::string line, std::filesystem::path path = {});

// Prints a usage error line and gives the usage exit status.
int usageError(const std::string& line);

// Refuses an empty value of a file option (`-o ""`): it names no file, and
// would otherwise read as the option not given.
CLI::Option* needsAName(CLI::Option* option);

}  // namespace sorvida::cli
