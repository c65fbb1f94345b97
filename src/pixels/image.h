// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The raster image type of the renderer and the geometry every picture uses.
//
// Geometry: coordinates are output pixels with the origin at the lower-left
// corner of the frame, x to the right and y UPWARDS. Pixel (x, y) covers the
// square [x, x + 1) × [y, y + 1); its centre is (x + 0.5, y + 0.5). An Image
// stores its rows in the same order: row(0) is the BOTTOM row. Conversions
// to and from top-down formats (decoded photos, Cairo surfaces, YUV, PNG)
// flip rows; nothing else ever needs to.
//
// Pixels: premultiplied RGBA, four unsigned 16-bit channels in that order,
// 0 = 0.0 and kOne = 65535 = 1.0, sRGB-encoded colour values (the encoding the
// output is in; blending and fades happen on these values). 16 bits keep fades
// to black, vignettes and soft gradients free of banding until the single
// rounding to 8 bits at output. Premultiplied means r, g, b <= a always.
//
// Extents: most images are frame-sized (W × H) and lie at the origin. An
// "infinite" image of the image model (a colour, a clamped photo, a gradient)
// is never stored; an operation that reads one evaluates it only over the
// destination it writes, which is the final crop.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace sorvida {

inline constexpr int kOne = 65535;  // channel value of 1.0
inline constexpr float kOneF = 65535.0f;

// A colour with straight (non-premultiplied) sRGB components in 0 ... 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    bool operator==(const Color&) const = default;
};

// One pixel as stored: premultiplied 16-bit channels.
struct Pixel16 {
    std::uint16_t r = 0, g = 0, b = 0, a = 0;

    static Pixel16 from(Color c) {
        auto q = [](float v) {
            v = v < 0 ? 0 : (v > 1 ? 1 : v);
            return static_cast<std::uint16_t>(std::lround(v * kOneF));
        };
        float a = c.a < 0 ? 0 : (c.a > 1 ? 1 : c.a);
        return {q(c.r * a), q(c.g * a), q(c.b * a), q(a)};
    }
    // The straight colour of this premultiplied pixel.
    Color straight() const {
        if (a == 0) return Color::clear();
        const float alpha = a / kOneF;
        return {r / kOneF / alpha, g / kOneF / alpha, b / kOneF / alpha, alpha};
    }
    bool operator==(const Pixel16&) const = default;
};

// An affine map of the plane, in the CGAffineTransform layout:
//   x' = a·x + c·y + tx,   y' = b·x + d·y + ty.
// It maps where a picture's content is to where it goes (source to
// destination), in y-up frame pixels.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine scale(double s) { return scale(s, s); }
    // Counter-clockwise in the y-up frame for positive angles.
    static Affine rotation(double radians) {
        double cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // About a point: translate by (−cx, −cy), apply m, translate back.
    static Affine about(double cx, double cy, const Affine& m) {
        return translation(-cx, -cy).then(m).then(translation(cx, cy));
    }

    // This transform first, then `next` (the order in which a chain acts).
    Affine then(const Affine& next) const {
        return {a * next.a + b * next.c,
                a * next.b + b * next.d,
                c * next.a + d * next.c,
                c * next.b + d * next.d,
                tx * next.a + ty * next.c + next.tx,
                tx * next.b + ty * next.d + next.ty};
    }
    double determinant() const { return a * d - b * c; }
    Affine inverted() const {
        double det = determinant();
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    double mapX(double x, double y) const { return a * x + c * y + tx; }
    double mapY(double x, double y) const { return b * x + d * y + ty; }
    // No rotation or shear: a scale and a translation per axis.
    bool isAxisAligned() const { return b == 0 && c == 0; }
    bool operator==(const Affine&) const = default;
};

// An integer rectangle in frame pixels (y up): [x, x + width) × [y, y + height).
struct IRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const IRect&) const = default;
};

