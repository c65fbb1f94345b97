/*
 * Turns a title into an image with coloured letters over a blurred shadow. The text is laid out by
 * Pango and drawn by cairo as a coverage mask while the font lock is held; the mask is then
 * blurred and coloured without it. The shared font map is built on first use and kept from then
 * on, together with a flag telling whether the intended font files are really in use. Callers can
 * also test a list of files against a separate, temporary map.
 */
#include "render/text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <pango/pangofc-font.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <vector>

#include "base/resource_bundle.h"

namespace sorvida {

namespace {

// Joins the name a look uses to a font file and to the family, weight and style requested from
// Pango. These must agree with what the file declares, or matching may pick another face.
struct FontFace {
    std::string_view fontName;  // the look's font name
    const char* file;           // bundled in fonts/
    const char* systemFile;     // the same file where the system's font packages put it
    const char* family;         // family name inside the file
    PangoWeight weight;
    PangoStyle style;
};

// The order matters: file lists and resolved paths are both built by walking this table and are
// later compared index by index. The first entry is also the fallback face.
constexpr std::array<FontFace, 4> kFaces{{
    {"AvenirNext-Heavy", "Inter-Black.otf", "inter/Inter-Black.otf", "Inter", PANGO_WEIGHT_HEAVY,
     PANGO_STYLE_NORMAL},
    {"AvenirNext-Medium", "Inter-Medium.otf", "inter/Inter-Medium.otf", "Inter", PANGO_WEIGHT_MEDIUM,
     PANGO_STYLE_NORMAL},
    {"AvenirNext-HeavyItalic", "Inter-BlackItalic.otf", "inter/Inter-BlackItalic.otf", "Inter",
     PANGO_WEIGHT_HEAVY, PANGO_STYLE_ITALIC},
    {"SnellRoundhand-Bold", "DancingScript-Bold.otf", "dancingscript/DancingScript-Bold.otf",
     "Dancing Script", PANGO_WEIGHT_BOLD, PANGO_STYLE_NORMAL},
}};

// An unknown name gets the first face, so the reference is valid for any input.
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
    // Set once while the map is built; false does not stop text from being drawn.
    bool ours = false;
};

PangoFontDescription* describe(const FontFace& face, double size) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, face.family);
    pango_font_description_set_weight(d, face.weight);
    pango_font_description_set_style(d, face.style);
    // An absolute size is in device units, not points: 96 is passed as 96 * PANGO_SCALE and means
    // 96 pixels at any resolution.
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
    return d;
}

cairo_font_options_t* fontOptions() {
    // Unhinted outlines with grey antialiasing: the same shapes on every
    // machine and no snapping of scaled text to the pixel grid.
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    return o;
}

// A font map over a private configuration holding only `files`: text never
// depends on the machine's other fonts. Without any of them, the machine's
// fonts stand in. `added` counts the files taken.
PangoFontMap* privateFontMap(const std::vector<TextFontFile>& files, int& added) {
    FcConfig* config = FcConfigCreate();
    added = 0;
    for (const TextFontFile& f : files) {
        const std::string file = f.file.string();
        added += FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str())) ? 1 : 0;
    }
    // The FreeType backend is requested by name because the cast below needs a map based on
    // fontconfig.
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (added > 0 && map != nullptr) {
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    }
    FcConfigDestroy(config);  // the font map keeps its own reference
    // Cairo may lack the FreeType backend. The default map may then be of another kind, which is
    // why resolvedFiles checks the type of each font.
    if (map == nullptr) {
        map = pango_cairo_font_map_new();
    }
    return map;
}

// The file each face resolves to in `map`, asked for as the drawing asks.
std::vector<std::filesystem::path> resolvedFiles(PangoFontMap* map) {
    std::vector<std::filesystem::path> out;
    PangoContext* ctx = pango_font_map_create_context(map);
    for (const auto& face : kFaces) {
        PangoFontDescription* d = describe(face, 64);
        PangoFont* font = pango_font_map_load_font(map, ctx, d);
        pango_font_description_free(d);
        // Stays empty when no font loads or it has no file, so the list keeps one entry per face
        // and the indexes stay aligned.
        std::filesystem::path resolved;
        if (font != nullptr && PANGO_IS_FC_FONT(font)) {
            FcChar8* file = nullptr;
            FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
            if (pattern && FcPatternGetString(pattern, FC_FILE, 0, &file) == FcResultMatch) {
                // The string belongs to the pattern, so it is copied into the path before the font
                // is released.
                resolved = reinterpret_cast<const char*>(file);
            }
        }
        if (font) g_object_unref(font);
        out.push_back(std::move(resolved));
    }
    g_object_unref(ctx);
    return out;
}

