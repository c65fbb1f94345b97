// SPDX-License-Identifier: GPL-3.0-or-later
// Golden frames: a table of small renders, each kept as the CRC-32 of its
// exact pixels in golden_frames.txt beside this file. Any change to what the
// compositor draws - a transition, an effect, a text layer, the photo
// preparation - changes a CRC, so it is seen and decided rather than missed;
// a change meant to keep every frame the same (a faster kernel) proves it by
// leaving the file alone.
//
// The CRC covers the premultiplied 16-bit frame frameAt() hands out, the
// picture the video is converted from, not an 8-bit rounding of it: a change
// smaller than one 8-bit step can still move the encoded video.
//
// When a frame changes on purpose, SORVIDA_GOLDEN_UPDATE=1 rewrites the file
// instead of failing; it keeps every changed frame as a PNG in the test
// scratch folder, as a failure does: look at them before committing.
//
// One small make goes further, through the YUV conversion, the H.264
// encoder and back through a decoder, so that a change anywhere on the way
// to the file shows: its record is decoded_make.txt, updated the same way.

#include <gtest/gtest.h>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <pango/pango.h>
#include <vips/vips.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/english.h"
#include "compose/renderer.h"
#include "compose/text.h"
#include "media/ffmpeg.h"
#include "media/movie_writer.h"
#include "movie/encoder.h"
#include "pixels/simd.h"
#include "pixels/thread_pool.h"
#include "support/image_compare.h"
#include "support/photo_fixtures.h"
#include "support/scratch.h"

