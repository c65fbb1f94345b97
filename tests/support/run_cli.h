#pragma once
// Runs the built sorvida-cli with arguments and collects what it printed.

#include <string>
#include <vector>

namespace sorvida {

struct CliRun {
    int status = -1;  // exit status
    std::string out;  // standard output
    std::string err;  // standard error
};

CliRun runCli(const std::vector<std::string>& args);

}  // namespace sorvida
