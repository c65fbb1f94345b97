// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the built sorvida-cli with arguments and collects what it printed.

#include <functional>
#include <string>
#include <vector>

namespace sorvida {

struct CliRun {
    int status = -1;  // exit status; 128 + the signal when a signal ended it
    std::string out;  // standard output
    std::string err;  // standard error
};

// How a run differs from a plain one.
struct CliSetup {
    std::string program;           // the binary; empty: the built sorvida-cli
    std::vector<std::string> env;  // NAME=VALUE set, or NAME alone unset, for the run
    long addressLimitKb = 0;       // ulimit -v for the run; 0: none
    std::string stdoutFile;        // stdout written to this file instead of captured
    std::string cwd;               // the folder it runs in; empty: the test's
    bool closedStdout = false;     // started with no fd 1 (`>&-`)
    // stdout and stderr into a pipe whose reader has gone (`| head -c0`):
    // nothing is captured.
    bool readerGone = false;
    // Sends `signal` once, as soon as `sendWhen` returns true (asked every 20 ms);
    // runs `then` at that moment too.
    int signal = 0;
    std::function<bool()> sendWhen;
    // ulimit -f for the run, with SIGXFSZ ignored: a write past it fails
    // (EFBIG) as on a full disk; 0: none.
    long fileSizeLimitKb = 0;
    std::function<void()> then;
};

CliRun runCli(const std::vector<std::string>& args, const CliSetup& setup = {});

}  // namespace sorvida
