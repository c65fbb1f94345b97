// SPDX-License-Identifier: GPL-3.0-or-later
// The command line against input a careless or hostile user gives it: every
// case ends in the stated exit status and sentence, destroys no input, and
// leaves no working folder or partial file behind.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>

#include "base/files.h"
#include "media/video_decoder.h"
#include "support/movie_fixtures.h"
#include "support/photo_fixtures.h"
#include "support/run_cli.h"
#include "support/scratch.h"

namespace sorvida {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizers reserve terabytes of address space for their shadow memory.
constexpr bool kAddressLimitsWork = false;
#else
// Runs the real program on bad names, odd files, full disks, signals and short memory, and checks
// what it says and what it leaves on disk. Most tests fill a table of Case rows and pass it to
// runCases, which runs them in order with the fixture's own TMPDIR, compares exit status and
// output, and then calls the row's leftOnDisk. The rows of one test share one folder, so what a
// row leaves there is seen by the rows after it. This constant switches off the rows that limit
// address space when the tests are built with a sanitizer.
constexpr bool kAddressLimitsWork = true;
#endif

// Gives a marker text instead of failing when the file cannot be read. A file that was lost or
// locked during a run therefore differs from the bytes taken before it, and the comparison reports
// it.
std::string bytesOf(const fs::path& p) {
    const Result<std::vector<std::uint8_t>> b = readFile(p);
    return b ? std::string(b->begin(), b->end()) : std::string("<unreadable>");
}

// Every name in `dir`, hidden ones included, sorted.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an iterator already at its end, so
    // a missing folder reads as one without names. The checks that look into a working folder
    // while the program is still building it rely on this.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        names.push_back(e.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted to let tests compare them with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Drops the newlines at the end first, so "a\nb\n\n" gives "b" and not an empty line. Text without
// a newline comes back whole, and empty text stays empty.
std::string lastLine(std::string text) {
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    const std::size_t nl = text.rfind('\n');
    return nl == std::string::npos ? text : text.substr(nl + 1);
}

// Looks only at the names directly in the folder, not in its subfolders. A test that writes to a
// deeper folder has to check that folder itself.
bool hasPartFile(const fs::path& dir) {
    for (const std::string& n : namesIn(dir)) {
        // The size test comes first because the subtraction would wrap round for a name shorter
        // than five characters. A name that is just ".part" does not count.
        if (n.size() > 5 && n.compare(n.size() - 5, 5, ".part") == 0) {
            return true;
        }
    }
    return false;
}

// A tmpfs of a few kilobytes: a disk that is full after the first write.
// Needs the right to mount (root in CI); empty when not allowed.
class TinyDisk {
  public:
    explicit TinyDisk(const fs::path& where) : path_(where) {
        fs::create_directories(where);
        // The mount point has to exist before this call. A refused mount is not an error here: it
        // is only remembered, and the caller asks mounted() before it relies on the small size.
        mounted_ = mount("tmpfs", where.c_str(), "tmpfs", 0, "size=16k") == 0;
    }
    ~TinyDisk() {
        if (mounted_) {
            // MNT_DETACH takes the mount out of the tree even while something still holds a file
            // on it. The object is a local of the test, so this happens before the fixture's
            // folder object is destroyed.
            umount2(path_.c_str(), MNT_DETACH);
        }
    }
    bool mounted() const { return mounted_; }

    // Fills what room is left with one file.
    void fill() const {
        std::ofstream filler(path_ / "filler", std::ios::binary);
        const std::string block(512, 'x');
        // Flushing after each small block sends it to the disk at once, so the loop ends at the
        // write that no longer fits. Without the flush the stream's buffer would hide the full
        // disk for a while.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
               filler.flush()) {
        }
    }

  private:
    fs::path path_;
    bool mounted_ = false;
};

// One run of the program and what must be true of it. Rows are filled by position, so a new field
// belongs at the end, with a default, or the existing rows would shift. An empty message or
// printed text matches any output, because an empty string is found in every string.
struct Case {
    std::string name;
    std::vector<std::string> args;
    int status;
    std::string message;                       // found in the last line of stderr
    std::function<void()> leftOnDisk = [] {};  // what must (not) be there afterwards
    // Changes to how the program is started, such as its folder, limits or signal. setup() adds
    // the fixture's environment to it.
    CliSetup extra = {};
    std::string printed = {};  // found in stdout
    std::string never = {};    // found nowhere in stderr, when not empty
};

