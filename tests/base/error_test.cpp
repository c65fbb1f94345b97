// SPDX-License-Identifier: GPL-3.0-or-later
// What a failure carries, and the command line's sentences made from it:
// its callers read these words, so they are pinned here.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "cli/english.h"
#include "base/result.h"

namespace sorvida {
namespace {

using Action = Error::Action;
using Kind = Error::Kind;
using Reason = Error::Reason;

// An error with `code`, for the cases below.
Error coded(Error e, int code) {
    // The error came in by value, so only this copy gets the code; the caller's own stays as it
    // was.
    e.code = code;
    return e;
}

TEST(Error, EachActionMakesItsSentence) {
    // Most sentences shorten this to the file name, x.mp3. The rows for write, writeInto,
    // makeWorkFolder and makePhotoFolder expect the whole path instead.
    const std::filesystem::path song = "/home/u/Music/x.mp3";
    // Each row pairs an error with its exact sentence. A row with a system number ends in the
    // system's words, spelled out here in English, so it holds only where strerror gives those.
    // The negative -ENOSPC must read like the positive one. With neither number nor reason the
    // tail is dropped, as in the second “/v/out” row. A missing audio stream replaces the whole
    // makeVideo sentence instead of following its colon.
    const struct Case {
        Error error;
        std::string sentence;
    } cases[] = {
        {failure(Kind::other, Reason::atFrame, {}, Action::none, {"12"}), "frame 12"},
        {systemError(ENOENT, song, Action::open), "cannot open x.mp3: No such file or directory"},
        {failure(Kind::badInput, Reason::notRegularFile, song, Action::read),
         "cannot read x.mp3: not a regular file"},
        {failure(Kind::other, Reason::noAacEncoder, "/out/a.m4a", Action::write),
         "Could not write /out/a.m4a: no AAC encoder available"},
        {failure(Kind::badInput, Reason::outputIsInput, "/p/photo.jpg", Action::output),
         "“photo.jpg” is one of the inputs"},
        {systemError(EACCES, "/v/movie.mp4", Action::save),
         "could not save “movie.mp4” (Permission denied)"},
        {systemError(ENOSPC, song, Action::copy),
         "“x.mp3” could not be copied (No space left on device)"},
        {systemError(EROFS, "/v/out", Action::writeInto),
         "could not write to “/v/out” (Read-only file system)"},
        {failure(Kind::other, Reason::none, "/v/out", Action::writeInto),
         "could not write to “/v/out”"},
        {systemError(EACCES, "/run/user/1", Action::makeWorkFolder),
         "could not make a private working folder in “/run/user/1” (Permission denied)"},
        {systemError(ENOSPC, "/tmp/w", Action::makePhotoFolder),
         "could not make a folder for the copies in “/tmp/w” (No space left on device)"},
        {systemError(ENOENT, song, Action::readSound),
         "The sound of “x.mp3” could not be read: No such file or directory."},
        {failure(Kind::noMemory, Reason::none, song, Action::readSound),
         "The sound of “x.mp3” could not be read."},
        {within(Action::makeVideo, failure(Kind::noSound, Reason::noAudioStream, song)),
         "That video has no sound to use."},
        {within(Action::makeVideo, failure(Kind::other, Reason::movieStart)),
         "The video could not be made: could not start"},
        {within(Action::makeVideo, coded(failure(Kind::storage, Reason::movieWrite), -ENOSPC)),
         "The video could not be made: could not write: No space left on device"},
        {within(Action::makeVideo, coded(failure(Kind::storage, Reason::photoUnreadable,
                                                 "/w/photos/1.jpg", Action::none, {"1"}),
                                         EACCES)),
         "The video could not be made: photo 1 could not be read (Permission denied)"},
        {within(Action::takeInPhotos, outOfMemory()),
         "Your photos could not be taken in: not enough memory."},
        {within(Action::useSong, systemError(EISDIR, song, Action::open)),
         "Your song could not be used: cannot open x.mp3: Is a directory."},
        {within(Action::useVideo, systemError(EISDIR, "/v/x.mov", Action::open)),
         "Your video could not be used: cannot open x.mov: Is a directory."},
        {failure(Kind::badInput, Reason::projectFieldOutOfRange, "/p/a.sorvida", Action::none,
                 {"music.start", "0", "600"}),
         "“a.sorvida” is not a Sorvida project: “music.start” must be a number from 0 to 600."},
    };
    // EXPECT lets the loop go on after a mismatch, so one run shows every sentence that changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        EXPECT_EQ(describe(c.error), c.sentence);
    }
}

// The core words nothing: what a front end needs to say why is in kind,
// code, reason, file and action, and any value a sentence names is data.
TEST(Error, CarriesWhatHappenedAndNoSentence) {
    // Kept as a variable so that the cause can be compared with it as a whole further down.
    Error full = systemError(ENOSPC, "/home/u/Pictures/a.jpg", Action::copy);
    // No path is given here, so the outer error takes over the inner one's path along with its
    // kind and code; only the action is new.
    const Error taken = within(Action::takeInPhotos, full);
    EXPECT_EQ(taken.kind, Kind::storage);
    EXPECT_EQ(taken.code, ENOSPC);
    EXPECT_EQ(taken.path, full.path);
    EXPECT_EQ(taken.action, Action::takeInPhotos);
    // Reason and values are not passed up: they stay with the cause, and innermost() is the way to
    // them.
    EXPECT_EQ(taken.reason, Reason::none);
    EXPECT_TRUE(taken.values.empty());
    // ASSERT, because the next lines dereference the cause.
    ASSERT_TRUE(taken.cause);
    EXPECT_EQ(*taken.cause, full);
    // Comparing addresses shows that innermost() returns a reference into the chain, not a copy.
    EXPECT_EQ(&innermost(taken), taken.cause.get());
    EXPECT_EQ(describe(taken),
              "Your photos could not be taken in: “a.jpg” could not be copied "
              "(No space left on device).");

    // The inner error names no file, so the path comes from the third argument, while the code
    // still comes from within.
    const Error copied = within(Action::copy, systemError(EACCES), "/home/u/b.jpg");
    EXPECT_EQ(copied.path, "/home/u/b.jpg");
    EXPECT_EQ(copied.code, EACCES);

    // A caller can tell lack of memory from the outer kind alone; the reason has to be read from
    // the innermost error.
    const Error memory = within(Action::makeVideo, outOfMemory());
    EXPECT_EQ(memory.kind, Kind::noMemory);
    EXPECT_EQ(innermost(memory).reason, Reason::notEnoughMemory);
    EXPECT_TRUE(innermost(memory).values.empty());
}

// Checks the mapping twice for each number, through kindOfErrno() by itself and through the error
// systemError() builds, so the two cannot drift apart.
TEST(Error, SystemNumbersHaveTheKindsCallersTellApart) {
    // ENOTDIR counts as not found, like ENOENT, since a part of the path is not a folder. EISDIR
    // goes with storage. EINVAL stands for the numbers that have no kind of their own and fall to
    // other.
    const struct Case {
        int number;
        Kind kind;
    } cases[] = {
        {ENOENT, Kind::notFound}, {ENOTDIR, Kind::notFound}, {ENOSPC, Kind::storage},
        {EDQUOT, Kind::storage},  {EACCES, Kind::storage},   {EPERM, Kind::storage},
        {EROFS, Kind::storage},   {EIO, Kind::storage},      {EFBIG, Kind::storage},
        {EISDIR, Kind::storage},  {ENOMEM, Kind::noMemory},  {EINVAL, Kind::other},
    };
    for (const Case& c : cases) {
        // Names the failing row by its number, as the rows carry no text.
        SCOPED_TRACE(c.number);
        const Error e = systemError(c.number);
        EXPECT_EQ(kindOfErrno(c.number), c.kind);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.code, c.number);
        // Without an action or a path the sentence is the system's text alone. Asking strerror for
        // it, rather than spelling it out, keeps this check independent of the language set.
        EXPECT_EQ(describe(e), std::strerror(c.number));
    }
}

}  // namespace
}  // namespace sorvida
