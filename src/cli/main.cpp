#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <system_error>

#include "base/memory.h"
#include "base/work_folder.h"
#include "cli/commands.h"
#include "media/library_logs.h"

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

}  // namespace

int main(int argc, char** argv) {
    // Before any thread starts, so that every thread leaves these signals to
    // the watcher that cleans up.
    sorvida::watchExitSignals();
    sorvida::routeLibraryLogs();
    sorvida::fitMallocToAddressLimit();

    CLI::App app{"Sorvida: turn a handful of photos into a short, beat-synced video."};
    app.require_subcommand(1);
    // One line per usage error; subcommands inherit this when they are added.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return std::string(e.what()) + "\n";
    });
    sorvida::cli::Registry registry;
    sorvida::cli::addCatalogCommands(app, registry);
    sorvida::cli::addPlanCommand(app, registry);
    sorvida::cli::addTempoCommand(app, registry);
    sorvida::cli::addFrameCommand(app, registry);
    sorvida::cli::addMakeCommand(app, registry);
    int status = sorvida::cli::kExitOk;
    try {
        app.parse(argc, argv);
        status = registry.run();
    } catch (const CLI::ParseError& e) {
        // --help exits 0; every other parse failure is a usage error.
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
