// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each command registers its options on the app and the action to run when
// it was chosen; main() parses and runs the chosen one.

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvida::cli {

// Exit codes shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// `text` safe to print on a terminal: control characters (C0, DEL and C1,
// which can move the cursor, retitle or clear the terminal, or start a line
// that looks like the program's own), and stray bytes 0x80-0x9F, as escapes:
// \n, \r, \t, \xHH, \uHHHH.
// Everything else as it is. File names and option values
// reach text output and messages only through this (--json escapes its own).
std::string printable(std::string_view text);

// Prints one line to stderr, made printable.
void printLine(std::string_view line);

class Registry {
  public:
    void add(CLI::App* command, std::function<int()> action) {
        entries_.push_back({command, std::move(action)});
    }
    int run() const {
        for (const auto& e : entries_) {
            if (e.command->parsed()) {
                return e.action();
            }
        }
        return kExitUsage;
    }

  private:
    struct Entry {
        CLI::App* command;
        std::function<int()> action;
    };
    std::vector<Entry> entries_;
};

void addCatalogCommands(CLI::App& app, Registry& registry);
void addPlanCommand(CLI::App& app, Registry& registry);
void addTempoCommand(CLI::App& app, Registry& registry);
void addFrameCommand(CLI::App& app, Registry& registry);
void addMakeCommand(CLI::App& app, Registry& registry);

}  // namespace sorvida::cli
