// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <pango/pangofc-font.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/resource_bundle.h"

namespace sorvida {

namespace {

struct FontFace {
    std::string_view fontName;  // the look's font name
    const char* file;           // bundled in fonts/
    const char* systemFile;     // the same file where the system's font packages put it
    const char* family;         // family name inside the file
    PangoWeight weight;
    PangoStyle style;
};

// The last two are no look's own: Inter and Dancing Script have no Devanagari,
// so Hindi words in a title take these (the weight nearest the look's).
// Latin text still finds the look's family first.
constexpr std::array<FontFace, 6> kFaces{{
    {"AvenirNext-Heavy", "Inter-Black.otf", "inter/Inter-Black.otf", "Inter", PANGO_WEIGHT_HEAVY,
     PANGO_STYLE_NORMAL},
    {"AvenirNext-Medium", "Inter-Medium.otf", "inter/Inter-Medium.otf", "Inter",
     PANGO_WEIGHT_MEDIUM, PANGO_STYLE_NORMAL},
    {"AvenirNext-HeavyItalic", "Inter-BlackItalic.otf", "inter/Inter-BlackItalic.otf", "Inter",
     PANGO_WEIGHT_HEAVY, PANGO_STYLE_ITALIC},
    {"SnellRoundhand-Bold", "DancingScript-Bold.otf", "dancingscript/DancingScript-Bold.otf",
     "Dancing Script", PANGO_WEIGHT_BOLD, PANGO_STYLE_NORMAL},
    {"NotoSansDevanagari-Regular", "NotoSansDevanagari-Regular.ttf",
     "../truetype/noto/NotoSansDevanagari-Regular.ttf", "Noto Sans Devanagari", PANGO_WEIGHT_NORMAL,
     PANGO_STYLE_NORMAL},
    {"NotoSansDevanagari-Bold", "NotoSansDevanagari-Bold.ttf",
     "../truetype/noto/NotoSansDevanagari-Bold.ttf", "Noto Sans Devanagari", PANGO_WEIGHT_BOLD,
     PANGO_STYLE_NORMAL},
}};

// Owners for the C libraries' objects, so that an early return or a throw
// (an allocation failing while the mask is made) frees them.
template <auto Free>
struct Freer {
    template <typename T>
    void operator()(T* p) const {
        Free(p);
    }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, Freer<g_object_unref>>;
using FcConfigPtr = std::unique_ptr<FcConfig, Freer<FcConfigDestroy>>;
using FontDescriptionPtr =
    std::unique_ptr<PangoFontDescription, Freer<pango_font_description_free>>;
using FontOptionsPtr = std::unique_ptr<cairo_font_options_t, Freer<cairo_font_options_destroy>>;
using LayoutIterPtr = std::unique_ptr<PangoLayoutIter, Freer<pango_layout_iter_free>>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, Freer<cairo_surface_destroy>>;
using CairoPtr = std::unique_ptr<cairo_t, Freer<cairo_destroy>>;
using GCharPtr = std::unique_ptr<gchar, Freer<g_free>>;

const FontFace& faceFor(std::string_view fontName) {
    for (const auto& f : kFaces) {
        if (f.fontName == fontName) return f;
    }
    return kFaces[0];
}

// Pango font maps are not thread-safe: one map, one lock.
struct Fonts {
    std::mutex mutex;
    PangoFontMap* map = nullptr;
    // The same with the fallbacks for other scripts and emoji, made the first
    // time a text needs them: reading those fonts costs a fifth of a second,
    // which words in Latin letters never pay.
    PangoFontMap* withFallbacks = nullptr;
    bool ours = false;
};

FontDescriptionPtr describe(const FontFace& face, double size) {
    FontDescriptionPtr d(pango_font_description_new());
    pango_font_description_set_family(d.get(), face.family);
    pango_font_description_set_weight(d.get(), face.weight);
    pango_font_description_set_style(d.get(), face.style);
    pango_font_description_set_absolute_size(d.get(), size * PANGO_SCALE);
    return d;
}

FontOptionsPtr fontOptions() {
    // Unhinted outlines with grey antialiasing: the same shapes on every
    // machine and no snapping of scaled text to the pixel grid.
    FontOptionsPtr o(cairo_font_options_create());
    cairo_font_options_set_antialias(o.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o.get(), CAIRO_HINT_METRICS_OFF);
    return o;
}

// What fills the glyphs the looks' fonts lack: emoji in colour, Chinese,
// Japanese and Korean, Arabic, Hebrew and the other scripts people write
// words in. Taken from the machine's fonts (Debian's fonts-noto-core,
// fonts-noto-cjk and fonts-noto-color-emoji); a family that is not installed
// is left out and its letters are drawn as boxes, as before. Latin letters
// never reach them: the looks' fonts have them all.
// No symbol font: its plain drawings of the sun or the globe would win over
// the emoji's colours.
constexpr std::array<const char*, 13> kFallbackFamilies{
    "Noto Color Emoji",   "Noto Sans CJK SC",   "Noto Sans Arabic",  "Noto Sans Hebrew",
    "Noto Sans Thai",     "Noto Sans Bengali",  "Noto Sans Tamil",   "Noto Sans Telugu",
    "Noto Sans Gujarati", "Noto Sans Gurmukhi", "Noto Sans Kannada", "Noto Sans Malayalam",
    "Noto Sans Sinhala",
};

std::vector<std::string> fallbackFontFiles() {
    std::vector<std::string> out;
    FcConfigPtr machine(FcInitLoadConfigAndFonts());
    if (machine == nullptr) return out;
    for (const char* family : kFallbackFamilies) {
        std::unique_ptr<FcPattern, Freer<FcPatternDestroy>> pattern(FcPatternCreate());
        std::unique_ptr<FcObjectSet, Freer<FcObjectSetDestroy>> fields(
            FcObjectSetBuild(FC_FILE, nullptr));
        if (pattern == nullptr || fields == nullptr) continue;
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        std::unique_ptr<FcFontSet, Freer<FcFontSetDestroy>> found(
            FcFontList(machine.get(), pattern.get(), fields.get()));
        for (int i = 0; found != nullptr && i < found->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(found->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
                std::string path(reinterpret_cast<const char*>(file));
                if (std::find(out.begin(), out.end(), path) == out.end()) {
                    out.push_back(std::move(path));
                }
            }
        }
    }
    std::sort(out.begin(), out.end());  // the same order whatever the machine listed
    return out;
}

// A font map over a private configuration holding only `files`, and the
// fallbacks for other scripts when asked: text never depends on the machine's
// other fonts. Without any of `files`, the machine's fonts stand in. `added`
// counts the files of `files` taken.
GObjectPtr<PangoFontMap> privateFontMap(const std::vector<TextFontFile>& files, int& added,
                                        bool fallbacks = false) {
    FcConfigPtr config(FcConfigCreate());  // the font map takes its own reference
    added = 0;
    for (const TextFontFile& f : files) {
        const std::string file = f.file.string();
        added +=
            FcConfigAppFontAddFile(config.get(), reinterpret_cast<const FcChar8*>(file.c_str()))
                ? 1
                : 0;
    }
    if (added > 0 && fallbacks) {
        // Pango asks for the family "emoji" for characters to be shown as
        // emoji ("☀️", not "☀"); the machine's configuration is not loaded,
        // so name it here.
        static constexpr char kEmojiAlias[] =
            "<fontconfig><alias binding=\"same\"><family>emoji</family>"
            "<prefer><family>Noto Color Emoji</family></prefer></alias></fontconfig>";
        FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(kEmojiAlias),
                                       FcFalse);
        static const std::vector<std::string> files = fallbackFontFiles();
        for (const std::string& file : files) {
            FcConfigAppFontAddFile(config.get(), reinterpret_cast<const FcChar8*>(file.c_str()));
        }
    }
    GObjectPtr<PangoFontMap> map(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
    if (added > 0 && map != nullptr) {
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map.get()), config.get());
    }
    if (map == nullptr) {
        map.reset(pango_cairo_font_map_new());
    }
    return map;
}

// The file each face resolves to in `map`, asked for as the drawing asks.
std::vector<std::filesystem::path> resolvedFiles(PangoFontMap* map) {
    std::vector<std::filesystem::path> out;
    GObjectPtr<PangoContext> ctx(pango_font_map_create_context(map));
    for (const auto& face : kFaces) {
        GObjectPtr<PangoFont> font(
            pango_font_map_load_font(map, ctx.get(), describe(face, 64).get()));
        std::filesystem::path resolved;
        if (font != nullptr && PANGO_IS_FC_FONT(font.get())) {
            FcChar8* file = nullptr;
            FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font.get()));
            if (pattern && FcPatternGetString(pattern, FC_FILE, 0, &file) == FcResultMatch) {
                resolved = reinterpret_cast<const char*>(file);
            }
        }
        out.push_back(std::move(resolved));
    }
    return out;
}