namespace sorvida {
namespace {

// The CRC-32 (zlib's) of the frame's channels as they lie in memory:
// little-endian 16-bit values, rows as stored (bottom row first), so
// zlib.crc32() of a raw dump of the frame gives the same value.
static_assert(std::endian::native == std::endian::little);
std::uint32_t frameCrc(const Image& frame) {
    uLong crc = crc32(0, nullptr, 0);
    const auto rowBytes = static_cast<uInt>(frame.stride() * sizeof(std::uint16_t));
    for (int y = 0; y < frame.height(); ++y) {
        crc = crc32(crc, reinterpret_cast<const Bytef*>(frame.row(y)), rowBytes);
    }
    return static_cast<std::uint32_t>(crc);
}

std::string hex(std::uint32_t v) {
    char s[9];
    std::snprintf(s, sizeof s, "%08x", v);
    return s;
}

// The libraries the pixels depend on besides our own code: libvips decodes
// and fits the photos; pango, cairo, fontconfig and freetype draw the text.
std::string libraryVersions() {
    FT_Library ft = nullptr;
    FT_Int major = 0, minor = 0, patch = 0;
    if (FT_Init_FreeType(&ft) == 0) {
        FT_Library_Version(ft, &major, &minor, &patch);
        FT_Done_FreeType(ft);
    }
    const int fc = FcGetVersion();
    std::ostringstream s;
    s << "vips " << vips_version_string() << ", pango " << pango_version_string() << ", cairo "
      << cairo_version_string() << ", fontconfig " << fc / 10000 << '.' << fc / 100 % 100 << '.'
      << fc % 100 << ", freetype " << major << '.' << minor << '.' << patch;
    return s.str();
}

// --- the table ---------------------------------------------------------------

// Two photos of kSlot seconds; the first hands over to the second in a
// transition of kHandOver seconds centred on t = kSlot (p = t − 1.5), laid
// out as the timeline lays it out. A cut takes no time: the second photo
// shows from t = kSlot on.
constexpr double kSlot = 2.0, kHandOver = 1.0;

enum class Fixture { split, checker, wide };

struct GoldenCase {
    const char* name;
    TransitionKind kind;
    VideoEffect effect;
    double t;
    Fixture from = Fixture::split;
    Fixture to = Fixture::checker;
    struct Texts {
        TitleStyle look = TitleStyle::bold;
        const char* title = "";
        const char* caption = "";  // on the first photo
        const char* endLine = "";
        const char* watermark = "";
    } text = {};
};

// Every transition and every effect at least once; row looks (vivid ...
// film) are fused into the transitions that make the frame row by row, the
// others run on the finished picture, so both paths are here. Spin, which
// turns both photos straight into the frame, at two points.
//
// Between transitions a colour look is done once, on the prepared photo,
// and only what varies over the frame (vintage's and film's vignette and
// grain) is left for the rows: every look has a held frame of its own. The
// pulse moves the photo: between transitions its zoom joins the photo's
// motion, in a transition it zooms the finished blend; it is here on the
// beat, between two beats and in a transition.
const GoldenCase kCases[] = {
    {"dissolve_p50", TransitionKind::dissolve, VideoEffect::none, 2.0},
    {"push_p25_vivid", TransitionKind::push, VideoEffect::vivid, 1.75},
    {"slideUp_p50_warm", TransitionKind::slideUp, VideoEffect::warm, 2.0},
    {"zoomIn_p75_cool", TransitionKind::zoomIn, VideoEffect::cool, 2.25, Fixture::checker,
     Fixture::wide},
    {"whip_p50_vintage", TransitionKind::whip, VideoEffect::vintage, 2.0},
    {"flash_p20_mono", TransitionKind::flash, VideoEffect::mono, 1.7},
    {"wipe_p60_film", TransitionKind::wipe, VideoEffect::film, 2.1, Fixture::wide, Fixture::split},
    {"bars_p50_glow", TransitionKind::bars, VideoEffect::glow, 2.0},
    {"spin_p50_lightLeak", TransitionKind::spin, VideoEffect::lightLeak, 2.0},
    {"spin_p25_film", TransitionKind::spin, VideoEffect::film, 1.75, Fixture::checker,
     Fixture::split},
    {"cut_after_pulse", TransitionKind::cut, VideoEffect::pulse, 2.1, Fixture::split,
     Fixture::wide},
    {"hold_vivid", TransitionKind::dissolve, VideoEffect::vivid, 0.9},
    {"hold_warm", TransitionKind::dissolve, VideoEffect::warm, 1.1, Fixture::checker},
    {"hold_cool", TransitionKind::dissolve, VideoEffect::cool, 0.3, Fixture::wide},
    {"hold_vintage", TransitionKind::push, VideoEffect::vintage, 1.2},
    {"hold_mono", TransitionKind::push, VideoEffect::mono, 2.8},
    {"hold_film", TransitionKind::wipe, VideoEffect::film, 0.7, Fixture::wide},
    {"hold_pulse_onBeat", TransitionKind::dissolve, VideoEffect::pulse, 1.0, Fixture::checker},
    {"hold_pulse_afterBeat", TransitionKind::dissolve, VideoEffect::pulse, 1.15, Fixture::wide},
    {"dissolve_p50_pulse", TransitionKind::dissolve, VideoEffect::pulse, 2.0},
    // Between transitions: the moving photo alone, with the text layers.
    {"hold_glitch_title",
     TransitionKind::dissolve,
     VideoEffect::glitch,
     1.05,
     Fixture::split,
     Fixture::checker,
     {.title = "Summer 2024"}},
    {"hold_sparkle_caption_watermark",
     TransitionKind::push,
     VideoEffect::sparkle,
     1.0,
     Fixture::checker,
     Fixture::split,
     {.look = TitleStyle::script, .caption = "First day at sea", .watermark = "@sorvida"}},
    // The fade to black over the second photo, the end line in the neon look.
    {"end_fade_endline_watermark",
     TransitionKind::whip,
     VideoEffect::none,
     4.8,
     Fixture::split,
     Fixture::wide,
     {.look = TitleStyle::neon, .endLine = "See you soon", .watermark = "@sorvida"}},
};

// The fixture photos as PNG (lossless, so the decoded pixels are exactly the
// recipe's): two that cover the square frame, one so wide that it stands
// whole over a blurred copy of itself.
class Photos {
  public:
    Photos() : dir_("golden_frames") {
        write(Fixture::split, {.width = 80,
                               .height = 60,
                               .first = {0.9f, 0.45f, 0.15f, 1},
                               .second = {0.15f, 0.3f, 0.85f, 1},
                               .split = test::Split::leftRight});
        write(Fixture::checker, {.width = 60,
                                 .height = 80,
                                 .first = {0.2f, 0.75f, 0.35f, 1},
                                 .second = {0.95f, 0.92f, 0.8f, 1},
                                 .split = test::Split::checker,
                                 .cell = 10});
        write(Fixture::wide, {.width = 120,
                              .height = 40,
                              .first = {0.85f, 0.1f, 0.2f, 1},
                              .second = {1, 1, 1, 1},
                              .split = test::Split::checker,
                              .cell = 8});
    }
    const std::filesystem::path& operator[](Fixture f) const { return files_.at(f); }