// Gives a test a fresh folder with one small photo, one song and an empty working folder. The
// helpers build command lines on these, and runCases holds the checks that are common to the rows.
class HostileInput : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = tmp_.path();
        // The working folder lies inside the test's own folder, so it appears as "work" in any
        // listing of dir_, and the program's temporary files can be seen from here.
        work_ = dir_ / "work";
        fs::create_directories(work_);
        photo_ = dir_ / "photo.jpg";
        test::makePhoto(photo_, 320, 240);
        song_ = dir_ / "song.m4a";
        test::makeSteppedSong(song_, 3);
    }

    // Every run keeps its working folder where the test can see it, unless
    // the case sets TMPDIR itself (later settings win).
    CliSetup setup(CliSetup s) const {
        std::vector<std::string> env{"TMPDIR=" + work_.string(), "XDG_RUNTIME_DIR"};
        // The fixture's entries go in first and the row's own after them, so a row with
        // TMPDIR=/proc/no-such-folder replaces the fixture's TMPDIR. The other fields of the setup
        // pass through unchanged.
        env.insert(env.end(), s.env.begin(), s.env.end());
        s.env = std::move(env);
        return s;
    }

    // A short square make of the photo.
    std::vector<std::string> make(std::vector<std::string> more) const {
        // The caller's arguments are added at the end, so a file name put first in them becomes a
        // second photo after photo_.
        std::vector<std::string> args{"make",       photo_.string(), "--destination",
                                      "squarePost", "--pace",        "faster"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // Runs each case and checks what every case must leave: no working
    // folder and no partial file.
    void runCases(std::vector<Case>& cases) const {
        for (Case& c : cases) {
            SCOPED_TRACE(c.name);
            CliRun run = runCli(c.args, setup(c.extra));
            // These are EXPECT checks, so a row that fails is reported under its name and the rows
            // after it still run.
            EXPECT_EQ(run.status, c.status) << run.err;
            // Only the last line is compared, so the stated sentence must be the final thing the
            // program says. Lines printed before it do not matter.
            EXPECT_NE(lastLine(run.err).find(c.message), std::string::npos) << run.err;
            EXPECT_NE(run.out.find(c.printed), std::string::npos) << run.out;
            // The guard is needed because an empty string would be found in any output and fail
            // the check.
            if (!c.never.empty()) {
                EXPECT_EQ(run.err.find(c.never), std::string::npos) << run.err;
            }
            // The common checks run before leftOnDisk, which in some rows deletes the finished
            // file. The partial file is looked for in dir_ only.
            EXPECT_EQ(namesIn(work_), std::vector<std::string>{})
                << "the working folder is removed";
            EXPECT_FALSE(hasPartFile(dir_));
            c.leftOnDisk();
        }
    }

    Scratch tmp_{"cli-hostile"};
    fs::path dir_, work_, photo_, song_;
};

TEST_F(HostileInput, OutputsThatWouldDestroySomething) {
    const fs::path photoLink = dir_ / "link.jpg";
    // The link is a second name for the same file. Comparing the two names as text would not
    // notice that the output is an input.
    fs::create_symlink(photo_, photoLink);
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string photoBytes = bytesOf(photo_);
    const std::string songBytes = bytesOf(song_);
    // Compares inside EXPECT_TRUE so that a failure does not print the whole JPEG as text.
    auto photoIntact = [&] { EXPECT_TRUE(bytesOf(photo_) == photoBytes); };
    // Status 2 is expected where the output itself is refused, being an input, a device, a FIFO, a
    // folder or standard output. Status 1 is expected where the name is acceptable but writing
    // fails, as with a missing folder, which must not be created on the way.
    std::vector<Case> cases = {
        {"make over its own photo", make({"-o", photo_.string()}), 2,
         "-o: “photo.jpg” is one of the inputs", photoIntact},
        {"make over its photo through a link", make({"-o", photoLink.string()}), 2,
         "-o: “link.jpg” is one of the inputs", photoIntact},
        {"frame over its own photo",
         {"frame", photo_.string(), "--at", "0", "-o", photo_.string()},
         2,
         "-o: “photo.jpg” is one of the inputs",
         photoIntact},
        {"make over its own song",
         make({"--music", "mine:" + song_.string(), "-o", song_.string()}), 2,
         "-o: “song.m4a” is one of the inputs", [&] { EXPECT_TRUE(bytesOf(song_) == songBytes); }},
        {"make into a device", make({"-o", "/dev/null"}), 2, "-o: “null” is not a regular file",
         [] {
             struct stat st {};
             ASSERT_EQ(stat("/dev/null", &st), 0);
             // A result renamed over the device would leave an ordinary file in its place, which
             // is possible when the tests run as root. The type is therefore checked, not just
             // whether the name exists.
             EXPECT_TRUE(S_ISCHR(st.st_mode));
         }},
        {"frame into a FIFO",
         {"frame", photo_.string(), "--at", "0", "-o", fifo.string()},
         2,
         "-o: “fifo” is not a regular file",
         [&] { EXPECT_TRUE(fs::is_fifo(fifo)); }},
        {"make into a folder", make({"-o", dir_.string()}), 2, "is not a regular file"},
        {"make to standard output", make({"-o", "-"}), 2, "cannot write the MP4 to standard output",
         [&] { EXPECT_FALSE(fs::exists("-")); }},
        {"a beat strip over its own photo",
         {"plan", photo_.string(), "--svg", photo_.string()},
         2,
         "--svg: “photo.jpg” is one of the inputs",
         photoIntact},
        {"a beat strip into a missing folder",
         {"plan", photo_.string(), "--svg", (dir_ / "no/strip.svg").string()},
         1,
         "plan: could not write",
         [&] { EXPECT_FALSE(fs::exists(dir_ / "no")); }},
        {"make into a missing folder",
         make({"--music", "none:150", "-o", (dir_ / "no/x.mp4").string()}), 1,
         "The video could not be made: could not write to",
         [&] { EXPECT_FALSE(fs::exists(dir_ / "no")); }},
    };
    runCases(cases);
}

// What is already in the place of a result: another video that took its
// name meanwhile, a file the user protected.
TEST_F(HostileInput, WhatIsThereIsKeptAndItsProtectionCarriesOver) {
    const fs::path folder = dir_ / "videos";
    fs::create_directories(folder);
    // The destination a running make picked, read from its temporary's name
    // (".NAME.XXXXXXXX.part"): another make of the same second takes it first.
    fs::path taken;
    // Runs while the make is still writing and puts a foreign file where its result was meant to
    // go. It keeps the path in `taken`, which the row's check reads once the run is over.
    auto takeTheName = [&] {
        for (const std::string& n : namesIn(folder)) {
            if (n.size() > 15 && n.compare(n.size() - 5, 5, ".part") == 0) {
                // Cuts the final name out of the temporary one: one dot in front, and 14
                // characters behind it, which are a dot, eight characters and ".part".
                // ".a.mp4.12345678.part" has 20 characters, so 5 are taken from position 1, giving
                // "a.mp4". The length test above leaves at least one character for the name.
                taken = folder / n.substr(1, n.size() - 1 - 14);
                std::ofstream(taken) << "the other video";
            }
        }
    };
    const fs::path own = dir_ / "own.mp4";
    std::ofstream(own) << "mine";
    // Mode 0600 is set before the run so that the check afterwards can tell whether the new video
    // took it over or got the usual default.
    fs::permissions(own, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path kept = dir_ / "kept.mp4";
    std::ofstream(kept) << "keep me";
    fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The first row gives no -o and runs inside the folder, so the program picks the name itself.
    // It must finish with status 0 under a second name, and must neither overwrite the other video
    // nor fail. A file that can be written is replaced and keeps its mode; a read-only one is
    // refused with status 2 and left alone.
    std::vector<Case> cases = {
        {"two makes in the same second in one folder", make({"--music", "none:150"}), 0, "",
         [&] {
             ASSERT_FALSE(taken.empty());
             EXPECT_EQ(bytesOf(taken), "the other video");
             const std::string second = taken.stem().string() + " (2).mp4";
             // The numbered name comes first because a space sorts before a dot. The exact list
             // also shows that no partial file stayed here, which the common check does not see
             // because it looks in dir_ alone.
             EXPECT_EQ(namesIn(folder), (std::vector<std::string>{second, taken.filename()}));
         },
         CliSetup{.cwd = folder.string(),
                  .sendWhen = [&] { return hasPartFile(folder); },
                  .then = takeTheName}},
        {"over a file only its owner may read", make({"--music", "none:150", "-o", own.string()}),
         0, "",
         [&] {
             EXPECT_NE(bytesOf(own), "mine");
             // The mask keeps only the read, write and execute bits of owner, group and others.
             EXPECT_EQ(fs::status(own).permissions() & fs::perms::all,
                       fs::perms::owner_read | fs::perms::owner_write);
         }},
        {"over a read-only file", make({"--music", "none:150", "-o", kept.string()}), 2,
         "-o: “kept.mp4” is read-only", [&] { EXPECT_EQ(bytesOf(kept), "keep me"); }},
        {"a beat strip over a read-only file",
         {"plan", photo_.string(), "--svg", kept.string()},
         2,
         "--svg: “kept.mp4” is read-only",
         [&] { EXPECT_EQ(bytesOf(kept), "keep me"); }},
    };
    runCases(cases);
}

TEST_F(HostileInput, InputsThatAreNotWhatTheySeem) {
    const fs::path empty = dir_ / "empty.jpg";
    // Opening and closing the stream creates a file of zero bytes.
    std::ofstream(empty).close();
    const fs::path fifo = dir_ / "pipe.jpg";
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would wait for ever.
    // The row passes only if the program finds out what the file is without waiting on it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path songFifo = dir_ / "pipe.mp3";
    ASSERT_EQ(mkfifo(songFifo.c_str(), 0600), 0);
    const fs::path frame = dir_ / "frame.png";
    // The refusals name the option or argument at fault. The last row must succeed: --caption
    // takes one value, and the path after it is still read as a photo.
    std::vector<Case> cases = {
        {"an empty photo",
         {"plan", photo_.string(), empty.string()},
         2,
         "photos: “empty.jpg” is empty"},
        {"a FIFO as a photo (never opened for long)",
         {"plan", fifo.string()},
         2,
         "photos: cannot open pipe.jpg: not a regular file"},
        {"a folder as a photo", {"plan", dir_.string()}, 2, "not a regular file"},
        {"a FIFO as a song",
         {"plan", photo_.string(), "--music", "mine:" + songFifo.string()},
         2,
         "--music: cannot open pipe.mp3: not a regular file"},
        {"a caption before more photos",
         {"frame", photo_.string(), "--caption", "1=Hi", photo_.string(), "--at", "0", "-o",
          frame.string()},
         0,
         "",
         [&] { EXPECT_TRUE(fs::exists(frame)); }},
    };
    runCases(cases);
}

// Names and values that are not what they should be: each is refused, or
// read as what it is, and none reaches the terminal as a control.
TEST_F(HostileInput, EmptyNamesStrayValuesAndControls) {
    const fs::path second = dir_ / "second.jpg";
    test::makePhoto(second, 240, 320);
    // Terminal control sequences: the first sets the window title, the second clears the screen. A
    // hex escape in C++ takes every hex digit that follows it, so the character after each one
    // here must not be a hex digit.
    const std::string escape = "\x1B]0;owned\x07\x1B[2J";
    const fs::path odd = dir_ / ("song" + escape + ".m4a");
    // The file really exists under this odd name, so tempo gets as far as printing the name in its
    // normal output, not only in an error.
    fs::copy_file(song_, odd);
    // The list is taken when the lambda is made, not when it runs. Files a row needs must
    // therefore be created above this line, and earlier rows must not add any.
    auto nothingNew = [&, before = namesIn(dir_)] {
        EXPECT_EQ(namesIn(dir_), before);
        EXPECT_TRUE(fs::is_empty(work_));
    };
    std::vector<Case> cases = {
        {"make -o with an empty name", make({"-o", ""}), 2, "--output: an empty name is not a file",
         [&] { EXPECT_TRUE(fs::is_empty(work_)); }},
        {"frame -o with an empty name",
         {"frame", photo_.string(), "--at", "0", "-o", ""},
         2,
         "--output: an empty name is not a file"},
        {"--svg with an empty name",
         {"plan", photo_.string(), "--svg", ""},
         2,
         "--svg: an empty name is not a file"},
        {"photos after --at",
         {"plan", "--at", "1", photo_.string(), second.string()},
         0,
         "",
         nothingNew,
         {},
         "2 photos"},
        {"a stray second value of --at",
         {"plan", photo_.string(), "--at", "1", "2"},
         2,
         "photos: cannot open 2"},
        {"control characters in a file name, in tempo's lines",
         {"tempo", odd.string()},
         0,
         "",
         [] {},
         {},
         "song\\x1B]0;owned\\x07\\x1B[2J.m4a"},
        {"control characters in a missing file's name",
         {"tempo", (dir_ / "gone\x1B[2J\nsorvida-cli: done.mp3").string()},
         1,
         "tempo: cannot open gone\\x1B[2J\\nsorvida-cli: done.mp3: No such file or directory"},
        {"control characters in an option's value",
         {"plan", photo_.string(), "--style", "\x1B[2J\x9B"},
         2,
         "--style: unknown style '\\x1B[2J\\x9B'"},
        {"C1 controls in UTF-8 in an option's value",
         {"plan", photo_.string(), "--style", "a\u009Bb"},
         2,
         "--style: unknown style 'a\\u009Bb'"},
    };
    runCases(cases);
}

// A project file comes from anywhere: every wrong type, size, nesting or
// name is a sentence naming the file, never a crash, a hang or a half-read
// project, and nothing is written.
TEST_F(HostileInput, ProjectFilesAreCheckedBeforeUse) {
    // Writes one project file and returns its path, so a row can hold the JSON next to the
    // sentence expected for it.
    auto project = [&](const std::string& name, const std::string& json) {
        return tmp_.write(name, json).string();
    };
    const std::string photo = photo_.string();
    const fs::path pipe = dir_ / "pipe.jpg";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path pipeProject = dir_ / "pipe.sorvida";
    ASSERT_EQ(mkfifo(pipeProject.c_str(), 0600), 0);
    const fs::path huge = dir_ / "huge.sorvida";
    {
        std::ofstream grow(huge, std::ios::binary);
        // Seeks to 5 × 1,048,576 and writes a single byte, which makes the file just over 5 MB
        // without writing the rest. That is above the 4 MB the program accepts.
        grow.seekp(std::streamoff{5} << 20);
        grow.put('}');
    }
    std::string many = R"({"format": 1, "photos": [)";
    // Makes 1001 entries, one more than the limit of 1000. They all name the same photo, so the
    // limit has to count entries and not different files.
    for (int i = 0; i < 1001; ++i) {
        many += std::string(i == 0 ? "" : ",") + R"({"path": "photo.jpg"})";
    }
    many += "]}";
    const std::string photoBytes = bytesOf(photo_);
    const fs::path out = dir_ / "v.mp4";
    auto nothingWritten = [&] {
        EXPECT_FALSE(fs::exists(out));
        EXPECT_TRUE(bytesOf(photo_) == photoBytes);
    };
    auto plan = [](const std::string& file) {
        return std::vector<std::string>{"plan", "--project", file};
    };
    std::vector<Case> cases = {
        {"a project that is not there", plan((dir_ / "none.sorvida").string()), 1,
         "cannot open none.sorvida"},
        {"a newer format", plan(project("new.sorvida", R"({"format": 2})")), 1,
         "“new.sorvida” was made by a newer Sorvida (project format 2)"},
        {"not JSON", plan(project("text.sorvida", "photos: beach.jpg")), 1,
         "“text.sorvida” is not a Sorvida project: it is not JSON text."},
        {"no format", plan(project("bare.sorvida", R"({"photos": []})")), 1,
         "it has no format number"},
        {"a format too large for any number",
         plan(project("big.sorvida", R"({"format": 1e999999})")), 1, "is not a Sorvida project"},
        {"a list, not a project", plan(project("list.sorvida", "[1, 2]")), 1,
         "it holds no project"},
        {"nested a million deep",
         plan(project("deep.sorvida", R"({"format": 1, "x": )" + std::string(1000000, '[') +
                                          std::string(1000000, ']') + "}")),
         1, "it is nested too deeply"},
        {"5 MB (never read)", plan(huge.string()), 1, "it is larger than 4 MB"},
        {"a FIFO as the project (never waited on)", plan(pipeProject.string()), 1,
         "not a regular file"},
        {"a device as the project", plan("/dev/zero"), 1, "not a regular file"},
        {"photos of the wrong type",
         plan(project("types.sorvida", R"({"format": 1, "photos": "photo.jpg"})")), 1,
         "“photos” must be a list"},
        {"a caption that is a number",
         plan(project("cap.sorvida",
                      R"({"format": 1, "photos": [{"path": "photo.jpg", "caption": 7}]})")),
         1, "“photos[1].caption” must be text"},
        {"a file name with a NUL in it",
         plan(project("nul.sorvida", R"({"format": 1, "photos": [{"path": "photo.jpg\u0000x"}]})")),
         1, "“photos[1].path” is not a file name"},
        {"a start before the song",
         plan(project("start.sorvida",
                      R"({"format": 1, "music": {"mode": "mine", "song": "s.m4a", "start": -5}})")),
         1, "“music.start” must be a number from 0 to 86400"},
        {"a beat speed out of range",
         plan(project("bpm.sorvida", R"({"format": 1, "music": {"noMusicBPM": 1e308}})")), 1,
         "“music.noMusicBPM” must be a number from 70 to 150"},
        {"a style that does not exist",
         plan(project("style.sorvida", R"({"format": 1, "style": "../../etc"})")), 1,
         "it names a style Sorvida does not have, “../../etc”"},
        {"more photos than a project holds", plan(project("many.sorvida", many)), 1,
         "it names more than 1000 photos"},
        {"a FIFO as a photo is missing, not waited on",
         {"make", "--project",
          project("fifo.sorvida", R"({"format": 1, "photos": [{"path": "pipe.jpg"}]})"), "-o",
          out.string()},
         1,
         "fifo.sorvida: 1 photo could not be found: pipe.jpg.",
         nothingWritten},
        {"a missing photo and song make no video",
         {"make", "--project",
          project("gone.sorvida",
                  R"({"format": 1, "photos": [{"path": "photo.jpg"}, {"path": "gone.jpg"}],
                      "music": {"mode": "mine", "song": "gone.m4a"}})"),
          "-o", out.string()},
         1,
         "gone.sorvida: 1 photo could not be found: gone.jpg. The song “gone.m4a” could not be "
         "found.",
         nothingWritten},
        {"saving a project over its own photo",
         {"plan", photo, "--save-project", photo},
         2,
         "--save-project: “photo.jpg” is one of the inputs",
         nothingWritten},
        {"saving a project of a photo count",
         {"plan", "--photos", "3", "--save-project", (dir_ / "n.sorvida").string()},
         2,
         "--save-project: a project needs photo files, not --photos",
         [&] { EXPECT_FALSE(fs::exists(dir_ / "n.sorvida")); }},
    };
    runCases(cases);
}

// Files that look like photos or songs but would make the program read other
// files, or spend minutes and gigabytes: each is refused at once.
TEST_F(HostileInput, CraftedMediaIsLocalAndBounded) {
    const fs::path thin = dir_ / "thin.png";
    test::writePhoto(thin, test::PhotoRecipe{.width = 2200, .height = 1});
    const fs::path sparse = dir_ / "sparse.jpg";
    {
        std::ofstream grow(sparse, std::ios::binary);
        // The last byte lands at 30 × 2^30 − 1, so the size is exactly 30 GB while almost nothing
        // is stored. The shift starts from a streamoff because the result does not fit in an int.
        grow.seekp((std::streamoff{30} << 30) - 1);
        grow.put('\0');
    }
    // The playlist holds the full path of a real local song, so a reader that followed it would
    // succeed and make a video. The rows fail if that happens.
    const std::string playlist =
        "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\n" + song_.string() + "\n#EXT-X-ENDLIST\n";
    const fs::path m3u8 = tmp_.write("list.m3u8", playlist);
    // The same text under an .mp3 name, so the refusal cannot rest on the file's extension alone.
    const fs::path posing = tmp_.write("posing.mp3", playlist);
    const fs::path out = dir_ / "v.mp4";
    auto notMade = [&] { EXPECT_FALSE(fs::exists(out)); };
    // A photo that cannot be shown and a start past the song's end give status 2. A playlist given
    // as music to a make gives 1, and tempo on the same playlist gives 0, since finding no tempo
    // is an answer and not a failure.
    std::vector<Case> cases = {
        {"a 2200 × 1 PNG as a photo",
         {"make", thin.string(), photo_.string(), "--music", "none:150", "--pace", "faster", "-o",
          out.string()},
         2,
         "photos: “thin.png” cannot be shown: it is too long and thin for this video's frame",
         notMade},
        {"a 30 GB sparse file as a photo",
         {"make", sparse.string(), "--music", "none:150", "--pace", "faster", "-o", out.string()},
         2,
         "photos: “sparse.jpg” cannot be shown: it is not an image Sorvida can read",
         notMade},
        {"an HLS playlist naming a song",
         make({"--music", "mine:" + m3u8.string(), "-o", out.string()}), 1, "list.m3u8", notMade},
        {"a playlist posing as an MP3",
         make({"--music", "mine:" + posing.string(), "-o", out.string()}), 1, "posing.mp3",
         notMade},
        {"tempo of a playlist (no tempo, not a failure)", {"tempo", posing.string()}, 0, ""},
        {"a start past the song's end",
         make({"--music", "mine:" + song_.string(), "--start", "999", "-o", out.string()}), 2,
         "--start: 999 s is past the end of the sound of song.m4a", notMade},
    };
    runCases(cases);
}

// Photos that would be a plain colour in the video: refused, named, before
// any work; the window instead marks them and says how many.
TEST_F(HostileInput, PhotosThatCannotBeShown) {
    const std::string jpeg = bytesOf(photo_);
    const fs::path text = tmp_.write("notes.jpg", "a shopping list, not a photo\n");
    // The first third of a real JPEG: it begins like a proper photo, but the picture data stops
    // early.
    const fs::path cut = tmp_.write("cut.jpg", jpeg.substr(0, jpeg.size() / 3));
    // 2 × 2 pixels, 24 bits: the simplest BMP there is.
    std::string bmp = "BM";
    auto le32 = [&](std::uint32_t v) {
        // Adds the lowest byte first, as BMP wants it: 70 becomes the bytes 46 00 00 00 in hex.
        for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>(v >> (8 * i)));
    };
    // After "BM" come the file size, 54 bytes of headers plus 16 of pixels making 70, a reserved
    // zero and the offset of the pixels. Then the second header begins with its own size, 40, and
    // the width and height of 2.
    le32(70), le32(0), le32(54), le32(40), le32(2), le32(2);
    // One colour plane and 24 bits per pixel, two bytes each. The length is given because the text
    // contains zero bytes, which would end it early.
    bmp += std::string("\x01\x00\x18\x00", 4);
    // No compression, 16 bytes of pixels, 2835 pixels per metre both ways (about 72 per inch) and
    // no palette.
    le32(0), le32(16), le32(2835), le32(2835), le32(0), le32(0);
    // A row of two pixels takes 6 bytes and is padded to 8, since BMP rows end on a multiple of
    // four. Two rows make 16.
    bmp += std::string(16, '\x7f');
    const fs::path bitmap = tmp_.write("old.bmp", bmp);
    // Four pixels of three bytes each, hence the 12 bytes after the header.
    const fs::path ppm = tmp_.write("scan.ppm", "P6\n2 2\n255\n" + std::string(12, '\x40'));
    const fs::path svg =
        tmp_.write("logo.svg",
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                   "<rect width=\"64\" height=\"64\" fill=\"red\"/></svg>\n");
    const fs::path out = dir_ / "v.mp4";
    auto notMade = [&] { EXPECT_FALSE(fs::exists(out)); };
    std::vector<Case> cases;
    // The bitmap, PPM and SVG are well formed, yet they get the same refusal as the text file and
    // the cut JPEG. make() puts the fixture's good photo before the bad one, so one bad photo is
    // enough to stop the whole video.
    for (const auto& [file, why] : std::vector<std::pair<fs::path, std::string>>{
             {text, "it is not an image Sorvida can read"},
             {cut, "it is not an image Sorvida can read"},
             {bitmap, "it is not an image Sorvida can read"},
             {ppm, "it is not an image Sorvida can read"},
             {svg, "it is not an image Sorvida can read"}}) {
        cases.push_back({"a make with " + file.filename().string(),
                         make({file.string(), "--music", "none:150", "-o", out.string()}), 2,
                         "photos: “" + file.filename().string() + "” cannot be shown: " + why,
                         notMade});
    }
    cases.push_back(
        {"a frame with a text file as a photo",
         {"frame", photo_.string(), text.string(), "--at", "0", "-o", (dir_ / "f.png").string()},
         2,
         "photos: “notes.jpg” cannot be shown: it is not an image Sorvida can read",
         [&] { EXPECT_FALSE(fs::exists(dir_ / "f.png")); }});
    // Planning reads no photo: the timeline is the same whatever they hold.
    cases.push_back({"a plan with a text file as a photo", {"plan", text.string()}, 0, ""});
    runCases(cases);
}

