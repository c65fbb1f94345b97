#include <CLI/CLI.hpp>

#include <iostream>

#include "cli/commands.h"

int main(int argc, char** argv) {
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
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help exits 0; every other parse failure is a usage error.
        return app.exit(e) == 0 ? sorvida::cli::kExitOk : sorvida::cli::kExitUsage;
    }
    return registry.run();
}
