// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a frame is made: row by row, from a row source, on the row pool.
//
// A row source stands for a frame-sized premultiplied picture and makes any
// of its rows on demand: a picture held whole (PictureRows), a picture or a
// prepared photo put into the frame by an affine map (MovedRows: the moving
// photo of a segment), the hand-over from one source to another at a
// progress (TransitionRows, transitions.h). composeRows() makes every row of
// a source into a frame and hands each row, while it is still in the cache,
// to a row step (a colour look, a brightness ...). So the pictures a frame is
// made of are never made whole unless an operation needs one whole (a
// transition that reads other rows), and the effects that work on single
// rows cost no pass over the frame of their own.
//
// Sources are made on the calling thread, which does whatever they need
// before rows are asked for (taps, a picture made whole); their rows are
// then made on any thread, in any order, each depending only on the source
// and y: any number of threads gives the same pixels. A source holds the
// sources and pictures it was made from by reference; it is neither copied
// nor moved, and is destroyed on the thread that made it. Nothing allocates
// once the thread's scratch is warm.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "pixels/image_ops.h"

namespace sorvida {

// Work on one finished row of the frame (its pixels, y): a step whose every
// pixel depends only on the row's own pixels and place.
using RowStep = std::function<void(std::uint16_t* row, int y)>;

// A prepared photo as the renderer moves it: frame-sized, put into the
// frame by `map` (a zoom and pan) with clamped edges. What it stands for is
// the frame-sized picture of it (MovedRows makes its rows).
struct MovedPhoto {
    const Image8& photo;
    Affine map;
};

// A frame-sized premultiplied picture whose rows are made on demand.
class RowSource {
  public:
    RowSource(int width, int height) : width_(width), height_(height) {}
    virtual ~RowSource() = default;
    RowSource(const RowSource&) = delete;
    RowSource& operator=(const RowSource&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Row y (0 ≤ y < height, 4 × width channels): either `buf` filled, or a
    // row the source holds, which stays unchanged while the source lives.
    virtual const std::uint16_t* row(int y, std::uint16_t* buf) const = 0;
    // The picture, when the source holds one whole (its rows cost nothing).
    virtual const Image* picture() const { return nullptr; }
    // The moved photo, when the source is one (see MovedRows).
    virtual std::optional<MovedPhoto> movedPhoto() const { return std::nullopt; }

  private:
    int width_, height_;
};

// Every row of `source` into `out` (which takes the source's size), each
// then handed to `finish` when there is one, exactly once: in parallel on
// the context's pool. out must not be a picture the source reads.
void composeRows(RenderContext& ctx, Image& out, const RowSource& source,
                 const RowStep& finish = {});

// The frame the rows of `source` make, each row finished by `finish` when
// there is one, as convertToYuv420() converts it: the same bytes, but no
// frame is ever stored, each pair of rows is made, finished and converted
// while it is in the cache. The source's own rows are never written.
void convertRowsToYuv420(RenderContext& ctx, const RowSource& source, const RowStep& finish,
                         std::uint8_t* y, int yStride, std::uint8_t* u, int uStride,
                         std::uint8_t* v, int vStride);

// A frame-sized picture held whole.
class PictureRows final : public RowSource {
  public:
    explicit PictureRows(const Image& picture)
        : RowSource(picture.width(), picture.height()), picture_(picture) {}
    const std::uint16_t* row(int y, std::uint16_t*) const override { return picture_.row(y); }
    const Image* picture() const override { return &picture_; }

  private:
    const Image& picture_;
};

// Storage of the calling thread, borrowed for a scope and reused from one
// borrowing to the next, so the row makers allocate nothing once warm. Any
// number may be borrowed at once (sources made of sources); each is given
// back on the thread that borrowed it.
template <typename T>
class Borrowed {
  public:
    Borrowed() {
        Pool& p = pool();
        for (int i = 0; i < kSlots; ++i) {
            if ((p.used & (1u << i)) == 0) {
                p.used |= 1u << i;
                slot_ = i;
                item_ = &p.items[static_cast<std::size_t>(i)];
                return;
            }
        }
        own_ = std::make_unique<T>();
        item_ = own_.get();
    }
    ~Borrowed() {
        if (slot_ >= 0) pool().used &= ~(1u << slot_);
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;

    T& operator*() const { return *item_; }
    T* operator->() const { return item_; }

  private:
    static constexpr int kSlots = 8;
    struct Pool {
        std::array<T, kSlots> items;
        unsigned used = 0;
    };
    static Pool& pool() {
        thread_local Pool p;
        return p;
    }
    T* item_ = nullptr;
    int slot_ = -1;
    std::unique_ptr<T> own_;
};

// A row of scratch pixels of the calling thread (4 × width channels and a
// pixel of padding), reused from row to row. Rows are borrowed for a scope
// and given back in the reverse order: a row maker may hold some while the
// sources it reads borrow their own.
class ScratchRow {
  public:
    explicit ScratchRow(int width);
    ~ScratchRow();
    ScratchRow(const ScratchRow&) = delete;
    ScratchRow& operator=(const ScratchRow&) = delete;
    std::uint16_t* data() const { return data_; }

  private:
    std::uint16_t* data_;
};

namespace kernel {
struct WarpTaps;  // warp_kernels.cpp
}

// A picture put into a width × height frame by an affine map `m` (source to
// frame coordinates), sampled bilinearly as warp() does (image_ops.h), faded
// by `alpha`: a prepared 8-bit photo, or a 16-bit picture. Maps without
// rotation or shear take the separable path with per-row and per-column
// taps made once; others step through the source row by row.
class MovedRows final : public RowSource {
  public:
    // The moved photo (clamped edges).
    MovedRows(const MovedPhoto& moved, int width, int height);
    MovedRows(const Image8& src, const Affine& m, Edge edge, int width, int height,
              float alpha = 1);
    MovedRows(const Image& src, const Affine& m, Edge edge, int width, int height, float alpha = 1);
    ~MovedRows() override;

    const std::uint16_t* row(int y, std::uint16_t* buf) const override;
    // Row y into `out` as `blend` says; with Blend::over, over `under`:
    // `out` itself, or another row that out starts as (read in place).
    void rowInto(int y, std::uint16_t* out, const std::uint16_t* under, Blend blend) const;

    // When made from an 8-bit photo with clamped edges, opaque.
    std::optional<MovedPhoto> movedPhoto() const override;

  private:
    template <typename Source>
    void init(const Source& src);
    template <typename Source>
    void make(const Source& src, int y, std::uint16_t* out, const std::uint16_t* under,
              Blend blend) const;

    const Image8* photo_ = nullptr;
    const Image* image_ = nullptr;
    Affine map_, inv_;
    Edge edge_;
    std::uint32_t alpha16_;
    bool degenerate_ = false;
    bool separable_ = false;
    IRect box_;
    Borrowed<kernel::WarpTaps> taps_;
    int cLo_ = 0, cHi_ = 0;  // the source columns the separable rows read
};

}  // namespace sorvida