// True when each face resolved to the very file meant for it.
bool eachIsItsOwn(const std::vector<TextFontFile>& files,
                  const std::vector<std::filesystem::path>& resolved) {
    if (files.size() != resolved.size()) return false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::error_code ec;
        if (resolved[i].empty() || !std::filesystem::equivalent(resolved[i], files[i].file, ec))
            return false;
    }
    return true;
}

Fonts& fonts() {
    static Fonts* instance = [] {
        auto* f = new Fonts;
        const std::vector<TextFontFile> files = textFontFiles();
        int added = 0;
        f->map = privateFontMap(files, added).release();  // kept for the process's life
        f->ours = f->map != nullptr && added == static_cast<int>(files.size()) &&
                  eachIsItsOwn(files, resolvedFiles(f->map));
        return f;
    }();
    return *instance;
}

// Longest text handed to the layout: the block holds at most 2000 pixels of
// lines, far fewer characters than this, and layout time grows with length.
constexpr std::size_t kMaxTextBytes = 4096;
constexpr int kMaxTextHeight = 2000;

std::string sanitised(std::string_view text) {
    GCharPtr valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    std::string s(valid.get());
    if (s.size() > kMaxTextBytes) {
        std::size_t cut = kMaxTextBytes;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
        s.resize(cut);
    }
    return s;
}

