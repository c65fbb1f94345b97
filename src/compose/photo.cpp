// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/photo.h"

#include <malloc.h>
#include <vips/vips8>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numeric>

#include "base/files.h"
#include "base/mapped_file.h"
#include "media/vips.h"
#include "pixels/image_ops.h"
#include "pixels/kernels.h"

namespace sorvida {

using vips::VImage;
using vips::VOption;

namespace PhotoLoader {

namespace {

// 8-bit sRGB with four bands, whatever the decoder gave (grey, CMYK, 16-bit,
// with or without alpha).
VImage asRgba8(VImage im) {
    if (im.interpretation() != VIPS_INTERPRETATION_sRGB || im.format() != VIPS_FORMAT_UCHAR) {
        im = im.colourspace(VIPS_INTERPRETATION_sRGB);
    }
    if (im.format() != VIPS_FORMAT_UCHAR) {
        im = im.cast(VIPS_FORMAT_UCHAR);
    }
    if (im.bands() == 3) {
        im = im.bandjoin_const({255});
    } else if (im.bands() > 4) {
        im = im.extract_band(0, VImage::option()->set("n", 4));
    } else if (im.bands() < 3) {
        throw vips::VError("unexpected band count");
    }
    return im;
}

// The thumbnail pipeline turns a decoding failure in the JPEG, PNG and GIF
// loaders into a warning and grey pixels; decoded whole into memory, a
// failure always surfaces. So those three are decoded once, whole, and the
// thumbnail is made from that decode. PNG and GIF images larger than this are
// checked with a sequential pass instead (they would not fit in memory), then
// decoded again by the thumbnail pipeline.
constexpr std::int64_t kWholeDecodePixels = 40'000'000;

// Whether a JPEG stream reaches its end-of-image marker: walks the marker
// segments and the entropy-coded scans (where 0xFF is followed by 0x00 or a
// restart marker) until EOI. Data after EOI (some phones append more) is fine.
bool jpegReachesEnd(std::span<const std::uint8_t> b) {
    std::size_t i = 2;  // after SOI
    while (i + 1 < b.size()) {
        if (b[i] != 0xFF) return false;
        std::uint8_t m = b[i + 1];
        if (m == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (m == 0xD9) return true;
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            i += 2;
            continue;
        }
        if (i + 3 >= b.size()) return false;
        const std::size_t len = (static_cast<std::size_t>(b[i + 2]) << 8) | b[i + 3];
        if (len < 2) return false;
        i += 2 + len;
        if (m == 0xDA) {  // a scan: entropy-coded data up to the next marker
            // From one 0xFF to the next (memchr: a 12 MP photo's scan is
            // megabytes, and this runs on every photo taken in).
            while (i + 1 < b.size() &&
                   !(b[i] == 0xFF && b[i + 1] != 0x00 && (b[i + 1] < 0xD0 || b[i + 1] > 0xD7))) {
                const void* ff = std::memchr(b.data() + i + 1, 0xFF, b.size() - i - 1);
                i = ff == nullptr
                        ? b.size()
                        : static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - b.data());
            }
        }
    }
    return false;
}

// A JPEG's shrink-on-load: the decoder scales by 1/2, 1/4 or 1/8 in the DCT
// domain for nearly free. The largest that keeps the longer side at maxPixel
// or more, so the thumbnail step only ever reduces.
int jpegShrink(std::int64_t longer, int maxPixel) {
    int shrink = 1;
    while (shrink < 8 && longer / (2 * shrink) >= maxPixel) shrink *= 2;
    return shrink;
}

VOption* thumbnailOptions(int maxPixel) {
    return VImage::option()
        ->set("height", maxPixel)
        ->set("size", VIPS_SIZE_DOWN)
        ->set("fail_on", VIPS_FAIL_ON_TRUNCATED);
}

// The picture at most maxPixel on its longer side, upright; throws on damage.
// Nothing for a JPEG that ends before its end-of-image marker.
std::optional<VImage> thumbnailOf(std::span<const std::uint8_t> bytes, std::string_view loader,
                                  const VImage& header, int maxPixel, VipsBlob* blob) {
    // Loader type names: VipsForeignLoadJpegBuffer, VipsForeignLoadPngBuffer ...
    auto is = [&](std::string_view kind) { return loader.find(kind) != std::string_view::npos; };
    const bool jpeg = is("Jpeg"), checked = jpeg || is("Png") || is("Gif");
    if (jpeg && !jpegReachesEnd(bytes)) {
        return std::nullopt;
    }
    const std::int64_t pixels = static_cast<std::int64_t>(header.width()) * header.height();
    if (checked && (jpeg || pixels <= kWholeDecodePixels)) {
        // Read top to bottom straight into the copy in memory: decoded for
        // random access, the loader first decodes into a buffer of its own,
        // which the copy then copies (a sixth of a 12 MP photo's decode).
        auto options = VImage::option()
                           ->set("fail_on", VIPS_FAIL_ON_TRUNCATED)
                           ->set("access", VIPS_ACCESS_SEQUENTIAL);
        if (jpeg) {
            options->set("shrink", jpegShrink(std::max(header.width(), header.height()), maxPixel));
        }
        VImage whole =
            VImage::new_from_buffer(bytes.data(), bytes.size(), "", options).copy_memory();
        return whole.thumbnail_image(maxPixel, thumbnailOptions(maxPixel));
    }
    if (checked) {
        VImage check = VImage::new_from_buffer(bytes.data(), bytes.size(), "",
                                               VImage::option()
                                                   ->set("fail_on", VIPS_FAIL_ON_TRUNCATED)
                                                   ->set("access", VIPS_ACCESS_SEQUENTIAL));
        (void)check.avg();
    }
    return VImage::thumbnail_buffer(blob, maxPixel, thumbnailOptions(maxPixel));
}

// One decode of imageFrom(); throws vips::VError on any failure of libvips.
std::optional<Bitmap> decodeBuffer(std::span<const std::uint8_t> bytes, const char* loader,
                                   VipsBlob* blob, int maxPixel, std::int64_t maxSourcePixels) {
    // The header alone says how large the picture claims to be; refuse
    // before any pixel is decoded when that is beyond what we handle.
    VImage header = VImage::new_from_buffer(bytes.data(), bytes.size(), "",
                                            VImage::option()
                                                ->set("access", VIPS_ACCESS_SEQUENTIAL)
                                                ->set("fail_on", VIPS_FAIL_ON_TRUNCATED));
    const std::int64_t w = header.width(), h = header.height();
    if (w <= 0 || h <= 0 || w * h > maxSourcePixels) {
        return std::nullopt;
    }
    std::optional<VImage> thumb = thumbnailOf(bytes, loader, header, maxPixel, blob);
    if (!thumb) {
        return std::nullopt;
    }
    VImage rgba = asRgba8(*thumb);
    std::size_t size = 0;
    void* mem = rgba.write_to_memory(&size);
    Bitmap out;
    out.width = rgba.width();
    out.height = rgba.height();
    const std::size_t expected = static_cast<std::size_t>(out.width) * out.height * 4;
    if (mem == nullptr || size != expected || out.width > maxPixel || out.height > maxPixel) {
        g_free(mem);
        return std::nullopt;
    }
    const auto* p = static_cast<const std::uint8_t*>(mem);
    out.rgba.assign(p, p + size);
    g_free(mem);
    return out;
}

}  // namespace

std::optional<Bitmap> imageFrom(std::span<const std::uint8_t> bytes, int maxPixel,
                                std::int64_t maxSourcePixels) {
    if (bytes.empty() || maxPixel <= 0 || !ensureVips()) {
        return std::nullopt;
    }
    const char* loader = vips_foreign_find_load_buffer(bytes.data(), bytes.size());
    if (loader == nullptr) {
        vips_error_clear();
        return std::nullopt;
    }
    struct Blob {
        VipsBlob* blob;
        ~Blob() { vips_area_unref(VIPS_AREA(blob)); }
    } blob{vips_blob_new(nullptr, bytes.data(), bytes.size())};
    for (int attempt = 0;; ++attempt) {
        try {
            return decodeBuffer(bytes, loader, blob.blob, maxPixel, maxSourcePixels);
        } catch (const vips::VError& e) {
            // A shortage says nothing about the picture: the caller must not
            // take it for one that cannot be read. libvips says nothing at
            // all of some damaged files and of some shortages: a second try
            // tells them apart.
            const std::string_view said = e.what();
            const bool shortage = vipsRanShort(said);
            vips_error_clear();
            if (shortage) throw std::bad_alloc();
            if (!said.empty() || attempt > 0) return std::nullopt;
        }
    }
}

}  // namespace PhotoLoader