// Whether a video's frame at `t` shows a picture rather than a plain
// colour: its luma spans more than a few levels.
bool showsAPicture(const fs::path& video, double t) {
    Result<media::VideoDecoder> decoder = media::VideoDecoder::open(video);
    media::VideoFrame frame;
    // The order matters: the decoder must have opened before it is used, and the seek must come
    // before the frame is read. Any failure counts as no picture.
    if (!decoder || !decoder->seek(t) || !decoder->next(frame).ok()) {
        return false;
    }
    // The range starts inside out, so a frame without pixels gives 0 − 255 and is reported as no
    // picture.
    int low = 255, high = 0;
    const std::vector<std::uint8_t>& px = frame.picture.rgba;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        // A whole-number brightness with weights 3, 6 and 1 out of 10, so it stays between 0 and
        // 255. Red 200, green 100 and blue 50 give 1250 / 10 = 125.
        const int luma = (px[i] * 3 + px[i + 1] * 6 + px[i + 2]) / 10;
        low = std::min(low, luma);
        high = std::max(high, luma);
    }
    return high - low > 40;
}

// The working copies removed while a make runs (a temporary-file cleaner):
// the make reads them through the descriptors it holds.
TEST_F(HostileInput, WorkingCopiesRemovedDuringAMake) {
    std::vector<std::string> photos;
    for (const char* name : {"p0.jpg", "p1.jpg", "p2.jpg"}) {
        photos.push_back((dir_ / name).string());
        test::makePhoto(photos.back(), 1600, 1200);
    }
    const fs::path out = dir_ / "v.mp4";
    // Built by hand because make() would add the fixture's photo and the faster pace, and the
    // times checked below depend on these three photos alone.
    std::vector<std::string> args{"make"};
    args.insert(args.end(), photos.begin(), photos.end());
    args.insert(args.end(), {"--music", "none:120", "--effect", "none", "--destination",
                             "squarePost", "-o", out.string()});
    // Proves that the copies really were deleted during the run. Without it the test would also
    // pass if the make ended before the deletion.
    bool removed = false;
    // The make starts while the photos are still being copied: the copies
    // go once the video is begun and all of them are there.
    auto copiesMade = [&] {
        // Adds up the copies in whatever working folders exist. A folder that has no "photos"
        // inside yet counts as zero.
        std::size_t copies = 0;
        for (const std::string& folder : namesIn(work_)) {
            copies += namesIn(work_ / folder / "photos").size();
        }
        return copies == photos.size();
    };
    auto removeCopies = [&] {
        for (const std::string& folder : namesIn(work_)) {
            std::error_code ec;
            for (const std::string& copy : namesIn(work_ / folder / "photos")) {
                // The deletion stands on the left of the || so that it runs for every copy. With
                // `removed` first, the loop would stop deleting after the first success.
                removed = fs::remove(work_ / folder / "photos" / copy, ec) || removed;
            }
        }
    };
    std::vector<Case> cases = {
        {"the working copies removed during a make", args, 0, "",
         [&] {
             EXPECT_TRUE(removed);
             // An ASSERT, because without the video there are no frames worth checking.
             ASSERT_TRUE(fs::exists(out));
             // The middle of each photo's stretch, away from transitions.
             for (double t : {1.0, 3.0, 5.0}) {
                 EXPECT_TRUE(showsAPicture(out, t)) << t;
             }
         },
         CliSetup{.sendWhen = [&] { return hasPartFile(dir_) && copiesMade(); },
                  .then = removeCopies}},
    };
    runCases(cases);
}

