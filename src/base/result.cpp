// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/result.h"

#include <cerrno>
#include <cstring>

namespace sorvida {

namespace {

std::string quoted(const std::filesystem::path& p) { return "“" + p.filename().string() + "”"; }

std::string quotedFolder(const std::filesystem::path& p) { return "“" + p.string() + "”"; }

}  // namespace

// Every sentence a failure shows, in one place.
std::string describe(const Error& e) {
    using Action = Error::Action;
    const std::string name = e.path.filename().string();
    switch (e.action) {
        case Action::none: return e.message;
        case Action::open: return "cannot open " + name + ": " + e.message;
        case Action::read: return "cannot read " + name + ": " + e.message;
        case Action::write: return "Could not write " + e.path.string() + ": " + e.message;
        case Action::output: return quoted(e.path) + " " + e.message;
        case Action::save: return "could not save " + quoted(e.path) + " (" + e.message + ")";
        case Action::copy: return quoted(e.path) + " could not be copied (" + e.message + ")";
        case Action::writeInto:
            return "could not write to " + quotedFolder(e.path) +
                   (e.message.empty() ? "" : " (" + e.message + ")");
        case Action::makeWorkFolder:
            return "could not make a private working folder in " + quotedFolder(e.path) + " (" +
                   e.message + ")";
        case Action::makePhotoFolder:
            return "could not make a folder for the copies in " + quotedFolder(e.path) + " (" +
                   e.message + ")";
        case Action::readSound:
            return "The sound of " + quoted(e.path) + " could not be read" +
                   (e.message.empty() ? "" : ": " + e.message) + ".";
        case Action::makeVideo:
            if (e.kind == Error::Kind::noSound) {
                return "That video has no sound to use.";
            }
            return "The video could not be made: " + e.message;
        case Action::takeInPhotos: return "Your photos could not be taken in: " + e.message + ".";
        case Action::useSong: return "Your song could not be used: " + e.message + ".";
        case Action::useVideo: return "Your video could not be used: " + e.message + ".";
    }
    return e.message;
}

Error within(Error::Action action, const Error& inner) { return within(action, inner, inner.path); }

Error within(Error::Action action, const Error& inner, std::filesystem::path path) {
    return Error{inner.kind, inner.code, describe(inner), std::move(path), action};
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
    return Error{kindOfErrno(errnoValue), errnoValue, std::strerror(errnoValue), std::move(path),
                 action};
}

Error outOfMemory() { return Error{Error::Kind::noMemory, 0, "not enough memory"}; }

}  // namespace sorvida