namespace {

constexpr double kAspectTolerance = 1.35;
// A photo whose shape differs from the frame's by more than this is not
// shown (the fallback colour is): its blurred copy, covering the frame, would
// be this many times longer than the frame, and the work grows with it (a
// 2200 × 1 picture of 82 bytes took a quarter of a billion pixels, 5 GB and
// 40 s for one frame). A 17:1 panorama on a vertical frame is still shown.
constexpr double kMaxShapeMismatch = 32;

// How much a w × h photo's shape differs from the frame's: the ratio of their
// aspect ratios, either way (1 for the same shape).
double shapeMismatch(double w, double h, PixelSize frame) {
    const double r = (w / h) / (double(frame.width) / frame.height);
    return std::max(r, 1 / r);
}

// Whether a w × h photo stands whole in the frame, before its blurred copy:
// its shape differs from the frame's by more than the tolerance, either way.
bool standsWhole(double w, double h, PixelSize frame) {
    return shapeMismatch(w, h, frame) > kAspectTolerance;
}

// Whether a w × h photo can be shown in the frame at all. `slack` pixels are
// added to its thin side (thin for the frame): a photo decoded smaller than
// its file has that side rounded to whole pixels, and what its file's header
// allowed must not be refused once decoded.
bool showable(double w, double h, PixelSize frame, double slack = 0) {
    const bool wide = w * frame.height > h * frame.width;
    return shapeMismatch(wide ? w : w + slack, wide ? h + slack : h, frame) <= kMaxShapeMismatch;
}
}  // namespace

