// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/error_words.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>

namespace sorvida::ui {

namespace {

using Action = Error::Action;
using Kind = Error::Kind;
using Reason = Error::Reason;

// The last part of the path, decoded from the file system's bytes: /tmp/trip/clip.mp4 gives
// clip.mp4. An empty path, or one that ends in a slash, gives an empty name.
QString nameOf(const std::filesystem::path& p) { return QFile::decodeName(p.filename().c_str()); }

// Folders are shown with their whole path, which also keeps a path ending in a slash from coming
// out empty.
QString folderOf(const std::filesystem::path& p) { return QFile::decodeName(p.c_str()); }

// The system's number, from errno or from FFmpeg's AVERROR(errno).
int systemNumber(int code) { return code < 0 && code > -4096 ? -code : code; }

// Plain words for why, without the file; empty when nothing more is known
// than that it failed.
QString why(const Error& e) {
    // Three sources are asked from the most exact to the broadest: the reason, the system's
    // number, then the kind. The first that has words wins, so a noAudioStream error says "it has
    // no sound" whatever its code is.
    switch (e.reason) {
        case Reason::notEnoughMemory:
        case Reason::outOfMemory:
            return QCoreApplication::translate("ErrorWords", "there is not enough memory");
        case Reason::notRegularFile:
            return QCoreApplication::translate("ErrorWords", "it is not a regular file");
        case Reason::tooLarge:
        case Reason::projectTooLarge:
            return QCoreApplication::translate("ErrorWords", "it is too large");
        case Reason::noAudioStream:
            return QCoreApplication::translate("ErrorWords", "it has no sound");
        case Reason::notSingleMedia:
        case Reason::noVideoStream:
        case Reason::noAudioDecoder:
        case Reason::noVideoDecoder:
        case Reason::unusablePictureSize:
        case Reason::unconvertiblePictures:
            return QCoreApplication::translate("ErrorWords", "it is not a supported file");
        case Reason::stoppedBeforeEnd:
            return QCoreApplication::translate("ErrorWords", "it was stopped before the end");
        default: break;
    }
    // Both signs meet here: ENOENT is 2 on Linux, and 2 and -2 both give "it was not found".
    // FFmpeg's own codes, such as AVERROR_EOF, lie far below -4096, stay negative and match no
    // case, as does 0.
    switch (systemNumber(e.code)) {
        case ENOENT:
        case ENOTDIR: return QCoreApplication::translate("ErrorWords", "it was not found");
        case EACCES:
        case EPERM: return QCoreApplication::translate("ErrorWords", "permission was denied");
        case EROFS: return QCoreApplication::translate("ErrorWords", "the disk is read-only");
        case ENOSPC:
        case EDQUOT: return QCoreApplication::translate("ErrorWords", "the disk is full");
        case ENOMEM: return QCoreApplication::translate("ErrorWords", "there is not enough memory");
        case EISDIR: return QCoreApplication::translate("ErrorWords", "it is a folder");
        default: break;
    }
    // The kind is the coarsest clue, so it speaks only when reason and number had no words.
    switch (e.kind) {
        case Kind::notFound: return QCoreApplication::translate("ErrorWords", "it was not found");
        case Kind::badInput:
            return QCoreApplication::translate("ErrorWords", "it is not a supported file");
        case Kind::noSound: return QCoreApplication::translate("ErrorWords", "it has no sound");
        case Kind::noMemory:
            return QCoreApplication::translate("ErrorWords", "there is not enough memory");
        case Kind::storage:
            return QCoreApplication::translate("ErrorWords", "the disk could not be written to");
        // Callers test for this empty text and choose their wording by it.
        default: return QString();
    }
}

// `sentence` with the reason after a colon, or alone when there is none.
QString withWhy(const QString& sentence, const QString& reason) {
    // Both parts go in with a single arg call, so a file name that contains "%2" is not taken for
    // the second placeholder. The pattern itself is translated because the punctuation may differ
    // by language.
    return reason.isEmpty()
               ? sentence
               : QCoreApplication::translate("ErrorWords", "%1: %2").arg(sentence, reason);
}

// The failure inside an action: the cause's sentence, or its own words.
QString inner(const Error& e) {
    // Calls back into errorWords, so a chain of causes is told from the outside in. With a cause
    // present, this error's own reason, code and kind are not consulted here.
    if (e.cause) {
        return errorWords(*e.cause);
    }
    // The fallback words keep the result from being empty, which the sentences that end in ": %1."
    // depend on.
    const QString reason = why(e);
    return reason.isEmpty() ? QCoreApplication::translate("ErrorWords", "something went wrong")
                            : reason;
}

// A project file that could not be opened, in one sentence.
bool isProjectReason(Reason r) {
    // Compares by position in the enum, so the reasons for a damaged project must stay together
    // between these two in Reason's declaration. A reason added between them gets the "not a
    // Sorvida project" sentence without further change.
    return r >= Reason::projectNotObject && r <= Reason::projectWordsNotObject;
}

}  // namespace

// Reasons that have a sentence of their own are handled first, whatever the action; after them the
// action picks the sentence and inner() fills in the why. For makeVideo caused by a failed open of
// clip.mp4 with ENOENT, the cause gives "“clip.mp4” could not be opened: it was not found", and
// the result is "The video could not be made: “clip.mp4” could not be opened: it was not found."
QString errorWords(const Error& e) {
    const QString name = nameOf(e.path);
    // Tested before the range below, so the advice to update is given wherever this reason stands
    // in the enum.
    if (e.reason == Reason::projectTooNew) {
        return QCoreApplication::translate(
                   "ErrorWords",
                   "“%1” was made by a newer version of Sorvida. Update Sorvida to open it.")
            .arg(name);
    }
    if (isProjectReason(e.reason)) {
        return QCoreApplication::translate("ErrorWords",
                                           "“%1” is not a Sorvida project, or it is damaged.")
            .arg(name);
    }
    if (e.reason == Reason::projectNameNotText) {
        return QCoreApplication::translate(
                   "ErrorWords",
                   "“%1” could not be saved: one of its files has a name that cannot be written.")
            .arg(name);
    }
    if (e.reason == Reason::copyRemoved) {
        return QCoreApplication::translate(
                   "ErrorWords", "The copy of “%1” was removed while the video was being made")
            .arg(name);
    }
    // Uses why() and not inner(), so a cause is not told, and with no known reason the sentence
    // ends after "could not be read" instead of adding "something went wrong".
    if (e.reason == Reason::photoUnreadable) {
        return withWhy(
            QCoreApplication::translate("ErrorWords", "“%1” could not be read").arg(name), why(e));
    }
    switch (e.action) {
        case Action::none: return inner(e);
        // This sentence and its neighbours have no full stop, since they may be set into an outer
        // sentence that adds its own.
        case Action::open:
            return withWhy(
                QCoreApplication::translate("ErrorWords", "“%1” could not be opened").arg(name),
                inner(e));
        case Action::read:
            return withWhy(
                QCoreApplication::translate("ErrorWords", "“%1” could not be read").arg(name),
                inner(e));
        case Action::write:
            return withWhy(
                QCoreApplication::translate("ErrorWords", "“%1” could not be written").arg(name),
                inner(e));
        case Action::output:
            // The reasons listed say by themselves why the target is refused; the rest get the
            // general sentence with its reason.
            switch (e.reason) {
                case Reason::outputIsTheVideo:
                    return QCoreApplication::translate("ErrorWords", "“%1” is the video itself")
                        .arg(name);
                case Reason::outputReadOnly:
                    return QCoreApplication::translate("ErrorWords", "“%1” is read-only").arg(name);
                case Reason::outputNotRegular:
                    return QCoreApplication::translate("ErrorWords", "“%1” is not a regular file")
                        .arg(name);
                case Reason::outputIsInput:
                    return QCoreApplication::translate(
                               "ErrorWords", "“%1” is one of the files the video is made from")
                        .arg(name);
                case Reason::outputEmpty:
                    // There is no name to quote here.
                    return QCoreApplication::translate("ErrorWords", "the name is empty");
                default:
                    return withWhy(
                        QCoreApplication::translate("ErrorWords", "“%1” cannot be used").arg(name),
                        inner(e));
            }
        case Action::save:
            return withWhy(
                QCoreApplication::translate("ErrorWords", "“%1” could not be saved").arg(name),
                inner(e));
        case Action::copy:
            return withWhy(
                QCoreApplication::translate("ErrorWords", "“%1” could not be copied").arg(name),
                inner(e));
        case Action::writeInto:
            return withWhy(QCoreApplication::translate("ErrorWords", "could not write to “%1”")
                               .arg(folderOf(e.path)),
                           inner(e));
        case Action::makeWorkFolder:
        case Action::makePhotoFolder:
            return withWhy(
                QCoreApplication::translate("ErrorWords", "could not make a working folder in “%1”")
                    .arg(folderOf(e.path)),
                inner(e));
        case Action::readSound: {
            // Not inner(): an empty reason has to stay visible, so that the shorter sentence
            // without a colon can be chosen.
            const QString reason = e.cause ? errorWords(*e.cause) : why(e);
            return reason.isEmpty() ? QCoreApplication::translate(
                                          "ErrorWords", "The sound of “%1” could not be read.")
                                          .arg(name)
                                    : QCoreApplication::translate(
                                          "ErrorWords", "The sound of “%1” could not be read: %2.")
                                          .arg(name, reason);
        }
        case Action::makeVideo:
            // Looks at this error's own kind, not at its cause's, so whoever wraps an error has to
            // pass noSound on for this sentence to appear.
            if (e.kind == Kind::noSound) {
                return QCoreApplication::translate("ErrorWords", "That video has no sound to use.");
            }
            return QCoreApplication::translate("ErrorWords", "The video could not be made: %1.")
                .arg(inner(e));
        case Action::takeInPhotos:
            return QCoreApplication::translate("ErrorWords",
                                               "Your photos could not be taken in: %1.")
                .arg(inner(e));
        case Action::useSong:
            return QCoreApplication::translate("ErrorWords", "Your song could not be used: %1.")
                .arg(inner(e));
        case Action::useVideo:
            return QCoreApplication::translate("ErrorWords", "Your video could not be used: %1.")
                .arg(inner(e));
    }
    // The switch has no default, which lets a compiler with -Wswitch point out an action without
    // words. Such an action ends up here and gets the bare reason.
    return inner(e);
}

}  // namespace sorvida::ui
