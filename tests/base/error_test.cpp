// SPDX-License-Identifier: GPL-3.0-or-later
// The sentences failures show, made from what an error carries: the users
// and the command line's callers read these words, so they are pinned here.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/result.h"

namespace sorvida {
namespace {

using Action = Error::Action;
using Kind = Error::Kind;

TEST(Error, EachActionMakesItsSentence) {
    const std::filesystem::path song = "/home/u/Music/x.mp3";
    const struct Case {
        Error error;
        std::string sentence;
    } cases[] = {
        {{Kind::other, 0, "frame 12"}, "frame 12"},
        {{Kind::notFound, ENOENT, "No such file or directory", song, Action::open},
         "cannot open x.mp3: No such file or directory"},
        {{Kind::badInput, 0, "Invalid data found when processing input", song, Action::read},
         "cannot read x.mp3: Invalid data found when processing input"},
        {{Kind::other, 0, "no AAC encoder available", "/out/a.m4a", Action::write},
         "Could not write /out/a.m4a: no AAC encoder available"},
        {{Kind::badInput, 0, "is one of the inputs", "/p/photo.jpg", Action::output},
         "“photo.jpg” is one of the inputs"},
        {{Kind::storage, EACCES, "Permission denied", "/v/movie.mp4", Action::save},
         "could not save “movie.mp4” (Permission denied)"},
        {{Kind::storage, ENOSPC, "No space left on device", song, Action::copy},
         "“x.mp3” could not be copied (No space left on device)"},
        {{Kind::storage, EROFS, "Read-only file system", "/v/out", Action::writeInto},
         "could not write to “/v/out” (Read-only file system)"},
        {{Kind::other, 0, "", "/v/out", Action::writeInto}, "could not write to “/v/out”"},
        {{Kind::storage, EACCES, "Permission denied", "/run/user/1", Action::makeWorkFolder},
         "could not make a private working folder in “/run/user/1” (Permission denied)"},
        {{Kind::storage, ENOSPC, "No space left on device", "/tmp/w", Action::makePhotoFolder},
         "could not make a folder for the copies in “/tmp/w” (No space left on device)"},
        {{Kind::notFound, ENOENT, "No such file or directory", song, Action::readSound},
         "The sound of “x.mp3” could not be read: No such file or directory."},
        {{Kind::noMemory, 0, "", song, Action::readSound},
         "The sound of “x.mp3” could not be read."},
        {{Kind::noSound, 0, "no audio stream", song, Action::makeVideo},
         "That video has no sound to use."},
        {{Kind::other, 0, "could not start", {}, Action::makeVideo},
         "The video could not be made: could not start"},
        {{Kind::noMemory, 0, "not enough memory", {}, Action::takeInPhotos},
         "Your photos could not be taken in: not enough memory."},
        {{Kind::other, 0, "cannot open x.mp3: Is a directory", song, Action::useSong},
         "Your song could not be used: cannot open x.mp3: Is a directory."},
        {{Kind::other, 0, "cannot open x.mov: Is a directory", song, Action::useVideo},
         "Your video could not be used: cannot open x.mov: Is a directory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        EXPECT_EQ(describe(c.error), c.sentence);
    }
}

// A failure inside another keeps what callers branch on and tells both.
TEST(Error, WithinKeepsTheInnerFailureAndTellsIt) {
    Error full = systemError(ENOSPC);
    full.path = "/home/u/Pictures/a.jpg";
    full.action = Action::copy;
    const Error taken = within(Action::takeInPhotos, full);
    EXPECT_EQ(taken.kind, Kind::storage);
    EXPECT_EQ(taken.code, ENOSPC);
    EXPECT_EQ(taken.path, full.path);
    EXPECT_EQ(describe(taken),
              "Your photos could not be taken in: “a.jpg” could not be copied "
              "(No space left on device).");

    const Error copied = within(Action::copy, systemError(EACCES), "/home/u/b.jpg");
    EXPECT_EQ(copied.path, "/home/u/b.jpg");
    EXPECT_EQ(describe(copied), "“b.jpg” could not be copied (Permission denied)");

    EXPECT_EQ(describe(within(Action::makeVideo, outOfMemory())),
              "The video could not be made: not enough memory");
}

TEST(Error, SystemNumbersHaveTheKindsCallersTellApart) {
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
        SCOPED_TRACE(c.number);
        const Error e = systemError(c.number);
        EXPECT_EQ(kindOfErrno(c.number), c.kind);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.code, c.number);
        EXPECT_EQ(describe(e), std::strerror(c.number));
    }
}

}  // namespace
}  // namespace sorvida