bool photoShapeShown(double w, double h, PixelSize frame, double slack) {
    return showable(w, h, frame, slack);
}

namespace {

constexpr double kBackgroundSigma = 40;
// The background blur runs at a quarter of the frame's resolution: a blur of
// sigma 40 leaves nothing that the lower resolution could lose, and it is
// sixteen times less work.
constexpr double kBlurReduction = 4;

// A vips image as an Image (rows flipped): 3 bands (opaque) or 4 bands
// premultiplied, uchar or float on the 0 ... 255 scale.
Image imageFromVips(const VImage& im) {
    VImage f = im.format() == VIPS_FORMAT_UCHAR ? im : im.cast(VIPS_FORMAT_FLOAT);
    const int bands = f.bands();
    if (bands != 3 && bands != 4) throw vips::VError("unexpected band count");
    std::size_t size = 0;
    void* mem = f.write_to_memory(&size);
    const int w = f.width(), h = f.height();
    const std::size_t n = static_cast<std::size_t>(w) * h * bands;
    Image out(w, h);
    const bool uchar = f.format() == VIPS_FORMAT_UCHAR;
    if (mem == nullptr || size != n * (uchar ? 1 : sizeof(float))) {
        g_free(mem);
        throw vips::VError("short read");
    }
    auto q = [](float v) {
        return static_cast<std::uint16_t>(std::clamp(v * 257.0f + 0.5f, 0.0f, 65535.0f));
    };
    for (int j = 0; j < h; ++j) {
        std::uint16_t* d = out.row(h - 1 - j);
        const std::size_t base = static_cast<std::size_t>(j) * w * bands;
        if (uchar) {
            const auto* s = static_cast<const std::uint8_t*>(mem) + base;
            for (int x = 0; x < w; ++x, s += bands, d += 4) {
                std::uint16_t a = bands == 4 ? static_cast<std::uint16_t>(s[3] * 257) : 65535;
                d[0] = std::min<std::uint16_t>(static_cast<std::uint16_t>(s[0] * 257), a);
                d[1] = std::min<std::uint16_t>(static_cast<std::uint16_t>(s[1] * 257), a);
                d[2] = std::min<std::uint16_t>(static_cast<std::uint16_t>(s[2] * 257), a);
                d[3] = a;
            }
        } else {
            const float* s = static_cast<const float*>(mem) + base;
            for (int x = 0; x < w; ++x, s += bands, d += 4) {
                std::uint16_t a = bands == 4 ? q(s[3]) : 65535;
                d[0] = std::min(q(s[0]), a);
                d[1] = std::min(q(s[1]), a);
                d[2] = std::min(q(s[2]), a);
                d[3] = a;
            }
        }
    }
    g_free(mem);
    return out;
}

// Scale by s; an axis that comes within half a pixel of `target` lands on it
// exactly, so a photo of the frame's own shape fills it exactly.
VImage scaledTo(const VImage& src, double s, PixelSize target) {
    double hs = s, vs = s;
    if (std::abs(src.width() * s - target.width) < 0.5) hs = double(target.width) / src.width();
    if (std::abs(src.height() * s - target.height) < 0.5) vs = double(target.height) / src.height();
    return src.resize(hs, VImage::option()->set("vscale", vs));
}

VImage centredIn(const VImage& im, PixelSize size) {
    if (im.width() == size.width && im.height() == size.height) return im;
    return im.gravity(VIPS_COMPASS_DIRECTION_CENTRE, size.width, size.height,
                      VImage::option()->set("extend", VIPS_EXTEND_COPY));
}

Image background(const VImage& src, PixelSize size, double scale, RenderContext& ctx) {
    // Cover the frame at a quarter of its resolution, clamp to extent, blur,
    // then bring it up to the frame with a bilinear zoom about the centre.
    const double cover =
        std::max(double(size.width) / src.width(), double(size.height) / src.height());
    const double s = cover / kBlurReduction;
    VImage reduced = src.resize(s);
    const double sigma = kBackgroundSigma * scale / kBlurReduction;
    const int margin = static_cast<int>(std::ceil(3 * sigma)) + 1;
    VImage padded =
        reduced.cast(VIPS_FORMAT_FLOAT)
            .embed(margin, margin, reduced.width() + 2 * margin, reduced.height() + 2 * margin,
                   VImage::option()->set("extend", VIPS_EXTEND_COPY));
    const double zoom = cover / s * (double(src.width()) * s / reduced.width());
    // The frame shows only the middle of the cover, as wide as the frame (a
    // landscape photo's third on a vertical frame): only that is blurred,
    // with two pixels to spare for the zoom's interpolation, and the rest of
    // the small picture is black that the zoom never reads. Same pixels, a
    // fraction of the blur.
    auto shown = [](int whole, int frame, double zoom) {
        const double half = frame / (2 * zoom) + 2;
        const int from = std::max(0, static_cast<int>(std::floor(whole / 2.0 - half)));
        const int to = std::min(whole, static_cast<int>(std::ceil(whole / 2.0 + half)));
        return std::pair{from, to - from};
    };
    const auto [left, width] = shown(reduced.width(), size.width, zoom);
    const auto [top, height] = shown(reduced.height(), size.height, zoom);
    VImage blurred =
        padded.gaussblur(sigma, VImage::option()->set("precision", VIPS_PRECISION_FLOAT))
            .extract_area(margin + left, margin + top, width, height)
            .embed(left, top, reduced.width(), reduced.height());
    Image small = imageFromVips(blurred);
    Image bg(size.width, size.height);
    const Affine place = Affine::translation(-small.width() / 2.0, -small.height() / 2.0)
                             .then(Affine::scale(zoom))
                             .then(Affine::translation(size.width / 2.0, size.height / 2.0));
    warp(ctx, small, place, Edge::clamp, bg);
    colorControls(ctx, bg, {.saturation = 1.1f, .brightness = -0.12f, .contrast = 1.0f});
    return bg;
}

}  // namespace