// A raster of premultiplied RGBA16 pixels, rows bottom-up (see above).
// Storage is reused: reshape() to the same or a smaller size never allocates,
// so frame buffers held across frames make the steady state allocation-free.
class Image {
  public:
    Image() = default;
    // A transparent image of this size.
    Image(int width, int height) { reshape(width, height, /*zeroed=*/true); }
    Image(const Image& other) { *this = other; }
    Image(Image&& other) noexcept { swap(other); }
    Image& operator=(const Image& other);
    Image& operator=(Image&& other) noexcept {
        Image(std::move(other)).swap(*this);
        return *this;
    }
    ~Image() { release(); }
    void swap(Image& other) noexcept {
        std::swap(width_, other.width_);
        std::swap(height_, other.height_);
        std::swap(px_, other.px_);
        std::swap(capacity_, other.capacity_);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    // Channels (not pixels, not bytes) from one row to the next.
    std::ptrdiff_t stride() const { return static_cast<std::ptrdiff_t>(width_) * 4; }

    // Sets the size, keeping the storage when it is large enough. The
    // contents are unspecified afterwards unless `zeroed`.
    void reshape(int width, int height, bool zeroed = false);
    // All pixels transparent.
    void clear();
    // Gives the memory back (an evicted photo, a dropped layer).
    void release() noexcept;

    // Row y counted from the BOTTOM (y up), 4 channels per pixel.
    std::uint16_t* row(int y) { return px_ + static_cast<std::ptrdiff_t>(y) * stride(); }
    const std::uint16_t* row(int y) const {
        return px_ + static_cast<std::ptrdiff_t>(y) * stride();
    }
    Pixel16 pixel(int x, int y) const {
        const std::uint16_t* p = row(y) + 4 * x;
        return {p[0], p[1], p[2], p[3]};
    }
    void setPixel(int x, int y, Pixel16 v) {
        std::uint16_t* p = row(y) + 4 * x;
        p[0] = v.r, p[1] = v.g, p[2] = v.b, p[3] = v.a;
    }
    // Straight colour of a pixel (for tests and inspection).
    Color color(int x, int y) const { return pixel(x, y).straight(); }

  private:
    int width_ = 0;
    int height_ = 0;
    // Frame-sized storage comes in huge pages where the system offers them:
    // first touching a fresh 16 MB frame page by page costs more than
    // composing it.
    std::uint16_t* px_ = nullptr;
    std::size_t capacity_ = 0;  // channels
};

// A raster of premultiplied RGBA8 pixels, rows bottom-up like Image. Prepared
// photos are kept in it: they come from 8-bit pictures, and at 16 bits each
// would hold twice the memory for no more detail. warp() reads it exactly as
// the Image whose channels are these values times 257.
class Image8 {
  public:
    Image8() = default;
    // `from` rounded to the nearest 8-bit value per channel.
    explicit Image8(const Image& from);
    Image8(Image8&& other) noexcept { swap(other); }
    Image8& operator=(Image8&& other) noexcept {
        Image8(std::move(other)).swap(*this);
        return *this;
    }
    Image8(const Image8&) = delete;
    Image8& operator=(const Image8&) = delete;
    ~Image8();
    void swap(Image8& other) noexcept {
        std::swap(width_, other.width_);
        std::swap(height_, other.height_);
        std::swap(px_, other.px_);
        std::swap(bytes_, other.bytes_);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    // Bytes from one row to the next.
    std::ptrdiff_t stride() const { return static_cast<std::ptrdiff_t>(width_) * 4; }
    // Row y counted from the BOTTOM (y up), 4 channels per pixel.
    const std::uint8_t* row(int y) const { return px_ + static_cast<std::ptrdiff_t>(y) * stride(); }
    // A pixel as warp() reads it: each channel times 257.
    Pixel16 pixel(int x, int y) const {
        const std::uint8_t* p = row(y) + 4 * x;
        auto w = [](std::uint8_t v) { return static_cast<std::uint16_t>(v * 257); };
        return {w(p[0]), w(p[1]), w(p[2]), w(p[3])};
    }
    // Straight colour of a pixel (for tests and inspection).
    Color color(int x, int y) const { return pixel(x, y).straight(); }
    // The same pixels at 16 bits.
    Image widened() const;
    // This raster through a per-pixel step at 16 bits: each row widened,
    // given to step(row, y), and rounded back as Image8(const Image&) does.
    Image8 mapped(const std::function<void(std::uint16_t*, int)>& step) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::uint8_t* px_ = nullptr;
    std::size_t bytes_ = 0;
};

// An image standing at an integer position of the frame: its pixel (0, 0) is
// frame pixel (x, y). Text layers are these; their extent is
// (x, y, image.width(), image.height()).
struct PlacedImage {
    Image image;
    int x = 0;
    int y = 0;

    IRect extent() const { return {x, y, image.width(), image.height()}; }
};

}  // namespace sorvida
