// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/destination.h"

#include <algorithm>
#include <cmath>

#include "base/raw_value.h"

namespace sorvida {

// Turns the catalog's enum values into fixed facts: ids, labels, help text, icon names, picture
// sizes, length limits and pace numbers. A destination leads to a frame size in two steps, shape()
// and then pixelSize(), which reducedFrameSize() scales down for a smaller picture. The FromRaw
// functions and paceFromId() go the other way, from a stored id or number back to a case. The text
// returned views string literals, so it stays valid for the whole run and nobody frees it.
std::string_view rawValue(Shape s) {
    switch (s) {
        case Shape::vertical: return "vertical";
        case Shape::portrait: return "portrait";
        case Shape::square: return "square";
        case Shape::landscape: return "landscape";
    }
    // Reached only by a value that matches no case, such as one cast from a bad number; without it
    // the function would run off its end, which is undefined behaviour.
    return "vertical";
}

std::optional<Shape> shapeFromRaw(std::string_view raw) {
    return caseFromRaw<Shape>(kAllShapes, raw);
}

// Both sides of each size are even, a rule reducedFrameSize() keeps for the sizes it works out, so
// a new shape should have even sides too.
PixelSize pixelSize(Shape s) {
    switch (s) {
        case Shape::vertical: return {1080, 1920};
        case Shape::portrait: return {1080, 1350};
        case Shape::square: return {1080, 1080};
        case Shape::landscape: return {1920, 1080};
    }
    return {1080, 1920};
}

// Scales the full frame to fit maxWidth, with both sides even. For a portrait frame and maxWidth
// 541, the width becomes 540, the exact height is 675, and half of that, 337.5, rounds to 338,
// giving 540 x 676. Evenness can thus shift the proportions by a pixel.
PixelSize reducedFrameSize(Shape s, int maxWidth) {
    const PixelSize full = pixelSize(s);
    // Never enlarges: a limit at or above the full width gives the full size.
    if (maxWidth >= full.width) return full;
    // Integer division drops an odd pixel, so the width never exceeds a limit of 2 or more; a
    // limit of 1, zero or below still gives 2.
    const int width = std::max(2, maxWidth / 2 * 2);
    // Converting to double first keeps the fraction for the rounding below; in integers the
    // division would cut it off.
    const double height = double(full.height) * width / full.width;
    return {width, std::max(2, static_cast<int>(std::lround(height / 2)) * 2)};
}

// The ratios repeat what pixelSize() gives, for example 1080 x 1350 is 4:5, so the two must change
// together.
std::string_view label(Shape s) {
    switch (s) {
        case Shape::vertical: return "Tall 9:16";
        case Shape::portrait: return "Feed 4:5";
        case Shape::square: return "Square 1:1";
        case Shape::landscape: return "Wide 16:9";
    }
    return "Tall 9:16";
}

std::string_view rawValue(Destination d) {
    switch (d) {
        case Destination::whatsappStatus: return "whatsappStatus";
        case Destination::instagramReel: return "instagramReel";
        case Destination::instagramStory: return "instagramStory";
        case Destination::tiktok: return "tiktok";
        case Destination::youtubeShorts: return "youtubeShorts";
        case Destination::facebookReel: return "facebookReel";
        case Destination::feed: return "feed";
        case Destination::squarePost: return "squarePost";
        case Destination::youtubeVideo: return "youtubeVideo";
        case Destination::save: return "save";
    }
    return "whatsappStatus";
}

std::optional<Destination> destinationFromRaw(std::string_view raw) {
    return caseFromRaw<Destination>(kAllDestinations, raw);
}

// The name shown to people, apart from the id in rawValue(). An unmatched value gives empty text
// here, not the first destination's name.
std::string_view name(Destination d) {
    switch (d) {
        case Destination::whatsappStatus: return "WhatsApp Status";
        case Destination::instagramReel: return "Instagram Reel";
        case Destination::instagramStory: return "Instagram Story";
        case Destination::tiktok: return "TikTok";
        case Destination::youtubeShorts: return "YouTube Shorts";
        case Destination::facebookReel: return "Facebook Reel";
        case Destination::feed: return "Feed post";
        case Destination::squarePost: return "Square post";
        case Destination::youtubeVideo: return "YouTube / TV (wide)";
        case Destination::save: return "Just save";
    }
    return "";
}

std::string_view tip(Destination d) {
    // "Share" is the result view's menu: Save a Copy, Show in File Manager,
    // Open in Default Player.
    switch (d) {
        case Destination::whatsappStatus:
            // Adjacent literals join with nothing between them, so each piece carries its own
            // trailing space.
            return "Choose Share, then Show in File Manager, and post it in WhatsApp as My status. "
                   "To "
                   "add a popular song, tap \u266A at the top in WhatsApp.";
        case Destination::instagramReel:
            return "Choose Share, then Show in File Manager, and upload it to Instagram as a Reel. "
                   "Tap "
                   "the music button there to add a trending song.";
        case Destination::instagramStory:
            return "Choose Share, then Show in File Manager, and add it to your Instagram story. "
                   "Add a "
                   "song with the music sticker.";
        case Destination::tiktok:
            return "Choose Share, then Show in File Manager, and upload it to TikTok. Add a sound "
                   "there "
                   "if you like.";
        case Destination::youtubeShorts:
            return "Choose Share, then Show in File Manager, and upload it to YouTube as a Short.";
        case Destination::facebookReel:
            return "Choose Share, then Show in File Manager, and upload it to Facebook as a Reel.";
        case Destination::feed:
            return "Choose Share to save a copy or show it in the file manager, then upload it "
                   "where "
                   "you post.";
        case Destination::squarePost:
            return "Choose Share to save a copy or show it in the file manager, then upload it "
                   "(Instagram, Facebook, LinkedIn).";
        case Destination::youtubeVideo:
            return "It is kept in your Videos folder, in Sorvida. Upload it on YouTube, or choose "
                   "Share, then Open in Default Player.";
        case Destination::save: return "Saved videos are in your Videos folder, in Sorvida.";
    }
    return "";
}

// Several destinations share an icon, so a symbol can't be turned back into a destination.
std::string_view symbol(Destination d) {
    switch (d) {
        case Destination::whatsappStatus: return "circle.dashed";
        case Destination::instagramReel: return "play.rectangle";
        case Destination::instagramStory: return "rectangle.portrait";
        case Destination::tiktok: return "play.rectangle";
        case Destination::youtubeShorts: return "play.rectangle";
        case Destination::facebookReel: return "play.rectangle";
        case Destination::feed: return "rectangle.portrait.fill";
        case Destination::squarePost: return "square";
        case Destination::youtubeVideo: return "tv";
        case Destination::save: return "square.and.arrow.down";
    }
    return "";
}

// Because of the default, a destination added later becomes vertical unless it gets a case here,
// and the compiler won't warn about it.
Shape shape(Destination d) {
    switch (d) {
        case Destination::feed: return Shape::portrait;
        case Destination::squarePost: return Shape::square;
        case Destination::youtubeVideo: return Shape::landscape;
        default: return Shape::vertical;
    }
}

// In seconds. An unmatched value gets 60, the shortest limit in the table.
int maxSeconds(Destination d) {
    switch (d) {
        case Destination::whatsappStatus: return 60;
        case Destination::instagramReel: return 90;
        case Destination::instagramStory: return 60;
        case Destination::tiktok: return 180;
        case Destination::youtubeShorts: return 180;
        case Destination::facebookReel: return 90;
        case Destination::feed: return 60;
        case Destination::squarePost: return 60;
        case Destination::youtubeVideo: return 600;
        case Destination::save: return 300;
    }
    return 60;
}

// A larger number means a slower pace. All three are powers of two, which a double holds exactly,
// so they can be compared without rounding error.
double rawValue(Pace p) {
    switch (p) {
        case Pace::slower: return 2.0;
        case Pace::normal: return 1.0;
        case Pace::faster: return 0.5;
    }
    return 1.0;
}

std::string_view name(Pace p) {
    switch (p) {
        case Pace::slower: return "Slower";
        case Pace::normal: return "Normal";
        case Pace::faster: return "Faster";
    }
    return "Normal";
}

std::optional<Pace> paceFromRaw(double raw) { return caseFromRaw<Pace>(kAllPaces, raw); }

// A text id beside the numeric rawValue(); paceFromId() searches by it, so changing one stops the
// old id from being found.
std::string_view id(Pace p) {
    switch (p) {
        case Pace::slower: return "slower";
        case Pace::normal: return "normal";
        case Pace::faster: return "faster";
    }
    return "normal";
}

// The match is exact, including case: "slower" finds a pace, while "Slower", the text from name(),
// gives nothing, as does empty text.
std::optional<Pace> paceFromId(std::string_view wanted) {
    for (Pace p : kAllPaces) {
        if (id(p) == wanted) {
            return p;
        }
    }
    return std::nullopt;
}

}  // namespace sorvida
