#include <CLI/CLI.hpp>

#include "cli/commands.h"

int main(int argc, char** argv) {
    CLI::App app{"Sorvida: turn a handful of photos into a short, beat-synced video."};
    app.require_subcommand(1);
    sorvida::cli::Registry registry;
    sorvida::cli::addCatalogCommands(app, registry);
    sorvida::cli::addPlanCommand(app, registry);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 answers --help with exit 0 and bad usage with its own code;
        // usage errors are always 2 here.
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    return registry.run();
}