  private:
    void write(Fixture f, const test::PhotoRecipe& recipe) {
        const auto file = dir_.path() / (std::to_string(static_cast<int>(f)) + ".png");
        test::writePhoto(file, recipe);
        files_[f] = file;
    }
    Scratch dir_;
    std::map<Fixture, std::filesystem::path> files_;
};

RenderJob jobFor(const GoldenCase& c, const Photos& photos) {
    RenderJob job;
    // Only what the renderer reads of a style, set here so a change to the
    // catalogue's styles does not move the frames.
    job.style.motion = 0.8;
    job.style.titleStyle = c.text.look;
    job.effect = c.effect;
    job.shape = Shape::square;  // the smallest frame made: 1080 × 1080
    job.beat = 0.5;
    job.photos = {photos[c.from], photos[c.to]};
    for (int i = 0; i < 2; ++i) {
        Segment s;
        s.index = i;
        s.start = i * kSlot;
        s.motionSeed = 13 + 7919 * i;
        if (i == 0) {
            s.transitionOut = c.kind;
            s.transitionLength = c.kind == TransitionKind::cut ? 0.0 : kHandOver;
            s.duration = kSlot + s.transitionLength;
        } else {
            s.duration = kSlot + 1.0;
        }
        job.timeline.segments.push_back(s);
    }
    job.timeline.duration = 2 * kSlot + 1.0;
    job.title = c.text.title;
    job.endLine = c.text.endLine;
    job.watermark = c.text.watermark;
    job.captions = {c.text.caption, ""};
    return job;
}

// A renderer for every case on `pool`, handed to `seen` in table order.
// Preparing the photos takes most of the time, so every renderer prepares
// its two on a thread of its own first, side by side; each renderer is
// dropped once it has been seen. With a `maxWidth`, the renderers draw the
// frame at most that wide (a preview's).
void renderTable(ThreadPool& pool, const std::function<void(const GoldenCase&, Renderer&)>& seen,
                 int maxWidth = 0) {
    static const Photos photos;
    std::vector<std::unique_ptr<Renderer>> renderers;
    for (const GoldenCase& c : kCases) {
        RenderJob job = jobFor(c, photos);
        const PixelSize size =
            maxWidth > 0 ? reducedFrameSize(job.shape, maxWidth) : pixelSize(job.shape);
        renderers.push_back(std::make_unique<Renderer>(std::move(job), &pool, size));
    }
    {
        std::vector<std::jthread> preparing;
        for (auto& r : renderers) preparing.emplace_back([&r] { r->prepared(0), r->prepared(1); });
    }
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        seen(kCases[i], *renderers[i]);
        renderers[i].reset();
    }
}

// --- the reference file ------------------------------------------------------

struct Reference {
    std::map<std::string, std::uint32_t> crcs;
    std::string libraries;  // as recorded when the file was made
};

constexpr const char* kLibrariesTag = "# made with: ";

Reference readReference() {
    Reference ref;
    std::ifstream in(SORVIDA_GOLDEN_FRAMES);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(kLibrariesTag, 0) == 0)
            ref.libraries = line.substr(std::string(kLibrariesTag).size());
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, crc;
        if (fields >> name >> crc)
            ref.crcs[name] = static_cast<std::uint32_t>(std::stoul(crc, nullptr, 16));
    }
    return ref;
}