TEST_F(HostileInput, FullDisksAndClosedOutputs) {
    // Any output that cannot be delivered must end in status 1, even if the video itself was
    // written. The rows for a make therefore delete the file afterwards; fs::remove takes a
    // missing file without an error. /dev/full is a Linux device on which writing fails as on a
    // full disk.
    std::vector<Case> cases = {
        {"a listing into a full stdout",
         {"styles"},
         1,
         "sorvida-cli: could not write the output (No space left on device)",
         [] {},
         CliSetup{.stdoutFile = "/dev/full"}},
        // Its number is not reused for the working folder's lock file.
        {"a make with stdout closed",
         make({"--music", "none:150", "-o", (dir_ / "closed.mp4").string()}), 1,
         "sorvida-cli: could not write the output (Bad file descriptor)",
         [&] { fs::remove(dir_ / "closed.mp4"); }, CliSetup{.closedStdout = true}},
        {"a listing with stdout closed",
         {"styles"},
         1,
         "sorvida-cli: could not write the output (Bad file descriptor)",
         [] {},
         CliSetup{.closedStdout = true}},
        // A pipe whose reader has gone: the make is not killed half-way
        // (no partial file left), and the failed print is a failure.
        {"a make into a closed pipe",
         make({"--music", "none:150", "-o", (dir_ / "piped.mp4").string()}), 1, "",
         [&] { fs::remove(dir_ / "piped.mp4"); }, CliSetup{.readerGone = true}},
    };
    // Where mounting is refused this is just an ordinary folder, so the rows that need a full disk
    // are added only when the mount worked.
    TinyDisk disk(dir_ / "tiny");
    const fs::path old = dir_ / "tiny" / "old.png";
    const fs::path oldStrip = dir_ / "tiny" / "old.svg";
    if (disk.mounted()) {
        // The older files must be written before fill(), since afterwards there is no room for
        // them. Their contents then show whether a failed write damaged what it was meant to
        // replace.
        std::ofstream(old) << "an older picture";
        std::ofstream(oldStrip) << "an older strip";
        disk.fill();
        cases.push_back({"a frame onto a full disk",
                         {"frame", photo_.string(), "--at", "0", "-o", old.string()},
                         1,
                         "could not write " + old.string(),
                         [&] { EXPECT_TRUE(bytesOf(old) == "an older picture"); }});
        cases.push_back({"a beat strip onto a full disk",
                         {"plan", photo_.string(), "--svg", oldStrip.string()},
                         1,
                         "plan: could not write " + oldStrip.string(),
                         [&] { EXPECT_TRUE(bytesOf(oldStrip) == "an older strip"); }});
        cases.push_back({"a make onto a full disk",
                         make({"--music", "none:150", "-o", (dir_ / "tiny" / "v.mp4").string()}), 1,
                         "The video could not be made: No space left on device", [&] {
                             // The exact list shows that the failed make left neither a video nor
                             // a partial file on the small disk, where the common check does not
                             // look.
                             EXPECT_EQ(namesIn(dir_ / "tiny"),
                                       (std::vector<std::string>{"filler", "old.png", "old.svg"}));
                         }});
    }
    // A working folder that cannot be made: photos are not silently replaced
    // by a plain colour.
    cases.push_back({"no place for the working folder",
                     make({"--music", "none:150", "-o", (dir_ / "w.mp4").string()}), 1,
                     "Your photos could not be taken in: could not make a private working folder",
                     [&] { EXPECT_FALSE(fs::exists(dir_ / "w.mp4")); },
                     CliSetup{.env = {"TMPDIR=/proc/no-such-folder"}}});
    // A photo that cannot be copied (past a file-size limit, as on a full
    // disk) while the make has already started: the make stops, and the
    // intake's sentence is what is told.
    const fs::path big = dir_ / "big.jpg";
    // A pattern that changes at every pixel compresses badly, which makes the JPEG large for its
    // dimensions.
    test::writePhoto(big, test::PhotoRecipe{.width = 1200,
                                            .height = 900,
                                            .second = {0.1f, 0.1f, 0.1f, 1},
                                            .split = test::Split::checker,
                                            .cell = 1});
    constexpr long kLimitKb = 96;
    // The limit is 96 × 1024 = 98,304 bytes. If the picture ever came out smaller, the copy would
    // succeed and the row would test nothing, so the test stops here instead.
    ASSERT_GT(fs::file_size(big), static_cast<std::uintmax_t>(kLimitKb * 1024));
    cases.push_back({"a photo that cannot be copied while the make starts",
                     {"make", big.string(), photo_.string(), "--destination", "squarePost",
                      "--music", "none:150", "-o", (dir_ / "cut.mp4").string()},
                     1,
                     "Your photos could not be taken in: “big.jpg” could not be copied",
                     [&] { EXPECT_FALSE(fs::exists(dir_ / "cut.mp4")); },
                     CliSetup{.fileSizeLimitKb = kLimitKb}});
    runCases(cases);
    // The skip comes after the run, so the rows that need no mount have been checked by then. A
    // failure among them still makes the test fail.
    if (!disk.mounted()) {
        GTEST_SKIP() << "no right to mount a tmpfs here: the full-disk cases did not run";
    }
}

