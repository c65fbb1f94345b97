// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/style.h"

#include <ctime>

namespace sorvida {

namespace {

using T = TransitionKind;
using E = VideoEffect;
using L = TitleStyle;

// Holds the table of styles and chooses from it. The table is built on the first call of
// Style::all() and shared after that. Lookups by id scan it from the top, and AutoPick::style
// turns a date and a photo count into an id that it hands to Style::named. Each row fills the
// members of Style in the order they are declared, so a change to that order has to be made in the
// rows too.
std::vector<Style> makeStyles() {
    // One style a row or two, as a table reads.
    // clang-format off
    return {
        {"happy", "Happy", "sun.max.fill", "happy", {T::push, T::zoomIn, T::slideUp, T::dissolve},
         4, 0.5, 0.6, E::vivid, L::bold},
        {"romantic", "Romantic", "heart.fill", "romantic", {T::dissolve}, 4, 1.5, 0.4, E::glow,
         L::script},
        {"birthday", "Birthday", "birthday.cake.fill", "birthday",
         {T::zoomIn, T::spin, T::push, T::flash}, 4, 0.5, 0.6, E::sparkle, L::bold},
        {"festive", "Festive", "sparkles", "festive", {T::flash, T::zoomIn, T::wipe, T::push}, 4,
         0.5, 0.7, E::sparkle, L::bold},
        {"travel", "Travel", "airplane", "travel", {T::whip, T::push, T::slideUp}, 4, 0.5, 0.8,
         E::warm, L::clean},
        {"party", "Party", "music.note", "party", {T::flash, T::whip, T::bars, T::zoomIn, T::cut},
         2, 0.25, 0.7, E::pulse, L::neon},
        {"calm", "Calm", "leaf.fill", "calm", {T::dissolve}, 4, 2.0, 0.3, E::film, L::clean},
        {"devotional", "Devotional", "flame.fill", "devotional", {T::dissolve, T::zoomIn}, 4, 1.5,
         0.35, E::lightLeak, L::script},
        {"cinematic", "Cinematic", "film.fill", "cinematic", {T::dissolve, T::wipe, T::slideUp}, 4,
         1.0, 0.5, E::film, L::clean},
        {"quick", "Quick Cuts", "bolt.fill", "quick", {T::cut, T::flash, T::cut, T::whip}, 1, 0.15,
         0.8, E::glitch, L::bold},
    };
    // clang-format on
}

// Both ends of each range count: 2 January and 15 November are festive, 3 January, 16 November and
// 19 December are not.
bool isFestive(const MonthDay& md) {
    switch (md.month) {
        case 1: return md.day == 1 || md.day == 2;
        case 10: return true;
        case 11: return md.day >= 1 && md.day <= 15;
        case 12: return md.day >= 20;
        default: return false;
    }
}

}  // namespace

const std::vector<Style>& Style::all() {
    // A local static is initialised once, even when threads race to the first call, so the
    // references handed out by named() and AutoPick::style stay good while the program runs.
    static const std::vector<Style> styles = makeStyles();
    return styles;
}

const Style& Style::named(std::string_view id) {
    for (const Style& s : all()) {
        if (s.id == id) {
            return s;
        }
    }
    // "happy" is the fallback only because it is the first row; putting another row on top changes
    // it.
    return all().front();
}

std::optional<Style> Style::withId(std::string_view id) {
    for (const Style& s : all()) {
        if (s.id == id) {
            return s;
        }
    }
    return std::nullopt;
}

Calendar Calendar::current() {
    return Calendar([](TimePoint t) -> std::optional<MonthDay> {
        std::time_t seconds = std::chrono::system_clock::to_time_t(t);
        std::tm local{};
        // localtime_r fills the caller's own tm rather than a shared one. It gives null when the
        // time cannot be expressed, and the date is then unknown.
        if (localtime_r(&seconds, &local) == nullptr) {
            return std::nullopt;
        }
        // tm_mon counts from 0 and tm_mday from 1, so 5 October arrives as 9 and 5 and leaves as
        // 10 and 5.
        return MonthDay{local.tm_mon + 1, local.tm_mday};
    });
}

const Style& AutoPick::style(int photoCount, TimePoint date, const Calendar& calendar) {
    // A date the calendar cannot tell counts as not festive, and the photo count decides.
    if (std::optional<MonthDay> md = calendar.monthDay(date); md && isFestive(*md)) {
        return Style::named("festive");
    }
    // The limits are tested from the highest down, so their order matters: 30 photos give "quick",
    // 12 to 24 "party", 5 to 11 "happy", and fewer, zero included, "romantic".
    if (photoCount >= 25) {
        return Style::named("quick");
    }
    if (photoCount >= 12) {
        return Style::named("party");
    }
    if (photoCount >= 5) {
        return Style::named("happy");
    }
    return Style::named("romantic");
}

}  // namespace sorvida