void writeReference(const std::vector<std::pair<std::string, std::uint32_t>>& crcs) {
    std::ofstream out(SORVIDA_GOLDEN_FRAMES, std::ios::trunc);
    out << "# Golden frames of golden_frames_test.cpp: case name, then the CRC-32 of the\n"
           "# frame's premultiplied 16-bit RGBA channels (little-endian, bottom row first).\n"
           "#\n"
           "# The values hold on the machine and library versions they were made with\n"
           "# (Debian 12's libvips, pango, cairo, fontconfig and freetype): photo decoding\n"
           "# and text drawing are theirs. Another distribution or version may draw a text\n"
           "# or fit a photo a little differently; the frames are then regenerated there,\n"
           "# not compared. Regenerate: SORVIDA_GOLDEN_UPDATE=1 test_render "
           "--gtest_filter=GoldenFrames.*\n"
        << kLibrariesTag << libraryVersions() << "\n";
    for (const auto& [name, crc] : crcs) out << name << ' ' << hex(crc) << '\n';
    ASSERT_TRUE(out.good()) << "cannot write " << SORVIDA_GOLDEN_FRAMES;
}

bool updating() {
    const char* v = std::getenv("SORVIDA_GOLDEN_UPDATE");
    return v != nullptr && std::string(v) == "1";
}

// --- the tests ---------------------------------------------------------------

TEST(GoldenFrames, EveryFrameIsTheOneOnRecord) {
    // Machine fonts standing in would draw different text on every machine.
    ASSERT_TRUE(textFontsAreOurs());
    ThreadPool pool(8);
    std::vector<std::pair<std::string, std::uint32_t>> got;
    const Reference ref = readReference();
    std::vector<std::string> changed;
    renderTable(pool, [&](const GoldenCase& c, Renderer& r) {
        const Image& frame = r.frameAt(c.t);
        const std::uint32_t crc = frameCrc(frame);
        got.emplace_back(c.name, crc);
        const auto it = ref.crcs.find(c.name);
        if (it != ref.crcs.end() && it->second == crc) return;
        changed.push_back(c.name);
        const auto kept = test::keepForInspection(frame, std::string("golden_") + c.name);
        std::ostringstream what;
        what << c.name << ": "
             << (it == ref.crcs.end() ? "no value on record"
                                      : "CRC " + hex(it->second) + " on record")
             << ", this frame's is " << hex(crc) << "; the frame is kept as " << kept.string();
        if (updating()) {
            std::cout << what.str() << "\n";
        } else {
            ADD_FAILURE() << what.str() << " (SORVIDA_GOLDEN_UPDATE=1 records it)";
        }
    });
    if (updating()) {
        writeReference(got);
        std::cout << "wrote " << got.size() << " golden frames, " << changed.size()
                  << " of them changed, to " << SORVIDA_GOLDEN_FRAMES << "\n";
        return;
    }
    for (const auto& [name, crc] : ref.crcs) {
        const bool known =
            std::any_of(got.begin(), got.end(), [&](const auto& g) { return g.first == name; });
        EXPECT_TRUE(known) << "the reference holds " << name << ", which no case makes any more";
    }
    if (!changed.empty() && ref.libraries != libraryVersions()) {
        ADD_FAILURE() << "the reference was made with " << ref.libraries << "; this machine has "
                      << libraryVersions() << ": a changed frame may be theirs, not ours";
    }
}

TEST(GoldenFrames, DoNotDependOnTheThreadCountTheKernelBuildOrEarlierFrames) {
    // Rows are split among the pool's threads, the kernels have an AVX2 and
    // a baseline build chosen at run time, and a renderer keeps pictures and
    // scratch images from one frame to the next: none may change a pixel.
    ThreadPool eight(8), one(1);
    std::map<std::string, std::uint32_t> want;
    renderTable(eight, [&](const GoldenCase& c, Renderer& r) {
        const std::uint32_t crc = frameCrc(r.frameAt(c.t));
        want[c.name] = crc;
        // The same moment again after another one, on the other build.
        r.frameAt(c.t < 2.5 ? 3.2 : 1.2);
        simd::forceBaseline(true);
        const std::uint32_t baseline = frameCrc(r.frameAt(c.t));
        simd::forceBaseline(false);
        EXPECT_EQ(hex(baseline), hex(crc))
            << c.name << " on the baseline kernels, after another frame";
    });
    renderTable(one, [&](const GoldenCase& c, Renderer& r) {
        EXPECT_EQ(hex(frameCrc(r.frameAt(c.t))), hex(want[c.name])) << c.name << " on one thread";
    });
}