// Separable Gaussian blur of a single-channel float image, edges transparent.
std::vector<float> blurred(const std::vector<float>& src, int w, int h, double sigma) {
    if (sigma <= 0) return src;
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<float> k(static_cast<std::size_t>(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += k[static_cast<std::size_t>(i + radius)] =
            static_cast<float>(std::exp(-i * i / (2 * sigma * sigma)));
    for (auto& v : k) v = static_cast<float>(v / sum);
    std::vector<float> tmp(src.size(), 0.0f), out(src.size(), 0.0f);
    for (int y = 0; y < h; ++y) {
        const float* s = &src[static_cast<std::size_t>(y) * w];
        float* d = &tmp[static_cast<std::size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            if (s[x] == 0) continue;  // scatter: most of a text mask is empty
            for (int i = std::max(-radius, -x); i <= std::min(radius, w - 1 - x); ++i)
                d[x + i] += s[x] * k[static_cast<std::size_t>(i + radius)];
        }
    }
    for (int y = 0; y < h; ++y) {
        const float* s = &tmp[static_cast<std::size_t>(y) * w];
        for (int i = std::max(-radius, -y); i <= std::min(radius, h - 1 - y); ++i) {
            float kv = k[static_cast<std::size_t>(i + radius)];
            float* d = &out[static_cast<std::size_t>(y + i) * w];
            for (int x = 0; x < w; ++x) d[x] += s[x] * kv;
        }
    }
    return out;
}

}  // namespace

const TextLook& textLook(TitleStyle style) {
    static const std::array<TextLook, 4> looks{{
        {"AvenirNext-Heavy", 96, 64, Color::white(), {0, 0, 0, 0.75f}, 0, -4, 14},
        {"SnellRoundhand-Bold", 120, 64, Color::white(), {0, 0, 0, 0.75f}, 0, -4, 14},
        {"AvenirNext-Medium", 96, 64, Color::white(), {0, 0, 0, 0.75f}, 0, -4, 14},
        {"AvenirNext-HeavyItalic", 96, 64, {1, 0.35f, 0.85f, 1}, {1, 0.2f, 0.8f, 0.9f}, 0, 0, 28},
    }};
    switch (style) {
        case TitleStyle::bold: return looks[0];
        case TitleStyle::script: return looks[1];
        case TitleStyle::clean: return looks[2];
        case TitleStyle::neon: return looks[3];
    }
    return looks[0];
}

TextFontSource textFontSource() {
#if SORVIDA_SYSTEM_FONTS
    return TextFontSource::system;
#else
    return TextFontSource::bundled;
#endif
}

std::vector<TextFontFile> textFontFiles(TextFontSource source,
                                        const std::filesystem::path& folder) {
    std::vector<TextFontFile> files;
    for (const auto& face : kFaces) {
        files.push_back({face.fontName, folder / (source == TextFontSource::system ? face.systemFile
                                                                                   : face.file)});
    }
    return files;
}

std::vector<TextFontFile> textFontFiles() {
    if (textFontSource() == TextFontSource::system) {
        return textFontFiles(TextFontSource::system, SORVIDA_SYSTEM_FONT_DIR);
    }
    return textFontFiles(TextFontSource::bundled, ResourceBundle::main().root() / "fonts");
}

std::vector<std::filesystem::path> resolveTextFonts(const std::vector<TextFontFile>& files) {
    int added = 0;
    GObjectPtr<PangoFontMap> map = privateFontMap(files, added);
    return resolvedFiles(map.get());
}

bool textFontsAreOurs() {
    Fonts& f = fonts();
    std::lock_guard lock(f.mutex);
    return f.ours;
}

namespace {

// How many glyphs of `s` laid out in `map` no font has (each a box).
int unknownGlyphs(PangoFontMap* map, const std::string& s, const PangoFontDescription* font) {
    GObjectPtr<PangoContext> ctx(pango_font_map_create_context(map));
    GObjectPtr<PangoLayout> layout(pango_layout_new(ctx.get()));
    pango_layout_set_font_description(layout.get(), font);
    pango_layout_set_text(layout.get(), s.c_str(), static_cast<int>(s.size()));
    int missing = 0;
    LayoutIterPtr iter(pango_layout_get_iter(layout.get()));
    do {
        const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter.get());
        for (int i = 0; run != nullptr && i < run->glyphs->num_glyphs; ++i) {
            if (run->glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) ++missing;
        }
    } while (pango_layout_iter_next_run(iter.get()));
    return missing;
}

// The map to draw `s` with, under the font lock: the looks' fonts alone
// when they have every glyph (emoji too: "☀️" asks for the emoji font even
// where the look has a plain sun), else the one with the fallbacks.
PangoFontMap* mapFor(Fonts& f, const std::string& s, const PangoFontDescription* font) {
    const bool emoji = s.find("\xEF\xB8\x8F") != std::string::npos;  // U+FE0F
    if (!emoji && unknownGlyphs(f.map, s, font) == 0) return f.map;
    if (f.withFallbacks == nullptr && f.ours) {
        int added = 0;
        f.withFallbacks = privateFontMap(textFontFiles(), added, true).release();  // kept
    }
    return f.withFallbacks != nullptr ? f.withFallbacks : f.map;
}

// The drawn text's coverage, one value per pixel from the top row down,
// `width` wide and `height` tall with the margins, and the colour of glyphs
// that bring their own (emoji): nothing where a pixel is the look's colour.
struct TextMask {
    std::vector<float> coverage;
    int height = 0;
    std::vector<std::optional<Color>> own;  // empty when no glyph has colours
};

// Lays out `s` as in a frame width ÷ scale wide and draws it scaled into
// `width`, under the font lock; nothing when no line fits or drawing failed.
// Every Pango and Cairo object is freed before the lock is let go, on every
// way out.
std::optional<TextMask> drawnMask(Fonts& f, const std::string& s, const TextLook& look, int width,
                                  bool big, double scale) {
    std::lock_guard lock(f.mutex);
    if (f.map == nullptr) return std::nullopt;

    const FontDescriptionPtr font =
        describe(faceFor(look.fontName), big ? look.bigSize : look.normalSize);
    GObjectPtr<PangoContext> ctx(pango_font_map_create_context(mapFor(f, s, font.get())));
    pango_cairo_context_set_font_options(ctx.get(), fontOptions().get());
    GObjectPtr<PangoLayout> layout(pango_layout_new(ctx.get()));
    pango_layout_set_font_description(layout.get(), font.get());
    // The layout is the full-size one in every case, so a reduced frame's
    // text breaks its lines where the full frame's does; only the drawing
    // is scaled.
    const int layoutWidth = scale == 1 ? width : static_cast<int>(std::lround(width / scale));
    pango_layout_set_width(layout.get(), (layoutWidth - 2 * kTextSideMargin) * PANGO_SCALE);
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout.get(), s.c_str(), static_cast<int>(s.size()));

    // Text height: whole lines only, at most 2000 pixels of them.
    int textHeight = 0;
    bool cut = false;
    {
        LayoutIterPtr iter(pango_layout_get_iter(layout.get()));
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter.get(), nullptr, &logical);
            double bottom = double(logical.y + logical.height) / PANGO_SCALE;
            if (bottom > kMaxTextHeight) {
                cut = true;
                break;
            }
            textHeight = static_cast<int>(std::ceil(bottom - 1e-6));
        } while (pango_layout_iter_next_line(iter.get()));
    }

    const int fullHeight = textHeight + 2 * kTextVerticalMargin;
    const int H = scale == 1 ? fullHeight
                             : std::max(1, static_cast<int>(std::ceil(fullHeight * scale - 1e-9)));
    // Drawn white on colour, so a pixel whose red, green and blue are its
    // coverage is the text's own and any other is a colour glyph's. White
    // over nothing gives the coverage exactly, as a mask alone would.
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, H));
    if (textHeight <= 0 || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    {
        CairoPtr cr(cairo_create(surface.get()));
        if (scale != 1) {
            // The image is placed by its bottom row (lifted from the frame's
            // foot), so the drawing keeps its distance from the bottom exact
            // and the rounding of the height goes to the top margin.
            cairo_translate(cr.get(), 0, H - fullHeight * scale);
            cairo_scale(cr.get(), scale, scale);
        }
        if (cut) {
            cairo_rectangle(cr.get(), 0, kTextVerticalMargin, layoutWidth, textHeight);
            cairo_clip(cr.get());
        }
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_move_to(cr.get(), kTextSideMargin, kTextVerticalMargin);
        pango_cairo_update_context(cr.get(), ctx.get());
        pango_layout_context_changed(layout.get());
        pango_cairo_show_layout(cr.get(), layout.get());
    }
    cairo_surface_flush(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    TextMask mask{std::vector<float>(static_cast<std::size_t>(width) * H), H, {}};
    for (int j = 0; j < H; ++j) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + j * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];  // premultiplied, alpha in the top byte
            const std::uint32_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff,
                                b = p & 0xff;
            const std::size_t i = static_cast<std::size_t>(j) * width + x;
            mask.coverage[i] = static_cast<float>(a) / 255.0f;
            if (a != 0 && (r != a || g != a || b != a)) {
                if (mask.own.empty()) mask.own.resize(mask.coverage.size());
                const float k = 1.0f / static_cast<float>(a);
                mask.own[i] = Color{static_cast<float>(r) * k, static_cast<float>(g) * k,
                                    static_cast<float>(b) * k, 1};
            }
        }
    }
    return mask;
}

}  // namespace

