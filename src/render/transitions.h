// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hand-over from one photo to the next: one picture from the outgoing
// and the incoming picture at a progress p, made row by row (rows.h).

#include <array>
#include <optional>

#include "catalog/destination.h"
#include "catalog/vocabulary.h"
#include "render/image_ops.h"
#include "render/kernels.h"
#include "render/rows.h"

namespace sorvida {

// The transition picture of `kind` from `from` to `to` (row sources of the
// same size, W × H) at progress p (0 ... 1), as a row source of that size:
// composeRows() makes it into a frame, every pixel written, so the result
// has exactly the frame's extent. Pure: its rows depend only on the
// arguments.
//
// Most kinds make each row from the same row of both sources, so moved
// photos are never made whole. The kinds that read other rows (slide, bars)
// or move the outgoing picture (zoom in, and spin unless the outgoing source
// is a moved photo, which spin turns straight into the frame: within
// rounding of turning its picture, resampled once instead of twice) make the
// pictures they need whole first, when the sources do not hold them, into
// `pictures` (scratch images of ctx when not given). Made on the calling
// thread, which makes those pictures then. `scale` is the frame's size to
// its destination's (below 1 for a frame drawn smaller): the blurs' radii
// are in destination pixels.
struct TransitionPictures {
    Image* from = nullptr;
    Image* to = nullptr;
};
class TransitionRows final : public RowSource {
  public:
    TransitionRows(RenderContext& ctx, TransitionKind kind, const RowSource& from,
                   const RowSource& to, double p, TransitionPictures pictures = {},
                   double scale = 1);
    ~TransitionRows() override;

    const std::uint16_t* row(int y, std::uint16_t* buf) const override;

  private:
    static constexpr int kMaxBars = 64;
    // The source's picture, made whole into `storage` (or a scratch slot)
    // when it does not hold one.
    const Image& whole(RenderContext& ctx, const RowSource& source, Image* storage, int slot);

    TransitionKind kind_;
    const RowSource& from_;
    const RowSource& to_;
    const RowSource& shown_;  // the one picture a cut or a flash shows
    const Image* fromPicture_ = nullptr;
    const Image* toPicture_ = nullptr;
    double e_ = 0;               // eased progress
    double radius_ = 0;          // push, whip: the motion blur
    std::uint32_t alpha16_ = 0;  // dissolve: the incoming picture's; flash: the white's
    std::array<fx::ShiftedBand, kMaxBars> bands_{};
    int bandCount_ = 0;
    std::optional<Borrowed<std::vector<std::uint32_t>>> weights_;  // wipe: the mask per column
    std::optional<MovedRows> top_;           // zoom in, spin: the outgoing picture moved
    std::optional<fx::TurnedPhoto> turned_;  // spin: the outgoing photo turned straight
};

// The eased progress of every kind that does not use p itself:
// e = p²(3 − 2p), 0 at 0, 0.5 at 0.5, 1 at 1.
double easedProgress(double p);

// The wipe's mask at column centre x (frame pixels) for eased progress e:
// how much of the incoming picture shows there, 0 ... 1. It is the blurred
// (sigma 40) white rectangle from −200 to the edge (1.3·e − 0.15)·W (at
// least 0) over a black one reaching 200 pixels beyond the frame. Sigma and
// reach are destination pixels, multiplied by `scale` in a frame drawn
// smaller.
double wipeMask(double x, double e, int width, double scale = 1);

}  // namespace sorvida
