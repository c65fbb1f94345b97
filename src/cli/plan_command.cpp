#include "cli/commands.h"
namespace sorvida::cli {
void addCatalogCommands(CLI::App&, Registry&) {}
void addPlanCommand(CLI::App&, Registry&) {}
}