// True when each face resolved to the very file meant for it.
bool eachIsItsOwn(const std::vector<TextFontFile>& files, const std::vector<std::filesystem::path>& resolved) {
    if (files.size() != resolved.size()) return false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::error_code ec;
        // Compares the files on disk, not the spelling of their paths, so a symbolic link to the
        // right file passes. A file system error counts as a mismatch.
        if (resolved[i].empty() || !std::filesystem::equivalent(resolved[i], files[i].file, ec)) return false;
    }
    return true;
}

// The local static runs the setup once even if several threads arrive together, so the setup
// itself needs no lock. The object is never deleted and outlives other statics at exit.
Fonts& fonts() {
    static Fonts* instance = [] {
        auto* f = new Fonts;
        const std::vector<TextFontFile> files = textFontFiles();
        int added = 0;
        f->map = privateFontMap(files, added);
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
    // Repair comes before the length check because a replacement character takes three bytes and
    // can make the text longer.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string s(valid);
    g_free(valid);
    if (s.size() > kMaxTextBytes) {
        // Steps back over UTF-8 continuation bytes so that no character is split. If a three-byte
        // character occupies bytes 4094 to 4096, the cut moves from 4096 to 4094 and drops it
        // whole.
        std::size_t cut = kMaxTextBytes;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
        s.resize(cut);
    }
    return s;
}

// Separable Gaussian blur of a single-channel float image, edges transparent.
std::vector<float> blurred(const std::vector<float>& src, int w, int h, double sigma) {
    if (sigma <= 0) return src;
    // Three sigmas hold nearly all of the curve: sigma 7 gives radius 21 and 43 weights.
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<float> k(static_cast<std::size_t>(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += k[static_cast<std::size_t>(i + radius)] = static_cast<float>(std::exp(-i * i / (2 * sigma * sigma)));
    // Weights that sum to 1 keep the value of a solid area away from the edges.
    for (auto& v : k) v = static_cast<float>(v / sum);
    std::vector<float> tmp(src.size(), 0.0f), out(src.size(), 0.0f);
    for (int y = 0; y < h; ++y) {
        const float* s = &src[static_cast<std::size_t>(y) * w];
        float* d = &tmp[static_cast<std::size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            if (s[x] == 0) continue;  // scatter: most of a text mask is empty
            // The limits keep writes inside the row: at x = 2 with radius 21, i starts at -2. What
            // would fall outside is lost, so edges fade.
            for (int i = std::max(-radius, -x); i <= std::min(radius, w - 1 - x); ++i) d[x + i] += s[x] * k[static_cast<std::size_t>(i + radius)];
        }
    }
    // The vertical pass adds whole weighted rows to their neighbours, which walks memory in order.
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
    // Reached only by a value outside the cases above, which gets the bold look.
    return looks[0];
}

TextFontSource textFontSource() {
#if SORVIDA_SYSTEM_FONTS
    return TextFontSource::system;
#else
    return TextFontSource::bundled;
#endif
}

// Lists one file per face in table order, without checking that it exists.
std::vector<TextFontFile> textFontFiles(TextFontSource source, const std::filesystem::path& folder) {
    std::vector<TextFontFile> files;
    for (const auto& face : kFaces) {
        files.push_back({face.fontName, folder / (source == TextFontSource::system ? face.systemFile : face.file)});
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
    PangoFontMap* map = privateFontMap(files, added);
    std::vector<std::filesystem::path> resolved = resolvedFiles(map);
    g_object_unref(map);
    return resolved;
}

bool textFontsAreOurs() {
    Fonts& f = fonts();
    std::lock_guard lock(f.mutex);
    return f.ours;
}

// Gives no image when the text is empty, the margins leave no room, there is no font map, the
// surface fails or not even the first line fits the height limit. Otherwise the image has the
// requested width, a height that follows the text, and colours premultiplied by alpha.
std::optional<Image> textImage(std::string_view text, TitleStyle style, int width, bool big) {
    if (text.empty() || width <= 2 * kTextSideMargin) return std::nullopt;
    const TextLook& look = textLook(style);
    const std::string s = sanitised(text);
    if (s.empty()) return std::nullopt;

    Fonts& f = fonts();
    // A unique_lock, because the lock is released for the pixel work and taken again before
    // cleanup.
    std::unique_lock lock(f.mutex);
    if (f.map == nullptr) return std::nullopt;

    PangoContext* ctx = pango_font_map_create_context(f.map);
    cairo_font_options_t* options = fontOptions();
    pango_cairo_context_set_font_options(ctx, options);
    cairo_font_options_destroy(options);
    PangoLayout* layout = pango_layout_new(ctx);
    PangoFontDescription* desc = describe(faceFor(look.fontName), big ? look.bigSize : look.normalSize);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_width(layout, (width - 2 * kTextSideMargin) * PANGO_SCALE);
    // Breaks between words where possible, and inside a word that is wider than the line.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, s.c_str(), static_cast<int>(s.size()));

    // Text height: whole lines only, at most 2000 pixels of them.
    int textHeight = 0;
    bool cut = false;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        double bottom = double(logical.y + logical.height) / PANGO_SCALE;
        if (bottom > kMaxTextHeight) {
            cut = true;
            break;
        }
        textHeight = static_cast<int>(std::ceil(bottom - 1e-6));
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);

    std::optional<Image> result;
    const int H = textHeight + 2 * kTextVerticalMargin;
    // One byte of coverage per pixel is enough, since colour is applied later.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, H);
    if (textHeight > 0 && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_t* cr = cairo_create(surface);
        if (cut) {
            // The layout still draws its excess lines, so the clip hides them. It is set only
            // after a cut; otherwise strokes may reach into the vertical margins.
            cairo_rectangle(cr, 0, kTextVerticalMargin, width, textHeight);
            cairo_clip(cr);
        }
        cairo_move_to(cr, kTextSideMargin, kTextVerticalMargin);
        pango_cairo_update_context(cr, ctx);
        // Pango caches its line layout and must be told that the context has changed, or it could
        // draw with stale metrics.
        pango_layout_context_changed(layout);
        pango_cairo_show_layout(cr, layout);
        cairo_destroy(cr);
        // Pending drawing must reach memory before the pixels are read directly.
        cairo_surface_flush(surface);
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
            const unsigned char* data = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            std::vector<float> mask(static_cast<std::size_t>(width) * H);
            // Cairo may pad its rows, so the source steps by stride while the mask is packed at
            // width.
            for (int j = 0; j < H; ++j)
                for (int x = 0; x < width; ++x) mask[static_cast<std::size_t>(j) * width + x] = data[j * stride + x] / 255.0f;
            lock.unlock();  // the rest touches no font state

            // Half the blur value serves as sigma: a blur of 14 gives sigma 7.
            const std::vector<float> shadow = blurred(mask, width, H, look.shadowBlur / 2);
            // Offsets are y-up; the mask is top-down.
            const int ox = static_cast<int>(std::lround(look.shadowOffsetX));
            // An offset of -4 becomes 4 and moves the shadow four rows down in the mask.
            const int oy = static_cast<int>(std::lround(-look.shadowOffsetY));
            const Color t = look.color, sc = look.shadowColor;
            Image img(width, H);
            for (int j = 0; j < H; ++j) {
                // Image rows run bottom-up: with H = 100, mask row 0 goes to image row 99.
                std::uint16_t* row = img.row(H - 1 - j);
                for (int x = 0; x < width; ++x) {
                    const float m = mask[static_cast<std::size_t>(j) * width + x] * t.a;
                    const int sx = x - ox, sy = j - oy;
                    float sa = 0;
                    // Shadow samples from outside the mask count as transparent.
                    if (sx >= 0 && sx < width && sy >= 0 && sy < H) sa = shadow[static_cast<std::size_t>(sy) * width + sx] * sc.a;
                    const float k = 1 - m;
                    // The shadow shows only where the letter leaves room: with m = 0.5 and sa =
                    // 0.6, alpha is 0.5 + 0.6 * 0.5 = 0.8.
                    const float r = t.r * m + sc.r * sa * k, g = t.g * m + sc.g * sa * k,
                                b = t.b * m + sc.b * sa * k, a = m + sa * k;
                    // Clamping prevents wraparound in 16 bits, and adding 0.5 turns truncation
                    // into rounding to nearest.
                    auto q = [](float v) { return static_cast<std::uint16_t>(std::clamp(v, 0.0f, 1.0f) * kOneF + 0.5f); };
                    row[4 * x] = q(r), row[4 * x + 1] = q(g), row[4 * x + 2] = q(b), row[4 * x + 3] = q(a);
                }
            }
            result = std::move(img);
            // Releasing the layout and context below touches shared font state, so the lock must
            // be held again.
            lock.lock();
        }
    }
    cairo_surface_destroy(surface);
    g_object_unref(layout);
    g_object_unref(ctx);
    return result;
}

}  // namespace sorvida