TEST(GoldenFrames, AreWhatTheEncoderGetsWhenMadeStraightIntoYuv) {
    // A make converts each pair of rows as it makes them and never stores
    // the frame: the bytes must be the conversion of the frame on record,
    // whichever way the frame came first.
    ThreadPool pool(8);
    renderTable(pool, [&](const GoldenCase& c, Renderer& r) {
        const int W = r.size().width, H = r.size().height, CW = (W + 1) / 2, CH = (H + 1) / 2;
        const auto luma = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
        const auto chroma = static_cast<std::size_t>(CW) * static_cast<std::size_t>(CH);
        std::vector<std::uint8_t> direct(luma + 2 * chroma), converted(direct.size());
        auto planes = [&](std::vector<std::uint8_t>& b) {
            return YuvPlanes{b.data(), b.data() + luma, b.data() + luma + chroma, W, CW, CW, W, H};
        };
        r.frameYuvAt(c.t, planes(direct));
        const YuvPlanes p = planes(converted);
        convertToYuv420(r.context(), r.frameAt(c.t), p.y, p.strideY, p.u, p.strideU, p.v,
                        p.strideV);
        EXPECT_TRUE(direct == converted) << c.name;
    });
}

TEST(GoldenFrames, DrawnAtHalfSizeAreTheFullFramesHalved) {
    // A preview draws its frames small rather than shrinking full ones, so
    // every length must shrink with the frame: a text, blur, offset or
    // sparkle left at its full-size length stands out by more than the
    // resampling differences this allows: these frames reach 37 dB and
    // more, while a glow radius, a wipe's softness or one text left at full
    // size brings its frame to 33 dB or below.
    constexpr double kMinPsnr = 35;
    ThreadPool pool(8);
    std::map<std::string, Image> full;
    renderTable(pool, [&](const GoldenCase& c, Renderer& r) { full[c.name] = r.frameAt(c.t); });
    renderTable(
        pool,
        [&](const GoldenCase& c, Renderer& r) {
            ASSERT_EQ(r.size(), (PixelSize{540, 540})) << c.name;
            const Image& small = r.frameAt(c.t);
            const Image want = test::halved(full.at(c.name));
            const double db = test::psnr(want, small);
            RecordProperty(std::string("psnr_") + c.name, std::to_string(db));
            if (db >= kMinPsnr) return;
            ADD_FAILURE() << c.name << ": " << db << " dB against the full frame halved; kept as "
                          << test::keepForInspection(small, std::string("half_") + c.name)
                          << " and "
                          << test::keepForInspection(want, std::string("halved_") + c.name);
        },
        540);
}

// --- a whole make, encoded and decoded ---------------------------------------

// A make as the encoder takes it, on settings that give the same bytes on
// every machine: one x264 thread (its output depends on the thread count,
// which its own choice takes from the cores) and x264's portable C code
// (its SIMD builds may round its floating-point frame-type and macroblock-
// tree estimates differently, which moves its decisions). Everything else is
// the make's: preset, rate control, profile, keyframes, the frames' colour
// conversion. The frames are drawn at preview size and the bit rate scaled
// down with the area, so the test stays quick. Our own kernels are checked
// on both their builds (AVX2 and baseline); FFmpeg's H.264 decoder gives the
// same pictures on every CPU, as the standard requires of it. When the make
// changes on purpose: SORVIDA_GOLDEN_UPDATE=1 test_render
// --gtest_filter=GoldenMake.* rewrites decoded_make.txt.
constexpr int kMakeWidth = 320;

struct MakeRecord {
    std::uint32_t frames = 0;   // every frame's Y'CbCr planes as the encoder got them
    std::uint32_t decoded = 0;  // every decoded picture's planes, in presentation order
    int count = 0;
    std::string encoder;  // x264's own version line, from the stream
};

