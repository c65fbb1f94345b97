// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

#include "compose/text.h"

namespace sorvida {
namespace {

// Height of the text block: the image's height less the margins.
int blockHeight(const Image& im) { return im.height() - 2 * kTextVerticalMargin; }

// Each look's font comes from a file of its own, found the way the drawing
// finds it: from the bundled copies, from the system's font packages (the
// build for a distribution), and from whichever of the two this build uses.
TEST(TextFonts, EachLookResolvesToAFileOfItsOwn) {
    struct Case {
        const char* name;
        std::vector<TextFontFile> files;
        bool mayBeMissing;  // the system's fonts need not be installed for a bundled build
    };
    const Case cases[] = {
        {"bundled", textFontFiles(TextFontSource::bundled, SORVIDA_SOURCE_FONTS), false},
        {"system", textFontFiles(TextFontSource::system, SORVIDA_SYSTEM_FONT_DIR), true},
        {"this build", textFontFiles(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool present = std::all_of(c.files.begin(), c.files.end(), [](const TextFontFile& f) {
            return std::filesystem::is_regular_file(f.file);
        });
        if (!present && c.mayBeMissing) {
            std::cout << "[ NOTE     ] " << c.name << " fonts not installed, not checked\n";
            continue;
        }
        ASSERT_TRUE(present);
        std::set<std::filesystem::path> distinct;
        for (const TextFontFile& f : c.files) distinct.insert(std::filesystem::canonical(f.file));
        EXPECT_EQ(distinct.size(), c.files.size());
        for (TitleStyle style : kAllTitleStyles) {
            const std::string_view font = textLook(style).fontName;
            EXPECT_TRUE(std::any_of(c.files.begin(), c.files.end(), [&](const TextFontFile& f) {
                return f.fontName == font;
            })) << font;
        }
        const std::vector<std::filesystem::path> resolved = resolveTextFonts(c.files);
        ASSERT_EQ(resolved.size(), c.files.size());
        for (std::size_t i = 0; i < resolved.size(); ++i) {
            EXPECT_FALSE(resolved[i].empty()) << c.files[i].fontName;
            if (!resolved[i].empty()) {
                EXPECT_TRUE(std::filesystem::equivalent(resolved[i], c.files[i].file))
                    << c.files[i].fontName << " resolved to " << resolved[i];
            }
        }
    }
    EXPECT_TRUE(textFontsAreOurs());
}

TEST(TextImage, IsFrameWideAndTheTextHeightPlusEightyTall) {
    for (TitleStyle style : kAllTitleStyles) {
        SCOPED_TRACE(std::string(rawValue(style)));
        auto one = textImage("Hello", style, 1080, false);
        ASSERT_TRUE(one);
        EXPECT_EQ(one->width(), 1080);
        EXPECT_GT(blockHeight(*one), 50);
        EXPECT_LT(blockHeight(*one), 130);
        // Two lines by a line break, and by wrapping within width − 120.
        auto two = textImage("Hello\nagain", style, 1080, false);
        auto wrapped =
            textImage(std::string(12, 'W') + " " + std::string(12, 'W'), style, 1080, false);
        ASSERT_TRUE(two && wrapped);
        EXPECT_NEAR(blockHeight(*two), 2 * blockHeight(*one), 3);
        EXPECT_GE(blockHeight(*wrapped), 2 * blockHeight(*one) - 3);
    }
}

TEST(TextImage, KeepsTheMarginsAndCentresLines) {
    auto im = textImage(std::string(40, 'W'), TitleStyle::bold, 1080, false);  // wraps
    ASSERT_TRUE(im);
    int minX = im->width(), maxX = -1, minY = im->height(), maxY = -1;
    for (int y = 0; y < im->height(); ++y)
        for (int x = 0; x < im->width(); ++x)
            if (im->color(x, y).a > 0.9f) {  // the glyphs, not the soft shadow
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    EXPECT_GE(minX, 60 - 4);  // glyphs may overhang a little
    EXPECT_LE(maxX, 1020 + 4);
    EXPECT_NEAR((minX + maxX) / 2.0, 540, 30);
    EXPECT_GE(minY, 36);
    EXPECT_LE(maxY, im->height() - 36);
}

TEST(TextImage, SizesByLook) {
    EXPECT_EQ(textLook(TitleStyle::script).bigSize, 120);
    EXPECT_EQ(textLook(TitleStyle::bold).bigSize, 96);
    for (TitleStyle s : kAllTitleStyles) EXPECT_EQ(textLook(s).normalSize, 64);
    auto big = textImage("Ab", TitleStyle::script, 1080, true);
    auto normal = textImage("Ab", TitleStyle::script, 1080, false);
    ASSERT_TRUE(big && normal);
    EXPECT_NEAR(double(blockHeight(*big)) / blockHeight(*normal), 120.0 / 64.0, 0.1);
}

TEST(TextImage, NeonGlowsPinkAllAroundWithoutADropShadow) {
    auto im = textImage("I", TitleStyle::neon, 400, false);
    ASSERT_TRUE(im);
    // Find the glyph's vertical extent at its middle column and compare the
    // glow just above and just below it: a centred glow is symmetric.
    int cx = 200, top = -1, bottom = -1;
    for (int y = 0; y < im->height(); ++y)
        if (im->color(cx, y).a > 0.95f) {
            if (bottom < 0) bottom = y;
            top = y;
        }
    ASSERT_GE(bottom, 0);
    Color above = im->color(cx, top + 6), below = im->color(cx, bottom - 6);
    EXPECT_GT(above.a, 0.05f);
    EXPECT_NEAR(above.a, below.a, 0.1f);
    EXPECT_GT(above.r, above.g);  // pink
    EXPECT_GT(above.b, above.g);
}

TEST(TextImage, NothingForEmptyOrUndrawableText) {
    EXPECT_FALSE(textImage("", TitleStyle::bold, 1080, false));
    EXPECT_FALSE(textImage("Hi", TitleStyle::bold, 100, false));  // no room inside the margins
    // Invalid UTF-8 and very long texts still draw, within 2000 pixels.
    EXPECT_TRUE(textImage("caf\xC3 \xFF ok", TitleStyle::clean, 1080, false));
    auto longText = textImage(std::string(100000, 'a') + "\n", TitleStyle::bold, 1080, false);
    ASSERT_TRUE(longText);
    EXPECT_LE(longText->height(), 2000 + 80);
}

TEST(TextImage, DrawsEveryScriptAndEmojiInColour) {
    // Latin comes from the looks' own fonts; what they lack comes from the
    // machine's Noto fonts, which the set-up installs.
    for (const char* words : {"Summer 2026 🌍", "Goa ☀️🌊", "夏天 はな 여름", "مرحبا", "שלום",
                              "नमस्ते", "Happy birthday 🎉 1️⃣ 👨‍👩‍👧"}) {
        SCOPED_TRACE(words);
        for (TitleStyle style : {TitleStyle::bold, TitleStyle::script, TitleStyle::neon}) {
            EXPECT_EQ(missingGlyphs(words, style), 0);
        }
    }
    EXPECT_EQ(missingGlyphs("\U0010FFFD", TitleStyle::bold), 1);  // a private character: a box

    // An emoji keeps its colours in the white looks: its pixels are not grey.
    const auto image = textImage("🎉", TitleStyle::bold, 1080, true);
    ASSERT_TRUE(image);
    int coloured = 0;
    for (int y = 0; y < image->height(); ++y) {
        const std::uint16_t* row = image->row(y);
        for (int x = 0; x < image->width(); ++x) {
            const int r = row[4 * x], g = row[4 * x + 1], b = row[4 * x + 2], a = row[4 * x + 3];
            if (a > kOne / 2 && std::max({r, g, b}) - std::min({r, g, b}) > kOne / 4) ++coloured;
        }
    }
    EXPECT_GT(coloured, 500);
}

}  // namespace
}  // namespace sorvida
