// SPDX-License-Identifier: GPL-3.0-or-later
// A movie's pictures in presentation order at their times, in the colours the
// file means, a seek landing on the frame shown at the moment asked for, and
// only movie files opened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/english.h"
#include "media/video_decoder.h"
#include "support/audio_fixtures.h"
#include "support/movie_fixtures.h"

namespace sorvida::media {
namespace {

namespace fs = std::filesystem;

constexpr int kFps = 25;
constexpr int kFrames = 50;

// 64 × 48 flat grey frames at 25 fps whose studio-range luma is 16 + 4n, so
// frame n comes out as the grey 4n × 255 ÷ 219. H.264 with two B-frames
// between references (stored out of presentation order) and a key frame
// every 12 frames, so a seek must decode forward from one. Made in a fresh
// scratch folder named `folder`.
fs::path greyMovie(const std::string& folder) {
    const fs::path file = test::scratchFolder(folder) / "grey.mp4";
    test::runFfmpeg(
        "-f lavfi -i \"color=c=black:s=64x48:r=25:d=2,format=yuv420p,"
        "geq=lum='16+4*N':cb=128:cr=128\" -c:v libx264 -g 12 -bf 2 -qp 4 '" +
        file.string() + "'");
    return file;
}

// The frame number a grey picture's centre tells, or −1 when it is no grey.
int frameNumberOf(const Bitmap& b) {
    const std::size_t at = (static_cast<std::size_t>(b.height / 2) * b.width + b.width / 2) * 4;
    const int r = b.rgba[at], g = b.rgba[at + 1], bl = b.rgba[at + 2];
    if (std::abs(r - g) > 2 || std::abs(r - bl) > 2 || b.rgba[at + 3] != 255) {
        return -1;
    }
    const double n = r * 219.0 / 255.0 / 4.0;
    return std::abs(n - std::round(n)) < 0.3 ? static_cast<int>(std::lround(n)) : -1;
}

VideoDecoder openOrFail(const fs::path& file) {
    Result<VideoDecoder> d = VideoDecoder::open(file);
    if (!d) {
        ADD_FAILURE() << describe(d.error());
        std::abort();
    }
    return std::move(*d);
}

TEST(VideoDecoder, EveryFrameInOrderAtItsTime) {
    VideoDecoder d = openOrFail(greyMovie("video-order"));
    EXPECT_EQ(d.width(), 64);
    EXPECT_EQ(d.height(), 48);
    EXPECT_NEAR(d.duration(), 2.0, 1e-3);
    EXPECT_DOUBLE_EQ(d.frameRate(), kFps);

    VideoFrame frame;
    int n = 0;
    for (Result<bool> more = d.next(frame); more.ok() && *more; more = d.next(frame), ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(frame.picture.width, 64);
        ASSERT_EQ(frame.picture.height, 48);
        EXPECT_NEAR(frame.time, static_cast<double>(n) / kFps, 1e-6);
        EXPECT_EQ(frameNumberOf(frame.picture), n);
    }
    EXPECT_EQ(n, kFrames);
    const Result<bool> after = d.next(frame);
    ASSERT_TRUE(after.ok());
    EXPECT_FALSE(*after);
}

// The size asked for is fitted, keeping the shape, and never exceeded nor
// grown beyond the picture's own.
TEST(VideoDecoder, FramesFitTheSizeAskedFor) {
    const struct {
        int maxWidth, maxHeight, width, height;
    } cases[] = {{32, 32, 32, 24}, {1000, 1000, 64, 48}, {64, 12, 16, 12}, {0, 0, 1, 1}};
    VideoDecoder d = openOrFail(greyMovie("video-size"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxWidth) + "x" + std::to_string(c.maxHeight));
        d.fitWithin(c.maxWidth, c.maxHeight);
        VideoFrame frame;
        ASSERT_TRUE(d.seek(0).ok());
        const Result<bool> got = d.next(frame);
        ASSERT_TRUE(got.ok() && *got);
        EXPECT_EQ(frame.picture.width, c.width);
        EXPECT_EQ(frame.picture.height, c.height);
        EXPECT_EQ(frame.picture.rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
    }
}

// The frame shown at t is the last one whose time is not after it; the ones
// after it follow in order, forward and back.
TEST(VideoDecoder, SeekGivesTheFrameShownAtTheMomentThenTheRest) {
    const struct {
        double at;
        int frame;
    } cases[] = {
        {0.0, 0},  {0.5, 12},  {0.52, 13}, {0.959, 23}, {0.96, 24},  // 0.96: a key frame
        {1.0, 25}, {1.99, 49}, {5.0, 49},  {0.1, 2},    {-1.0, 0},
    };
    VideoDecoder d = openOrFail(greyMovie("video-seek"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        ASSERT_TRUE(d.seek(c.at).ok());
        VideoFrame frame;
        for (int n = c.frame; n < std::min(c.frame + 3, kFrames); ++n) {
            const Result<bool> got = d.next(frame);
            ASSERT_TRUE(got.ok() && *got);
            EXPECT_EQ(frameNumberOf(frame.picture), n);
            EXPECT_NEAR(frame.time, static_cast<double>(n) / kFps, 1e-6);
        }
    }
}

// Red comes out red whichever matrix the file says it was made with: a
// BT.709 movie read with BT.601's is about 22 short of full red.
TEST(VideoDecoder, ColoursFollowTheFilesMatrix) {
    const struct {
        const char* matrix;
        const char* tag;
    } cases[] = {{"bt709", "bt709"}, {"bt601", "smpte170m"}};
    const fs::path dir = test::scratchFolder("video-colour");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const fs::path file = dir / (std::string(c.tag) + ".mp4");
        // A second of red, then one of blue.
        test::runFfmpeg(std::string("-f lavfi -i \"color=c=red:s=64x48:r=25:d=1[r];") +
                        "color=c=blue:s=64x48:r=25:d=1[b];[r][b]concat,format=rgb24,"
                        "scale=out_color_matrix=" +
                        c.matrix +
                        ":out_range=tv,format=yuv420p\" -c:v libx264 -qp 4 -colorspace " + c.tag +
                        " -color_range tv '" + file.string() + "'");
        VideoDecoder d = openOrFail(file);
        for (const auto& [at, r, b] : {std::tuple{0.5, 255, 0}, std::tuple{1.5, 0, 255}}) {
            ASSERT_TRUE(d.seek(at).ok());
            VideoFrame frame;
            const Result<bool> got = d.next(frame);
            ASSERT_TRUE(got.ok() && *got);
            const std::uint8_t* px = frame.picture.rgba.data() + (24 * 64 + 32) * 4;
            EXPECT_NEAR(px[0], r, 8) << "at " << at;
            EXPECT_NEAR(px[1], 0, 8) << "at " << at;
            EXPECT_NEAR(px[2], b, 8) << "at " << at;
            EXPECT_EQ(px[3], 255);
        }
    }
}

// Only a regular file holding pictures is opened: a FIFO without a writer
// would block a plain open() for ever (this test then hangs), and a list
// naming the movie is not the movie.
TEST(VideoDecoder, OpensOnlyMovieFiles) {
    const fs::path dir = test::scratchFolder("video-refused");
    ASSERT_EQ(::mkfifo((dir / "pipe.mp4").c_str(), 0600), 0);
    std::ofstream(dir / "notes.mp4") << "not a movie at all\n";
    test::makeSteppedSong(dir / "song.m4a", 1);
    std::ofstream(dir / "list.m3u8") << "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\n"
                                     << greyMovie("video-listed").string() << "\n#EXT-X-ENDLIST\n";
    const struct {
        const char* name;
        std::string said;  // what the message starts with
    } cases[] = {
        {"pipe.mp4", "cannot open pipe.mp4: not a regular file"},
        {"notes.mp4", "cannot open notes.mp4: "},
        {"song.m4a", "cannot open song.m4a: no video stream"},
        {"list.m3u8", "cannot open list.m3u8: not a single song or video file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result<VideoDecoder> d = VideoDecoder::open(dir / c.name);
        ASSERT_FALSE(d.ok());
        EXPECT_EQ(describe(d.error()).rfind(c.said, 0), 0u) << describe(d.error());
        EXPECT_EQ(d.error().kind, Error::Kind::badInput);
    }
}

}  // namespace
}  // namespace sorvida::media
