// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/vocabulary.h"

#include "base/raw_value.h"

namespace sorvida {

// Turns effects, transitions and title looks into text and back. The raw values are the
// identifiers, while name() and symbol() serve for showing an effect. The switches have no
// default, so a compiler that warns about unhandled cases can point out a new enumerator here. The
// way back gives caseFromRaw the enum's full list and the text. Returned views point at string
// literals, so callers may keep them.
std::string_view rawValue(VideoEffect e) {
    switch (e) {
        case VideoEffect::none: return "none";
        case VideoEffect::vivid: return "vivid";
        case VideoEffect::warm: return "warm";
        case VideoEffect::cool: return "cool";
        case VideoEffect::vintage: return "vintage";
        case VideoEffect::mono: return "mono";
        case VideoEffect::film: return "film";
        case VideoEffect::glow: return "glow";
        case VideoEffect::lightLeak: return "lightLeak";
        case VideoEffect::pulse: return "pulse";
        case VideoEffect::glitch: return "glitch";
        case VideoEffect::sparkle: return "sparkle";
    }
    // Reached only by a value that is not one of the enumerators, such as one cast from a number;
    // it reads as the plain "none".
    return "none";
}

// Words for people, which may differ from the raw value: mono shows as "Black & White" and
// lightLeak as "Light Leaks". They are not meant to be turned back into an effect; only raw values
// are.
std::string_view name(VideoEffect e) {
    switch (e) {
        case VideoEffect::none: return "None";
        case VideoEffect::vivid: return "Vivid";
        case VideoEffect::warm: return "Warm";
        case VideoEffect::cool: return "Cool";
        case VideoEffect::vintage: return "Vintage";
        case VideoEffect::mono: return "Black & White";
        case VideoEffect::film: return "Film";
        case VideoEffect::glow: return "Dreamy Glow";
        case VideoEffect::lightLeak: return "Light Leaks";
        case VideoEffect::pulse: return "Beat Pulse";
        case VideoEffect::glitch: return "Glitch";
        case VideoEffect::sparkle: return "Sparkles";
    }
    return "None";
}

std::string_view symbol(VideoEffect e) {
    switch (e) {
        case VideoEffect::none: return "circle.slash";
        case VideoEffect::vivid: return "paintpalette.fill";
        case VideoEffect::warm: return "sun.haze.fill";
        case VideoEffect::cool: return "snowflake";
        case VideoEffect::vintage: return "camera.filters";
        case VideoEffect::mono: return "circle.lefthalf.filled";
        case VideoEffect::film: return "film";
        case VideoEffect::glow: return "sparkle";
        case VideoEffect::lightLeak: return "light.max";
        case VideoEffect::pulse: return "waveform.path.ecg";
        case VideoEffect::glitch: return "bolt.horizontal.fill";
        case VideoEffect::sparkle: return "sparkles";
    }
    // The same symbol as for none, in step with the fallbacks of rawValue() and name().
    return "circle.slash";
}

std::optional<VideoEffect> videoEffectFromRaw(std::string_view raw) {
    // The candidates come from kAllVideoEffects, so a new effect has to be in that list as well as
    // in the switches above.
    return caseFromRaw<VideoEffect>(kAllVideoEffects, raw);
}

std::string_view rawValue(TransitionKind k) {
    switch (k) {
        case TransitionKind::dissolve: return "dissolve";
        case TransitionKind::push: return "push";
        case TransitionKind::slideUp: return "slideUp";
        case TransitionKind::zoomIn: return "zoomIn";
        case TransitionKind::whip: return "whip";
        case TransitionKind::flash: return "flash";
        case TransitionKind::wipe: return "wipe";
        case TransitionKind::bars: return "bars";
        case TransitionKind::spin: return "spin";
        case TransitionKind::cut: return "cut";
    }
    // There is no "none" among the transitions, so an unlisted value reads as dissolve, the first
    // enumerator.
    return "dissolve";
}

std::optional<TransitionKind> transitionKindFromRaw(std::string_view raw) {
    // Text that matches no transition gives nothing, not the dissolve that rawValue() falls back
    // to, so the caller can tell an unknown name from a real one.
    return caseFromRaw<TransitionKind>(kAllTransitionKinds, raw);
}

std::string_view rawValue(TitleStyle s) {
    switch (s) {
        case TitleStyle::bold: return "bold";
        case TitleStyle::script: return "script";
        case TitleStyle::clean: return "clean";
        case TitleStyle::neon: return "neon";
    }
    // The fallback is the first enumerator again, which is also the default of Style::titleStyle.
    return "bold";
}

std::optional<TitleStyle> titleStyleFromRaw(std::string_view raw) {
    return caseFromRaw<TitleStyle>(kAllTitleStyles, raw);
}

}  // namespace sorvida
