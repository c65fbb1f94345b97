// SPDX-License-Identifier: GPL-3.0-or-later
// How media files are opened: only regular files, at once, and never more of
// them in memory than the caller allows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/english.h"
#include "base/files.h"
#include "base/mapped_file.h"
#include "support/scratch.h"

namespace sorvida {
namespace {

namespace fs = std::filesystem;

std::string text(std::span<const std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(MappedFile, MapsARegularFileUpToTheCap) {
    Scratch dir("mapped-file");
    const fs::path five = dir.write("five.jpg", "12345");
    const fs::path empty = dir.write("empty.jpg", "");

    Result<MappedFile> whole = MappedFile::open(five, 5);
    ASSERT_TRUE(whole.ok()) << describe(whole.error());
    EXPECT_EQ(text(whole->bytes()), "12345");
    MappedFile moved = std::move(*whole);
    EXPECT_EQ(text(moved.bytes()), "12345");

    Result<MappedFile> none = MappedFile::open(empty, 5);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->bytes().empty());

    Result<MappedFile> over = MappedFile::open(five, 4);
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(describe(over.error()), "cannot open five.jpg: too large");
    EXPECT_EQ(over.error().kind, Error::Kind::badInput);
    EXPECT_EQ(describe(readFile(five, 4).error()), "cannot open five.jpg: too large");

    // A sparse file far beyond memory is refused before anything is read.
    const fs::path huge = dir.path() / "huge.jpg";
    dir.write("huge.jpg", "");
    fs::resize_file(huge, std::uint64_t{30} << 30);
    EXPECT_FALSE(MappedFile::open(huge, kMaxFileBytes).ok());
    EXPECT_FALSE(readFile(huge).has_value());

    EXPECT_EQ(readFile(five, 5), (std::vector<std::uint8_t>{'1', '2', '3', '4', '5'}));
    EXPECT_FALSE(readFile(five, 4).has_value());
    EXPECT_EQ(readFile(empty), std::vector<std::uint8_t>{});
}

// What is not a regular file is refused at once, by every way in: a FIFO
// without a writer would block a plain open() for ever (this test then
// hangs), a device would never end.
TEST(MappedFile, RefusesWhatIsNotARegularFile) {
    Scratch dir("mapped-special");
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.jpg").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "folder.jpg");
    struct Case {
        fs::path file;
        Error::Kind kind;
        int code;
        std::string message;
    } cases[] = {
        {dir.path() / "pipe.jpg", Error::Kind::badInput, 0,
         "cannot open pipe.jpg: not a regular file"},
        {dir.path() / "folder.jpg", Error::Kind::badInput, 0,
         "cannot open folder.jpg: not a regular file"},
        {"/dev/zero", Error::Kind::badInput, 0, "cannot open zero: not a regular file"},
        {dir.path() / "missing.jpg", Error::Kind::notFound, ENOENT,
         "cannot open missing.jpg: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        Result<RegularFile> file = RegularFile::open(c.file);
        Result<MappedFile> mapped = MappedFile::open(c.file, kMaxFileBytes);
        Result<std::vector<std::uint8_t>> read = readFile(c.file);
        ASSERT_FALSE(file.ok());
        ASSERT_FALSE(mapped.ok());
        ASSERT_FALSE(read.ok());
        for (const Error* e : {&file.error(), &mapped.error(), &read.error()}) {
            EXPECT_EQ(describe(*e), c.message);
            EXPECT_EQ(e->kind, c.kind);
            EXPECT_EQ(e->code, c.code);
            EXPECT_EQ(e->path, c.file);
        }
    }
}

}  // namespace
}  // namespace sorvida