// Adds the planes of a 4:2:0 picture to `crc`, each row `width` bytes.
uLong planesCrc(uLong crc, const std::array<const std::uint8_t*, 3>& data,
                const std::array<int, 3>& strides, int width, int height) {
    for (int p = 0; p < 3; ++p) {
        const int w = p == 0 ? width : (width + 1) / 2, h = p == 0 ? height : (height + 1) / 2;
        for (int y = 0; y < h; ++y)
            crc = crc32(crc,
                        data[static_cast<std::size_t>(p)] +
                            static_cast<std::ptrdiff_t>(y) * strides[static_cast<std::size_t>(p)],
                        static_cast<uInt>(w));
    }
    return crc;
}

// Decodes the movie's pictures on one thread; their planes' CRC and count.
std::pair<std::uint32_t, int> decodedCrc(const std::filesystem::path& file) {
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, file.c_str(), nullptr, nullptr) < 0) return {0, -1};
    const media::InputFormatPtr input(raw);
    if (avformat_find_stream_info(raw, nullptr) < 0) return {0, -1};
    const int stream = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream < 0) return {0, -1};
    const AVCodecParameters* par = raw->streams[stream]->codecpar;
    const media::CodecContextPtr codec(avcodec_alloc_context3(avcodec_find_decoder(par->codec_id)));
    avcodec_parameters_to_context(codec.get(), par);
    codec->thread_count = 1;
    if (avcodec_open2(codec.get(), nullptr, nullptr) < 0) return {0, -1};
    uLong crc = crc32(0, nullptr, 0);
    int count = 0;
    const media::PacketPtr packet = media::makePacket();
    const media::FramePtr frame = media::makeFrame();
    auto drain = [&] {
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            crc = planesCrc(crc, {frame->data[0], frame->data[1], frame->data[2]},
                            {frame->linesize[0], frame->linesize[1], frame->linesize[2]},
                            frame->width, frame->height);
            ++count;
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(raw, packet.get()) >= 0) {
        if (packet->stream_index == stream) avcodec_send_packet(codec.get(), packet.get());
        av_packet_unref(packet.get());
        drain();
    }
    avcodec_send_packet(codec.get(), nullptr);
    drain();
    return {static_cast<std::uint32_t>(crc), count};
}

// x264 writes its version and options into the stream: "x264 - core 164 r3095 …".
std::string encoderVersion(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = bytes.find("x264 - core ");
    if (at == std::string::npos) return "unknown";
    return bytes.substr(at, bytes.find(" - H.264", at) - at);
}

// The golden table's photos, a whip into the second one, the film look
// (done on the prepared photo between transitions, with grain that moves
// every frame), a title and a watermark: five seconds.
RenderJob makeJob() {
    static const Photos photos;
    const GoldenCase make{"make",
                          TransitionKind::whip,
                          VideoEffect::film,
                          0,
                          Fixture::split,
                          Fixture::wide,
                          {.title = "Summer 2024", .watermark = "@sorvida"}};
    RenderJob job = jobFor(make, photos);
    job.fps = 30;
    return job;
}

MakeRecord makeAndDecode(ThreadPool& pool, const std::filesystem::path& file) {
    RenderJob job = makeJob();
    const PixelSize size = reducedFrameSize(job.shape, kMakeWidth);
    const int frames = frameCount(job.fps, job.timeline.duration);
    Renderer renderer(job, &pool, size);

    const PixelSize full = pixelSize(job.shape);
    media::H264Tuning tuning = media::h264Tuning();
    tuning.threads = 1;
    tuning.x264Params = "asm=0";
    const media::VideoSettings settings{
        size.width, size.height, job.fps,
        media::VideoSettings{}.bitRate * size.width * size.height / (full.width * full.height),
        tuning};
    auto writer = media::MovieWriter::create(file, settings, std::nullopt);
    EXPECT_TRUE(writer) << (writer ? std::string() : describe(writer.error()));
    if (!writer) return {};
    EXPECT_TRUE((*writer)->start());
    const media::FramePtr picture = (*writer)->makeVideoFrame();
    uLong crc = crc32(0, nullptr, 0);
    for (int n = 0; n < frames; ++n) {
        renderer.frameYuvAt(
            static_cast<double>(n) / job.fps,
            YuvPlanes{picture->data[0], picture->data[1], picture->data[2], picture->linesize[0],
                      picture->linesize[1], picture->linesize[2], size.width, size.height});
        crc = planesCrc(crc, {picture->data[0], picture->data[1], picture->data[2]},
                        {picture->linesize[0], picture->linesize[1], picture->linesize[2]},
                        size.width, size.height);
        picture->pts = n;
        EXPECT_TRUE((*writer)->writeVideo(*picture)) << "frame " << n;
    }
    EXPECT_TRUE((*writer)->finish());
    writer->reset();

    MakeRecord got;
    got.frames = static_cast<std::uint32_t>(crc);
    std::tie(got.decoded, got.count) = decodedCrc(file);
    got.encoder = encoderVersion(file);
    EXPECT_EQ(got.count, frames) << "pictures decoded";
    return got;
}

