// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every test program: the process set up as the programs set it
// up (without taking over the exit signals), and the background work of the
// projects under test on a worker group joined before the program ends.

#include <gtest/gtest.h>

#include "base/dispatch.h"
#include "media/process.h"

int main(int argc, char** argv) {
    sorvida::initProcess({.cleanUpOnSignals = false});
    sorvida::ProgramWorkers workers;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
