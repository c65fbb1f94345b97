#pragma once
// Texts drawn into images: the title, the end line, captions and the
// watermark, in the four title looks.

#include <optional>
#include <string>
#include <string_view>

#include "catalog/vocabulary.h"
#include "render/image.h"

namespace sorvida {

// How a title look draws: font (by the name the looks are known by), sizes,
// colours and shadow. Sizes are in output pixels.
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
std::optional<Image> textImage(std::string_view text, TitleStyle style, int width, bool big);

// Whether each look gets the bundled font it asks for (false when the bundle's
// fonts are missing and the machine's fonts stand in).
bool textFontsAreBundled();

}  // namespace sorvida
