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
constexpr bool kAddressLimitsWork = true;
#endif

std::string bytesOf(const fs::path& p) {
    const Result<std::vector<std::uint8_t>> b = readFile(p);
    return b ? std::string(b->begin(), b->end()) : std::string("<unreadable>");
}

// Every name in `dir`, hidden ones included, sorted.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string lastLine(std::string text) {
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    const std::size_t nl = text.rfind('\n');
    return nl == std::string::npos ? text : text.substr(nl + 1);
}

bool hasPartFile(const fs::path& dir) {
    for (const std::string& n : namesIn(dir)) {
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
        mounted_ = mount("tmpfs", where.c_str(), "tmpfs", 0, "size=16k") == 0;
    }
    ~TinyDisk() {
        if (mounted_) {
            umount2(path_.c_str(), MNT_DETACH);
        }
    }
    bool mounted() const { return mounted_; }

    // Fills what room is left with one file.
    void fill() const {
        std::ofstream filler(path_ / "filler", std::ios::binary);
        const std::string block(512, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
               filler.flush()) {
        }
    }

  private:
    fs::path path_;
    bool mounted_ = false;
};

struct Case {
    std::string name;
    std::vector<std::string> args;
    int status;
    std::string message;                       // found in the last line of stderr
    std::function<void()> leftOnDisk = [] {};  // what must (not) be there afterwards
    CliSetup extra = {};
};

class HostileInput : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = tmp_.path();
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
        env.insert(env.end(), s.env.begin(), s.env.end());
        s.env = std::move(env);
        return s;
    }

    // A short square make of the photo.
    std::vector<std::string> make(std::vector<std::string> more) const {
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
            EXPECT_EQ(run.status, c.status) << run.err;
            EXPECT_NE(lastLine(run.err).find(c.message), std::string::npos) << run.err;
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
    fs::create_symlink(photo_, photoLink);
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string photoBytes = bytesOf(photo_);
    const std::string songBytes = bytesOf(song_);
    auto photoIntact = [&] { EXPECT_TRUE(bytesOf(photo_) == photoBytes); };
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

TEST_F(HostileInput, InputsThatAreNotWhatTheySeem) {
    const fs::path empty = dir_ / "empty.jpg";
    std::ofstream(empty).close();
    const fs::path fifo = dir_ / "pipe.jpg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path songFifo = dir_ / "pipe.mp3";
    ASSERT_EQ(mkfifo(songFifo.c_str(), 0600), 0);
    const fs::path frame = dir_ / "frame.png";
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

// A project file comes from anywhere: every wrong type, size, nesting or
// name is a sentence naming the file, never a crash, a hang or a half-read
// project, and nothing is written.
TEST_F(HostileInput, ProjectFilesAreCheckedBeforeUse) {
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
        grow.seekp(std::streamoff{5} << 20);
        grow.put('}');
    }
    std::string many = R"({"format": 1, "photos": [)";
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
// files, or spend minutes and gigabytes: each is refused or shown as an
// unreadable photo at once.
TEST_F(HostileInput, CraftedMediaIsLocalAndBounded) {
    const fs::path thin = dir_ / "thin.png";
    test::writePhoto(thin, test::PhotoRecipe{.width = 2200, .height = 1});
    const fs::path sparse = dir_ / "sparse.jpg";
    {
        std::ofstream grow(sparse, std::ios::binary);
        grow.seekp((std::streamoff{30} << 30) - 1);
        grow.put('\0');
    }
    const std::string playlist =
        "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\n" + song_.string() + "\n#EXT-X-ENDLIST\n";
    const fs::path m3u8 = tmp_.write("list.m3u8", playlist);
    const fs::path posing = tmp_.write("posing.mp3", playlist);
    const fs::path out = dir_ / "v.mp4";
    auto made = [&] {
        EXPECT_TRUE(fs::exists(out));
        fs::remove(out);
    };
    auto notMade = [&] { EXPECT_FALSE(fs::exists(out)); };
    std::vector<Case> cases = {
        {"a 2200 × 1 PNG as a photo",
         {"make", thin.string(), photo_.string(), "--music", "none:150", "--pace", "faster", "-o",
          out.string()},
         0,
         "",
         made},
        {"a 30 GB sparse file as a photo",
         {"make", sparse.string(), "--music", "none:150", "--pace", "faster", "-o", out.string()},
         0,
         "",
         made},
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

TEST_F(HostileInput, FullDisksAndClosedOutputs) {
    std::vector<Case> cases = {
        {"a listing into a full stdout",
         {"styles"},
         1,
         "sorvida-cli: could not write the output (No space left on device)",
         [] {},
         CliSetup{.stdoutFile = "/dev/full"}},
    };
    TinyDisk disk(dir_ / "tiny");
    const fs::path old = dir_ / "tiny" / "old.png";
    const fs::path oldStrip = dir_ / "tiny" / "old.svg";
    if (disk.mounted()) {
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
    test::writePhoto(big, test::PhotoRecipe{.width = 1200,
                                            .height = 900,
                                            .second = {0.1f, 0.1f, 0.1f, 1},
                                            .split = test::Split::checker,
                                            .cell = 1});
    constexpr long kLimitKb = 96;
    ASSERT_GT(fs::file_size(big), static_cast<std::uintmax_t>(kLimitKb * 1024));
    cases.push_back({"a photo that cannot be copied while the make starts",
                     {"make", big.string(), photo_.string(), "--destination", "squarePost",
                      "--music", "none:150", "-o", (dir_ / "cut.mp4").string()},
                     1,
                     "Your photos could not be taken in: “big.jpg” could not be copied",
                     [&] { EXPECT_FALSE(fs::exists(dir_ / "cut.mp4")); },
                     CliSetup{.fileSizeLimitKb = kLimitKb}});
    runCases(cases);
    if (!disk.mounted()) {
        GTEST_SKIP() << "no right to mount a tmpfs here: the full-disk cases did not run";
    }
}

TEST_F(HostileInput, AMissingDataFolder) {
    // A copy of the program far from its data (outside the build tree, whose
    // data it would find), which then cannot be found.
    std::string far = (fs::temp_directory_path() / "lonely-cli-XXXXXX").string();
    ASSERT_NE(mkdtemp(far.data()), nullptr);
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
        test::makePhoto(photos.back(), 4000, 3000);
    }
    const fs::path out = dir_ / "video.mp4";
    auto bigMake = [&] {
        std::vector<std::string> args{"make"};
        args.insert(args.end(), photos.begin(), photos.end());
        args.insert(args.end(), {"--music", "mine:" + song_.string(), "-o", out.string()});
        return args;
    };
    auto nothingMade = [&] { EXPECT_FALSE(fs::exists(out)); };
    auto whileWriting = [&] { return hasPartFile(dir_); };
    std::vector<Case> cases;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        cases.push_back({std::string("signal ") + strsignal(sig) + " during a make", bigMake(),
                         128 + sig, "", nothingMade,
                         CliSetup{.signal = sig, .sendWhen = whileWriting}});
    }
    if (kAddressLimitsWork) {
        cases.push_back({"a make in 600 MB of address space", bigMake(), 1,
                         "The video could not be made: not enough memory", nothingMade,
                         CliSetup{.addressLimitKb = 600'000}});
        const fs::path png = dir_ / "frame.png";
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
