// SPDX-License-Identifier: GPL-3.0-or-later
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/dispatch.h"
#include "cli/commands.h"
#include "media/process.h"

namespace {

// What a command printed must have reached its reader: a full disk or a
// closed pipe on stdout is a failure, not a success with nothing said.
bool flushStdout() {
    errno = 0;
    std::cout.flush();
    const bool ok = std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!ok) {
        const int why = errno != 0 ? errno : EIO;
        std::fprintf(stderr, "sorvida-cli: could not write the output (%s)\n", std::strerror(why));
    }
    return ok;
}

constexpr const char* kProgram = "sorvida-cli";

std::vector<std::string> commandNames(CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
        names.push_back(command->get_name());
    }
    return names;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        out += out.empty() ? n : ", " + n;
    }
    return out;
}

// The command is the first word that is not an option (the top level takes
// no option with a value). A missing or unknown one is named with the valid
// ones, where the parser would only say that a subcommand is required.
int checkCommand(int argc, char** argv, const std::vector<std::string>& names) {
    bool answered = false;  // by --help or --version, which need no command
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word.size() > 1 && word[0] == '-' && word != "--") {
            answered = answered || word == "-h" || word == "--help" || word == "--version";
            continue;
        }
        if (word == "--") {
            continue;
        }
        for (const std::string& n : names) {
            if (word == n) {
                return sorvida::cli::kExitOk;
            }
        }
        sorvida::cli::printLine(std::string(kProgram) + ": unknown command '" + std::string(word) +
                                "'; valid: " + joined(names));
        return sorvida::cli::kExitUsage;
    }
    if (!answered) {
        std::cerr << kProgram << ": a command is required; valid: " << joined(names) << '\n';
        return sorvida::cli::kExitUsage;
    }
    return sorvida::cli::kExitOk;
}

// A fragmented MP4 could go down a pipe, but the player-friendly file make
// writes needs its index written after the media, and a file named "-" is
// never what was meant: "-o -" is refused rather than taken as a file name.
void refuseStandardOutput(CLI::App& app, const std::string& command, const std::string& why) {
    CLI::App* sub = app.get_subcommand(command);
    sub->get_option("--output")
        ->check(CLI::Validator(
            [why](std::string& value) {
                return value == "-" ? why + "; give a file name (./- for a file named -)"
                                    : std::string();
            },
            "", "not standard output"));
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread starts, so that every thread leaves the exit signals
    // to the watcher that cleans up.
    sorvida::initProcess();
    // Every background thread of a command runs here and is joined before
    // main returns.
    sorvida::ProgramWorkers workers;

    CLI::App app{"Sorvida: turn a handful of photos into a short, beat-synced video.", kProgram};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string(kProgram) + " " + SORVIDA_VERSION,
                         "Print the version and exit");
    // One line per usage error; subcommands inherit this when they are added.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return sorvida::cli::printable(e.what()) + "\n";
    });
    sorvida::cli::Registry registry;
    sorvida::cli::addCatalogCommands(app, registry);
    sorvida::cli::addPlanCommand(app, registry);
    sorvida::cli::addTempoCommand(app, registry);
    sorvida::cli::addFrameCommand(app, registry);
    sorvida::cli::addMakeCommand(app, registry);
    refuseStandardOutput(app, "make",
                         "cannot write the MP4 to standard output (it needs a seekable file)");
    refuseStandardOutput(app, "frame", "cannot write the PNG to standard output");
    if (int status = checkCommand(argc, argv, commandNames(app)); status != sorvida::cli::kExitOk) {
        return status;
    }
    int status = sorvida::cli::kExitOk;
    try {
        app.parse(argc, argv);
        status = registry.run();
    } catch (const CLI::ParseError& e) {
        // --help and --version exit 0; every other parse failure is a usage error.
        status = app.exit(e) == 0 ? sorvida::cli::kExitOk : sorvida::cli::kExitUsage;
    } catch (const std::bad_alloc&) {
        std::fputs("sorvida-cli: not enough memory\n", stderr);
        status = sorvida::cli::kExitFailed;
    } catch (const std::system_error& e) {
        // A thread that could not start: the system is out of memory or threads.
        std::fprintf(stderr, "sorvida-cli: not enough memory (%s)\n", e.what());
        status = sorvida::cli::kExitFailed;
    }
    if (!flushStdout() && status == sorvida::cli::kExitOk) {
        status = sorvida::cli::kExitFailed;
    }
    return status;
}
