// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The app's words for a failure, in the desktop's language: plain words for
// what went wrong, the files named as the user knows them.

#include <QString>

#include "base/result.h"

namespace sorvida::ui {

// The sentence the app shows for `error`.
QString errorWords(const Error& error);

}  // namespace sorvida::ui