int missingGlyphs(std::string_view text, TitleStyle style) {
    const std::string s = sanitised(text);
    Fonts& f = fonts();
    std::lock_guard lock(f.mutex);
    if (f.map == nullptr || s.empty()) return 0;
    const TextLook& look = textLook(style);
    const FontDescriptionPtr font = describe(faceFor(look.fontName), look.normalSize);
    return unknownGlyphs(mapFor(f, s, font.get()), s, font.get());
}

std::optional<Image> textImage(std::string_view text, TitleStyle style, int width, bool big,
                               double scale) {
    if (!(scale > 0) || text.empty() || width / scale <= 2 * kTextSideMargin) return std::nullopt;
    const TextLook& look = textLook(style);
    const std::string s = sanitised(text);
    if (s.empty()) return std::nullopt;

    std::optional<TextMask> drawn = drawnMask(fonts(), s, look, width, big, scale);
    if (!drawn) return std::nullopt;
    // The rest touches no font state.
    const std::vector<float>& mask = drawn->coverage;
    const std::vector<std::optional<Color>>& own = drawn->own;
    const int H = drawn->height;
    const std::vector<float> shadow = blurred(mask, width, H, look.shadowBlur / 2 * scale);
    // Offsets are y-up; the mask is top-down.
    const int ox = static_cast<int>(std::lround(look.shadowOffsetX * scale));
    const int oy = static_cast<int>(std::lround(-look.shadowOffsetY * scale));
    const Color t = look.color, sc = look.shadowColor;
    Image img(width, H);
    for (int j = 0; j < H; ++j) {
        std::uint16_t* row = img.row(H - 1 - j);
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(j) * width + x;
            const float m = mask[i] * t.a;
            const Color c = own.empty() || !own[i] ? t : *own[i];
            const int sx = x - ox, sy = j - oy;
            float sa = 0;
            if (sx >= 0 && sx < width && sy >= 0 && sy < H)
                sa = shadow[static_cast<std::size_t>(sy) * width + sx] * sc.a;
            const float k = 1 - m;
            const float r = c.r * m + sc.r * sa * k, g = c.g * m + sc.g * sa * k,
                        b = c.b * m + sc.b * sa * k, a = m + sa * k;
            auto q = [](float v) {
                return static_cast<std::uint16_t>(std::clamp(v, 0.0f, 1.0f) * kOneF + 0.5f);
            };
            row[4 * x] = q(r), row[4 * x + 1] = q(g), row[4 * x + 2] = q(b), row[4 * x + 3] = q(a);
        }
    }
    return img;
}

}  // namespace sorvida
