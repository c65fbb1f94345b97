// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <fstream>

#include "compose/photo.h"
#include "media/vips.h"
#include "support/photo_fixtures.h"
#include "support/scratch.h"

namespace sorvida {
namespace {

using test::PhotoRecipe;
using test::Split;

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

bool near(Color a, Color b, float tol = 0.02f) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

::testing::AssertionResult pixelIs(const Image& im, int x, int y, Color want,
                                   const std::string& name, float tol = 0.02f) {
    Color got = im.color(x, y);
    if (near(got, want, tol)) return ::testing::AssertionSuccess();
    auto file = test::keepForInspection(im, name);
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", " << got.b
           << ", " << got.a << "), want (" << want.r << ", " << want.g << ", " << want.b << ", "
           << want.a << "); frame kept at " << file;
}

::testing::AssertionResult samePixels(const Image8& a, const Image8& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!(a.pixel(x, y) == b.pixel(x, y)))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
    return ::testing::AssertionSuccess();
}

// The photo with a look done on it, as the cache's looked() must give it.
Image8 withLook(const Image8& photo, fx::Look look) {
    return photo.mapped([&](std::uint16_t* row, int y) {
        fx::lookPassRow(fx::LookPass{.look = look}, photo.width(), photo.height(), y, row, row);
    });
}

Color rgbOf(const Bitmap& bm, int x, int yTopDown) {
    const std::uint8_t* p = &bm.rgba[(static_cast<std::size_t>(yTopDown) * bm.width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

TEST(PhotoLoader, DecodesEveryFormatUprightAndNeverEnlarged) {
    PhotoRecipe recipe{
        .width = 120, .height = 80, .first = kRed, .second = kBlue, .split = Split::leftRight};
    for (std::string format : {".jpg", ".png", ".webp", ".tif", ".gif", ".heic"}) {
        std::vector<std::uint8_t> bytes;
        try {
            bytes = test::encodePhoto(recipe, format);
        } catch (const std::exception&) {
            if (format == ".heic") continue;  // no HEIF encoder on this machine
            throw;
        }
        SCOPED_TRACE(format);
        auto big = PhotoLoader::imageFrom(bytes, 2200);
        ASSERT_TRUE(big);
        EXPECT_EQ(big->width, 120);
        EXPECT_EQ(big->height, 80);
        EXPECT_TRUE(near(rgbOf(*big, 5, 40), kRed, 0.1f));
        EXPECT_TRUE(near(rgbOf(*big, 115, 40), kBlue, 0.1f));
        auto small = PhotoLoader::imageFrom(bytes, 30);
        ASSERT_TRUE(small);
        EXPECT_EQ(std::max(small->width, small->height), 30);
    }
}

TEST(PhotoLoader, AppliesTheExifOrientation) {
    // Stored sideways: 80 wide, red on the left. Orientation 6 means "turn
    // clockwise to show": upright it is 40 × 80 with red at the top.
    PhotoRecipe recipe{.width = 80,
                       .height = 40,
                       .first = kRed,
                       .second = kBlue,
                       .split = Split::leftRight,
                       .orientation = 6};
    auto bm = PhotoLoader::imageFrom(test::encodePhoto(recipe, ".jpg"), 2200);
    ASSERT_TRUE(bm);
    EXPECT_EQ(bm->width, 40);
    EXPECT_EQ(bm->height, 80);
    EXPECT_TRUE(near(rgbOf(*bm, 20, 5), kRed, 0.1f));
    EXPECT_TRUE(near(rgbOf(*bm, 20, 75), kBlue, 0.1f));
}

TEST(PhotoLoader, RejectsWhatIsNotAWholeImage) {
    auto jpeg = test::encodePhoto({.width = 200, .height = 150}, ".jpg");
    std::vector<std::uint8_t> truncated(
        jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
    std::string text = "just some words, not a picture";
    std::vector<std::uint8_t> words(text.begin(), text.end());
    EXPECT_FALSE(PhotoLoader::imageFrom({}, 2200));
    EXPECT_FALSE(PhotoLoader::imageFrom(words, 2200));
    EXPECT_FALSE(PhotoLoader::imageFrom(truncated, 2200));
    EXPECT_FALSE(PhotoLoader::imageFrom(jpeg, 0));
}

TEST(PhotoLoader, TellsAShortageFromAPictureThatCannotBeRead) {
    // The texts libvips reports a shortage with, and what it says of
    // damaged or foreign files: only the first are a reason to try again
    // rather than call the photo unreadable.
    const std::pair<const char*, bool> cases[] = {
        {"vips_tracked: out of memory --- size == 8MB\n", true},
        {"vips_image_write_to_memory: out of memory --- size == 3MB\n", true},
        {"glib: Error creating thread: Resource temporarily unavailable\n", true},
        {"VipsJpeg: Insufficient memory (case 4)\n", true},
        {"VipsJpeg: Premature end of JPEG file\n", false},
        {"VipsForeignLoad: buffer is not in a known format\n", false},
        {"pngload_buffer: libpng read error\n", false},
    };
    for (const auto& [said, shortage] : cases) {
        EXPECT_EQ(vipsRanShort(said), shortage) << said;
    }
}

TEST(PhotoLoader, RefusesImagesTooLargeToDecode) {
    // A valid PNG header claiming 100 000 × 100 000 pixels.
    auto png = test::encodePhoto({.width = 1, .height = 1}, ".png");
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put32(16, 100000);
    put32(20, 100000);
    // The header's checksum is not corrected: either way nothing decodes.
    EXPECT_FALSE(PhotoLoader::imageFrom(png, 2200));
}

TEST(PreparedPhoto, APhotoOfTheFramesShapeFillsItExactly) {
    // 54 × 96 is 1080 × 1920 scaled by 1/20: scaled up exactly, no blur.
    PhotoRecipe recipe{
        .width = 54, .height = 96, .first = kRed, .second = kBlue, .split = Split::leftRight};
    auto bm = PhotoLoader::imageFrom(test::encodePhoto(recipe, ".png"), 2200);
    Image im = preparePhoto(bm, {1080, 1920});
    ASSERT_EQ(im.width(), 1080);
    ASSERT_EQ(im.height(), 1920);
    for (int y : {0, 960, 1919}) {
        EXPECT_TRUE(pixelIs(im, 0, y, kRed, "exact_shape"));
        EXPECT_TRUE(pixelIs(im, 500, y, kRed, "exact_shape"));
        EXPECT_TRUE(pixelIs(im, 580, y, kBlue, "exact_shape"));
        EXPECT_TRUE(pixelIs(im, 1079, y, kBlue, "exact_shape"));
    }
}

TEST(PreparedPhoto, FillsOrStandsInFrontOfItsBlurredCopyByShape) {
    // A uniform grey photo: where it covers the frame the frame is that grey;
    // where the blurred background shows, it is darkened by 0.12.
    const Color grey{0.8f, 0.8f, 0.8f, 1}, darkened{0.68f, 0.68f, 0.68f, 1};
    struct Case {
        const char* name;
        int w, h;
        PixelSize frame;
        bool fills;
    } cases[] = {
        {"3x4_on_vertical", 300, 400, {1080, 1920}, true},    // mismatch 1.333
        {"4x5_on_vertical", 320, 400, {1080, 1920}, false},   // 1.422
        {"4x3_on_vertical", 400, 300, {1080, 1920}, false},   // 2.37
        {"4x3_on_square", 400, 300, {1080, 1080}, true},      // 1.333
        {"3x2_on_square", 300, 200, {1080, 1080}, false},     // 1.5
        {"3x4_on_landscape", 300, 400, {1920, 1080}, false},  // 2.37
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bm = PhotoLoader::imageFrom(
            test::encodePhoto({.width = c.w, .height = c.h, .first = grey}, ".png"), 2200);
        Image im = preparePhoto(bm, c.frame);
        ASSERT_EQ(im.width(), c.frame.width);
        ASSERT_EQ(im.height(), c.frame.height);
        const int cx = c.frame.width / 2, cy = c.frame.height / 2;
        EXPECT_TRUE(pixelIs(im, cx, cy, grey, c.name));
        // The frame's edge in the direction the photo falls short of.
        const bool wider = double(c.w) / c.h > double(c.frame.width) / c.frame.height;
        const int ex = wider ? cx : 1, ey = wider ? c.frame.height - 2 : cy;
        EXPECT_TRUE(pixelIs(im, ex, ey, c.fills ? grey : darkened, c.name, 0.025f));
    }
}

TEST(PreparedPhoto, MissingFilesAndTextFilesShowTheFallbackColour) {
    Scratch dir("prepared_fallback");
    auto text = dir.write("notes.jpg", "not a photo at all");
    for (const auto& file : {dir.path() / "missing.jpg", text, dir.path()}) {
        Image im = preparePhotoFile(file, {108, 192});
        ASSERT_EQ(im.width(), 108);
        EXPECT_TRUE(pixelIs(im, 0, 0, kFallbackPhotoColor, "fallback", 0.002f));
        EXPECT_TRUE(pixelIs(im, 107, 191, kFallbackPhotoColor, "fallback", 0.002f));
    }
}

// Slivers: tiny files (a 2200 × 1 PNG is under a hundred bytes) whose copy
// covering the frame would run to billions of pixels. Files too large to map
// and what is not a regular file at all. All show the fallback colour.
TEST(PreparedPhoto, SliversHugeFilesAndNonFilesShowTheFallbackColour) {
    Scratch dir("prepared_slivers");
    std::vector<std::filesystem::path> files;
    for (auto [w, h] : {std::pair{2200, 1}, {5000, 1}, {3000, 3}, {1, 100000}}) {
        files.push_back(dir.path() / (std::to_string(w) + "x" + std::to_string(h) + ".png"));
        test::writePhoto(files.back(), {.width = w, .height = h});
    }
    files.push_back(dir.write("huge.jpg", ""));
    std::filesystem::resize_file(files.back(), std::uint64_t{30} << 30);  // sparse
    files.push_back(dir.path() / "pipe.jpg");
    ASSERT_EQ(::mkfifo(files.back().c_str(), 0600), 0);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        Image im = preparePhotoFile(file, {1080, 1920});
        ASSERT_EQ(im.width(), 1080);
        for (auto [x, y] : {std::pair{0, 0}, {540, 960}, {1079, 1919}}) {
            EXPECT_TRUE(pixelIs(im, x, y, kFallbackPhotoColor, "sliver", 0.002f));
        }
    }
}

// Where the bound on shape lies: a photo up to 32 times off the frame's shape
// is shown (an 8:1 panorama on a vertical frame is 14 times off), beyond it
// the fallback colour is, however the photo arrives.
TEST(PreparedPhoto, PhotosFarOffTheFramesShapeAreNotShown) {
    const Color grey{0.8f, 0.8f, 0.8f, 1};
    struct Case {
        int w, h;
        PixelSize frame;
        bool shown;
    } cases[] = {
        {2200, 275, {540, 960}, true},   // 8:1, 14.2 off
        {2200, 130, {540, 960}, true},   // 30.1 off
        {130, 2200, {960, 540}, true},   // the same, upright, on a landscape frame
        {2200, 110, {540, 960}, false},  // 35.6 off
        {110, 2200, {960, 540}, false}, {2200, 1, {540, 960}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        Bitmap bm{c.w, c.h,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(c.w) * c.h * 4, 204)};
        for (std::size_t a = 3; a < bm.rgba.size(); a += 4) bm.rgba[a] = 255;
        const Color centre = c.shown ? grey : kFallbackPhotoColor;
        const int cx = c.frame.width / 2, cy = c.frame.height / 2;
        EXPECT_TRUE(pixelIs(preparePhoto(bm, c.frame), cx, cy, centre, "far_off", 0.01f));
        Scratch dir("far_off");
        const auto file = dir.path() / "photo.png";
        test::writePhoto(file, {.width = c.w, .height = c.h, .first = grey});
        EXPECT_TRUE(
            pixelIs(preparePhotoFile(file, c.frame), cx, cy, centre, "far_off_file", 0.01f));
    }
}

TEST(PreparedPhoto, DecodingOnlyWhatTheFrameShowsKeepsThePicture) {
    // Photos far larger than the frame are decoded at what the frame shows of
    // them, not at the 2200 cap: the picture must stay the same up to
    // resampling, whether the photo is fitted (with its blurred background)
    // or covers the frame, and whichever way it is stored.
    Scratch dir("decode_limit");
    struct Case {
        const char* name;
        PhotoRecipe photo;
        PixelSize frame;
    };
    const Case cases[] = {
        {"fitted",
         {.width = 2400, .height = 1800, .first = kRed, .second = kBlue, .split = Split::leftRight},
         {108, 192}},
        {"covering",
         {.width = 1800, .height = 2400, .first = kRed, .second = kBlue, .split = Split::topBottom},
         {108, 192}},
        {"turned",
         {.width = 2400,
          .height = 1800,
          .first = kRed,
          .second = kBlue,
          .split = Split::leftRight,
          .orientation = 6},
         {192, 108}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = dir.path() / (std::string(c.name) + ".jpg");
        test::writePhoto(file, c.photo);
        auto bytes = test::encodePhoto(c.photo, ".jpg");
        Image atCap = preparePhoto(PhotoLoader::imageFrom(bytes, PhotoLoader::kMaxPixel), c.frame);
        Image shown = preparePhotoFile(file, c.frame);
        ASSERT_EQ(shown.width(), atCap.width());
        ASSERT_EQ(shown.height(), atCap.height());
        // Away from the one hard edge between the halves, the same colours.
        double sum = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                Color a = shown.color(x, y), b = atCap.color(x, y);
                sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            }
        }
        EXPECT_LT(sum / (3.0 * shown.width() * shown.height()), 0.01);
        for (auto [x, y] : {std::pair{5, 5}, std::pair{shown.width() - 6, shown.height() - 6}}) {
            EXPECT_TRUE(pixelIs(shown, x, y, atCap.color(x, y), c.name, 0.03f));
        }
    }
}

TEST(PhotoCache, HoldsAtMostFourAndEvictsTheFarthest) {
    std::vector<std::filesystem::path> missing(10, "/nonexistent/photo.jpg");
    PhotoCache cache(missing, {8, 8});
    for (int i : {0, 1, 2, 3}) cache.prepared(i);
    EXPECT_EQ(cache.cachedIndices(), (std::vector<int>{0, 1, 2, 3}));
    cache.prepared(7);  // 0 is farthest from 7
    EXPECT_EQ(cache.cachedIndices(), (std::vector<int>{1, 2, 3, 7}));
    cache.prepared(2);  // a hit changes nothing
    EXPECT_EQ(cache.cachedIndices(), (std::vector<int>{1, 2, 3, 7}));
    cache.prepared(5);  // 1 is farthest from 5 (4 away)
    EXPECT_EQ(cache.cachedIndices(), (std::vector<int>{2, 3, 5, 7}));
    // Photos prepared ahead wait outside the cache until asked for.
    cache.prefetch(8);
    cache.prefetch(9);
    EXPECT_EQ(cache.cachedIndices().size(), 4u);
    cache.prepared(9);  // 2 is farthest from 9
    EXPECT_EQ(cache.cachedIndices(), (std::vector<int>{3, 5, 7, 9}));
}

// A small landscape photo, red above blue, in `dir`.
std::filesystem::path redOverBlue(const Scratch& dir) {
    auto file = dir.path() / "a.jpg";
    test::writePhoto(
        file,
        {.width = 90, .height = 60, .first = kRed, .second = kBlue, .split = Split::topBottom});
    return file;
}

TEST(PhotoCache, APhotoPreparedAheadIsTheSameAsOnePreparedOnDemand) {
    Scratch dir("prefetch_same");
    const auto file = redOverBlue(dir);
    PhotoCache ahead({file, file}, {64, 64}), direct({file, file}, {64, 64});
    ahead.prefetch(1);
    EXPECT_TRUE(samePixels(ahead.prepared(1), direct.prepared(1)));
}

// The intake hands the first photo of a make over decoded: it is the photo
// the file gives, and one decoded for another frame is not taken for it.
TEST(PhotoCache, APhotoHandedOverDecodedIsTheOneItsFileGives) {
    Scratch dir("handed");
    const auto file = redOverBlue(dir);
    const PixelSize size{64, 64};
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::optional<Bitmap> decoded = decodeForFrame(bytes, size);
    ASSERT_TRUE(decoded);
    Bitmap green{.width = 8, .height = 8, .rgba = {}};
    for (int i = 0; i < 64; ++i) green.rgba.insert(green.rgba.end(), {0, 255, 0, 255});

    PhotoCache direct({file}, size);
    struct Case {
        const char* name;
        std::filesystem::path read;
        DecodedPhoto handed;
    };
    for (const Case& c : {Case{"decoded for this frame, the file gone", "/nonexistent/a.jpg",
                               DecodedPhoto{size, *decoded}},
                          Case{"decoded for another frame", file, DecodedPhoto{{32, 64}, green}}}) {
        SCOPED_TRACE(c.name);
        PhotoCache handed({file}, size, 1, fx::Look::none, [&](const std::filesystem::path&) {
            return std::optional(PhotoCache::Waited{c.read, c.handed});
        });
        EXPECT_TRUE(samePixels(handed.prepared(0), direct.prepared(0)));
    }
}

TEST(PhotoCache, ALookedPhotoIsThePhotoWithTheCachesLookHoweverItCame) {
    Scratch dir("looked");
    auto file = dir.path() / "a.jpg";
    test::writePhoto(file, {.width = 90,
                            .height = 60,
                            .first = {0.9f, 0.5f, 0.2f, 1},
                            .second = {0.2f, 0.4f, 0.8f, 1},
                            .split = Split::topBottom});
    const PixelSize size{64, 64};
    PhotoCache plain({file, file}, size);
    const Image8& photo = plain.prepared(1);
    EXPECT_EQ(&plain.looked(1), &photo);  // no look: the photo itself

    PhotoCache ahead({file, file}, size, 1, fx::Look::warm);
    PhotoCache direct({file, file}, size, 1, fx::Look::warm);
    ahead.prefetch(1);
    const Image8 warm = withLook(photo, fx::Look::warm);
    EXPECT_FALSE(samePixels(warm, photo));
    EXPECT_TRUE(samePixels(ahead.looked(1), warm));
    EXPECT_TRUE(samePixels(direct.looked(1), warm));
    EXPECT_TRUE(samePixels(ahead.prepared(1), photo));

    // An edit to another effect keeps the photos but not their looks.
    PhotoCache mono({file, file}, size, 1, fx::Look::mono);
    mono.adoptFrom(ahead, 1);
    EXPECT_EQ(mono.cachedIndices(), (std::vector<int>{1}));
    EXPECT_TRUE(samePixels(mono.looked(1), withLook(photo, fx::Look::mono)));
}

TEST(PhotoCache, AnEditedJobTakesOverPhotosPreparedAtTheSameSize) {
    Scratch dir("adopt_photos");
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < 3; ++i) {
        files.push_back(dir.path() / std::array{"a.png", "b.png", "c.png"}[i]);
        test::writePhoto(files.back(), {.width = 40 + 10 * i,
                                        .height = 30,
                                        .first = kRed,
                                        .second = kBlue,
                                        .split = Split::leftRight});
    }
    const auto missing = dir.path() / "gone.png";

    PhotoCache older(files, {32, 32});
    for (int i : {0, 1, 2}) older.prepared(i);

    // The photos moved about, one new: each kept one lands at its new place.
    PhotoCache moved({files[2], missing, files[0]}, {32, 32});
    moved.adoptFrom(older);
    EXPECT_EQ(moved.cachedIndices(), (std::vector<int>{0, 2}));
    PhotoCache fresh({files[2]}, {32, 32});
    EXPECT_TRUE(samePixels(moved.prepared(0), fresh.prepared(0)));

    // Another frame size prepares its own.
    PhotoCache again(files, {32, 32});
    for (int i : {0, 1}) again.prepared(i);
    PhotoCache smaller(files, {16, 16});
    smaller.adoptFrom(again);
    EXPECT_TRUE(smaller.cachedIndices().empty());
}

}  // namespace
}  // namespace sorvida
