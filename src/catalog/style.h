// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ten styles: a complete look for a video, and the automatic choice.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalog/vocabulary.h"

namespace sorvida {

struct Style {
    using TitleStyle = sorvida::TitleStyle;

    std::string id;
    std::string name;
    std::string symbol;
    std::string trackID;
    std::vector<TransitionKind> transitions;  // never empty; cycled photo by photo
    int beatsPerPhoto = 4;
    double transitionBeats = 0.5;
    double motion = 0.5;  // 0 = still
    VideoEffect effect = VideoEffect::none;
    TitleStyle titleStyle = TitleStyle::bold;

    bool operator==(const Style&) const = default;

    // The ten styles in chip order, built once and shared.
    static const std::vector<Style>& all();
    // The first style with this id, or "happy" when none has it.
    static const Style& named(std::string_view id);
    // The style with this id, or nothing when there is none.
    static std::optional<Style> withId(std::string_view id);
};

using TimePoint = std::chrono::system_clock::time_point;

struct MonthDay {
    int month = 1;  // 1 ... 12
    int day = 1;    // 1 ... 31
};

// Answers which month and day a moment falls on. current() is the user's
// local Gregorian calendar; tests and the command line may supply their own.
class Calendar {
  public:
    using Lookup = std::function<std::optional<MonthDay>(TimePoint)>;

    explicit Calendar(Lookup lookup) : lookup_(std::move(lookup)) {}
    static Calendar current();

    std::optional<MonthDay> monthDay(TimePoint t) const { return lookup_(t); }

  private:
    Lookup lookup_;
};

namespace AutoPick {
// Festive dates win over the photo count; otherwise the count decides.
const Style& style(int photoCount, TimePoint date, const Calendar& calendar);
}  // namespace AutoPick

}  // namespace sorvida