TEST_F(HostileInput, AMissingDataFolder) {
    // A copy of the program far from its data (outside the build tree, whose
    // data it would find), which then cannot be found.
    std::string far = (fs::temp_directory_path() / "lonely-cli-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in place, so `far` holds the real path
    // only after this call.
    ASSERT_NE(mkdtemp(far.data()), nullptr);
    // Deletes the folder however the test ends, whether through a failed ASSERT or the skip below.
    // It lies outside the fixture's folder, so it needs its own clean-up.
    struct Remove {
        fs::path p;
        ~Remove() { fs::remove_all(p); }
    } removeFar{far};
    const fs::path lonely = fs::path(far) / "bin" / "sorvida-cli";
    fs::create_directories(lonely.parent_path());
    fs::copy_file(SORVIDA_CLI_PATH, lonely);
    if (fs::exists("/usr/local/share/sorvida") || fs::exists("/usr/share/sorvida/music.json")) {
        GTEST_SKIP() << "an installed copy of the data would be found";
    }
    // Both rows start the copied program instead of the built one. A make that gives no --music
    // needs the catalogue, so it must stop with that sentence and make no video.
    std::vector<Case> cases = {
        {"songs",
         {"songs"},
         1,
         "songs: no song catalogue was found in “",
         [] {},
         CliSetup{.program = lonely.string()}},
        {"make with our songs", make({"-o", (dir_ / "x.mp4").string()}), 1,
         "Our songs were not found: there is no song catalogue in “",
         [&] { EXPECT_FALSE(fs::exists(dir_ / "x.mp4")); }, CliSetup{.program = lonely.string()}},
    };
    runCases(cases);
}

TEST_F(HostileInput, SignalsAndShortMemoryLeaveNothingBehind) {
    // Photos big enough that a make runs for a while.
    std::vector<std::string> photos;
    for (int i = 0; i < 4; ++i) {
        photos.push_back((dir_ / ("big" + std::to_string(i) + ".jpg")).string());
        // Each photo has 12 million pixels, against 76,800 in the fixture's own.
        test::makePhoto(photos.back(), 4000, 3000);
    }
    const fs::path out = dir_ / "video.mp4";
    // Unlike make(), it names no destination and no pace and leaves out the small photo, so these
    // runs use the program's defaults. It returns a new list for each row.
    auto bigMake = [&] {
        std::vector<std::string> args{"make"};
        args.insert(args.end(), photos.begin(), photos.end());
        args.insert(args.end(), {"--music", "mine:" + song_.string(), "-o", out.string()});
        return args;
    };
    auto nothingMade = [&] { EXPECT_FALSE(fs::exists(out)); };
    // The partial file next to the output is the sign that the video has been begun, so the signal
    // arrives in the middle of the writing.
    auto whileWriting = [&] { return hasPartFile(dir_); };
    std::vector<Case> cases;
    // The expected status follows the shell's habit of 128 plus the signal number: 130 for SIGINT,
    // 143 for SIGTERM and 129 for SIGHUP. No sentence is required, but the partial file and the
    // working folder must be gone.
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        cases.push_back({std::string("signal ") + strsignal(sig) + " during a make", bigMake(),
                         128 + sig, "", nothingMade,
                         CliSetup{.signal = sig, .sendWhen = whileWriting}});
    }
    if (kAddressLimitsWork) {
        // x264's own complaint ("x264 [error]: malloc of size … failed") is
        // a library log line, not for the user. Memory may run short while
        // the photos are still being taken in (said so) or later in the make.
        for (long kb : {600'000L, 800'000L}) {
            // The message is short enough to match wherever the memory ran out. The last field is
            // searched for in all of stderr, not only its last line, so a library line printed
            // earlier fails the row too.
            cases.push_back({"a make in " + std::to_string(kb / 1000) + " MB of address space",
                             bigMake(), 1, "not enough memory", nothingMade,
                             CliSetup{.addressLimitKb = kb}, "", "x264 ["});
        }
        const fs::path png = dir_ / "frame.png";
        // A single frame gets a lower limit than a whole video, and its sentence is fixed in full.
        // No PNG may be left under the output's name.
        cases.push_back({"a frame in 300 MB of address space",
                         {"frame", photos[0], photos[1], "--at", "1", "-o", png.string()},
                         1,
                         "The frame could not be made: not enough memory",
                         [&] { EXPECT_FALSE(fs::exists(png)); },
                         CliSetup{.addressLimitKb = 300'000}});
    }
    runCases(cases);
}

}  // namespace
}  // namespace sorvida
