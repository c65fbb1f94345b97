// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Photos as the renderer sees them: decoded once at a bounded size, upright,
// then fitted into the output frame and kept as a ready W × H raster.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "base/bitmap.h"
#include "catalog/destination.h"
#include "pixels/image.h"
#include "pixels/kernels.h"

namespace sorvida {

namespace PhotoLoader {

// Image file bytes (JPEG, PNG, WebP, HEIF/HEIC, TIFF, GIF: whatever libvips
// reads here) decoded upright (the file's orientation applied) with the
// longer side at most maxPixel, never enlarged, as 8-bit sRGB RGBA with
// straight alpha, top row first. Nothing when the bytes are not an image, are
// damaged or truncated, or claim more pixels than can be decoded in bounded
// memory and time. Throws std::bad_alloc when memory or a thread ran short:
// that says nothing about the bytes. Safe to call from any thread.
// Images claiming more pixels than this are not decoded at all.
inline constexpr std::int64_t kMaxSourcePixels = 200'000'000;

std::optional<Bitmap> imageFrom(std::span<const std::uint8_t> bytes, int maxPixel,
                                std::int64_t maxSourcePixels = kMaxSourcePixels);

// The decoded-size cap of the renderer.
inline constexpr int kMaxPixel = 2200;

}  // namespace PhotoLoader

// The near-black blue-grey shown for a photo that cannot be read.
inline constexpr Color kFallbackPhotoColor{0.1f, 0.1f, 0.12f, 1.0f};

// Fits a decoded photo into a W × H frame (nothing: the fallback colour).
// When the photo's shape differs from the frame's by more than 1.35 (ratio of
// aspect ratios, either way) it stands whole, centred, in front of a copy of
// itself that covers the frame, blurred (sigma 40), darkened (brightness
// −0.12) and slightly saturated (1.1); otherwise it covers the frame, centred,
// and what sticks out is cut off. A photo whose shape differs from the
// frame's by more than 32 (a sliver: 2200 × 1, say) is not shown but the
// fallback colour is, since covering the frame with it would take work
// without bound. `scale` is the frame's size to its destination's (below 1
// for a frame drawn smaller): the blur's sigma is in destination pixels.
// Throws std::bad_alloc when memory ran short. Pure; safe on any thread.
Image preparePhoto(const std::optional<Bitmap>& photo, PixelSize size, double scale = 1);
// Whether a w × h photo (or a picture of it of the same shape) is shown in a
// frame of `frame`'s shape, not the fallback colour: the 32 above. `slack`
// pixels added to its thin side allow for a side rounded in a smaller copy.
bool photoShapeShown(double w, double h, PixelSize frame, double slack = 0);
// The same from a file: mapped (only a regular file of at most kMaxFileBytes;
// anything else is the fallback colour at once), decoded (decodeForFrame()),
// fitted.
Image preparePhotoFile(const std::filesystem::path& file, PixelSize size, double scale = 1);
// A photo's bytes decoded as preparePhotoFile() decodes them for a `frame`
// frame: at PhotoLoader::kMaxPixel or at what the frame shows of the photo,
// whichever is smaller; nothing when they cannot be read, or when the header
// already says the photo cannot be shown (nothing is decoded then). Throws
// std::bad_alloc when memory ran short. Pure; safe on any thread.
std::optional<Bitmap> decodeForFrame(std::span<const std::uint8_t> bytes, PixelSize frame);

// A photo already decoded for a frame of `frame` pixels (decodeForFrame()).
struct DecodedPhoto {
    PixelSize frame;
    Bitmap picture;
};

// The renderer's prepared photos: at most four (each, when the cache has a
// colour look, beside a copy with the look done on it), the one farthest from
// the requested index evicted first. Preparing is slow (decoding a large
// photo takes a tenth of a second, a HEIC photo seconds), so photos can be
// prepared ahead of need on a background thread with prefetch(); a prefetched
// photo waits outside the cache (at most kAheadSlots of them) until
// prepared() asks for it, so the cache policy is exactly the one stated and
// a prefetched photo is bit-identical to one prepared on demand.
class PhotoCache {
  public:
    // Waits until the photo file named is complete (a copy still being made
    // while the make starts) and gives the name to read it by (the same, or
    // another name of the same file); nothing when it never will be, and the
    // photo then shows the fallback colour. Called on the thread that
    // prepares the photo, before the file is opened; safe from any thread.
    // `decoded`, when given and decoded for this cache's frame, is the file
    // decoded already, and used instead of decoding it again.
    struct Waited {
        std::filesystem::path read;
        std::optional<DecodedPhoto> decoded;
    };
    using Wait = std::function<std::optional<Waited>(const std::filesystem::path&)>;

