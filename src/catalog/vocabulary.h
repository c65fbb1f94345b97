// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The closed vocabularies of looks: colour effects, transitions and title looks.
// Raw values are the identifiers; making a case from text succeeds only on an
// exact, case-sensitive match.

#include <array>
#include <optional>
#include <string_view>

namespace sorvida {

// Declares three enums, and for each a list of its cases and functions to and from text. The lists
// give code something to loop over, since C++ cannot enumerate an enum by itself. A new case
// therefore has to go into the enum, its list and the switches that give its text.
enum class VideoEffect {
    none,
    vivid,
    warm,
    cool,
    vintage,
    mono,
    film,
    glow,
    lightLeak,
    pulse,
    glitch,
    sparkle
};

enum class TransitionKind { dissolve, push, slideUp, zoomIn, whip, flash, wipe, bars, spin, cut };

enum class TitleStyle { bold, script, clean, neon };

// The size is written out by hand. One entry too many does not compile, but a size raised without
// an entry leaves a second VideoEffect::none at the end.
inline constexpr std::array<VideoEffect, 12> kAllVideoEffects{
    VideoEffect::none,      VideoEffect::vivid, VideoEffect::warm,   VideoEffect::cool,
    VideoEffect::vintage,   VideoEffect::mono,  VideoEffect::film,   VideoEffect::glow,
    VideoEffect::lightLeak, VideoEffect::pulse, VideoEffect::glitch, VideoEffect::sparkle};

// Here an unfilled place would become a second dissolve, the enumerator with value 0.
inline constexpr std::array<TransitionKind, 10> kAllTransitionKinds{
    TransitionKind::dissolve, TransitionKind::push, TransitionKind::slideUp,
    TransitionKind::zoomIn,   TransitionKind::whip, TransitionKind::flash,
    TransitionKind::wipe,     TransitionKind::bars, TransitionKind::spin,
    TransitionKind::cut};

inline constexpr std::array<TitleStyle, 4> kAllTitleStyles{TitleStyle::bold, TitleStyle::script,
                                                           TitleStyle::clean, TitleStyle::neon};

std::string_view rawValue(VideoEffect e);
std::string_view name(VideoEffect e);
std::string_view symbol(VideoEffect e);
// Takes the text of rawValue(), not that of name().
std::optional<VideoEffect> videoEffectFromRaw(std::string_view raw);

std::string_view rawValue(TransitionKind k);
std::optional<TransitionKind> transitionKindFromRaw(std::string_view raw);

std::string_view rawValue(TitleStyle s);
std::optional<TitleStyle> titleStyleFromRaw(std::string_view raw);

}  // namespace sorvida