Image preparePhoto(const std::optional<Bitmap>& photo, PixelSize size, double scale) {
    // Preparing may run beside a frame being composed; it keeps to its own
    // thread rather than contend for the frame's pool.
    ThreadPool serial(1);
    RenderContext ctx(serial);
    Image out(size.width, size.height);
    const bool usable =
        photo && photo->width > 0 && photo->height > 0 &&
        photo->rgba.size() == static_cast<std::size_t>(photo->width) * photo->height * 4 &&
        showable(photo->width, photo->height, size, 1);
    if (usable && ensureVips()) {
        try {
            const int w = photo->width, h = photo->height;
            VImage src =
                VImage::new_from_memory(const_cast<std::uint8_t*>(photo->rgba.data()),
                                        photo->rgba.size(), w, h, 4, VIPS_FORMAT_UCHAR)
                    .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
            // Most photos are opaque: resample their three 8-bit bands (the
            // fast path). Others are premultiplied first, so no colour
            // bleeds in from transparent pixels.
            bool opaque = true;
            for (std::size_t k = 3; k < photo->rgba.size() && opaque; k += 4)
                opaque = photo->rgba[k] == 255;
            src = opaque ? src.extract_band(0, VImage::option()->set("n", 3)) : src.premultiply();
            const double cover = std::max(double(size.width) / w, double(size.height) / h);
            if (standsWhole(w, h, size)) {
                out = background(src, size, scale, ctx);
                const double fit = std::min(double(size.width) / w, double(size.height) / h);
                VImage fg = scaledTo(src, fit, size);
                PlacedImage placed{imageFromVips(fg), (size.width - fg.width()) / 2,
                                   (size.height - fg.height()) / 2};
                compositeOver(ctx, placed, 1.0f, out);
            } else {
                out = imageFromVips(centredIn(scaledTo(src, cover, size), size));
            }
            return out;
        } catch (const vips::VError& e) {
            // Short of memory, the photo is not replaced by a plain colour:
            // the make stops and says so.
            const bool shortage = vipsRanShort(e.what());
            vips_error_clear();
            if (shortage) throw std::bad_alloc();
        }
    }
    fill(ctx, out, kFallbackPhotoColor);
    return out;
}