TEST(GoldenMake, DecodedFramesAreTheOnesOnRecord) {
    ASSERT_TRUE(textFontsAreOurs());
    ThreadPool pool(4);
    Scratch dir("golden_make");
    const MakeRecord got = makeAndDecode(pool, dir.path() / "make.mp4");
    const unsigned lavc = avcodec_version();
    const std::string made = got.encoder + ", libavcodec " + std::to_string(lavc >> 16) + '.' +
                             std::to_string(lavc >> 8 & 0xff) + '.' + std::to_string(lavc & 0xff) +
                             ", " + libraryVersions();

    MakeRecord want;
    std::string madeWith;
    {
        std::ifstream in(SORVIDA_GOLDEN_MAKE);
        std::string line, key, value;
        while (std::getline(in, line)) {
            if (line.rfind(kLibrariesTag, 0) == 0)
                madeWith = line.substr(std::string(kLibrariesTag).size());
            std::istringstream fields(line);
            if (line.empty() || line[0] == '#' || !(fields >> key >> value)) continue;
            if (key == "frames")
                want.frames = static_cast<std::uint32_t>(std::stoul(value, nullptr, 16));
            if (key == "decoded")
                want.decoded = static_cast<std::uint32_t>(std::stoul(value, nullptr, 16));
        }
    }
    if (updating()) {
        std::ofstream out(SORVIDA_GOLDEN_MAKE, std::ios::trunc);
        out << "# The small make of golden_frames_test.cpp (GoldenMake): the CRC-32 of every\n"
               "# frame's Y'CbCr 4:2:0 planes as the encoder got them, then of every picture\n"
               "# decoded from the encoded file, in order. The encoder and libraries are\n"
               "# named below; with other versions the values are regenerated, not compared.\n"
               "# Regenerate: SORVIDA_GOLDEN_UPDATE=1 test_render --gtest_filter=GoldenMake.*\n"
            << kLibrariesTag << made << "\n"
            << "frames " << hex(got.frames) << "\n"
            << "decoded " << hex(got.decoded) << "\n";
        ASSERT_TRUE(out.good()) << "cannot write " << SORVIDA_GOLDEN_MAKE;
        std::cout << "wrote the make's CRCs to " << SORVIDA_GOLDEN_MAKE << "\n";
        return;
    }
    const char* hint = " (SORVIDA_GOLDEN_UPDATE=1 records it)";
    EXPECT_EQ(hex(got.frames), hex(want.frames))
        << "the frames the encoder got changed: the golden frames should show where" << hint;
    EXPECT_EQ(hex(got.decoded), hex(want.decoded)) << "the decoded make changed" << hint;
    if ((got.frames != want.frames || got.decoded != want.decoded) && madeWith != made) {
        ADD_FAILURE() << "the record was made with " << madeWith << "; this machine has " << made
                      << ": a change may be theirs, not ours";
    }

    // The kernels' baseline build gives the encoder the same frames.
    simd::forceBaseline(true);
    const MakeRecord baseline = makeAndDecode(pool, dir.path() / "baseline.mp4");
    simd::forceBaseline(false);
    EXPECT_EQ(hex(baseline.frames), hex(got.frames)) << "on the baseline kernels";
    EXPECT_EQ(hex(baseline.decoded), hex(got.decoded)) << "on the baseline kernels";
}

}  // namespace
}  // namespace sorvida
