// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/result.h"

#include <cerrno>

#include "base/dispatch.h"

namespace sorvida {

// Builds, wraps and compares Error values. systemError starts from an errno value and failure from
// a stated reason; within then puts an outer error around either, and innermost follows the causes
// back to the start.
bool Error::operator==(const Error& o) const {
    // Causes built separately still match by content, compared recursively; a cause on one side
    // only makes the errors differ.
    const bool sameCause = cause == o.cause || (cause && o.cause && *cause == *o.cause);
    return kind == o.kind && code == o.code && reason == o.reason && path == o.path &&
           action == o.action && values == o.values && sameCause;
}

Error within(Error::Action action, const Error& inner) { return within(action, inner, inner.path); }

// Kind and code are copied outward so callers can branch on the outer error alone; reason and
// values stay on the inner one, reached through cause.
Error within(Error::Action action, const Error& inner, std::filesystem::path path) {
    Error e;
    e.kind = inner.kind;
    e.code = inner.code;
    e.path = std::move(path);
    e.action = action;
    e.cause = std::make_shared<const Error>(inner);
    return e;
}

// The reference points into the chain that error owns, or at error itself when it has no cause, so
// it must not outlive error.
const Error& innermost(const Error& error) {
    const Error* e = &error;
    while (e->cause) {
        e = e->cause.get();
    }
    return *e;
}

Error::Kind kindOfErrno(int errnoValue) {
    switch (errnoValue) {
        case ENOENT:
        case ENOTDIR: return Error::Kind::notFound;
        case ENOSPC:
        case EDQUOT:
        case EACCES:
        case EPERM:
        case EROFS:
        case EIO:
        case EFBIG:
        case EISDIR: return Error::Kind::storage;
        case ENOMEM: return Error::Kind::noMemory;
        default: return Error::Kind::other;
    }
}

Error systemError(int errnoValue, std::filesystem::path path, Error::Action action) {
    Error e;
    e.kind = kindOfErrno(errnoValue);
    // The raw code is kept because kinds merge several: ENOSPC and EACCES both become storage.
    e.code = errnoValue;
    e.path = std::move(path);
    e.action = action;
    return e;
}

Error failure(Error::Kind kind, Error::Reason reason, std::filesystem::path path,
              Error::Action action, std::vector<std::string> values) {
    Error e;
    e.kind = kind;
    e.reason = reason;
    e.path = std::move(path);
    e.action = action;
    e.values = std::move(values);
    return e;
}

Error outOfMemory() { return failure(Error::Kind::noMemory, Error::Reason::notEnoughMemory); }

Error unexpected(const std::exception_ptr& failed) {
    return failure(Error::Kind::other, Error::Reason::unexpected, {}, Error::Action::none,
                   {failureText(failed)});
}

}  // namespace sorvida
