// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/run_cli.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>

// Starts a program as a child process, feeds on its stdout and stderr through two pipes until both
// close, then turns its wait status into one number. The argument and environment arrays are built
// before the fork, since the child may not allocate memory. The child applies the setup's
// redirections, folder and limits, then execs. Meanwhile the parent's read loop also watches for
// the moment to call back or send a signal.
extern char** environ;

namespace sorvida {

namespace {

// The parent's environment with the setup's changes.
std::vector<std::string> environmentFor(const CliSetup& setup) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    for (const std::string& change : setup.env) {
        const std::string name = change.substr(0, change.find('='));
        // The "=" in the prefix keeps a change to PATH from erasing PATHEXT as well.
        std::erase_if(env, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
        // A bare name has been erased above and is not added back, which unsets it.
        if (change.find('=') != std::string::npos) {
            env.push_back(change);
        }
    }
    return env;
}

// The pointers borrow the strings' buffers, so the strings must outlive the result and stay
// unchanged. The closing null is what execve needs to find the end.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

}  // namespace

CliRun runCli(const std::vector<std::string>& args, const CliSetup& setup) {
    CliRun run;
    int outPipe[2];
    int errPipe[2];
    // O_CLOEXEC closes these descriptors at exec; the copies dup2 makes on 1 and 2 do not carry
    // the flag and stay open.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        return run;
    }
    std::vector<std::string> all{setup.program.empty() ? std::string(SORVIDA_CLI_PATH)
                                                       : setup.program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = pointers(all);
    std::vector<std::string> envStrings = environmentFor(setup);
    std::vector<char*> envp = pointers(envStrings);
    const int stdoutFd =
        setup.stdoutFile.empty() ? -1 : open(setup.stdoutFile.c_str(), O_WRONLY | O_CLOEXEC);

    int gone[2] = {-1, -1};
    if (setup.readerGone && pipe2(gone, O_CLOEXEC) == 0) {
        // With the read end closed before the fork, the child's writes to this pipe meet a broken
        // pipe from the start.
        close(gone[0]);
    }

    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        if (gone[1] >= 0) {
            dup2(gone[1], 1);
            dup2(gone[1], 2);
        } else {
            dup2(stdoutFd >= 0 ? stdoutFd : outPipe[1], 1);
            dup2(errPipe[1], 2);
        }
        // Done after the redirection, which would otherwise open descriptor 1 again.
        if (setup.closedStdout) {
            close(1);
        }
        if (!setup.cwd.empty() && chdir(setup.cwd.c_str()) != 0) {
            _exit(127);
        }
        if (setup.addressLimitKb > 0) {
            const rlim_t bytes = static_cast<rlim_t>(setup.addressLimitKb) * 1024;
            rlimit limit{bytes, bytes};
            setrlimit(RLIMIT_AS, &limit);
        }
        if (setup.fileSizeLimitKb > 0) {
            const rlim_t bytes = static_cast<rlim_t>(setup.fileSizeLimitKb) * 1024;
            rlimit limit{bytes, bytes};
            setrlimit(RLIMIT_FSIZE, &limit);
            signal(SIGXFSZ, SIG_IGN);  // kept across exec
        }
        execve(argv[0], argv.data(), envp.data());
        // Reached when execve fails; 127 is also what a shell reports for a command it cannot run.
        _exit(127);
    }
    // The parent must drop its write ends, or the reads below would not see end of file after the
    // child exits.
    close(outPipe[1]);
    close(errPipe[1]);
    if (gone[1] >= 0) {
        close(gone[1]);
    }
    if (stdoutFd >= 0) {
        close(stdoutFd);
    }
    if (pid < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return run;
    }
    // Read both pipes together so neither can fill up and stall the child.
    std::array<pollfd, 2> fds{{{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&run.out, &run.err};
    int open = 2;
    // With neither a signal nor a callback to deliver, the loop counts as done with that and poll
    // can block without a timeout.
    bool signalled = setup.signal == 0 && !setup.then;
    while (open > 0) {
        if (!signalled && setup.sendWhen && setup.sendWhen()) {
            if (setup.then) {
                setup.then();
            }
            if (setup.signal != 0) {
                kill(pid, setup.signal);
            }
            signalled = true;
        }
        // Until the moment has come, poll wakes every 20 ms so that sendWhen is asked again even
        // if the child prints nothing.
        if (poll(fds.data(), fds.size(), signalled ? -1 : 20) < 0) {
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                // poll skips negative descriptors, so a finished pipe stays in the array without
                // waking the loop.
                fds[i].fd = -1;
                --open;
            } else {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by SIGTERM (15) gives 128 + 15 = 143.
    run.status = WIFEXITED(status)     ? WEXITSTATUS(status)
                 : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                       : -1;
    return run;
}

}  // namespace sorvida
