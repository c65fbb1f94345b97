// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a video will be posted, the frame shape that follows, and the pace.

#include <array>
#include <optional>
#include <string_view>

namespace sorvida {

enum class Shape { vertical, portrait, square, landscape };

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

inline constexpr std::array<Shape, 4> kAllShapes{Shape::vertical, Shape::portrait, Shape::square,
                                                 Shape::landscape};

std::string_view rawValue(Shape s);
std::optional<Shape> shapeFromRaw(std::string_view raw);
PixelSize pixelSize(Shape s);
// The shape's frame drawn at most `maxWidth` pixels wide (a preview): the
// full frame when it is no wider, else the width rounded down to even and the
// height that keeps the shape, rounded to even (both at least 2), since
// yuv420p pictures and the encoder take even sides only. Never larger than
// pixelSize(s).
PixelSize reducedFrameSize(Shape s, int maxWidth);
std::string_view label(Shape s);

enum class Destination {
    whatsappStatus,
    instagramReel,
    instagramStory,
    tiktok,
    youtubeShorts,
    facebookReel,
    feed,
    squarePost,
    youtubeVideo,
    save
};

inline constexpr std::array<Destination, 10> kAllDestinations{
    Destination::whatsappStatus, Destination::instagramReel,
    Destination::instagramStory, Destination::tiktok,
    Destination::youtubeShorts,  Destination::facebookReel,
    Destination::feed,           Destination::squarePost,
    Destination::youtubeVideo,   Destination::save};

std::string_view rawValue(Destination d);
std::optional<Destination> destinationFromRaw(std::string_view raw);
std::string_view name(Destination d);
std::string_view tip(Destination d);
std::string_view symbol(Destination d);
Shape shape(Destination d);
int maxSeconds(Destination d);

// The raw value is the factor applied to a style's beats per photo.
enum class Pace { slower, normal, faster };

inline constexpr std::array<Pace, 3> kAllPaces{Pace::slower, Pace::normal, Pace::faster};

double rawValue(Pace p);
std::string_view name(Pace p);
// Exactly 2.0, 1.0 or 0.5; anything else gives nothing.
std::optional<Pace> paceFromRaw(double raw);
// The id project files and the command line name a pace by: "slower",
// "normal" or "faster".
std::string_view id(Pace p);
std::optional<Pace> paceFromId(std::string_view id);

}  // namespace sorvida