    static constexpr std::size_t kCapacity = 4;
    // One photo ahead is enough: preparing one takes a fraction of the time
    // it stays on screen, and every photo held is a frame-sized raster.
    static constexpr std::size_t kAheadSlots = 1;

    // Photos prepared for a `size` frame at `scale` of its destination
    // (preparePhoto()), and each also with the colour look `look` done on it
    // (looked()) unless that is none.
    // With `wait`, each photo is prepared only once it says the file is
    // complete: photos still being taken in are waited for one by one, when
    // they are needed, rather than all before the first.
    PhotoCache(std::vector<std::filesystem::path> photos, PixelSize size, double scale = 1,
               fx::Look look = fx::Look::none, Wait wait = {});
    ~PhotoCache();

    PhotoCache(const PhotoCache&) = delete;
    PhotoCache& operator=(const PhotoCache&) = delete;

    // The prepared photo i (0 <= i < photo count), W × H. On a miss with four
    // entries the entry farthest from i is evicted first. The reference stays
    // valid until the next call, and across a call for a neighbour (i ± 1):
    // at most two cached photos are that close to it, so a full cache always
    // holds a farther one to evict. Called from one thread at a time.
    const Image8& prepared(int i);
    // The same photo with the cache's look done on each pixel, rounded to
    // 8 bits again: made with the photo when it is prepared ahead, else when
    // first asked for; prepared(i) itself when the look is none. The same
    // entry as prepared(i): the same eviction, the same lifetime.
    const Image8& looked(int i);
    fx::Look look() const { return look_; }

    // Starts preparing photo i in the background unless it is cached, ready
    // or under way. Out-of-range indices are ignored. Never blocks for long.
    void prefetch(int i);

    // Takes over the photos `older` holds prepared (cached or fetched ahead)
    // that this cache's photos name by the same path, at the same size and
    // scale, as many as the cache holds, those nearest photo `near` first.
    // The caller vouches that a path still names the same picture (the
    // program's private copies never change). Before any prepared() or
    // prefetch().
    void adoptFrom(PhotoCache& older, int near = 0);

    // The niceness photos are prepared ahead at, from the next one on (see
    // ThreadPool::setNiceness()). While a make encodes, a photo prepared
    // ahead at the program's own took its cores from x264.
    void setNiceness(int nice) { nice_.store(nice, std::memory_order_relaxed); }

    // The indices held in the cache, ascending (for tests and diagnostics).
    std::vector<int> cachedIndices() const;

  private:
    // A prepared photo and, when the cache has a look, the photo with it.
    struct Entry {
        Image8 photo;
        Image8 looked;
    };
    Entry& entry(int i);
    // Photo i prepared (the fallback colour when its file never came).
    Image prepare(int i) const;
    // Makes e.looked when the cache has a look and it is missing.
    void addLook(Entry& e) const;
    void workerLoop();

    std::vector<std::filesystem::path> photos_;
    PixelSize size_;
    double scale_;
    fx::Look look_;
    Wait wait_;
    std::map<int, std::unique_ptr<Entry>> cache_;

    // Background preparation: requests in order, results beside the cache.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> queue_;
    std::optional<int> working_;
    std::map<int, std::unique_ptr<Entry>> ahead_;
    bool stop_ = false;
    std::atomic<int> nice_{0};
    std::thread worker_;
};

}  // namespace sorvida