namespace {

// How much of a photo a frame can show: the longer side, in pixels, of the
// photo as preparePhoto() scales it (fitted or covering, whichever it will
// use), never more than the decoder's cap. Decoding beyond that is work
// spent only to be scaled away again: a 12 MP photo fitted into a 1080-wide
// frame needs 1080 pixels, not 2200, and the JPEG decoder then shrinks for
// nearly free. The picture is the same up to resampling. Null when the header
// cannot be read (imageFrom() then decides what the bytes are); 0 when the
// photo's shape cannot be shown in the frame (nothing need be decoded).
std::optional<int> pixelsShown(std::span<const std::uint8_t> bytes, PixelSize frame) {
    if (frame.width <= 0 || frame.height <= 0 || !ensureVips()) return std::nullopt;
    try {
        VImage header =
            VImage::new_from_buffer(bytes.data(), bytes.size(), "",
                                    VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        double w = header.width(), h = header.height();
        if (w <= 0 || h <= 0) return std::nullopt;
        // Orientations 5 to 8 turn the picture a quarter, as the decoder will.
        if (vips_image_get_typeof(header.get_image(), VIPS_META_ORIENTATION) != 0 &&
            header.get_int(VIPS_META_ORIENTATION) >= 5) {
            std::swap(w, h);
        }
        if (!showable(w, h, frame)) return 0;
        const double cap = std::min(1.0, PhotoLoader::kMaxPixel / std::max(w, h));
        w *= cap;
        h *= cap;
        const double fit = std::min(frame.width / w, frame.height / h);
        const double cover = std::max(frame.width / w, frame.height / h);
        const double scale = standsWhole(w, h, frame) ? fit : cover;
        // Exactly the frame's side where the frame binds (up to the
        // arithmetic's last bits): decoded at that size, the photo is then
        // fitted at a scale of exactly 1, which preparePhoto() leaves as it
        // is, where a pixel more cost a second resampling of the whole
        // picture: softer, and 10 to 15 ms more for a 12 MP photo.
        const double shown = std::max(1.0, std::ceil(std::max(w, h) * std::min(scale, 1.0) - 1e-6));
        return static_cast<int>(std::min<double>(shown, PhotoLoader::kMaxPixel));
    } catch (const vips::VError&) {
        vips_error_clear();
        return std::nullopt;
    }
}

}  // namespace

std::optional<Bitmap> decodeForFrame(std::span<const std::uint8_t> bytes, PixelSize frame) {
    try {
        const int limit = pixelsShown(bytes, frame).value_or(PhotoLoader::kMaxPixel);
        if (limit > 0) return PhotoLoader::imageFrom(bytes, limit);
    } catch (const std::bad_alloc&) {
        throw;  // not a photo that cannot be read: the make stops and says so
    } catch (const std::exception&) {
        // unreadable: the fallback colour
    }
    return std::nullopt;
}

Image preparePhotoFile(const std::filesystem::path& file, PixelSize size, double scale) {
    std::optional<Bitmap> decoded;
    // Mapped, not read: the decoders only touch the parts they need.
    if (Result<MappedFile> mapped = MappedFile::open(file, kMaxFileBytes)) {
        decoded = decodeForFrame(mapped->bytes(), size);
    }
    return preparePhoto(decoded, size, scale);
}

// --- the cache ---------------------------------------------------------------

namespace {

// A photo's decode passes tens of MB through libvips' buffers and malloc on
// this thread. The per-thread buffers of libvips are dropped, and malloc's
// arenas are trimmed, so that memory goes back to the system between photos
// instead of staying resident for the rest of the make.
void giveBackDecodeMemory() {
    if (ensureVips()) vips_thread_shutdown();
    malloc_trim(0);
}

}  // namespace

PhotoCache::PhotoCache(std::vector<std::filesystem::path> photos, PixelSize size, double scale,
                       fx::Look look, Wait wait)
    : photos_(std::move(photos)),
      size_(size),
      scale_(scale),
      look_(look),
      wait_(std::move(wait)),
      worker_([this] { workerLoop(); }) {}

PhotoCache::~PhotoCache() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    worker_.join();
}

