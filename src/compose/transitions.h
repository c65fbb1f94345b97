// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hand-over from one photo to the next: one picture from the outgoing
// and the incoming picture at a progress p, made row by row (rows.h).

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "catalog/destination.h"
#include "catalog/vocabulary.h"
#include "pixels/image_ops.h"
#include "pixels/kernels.h"
#include "pixels/rows.h"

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

// What a transition's rows are made from: the two sources, the progress p
// and its eased form e, and what the transition set up for the frame.
struct TransitionState {
    static constexpr int kMaxBars = 64;
    const RowSource& from;
    const RowSource& to;
    const RowSource& shown;  // the one picture a cut or a flash shows: from before p = 0.5
    int width = 0, height = 0;
    double p = 0;
    double e = 0;                        // eased progress
    const Image* fromPicture = nullptr;  // the pictures made whole, for kinds
    const Image* toPicture = nullptr;    //   that read other rows
    double radius = 0;                   // push, whip: the motion blur
    std::uint32_t alpha16 = 0;           // dissolve: the incoming picture's; flash: the white's
    std::array<fx::ShiftedBand, kMaxBars> bands{};
    int bandCount = 0;
    std::optional<Borrowed<std::vector<std::uint32_t>>> weights;  // wipe: the mask per column
    std::optional<MovedRows> top;           // zoom in, spin: the outgoing picture moved
    std::optional<fx::TurnedPhoto> turned;  // spin: the outgoing photo turned straight
};

// Where a transition is set up: the calling thread, with the context and
// the storage for pictures made whole.
struct TransitionSetup {
    RenderContext& ctx;
    TransitionPictures pictures;
    double scale = 1;
    // The source's picture, made whole (into the setup's storage or a
    // scratch slot of ctx) when it does not hold one.
    const Image& whole(const RowSource& source, bool incoming) const;
};

// What a transition is, for the renderer: set up once per frame on the
// calling thread, then a row at a time on any thread.
struct TransitionDescriptor {
    TransitionKind id = TransitionKind::cut;
    std::string_view name;  // the catalogue's raw value
    // Fills the state's parameters for its progress; may make pictures whole.
    void (*begin)(TransitionState& state, const TransitionSetup& setup) = nullptr;
    // Row y of the transition picture: `out` filled, or a row a source holds.
    const std::uint16_t* (*row)(const TransitionState& state, int y, std::uint16_t* out) = nullptr;
};

// The descriptor of every transition, registered once in transitions.cpp.
const TransitionDescriptor& transitionDescriptor(TransitionKind kind);
std::span<const TransitionDescriptor* const> transitionDescriptors();

class TransitionRows final : public RowSource {
  public:
    TransitionRows(RenderContext& ctx, TransitionKind kind, const RowSource& from,
                   const RowSource& to, double p, TransitionPictures pictures = {},
                   double scale = 1);
    ~TransitionRows() override;

    const std::uint16_t* row(int y, std::uint16_t* buf) const override;

  private:
    const TransitionDescriptor& kind_;
    TransitionState state_;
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
