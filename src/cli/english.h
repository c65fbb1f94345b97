// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line's words for a failure: English, and the same bytes for
// the same failure in every release, since scripts read them.

#include <string>

#include "base/result.h"

namespace sorvida {

// The sentence the command line prints for `error`.
std::string describe(const Error& error);

}  // namespace sorvida
