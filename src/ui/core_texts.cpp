// SPDX-License-Identifier: GPL-3.0-or-later
// The core's own English texts that the app shows (see coreText in
// project_adapter.cpp), listed so that lupdate puts them before the
// translators. The core stays free of Qt and keeps its English for the
// command line; a text missing here simply shows in English.
#include <QtGlobal>

namespace sorvida::ui {

namespace {

// Collects texts for the translation tools and does no work at run time: QT_TRANSLATE_NOOP yields
// its second argument unchanged, so the table is an array of plain English literals. lupdate finds
// the entries by reading the source, and the translation itself happens where a text is looked up
// and shown. The unnamed namespace keeps the table to this file, and maybe_unused stops the
// warning that nothing reads it.
[[maybe_unused]] constexpr const char* kCoreTexts[] = {
    // The moods of our songs (their titles are names and stay as they are).
    QT_TRANSLATE_NOOP("Sorvida", "Bright, bouncy pop"),
    QT_TRANSLATE_NOOP("Sorvida", "Tender piano and soft strings"),
    QT_TRANSLATE_NOOP("Sorvida", "Cheerful and full of smiles"),
    QT_TRANSLATE_NOOP("Sorvida", "Bells, claps and celebration"),
    QT_TRANSLATE_NOOP("Sorvida", "Easy acoustic groove"),
    QT_TRANSLATE_NOOP("Sorvida", "Four-on-the-floor dance"),
    QT_TRANSLATE_NOOP("Sorvida", "Gentle ambient calm"),
    QT_TRANSLATE_NOOP("Sorvida", "Warm drone, bells and prayer"),
    QT_TRANSLATE_NOOP("Sorvida", "Sweeping strings and big drums"),
    QT_TRANSLATE_NOOP("Sorvida", "Fast, punchy energy"),
    // Places to post (catalog/destination.cpp).
    QT_TRANSLATE_NOOP("Sorvida", "WhatsApp Status"),
    QT_TRANSLATE_NOOP("Sorvida", "Instagram Reel"),
    QT_TRANSLATE_NOOP("Sorvida", "Instagram Story"),
    QT_TRANSLATE_NOOP("Sorvida", "TikTok"),
    QT_TRANSLATE_NOOP("Sorvida", "YouTube Shorts"),
    QT_TRANSLATE_NOOP("Sorvida", "Facebook Reel"),
    QT_TRANSLATE_NOOP("Sorvida", "Feed post"),
    QT_TRANSLATE_NOOP("Sorvida", "Square post"),
    QT_TRANSLATE_NOOP("Sorvida", "YouTube / TV (wide)"),
    QT_TRANSLATE_NOOP("Sorvida", "Just save"),
    QT_TRANSLATE_NOOP("Sorvida", "Tall 9:16"),
    QT_TRANSLATE_NOOP("Sorvida", "Feed 4:5"),
    QT_TRANSLATE_NOOP("Sorvida", "Square 1:1"),
    QT_TRANSLATE_NOOP("Sorvida", "Wide 16:9"),
    QT_TRANSLATE_NOOP(
        "Sorvida",
        "Choose Share, then Show in File Manager, and post it in WhatsApp as My status. To "
        "add a popular song, tap ♪ at the top in WhatsApp."),
    QT_TRANSLATE_NOOP(
        "Sorvida",
        "Choose Share, then Show in File Manager, and upload it to Instagram as a Reel. Tap "
        "the music button there to add a trending song."),
    QT_TRANSLATE_NOOP(
        "Sorvida",
        "Choose Share, then Show in File Manager, and add it to your Instagram story. Add a "
        "song with the music sticker."),
    QT_TRANSLATE_NOOP(
        "Sorvida",
        "Choose Share, then Show in File Manager, and upload it to TikTok. Add a sound there "
        "if you like."),
    QT_TRANSLATE_NOOP(
        "Sorvida", "Choose Share, then Show in File Manager, and upload it to YouTube as a Short."),
    QT_TRANSLATE_NOOP(
        "Sorvida", "Choose Share, then Show in File Manager, and upload it to Facebook as a Reel."),
    QT_TRANSLATE_NOOP(
        "Sorvida",
        "Choose Share to save a copy or show it in the file manager, then upload it where "
        "you post."),
    QT_TRANSLATE_NOOP("Sorvida",
                      "Choose Share to save a copy or show it in the file manager, then upload it "
                      "(Instagram, Facebook, LinkedIn)."),
    QT_TRANSLATE_NOOP(
        "Sorvida",
        "It is kept in your Videos folder, in Sorvida. Upload it on YouTube, or choose "
        "Share, then Open in Default Player."),
    QT_TRANSLATE_NOOP("Sorvida", "Saved videos are in your Videos folder, in Sorvida."),
    QT_TRANSLATE_NOOP("Sorvida", "Slower"),
    QT_TRANSLATE_NOOP("Sorvida", "Normal"),
    QT_TRANSLATE_NOOP("Sorvida", "Faster"),
    // Effects (catalog/vocabulary.cpp).
    QT_TRANSLATE_NOOP("Sorvida", "None"),
    QT_TRANSLATE_NOOP("Sorvida", "Vivid"),
    QT_TRANSLATE_NOOP("Sorvida", "Warm"),
    QT_TRANSLATE_NOOP("Sorvida", "Cool"),
    QT_TRANSLATE_NOOP("Sorvida", "Vintage"),
    QT_TRANSLATE_NOOP("Sorvida", "Black & White"),
    QT_TRANSLATE_NOOP("Sorvida", "Film"),
    QT_TRANSLATE_NOOP("Sorvida", "Dreamy Glow"),
    QT_TRANSLATE_NOOP("Sorvida", "Light Leaks"),
    QT_TRANSLATE_NOOP("Sorvida", "Beat Pulse"),
    QT_TRANSLATE_NOOP("Sorvida", "Glitch"),
    QT_TRANSLATE_NOOP("Sorvida", "Sparkles"),
    // Styles (catalog/style.cpp).
    QT_TRANSLATE_NOOP("Sorvida", "Happy"),
    QT_TRANSLATE_NOOP("Sorvida", "Romantic"),
    QT_TRANSLATE_NOOP("Sorvida", "Birthday"),
    QT_TRANSLATE_NOOP("Sorvida", "Festive"),
    QT_TRANSLATE_NOOP("Sorvida", "Travel"),
    QT_TRANSLATE_NOOP("Sorvida", "Party"),
    QT_TRANSLATE_NOOP("Sorvida", "Calm"),
    QT_TRANSLATE_NOOP("Sorvida", "Devotional"),
    QT_TRANSLATE_NOOP("Sorvida", "Cinematic"),
    QT_TRANSLATE_NOOP("Sorvida", "Quick Cuts"),
    // Music (music/track.cpp) and the project's line (model/project.cpp).
    QT_TRANSLATE_NOOP("Sorvida", "Our music"),
    QT_TRANSLATE_NOOP("Sorvida", "My music"),
    QT_TRANSLATE_NOOP("Sorvida", "From a video"),
    QT_TRANSLATE_NOOP("Sorvida", "No music"),
    QT_TRANSLATE_NOOP("Sorvida", "Pick some photos to start"),
};

}  // namespace

}  // namespace sorvida::ui
