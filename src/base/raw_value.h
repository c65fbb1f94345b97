// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Making an enumeration case from its raw value: the case whose raw value
// equals the given one exactly, else nothing. `rawValue(e)` is found by
// argument-dependent lookup next to each enumeration.

#include <optional>

namespace sorvida {

template <typename Enum, typename Cases, typename Raw>
std::optional<Enum> caseFromRaw(const Cases& all, const Raw& raw) {
    for (Enum e : all) {
        if (rawValue(e) == raw) {
            return e;
        }
    }
    return std::nullopt;
}

}  // namespace sorvida