void PhotoCache::workerLoop() {
    int nice = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        int i = queue_.front();
        queue_.erase(queue_.begin());
        working_ = i;
        lock.unlock();
        if (const int wanted = nice_.load(std::memory_order_relaxed); wanted != nice) {
            nice = wanted;
            setCurrentThreadNiceness(nice);
        }
        std::unique_ptr<Entry> made;
        try {
            made = std::make_unique<Entry>(Entry{Image8(prepare(i))});
            addLook(*made);
        } catch (const std::bad_alloc&) {
            // What is missing (the photo, or only its look) is left for the
            // composer's thread to make when it asks, where a shortage that
            // persists stops the make with a message.
        }
        giveBackDecodeMemory();
        lock.lock();
        working_.reset();
        if (made) ahead_[i] = std::move(made);
        changed_.notify_all();
    }
}

void PhotoCache::prefetch(int i) {
    if (i < 0 || i >= static_cast<int>(photos_.size()) || cache_.count(i) != 0) return;
    std::lock_guard lock(mutex_);
    if (ahead_.count(i) != 0 || working_ == i ||
        std::find(queue_.begin(), queue_.end(), i) != queue_.end()) {
        return;
    }
    // Photos fetched ahead for a stretch of the video already left behind go.
    std::erase_if(ahead_, [&](const auto& kv) {
        return std::abs(kv.first - i) > static_cast<int>(kAheadSlots);
    });
    // Bounded memory: never more than kAheadSlots photos waiting or under way.
    if (ahead_.size() + queue_.size() + (working_ ? 1 : 0) >= kAheadSlots) return;
    queue_.push_back(i);
    changed_.notify_all();
}

