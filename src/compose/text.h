// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts drawn into images: the title, the end line, captions and the
// watermark, in the four title looks.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/vocabulary.h"
#include "pixels/image.h"

namespace sorvida {

// How a title look draws: font (by the name the looks are known by), sizes,
// colours and shadow. Sizes are in the destination frame's pixels.
struct TextLook {
    std::string_view fontName;  // "AvenirNext-Heavy" ...; mapped to a bundled font file
    double bigSize = 96;
    double normalSize = 64;
    Color color = Color::white();
    Color shadowColor{0, 0, 0, 0.75f};
    double shadowOffsetX = 0;
    double shadowOffsetY = -4;  // y up: negative is below the text
    double shadowBlur = 14;
};
const TextLook& textLook(TitleStyle style);

// Margins around the text block.
inline constexpr int kTextSideMargin = 60;
inline constexpr int kTextVerticalMargin = 40;

// The text drawn in `style`'s look: lines wrapped within width − 120 and
// centred, line breaks kept, shadow or glow as the look says, in an image of
// width `width` and height (text height + 80) whose pixel (0, 0) stands on the
// frame's origin (place it by moving it up). Nothing for an empty text or one
// that cannot be drawn (no room for text, no font). The text block is at most
// 2000 pixels tall; lines beyond that are left out. Invalid UTF-8 is drawn
// with replacement characters. Safe to call from any thread (drawing is
// serialised).
// With a `scale` below 1 (a frame drawn smaller than its destination, `width`
// being the smaller frame's) the text is laid out exactly as in a frame
// width ÷ scale wide, sizes, margins, shadow and all, and drawn at `scale`:
// the image is that text image scaled, its height rounded up at the top.
std::optional<Image> textImage(std::string_view text, TitleStyle style, int width, bool big,
                               double scale = 1);

// How many characters of `text` no font at hand can draw in `style`'s look
// (each would show as a box). Safe to call from any thread.
int missingGlyphs(std::string_view text, TitleStyle style);

// Where the looks' font files come from: the fonts/ folder of the resource
// bundle, or, in a build for a distribution that packages the same fonts
// (SORVIDA_SYSTEM_FONTS), the system's font files.
enum class TextFontSource { bundled, system };
TextFontSource textFontSource();

// The file meant for each look's font name, one for each distinct font, from
// `source` under `folder` (the bundle's fonts/ folder, or the system's font
// folder for OpenType files). Without arguments: this build's own.
struct TextFontFile {
    std::string_view fontName;
    std::filesystem::path file;
};
std::vector<TextFontFile> textFontFiles(TextFontSource source, const std::filesystem::path& folder);
std::vector<TextFontFile> textFontFiles();

// The file each of `files`' fonts resolves to when only those files are
// loaded and each is asked for as the drawing asks for it (in the same
// order; an empty path when one resolves to no file).
std::vector<std::filesystem::path> resolveTextFonts(const std::vector<TextFontFile>& files);

// Whether each look gets its own font file from this build's source (false
// when the files are missing and the machine's fonts stand in).
bool textFontsAreOurs();

}  // namespace sorvida