void PhotoCache::adoptFrom(PhotoCache& older, int near) {
    if (older.size_ != size_ || older.scale_ != scale_) return;
    std::map<int, std::unique_ptr<Entry>> held = std::move(older.cache_);
    older.cache_.clear();
    {
        std::lock_guard lock(older.mutex_);
        held.merge(older.ahead_);
    }
    // Another effect: the photos are kept, their looks made again as needed.
    if (older.look_ != look_) {
        for (auto& [_, e] : held) e->looked = Image8();
    }
    std::vector<int> order(photos_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [near](int a, int b) { return std::abs(a - near) < std::abs(b - near); });
    for (int i : order) {
        if (cache_.size() >= kCapacity) break;
        for (auto it = held.begin(); it != held.end(); ++it) {
            if (older.photos_.at(static_cast<std::size_t>(it->first)) ==
                photos_[static_cast<std::size_t>(i)]) {
                cache_.emplace(i, std::move(it->second));
                held.erase(it);
                break;
            }
        }
    }
}

Image PhotoCache::prepare(int i) const {
    const std::filesystem::path& file = photos_.at(static_cast<std::size_t>(i));
    if (wait_) {
        std::optional<Waited> got = wait_(file);
        if (!got) return preparePhoto(std::nullopt, size_, scale_);
        if (got->decoded && got->decoded->frame == size_) {
            return preparePhoto(std::move(got->decoded->picture), size_, scale_);
        }
        return preparePhotoFile(got->read, size_, scale_);
    }
    return preparePhotoFile(file, size_, scale_);
}

const Image8& PhotoCache::prepared(int i) { return entry(i).photo; }

const Image8& PhotoCache::looked(int i) {
    Entry& e = entry(i);
    if (look_ == fx::Look::none) return e.photo;
    addLook(e);
    return e.looked;
}

void PhotoCache::addLook(Entry& e) const {
    if (look_ == fx::Look::none || !e.looked.empty()) return;
    // Through 16 bits, as the look is done on a frame's rows.
    const fx::LookPass pass{.look = look_};
    e.looked = e.photo.mapped([&](std::uint16_t* row, int y) {
        fx::lookPassRow(pass, e.photo.width(), e.photo.height(), y, row, row);
    });
}

PhotoCache::Entry& PhotoCache::entry(int i) {
    if (auto it = cache_.find(i); it != cache_.end()) return *it->second;
    if (cache_.size() >= kCapacity) {
        auto farthest = cache_.begin();
        for (auto it = cache_.begin(); it != cache_.end(); ++it) {
            if (std::abs(it->first - i) > std::abs(farthest->first - i)) farthest = it;
        }
        cache_.erase(farthest);
    }
    std::unique_ptr<Entry> made;
    {
        std::unique_lock lock(mutex_);
        // Queued but not started: take it off the queue and do it here.
        queue_.erase(std::remove(queue_.begin(), queue_.end(), i), queue_.end());
        changed_.wait(lock, [&] { return working_ != i; });
        if (auto it = ahead_.find(i); it != ahead_.end()) {
            made = std::move(it->second);
            ahead_.erase(it);
        }
    }
    if (!made) made = std::make_unique<Entry>(Entry{Image8(prepare(i))});
    return *cache_.emplace(i, std::move(made)).first->second;
}

std::vector<int> PhotoCache::cachedIndices() const {
    std::vector<int> out;
    for (const auto& [i, _] : cache_) out.push_back(i);
    return out;
}

}  // namespace sorvida
