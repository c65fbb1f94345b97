// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/english.h"

#include <cstring>

#include "media/ffmpeg.h"

namespace sorvida {

namespace {

using Action = Error::Action;
using Reason = Error::Reason;

// Turns an Error into the English text the command line prints. describe() first gets the words of
// the failure from inner(), then sets them in a sentence chosen by the action, with the file or
// folder it concerned. inner() calls describe() again when the error has a cause, so a chain of
// errors reads from the outermost action to the innermost failure. Without a cause the words come
// from the reason, from the error's values and from its numeric code.
std::string quoted(const std::filesystem::path& p) { return "“" + p.filename().string() + "”"; }

// Shows the whole path where quoted() shows only the last part. A folder needs this: the last part
// says little about where it is, and it is empty for a path that ends in a slash.
std::string quotedFolder(const std::filesystem::path& p) { return "“" + p.string() + "”"; }

// The values are read by position, and each reason below fixes what its positions mean. A missing
// one reads as empty text, so an error made with too few values still gives a message.
std::string value(const Error& e, std::size_t i) {
    return i < e.values.size() ? e.values[i] : std::string();
}

// The system's or FFmpeg's words for the code.
std::string codeText(int code) {
    // The sign tells the two kinds of code apart: positive is an errno value, negative is an
    // FFmpeg error, and 0 means there is no code and gives empty text.
    if (code > 0) {
        return std::strerror(code);
    }
    return code < 0 ? media::errorText(code) : std::string();
}

// Where the movie writer stopped, with FFmpeg's words for the code.
std::string movieStep(const Error& e, const std::string& step) {
    // Only a negative code adds words. With code 0 the step stands alone, as in "could not write",
    // with no colon left hanging.
    return e.code < 0 ? step + ": " + codeText(e.code) : step;
}

// Adds the full stop itself, so `why` is passed without one.
std::string notAProject(const Error& e, const std::string& why) {
    return quoted(e.path) + " is not a Sorvida project: " + why + ".";
}

// The first value in quotes: the name of a field in some reasons, the unknown word found in the
// file in others.
std::string field(const Error& e) { return "“" + value(e, 0) + "”"; }

// The words of the failure itself, without what was being done.
std::string reasonText(const Error& e) {
    // Most of these are fragments without a capital or a full stop, because describe() sets them
    // inside a sentence. There is no default, so a compiler can warn when a new reason has no
    // words.
    switch (e.reason) {
        // Empty when the code is 0 too; the actions that can do without a message test for that.
        case Reason::none: return codeText(e.code);
        case Reason::notEnoughMemory: return "not enough memory";
        case Reason::outOfMemory: return "out of memory";
        case Reason::unexpected: return value(e, 0).empty() ? "unknown error" : value(e, 0);
        case Reason::notRegularFile: return "not a regular file";
        case Reason::tooLarge: return "too large";
        // The output reasons start with a verb because Action::output puts the file name in front:
        // “a.png” is read-only.
        case Reason::outputNotRegular: return "is not a regular file";
        case Reason::outputIsInput: return "is one of the inputs";
        case Reason::outputReadOnly: return "is read-only";
        case Reason::outputIsTheVideo: return "is the video itself";
        case Reason::outputEmpty: return "is empty";
        case Reason::notSingleMedia: return "not a single song or video file (" + value(e, 0) + ")";
        case Reason::noAudioStream: return "no audio stream";
        case Reason::noVideoStream: return "no video stream";
        case Reason::noAudioDecoder: return "no decoder for the audio stream";
        case Reason::noVideoDecoder: return "no decoder for the video stream";
        case Reason::audioDecoderSetup: return "cannot set up the audio decoder";
        case Reason::audioDecoderOpen: return "cannot open the audio decoder";
        case Reason::videoDecoderSetup: return "cannot set up the video decoder";
        case Reason::unsupportedSampleFormat: return "unsupported output format";
        case Reason::badTimeRange: return "bad time range";
        case Reason::unusablePictureSize: return "a picture of an unusable size";
        case Reason::unconvertiblePictures: return "pictures that cannot be converted";
        case Reason::pictureNotConverted: return "a picture could not be converted";
        case Reason::unsupportedAudioSettings: return "unsupported audio settings";
        case Reason::noContainer: return "no container for this file name";
        case Reason::noAacEncoder: return "no AAC encoder available";
        case Reason::aacNoFloatSamples: return "the AAC encoder takes no float samples";
        case Reason::aacRateUnsupported:
            // The value is the sample rate as text: "44100" gives "the AAC encoder does not
            // support 44100 Hz".
            return "the AAC encoder does not support " + value(e, 0) + " Hz";
        case Reason::aacEncoderOpen: return "cannot open the AAC encoder";
        case Reason::audioStreamSetup: return "cannot describe the audio stream";
        case Reason::fileCreate: return "cannot create the file";
        case Reason::fileHeader: return "cannot write the file header";
        case Reason::fileAlreadyFinished: return "the file is already finished";
        case Reason::partialSampleFrame: return "a partial frame of samples";
        case Reason::sampleBuffering: return "cannot buffer samples";
        case Reason::bufferedSamplesRead: return "cannot read buffered samples";
        case Reason::encoderRefusedAudio: return "the encoder refused audio";
        case Reason::encoderFailed: return "the encoder failed";
        case Reason::audioWrite: return "cannot write audio";
        case Reason::fileFinish: return "cannot finish the file";
        case Reason::fileClose: return "cannot close the file";
        case Reason::encoderStart:
            return movieStep(e, "could not start the " + value(e, 0) + " encoder");
        case Reason::movieStart: return movieStep(e, "could not start");
        case Reason::noH264Encoder: return "could not start: no H.264 encoder";
        case Reason::noMovieAacEncoder: return "could not start: no AAC encoder";
        case Reason::movieEncode: return movieStep(e, "could not encode");
        case Reason::movieWrite: return movieStep(e, "could not write");
        case Reason::movieEncodeSound: return movieStep(e, "could not encode the sound");
        case Reason::movieFinish: return movieStep(e, "could not finish");
        case Reason::atFrame: return "frame " + value(e, 0);
        case Reason::unknownPlace: return "unknown";
        case Reason::stoppedBeforeEnd: return "stopped before the end";
        case Reason::copyRemoved:
            return "the copy of photo " + value(e, 0) + " was removed from the working folder";
        case Reason::photoUnreadable:
            // The code's words are already part of this reason, unlike those that leave the code
            // to inner().
            return "photo " + value(e, 0) + " could not be read (" + codeText(e.code) + ")";
        // The project reasons from here on are whole sentences that name the file and end in a
        // full stop, so they read properly under Action::none, which adds nothing.
        case Reason::projectNotObject: return notAProject(e, "it holds no project");
        case Reason::projectNoFormat: return notAProject(e, "it has no format number");
        case Reason::projectFormatUnknown:
            return notAProject(e, "its format number " + value(e, 0) + " is not one Sorvida wrote");
        case Reason::projectTooNew:
            // Value 0 is the format found in the file and value 1 the newest this program opens:
            // with "5" and "3" it says project format 5, and opens format 3 and older.
            return quoted(e.path) + " was made by a newer Sorvida (project format " + value(e, 0) +
                   "); this version opens format " + value(e, 1) +
                   " and older. Update Sorvida to open it.";
        case Reason::projectTooLarge:
            return notAProject(e, "it is larger than " + value(e, 0) + " MB");
        case Reason::projectNestedTooDeeply: return notAProject(e, "it is nested too deeply");
        case Reason::projectNotJson: return notAProject(e, "it is not JSON text");
        case Reason::projectUnreadableJson:
            return notAProject(e, "it is not JSON text Sorvida can read");
        case Reason::projectFieldNotText: return notAProject(e, field(e) + " must be text");
        case Reason::projectFieldNotFileName:
            return notAProject(e, field(e) + " must be a file name");
        case Reason::projectFieldBadFileName:
            return notAProject(e, field(e) + " is not a file name");
        case Reason::projectFieldOutOfRange:
            // Three values: the field, then the lowest and the highest number allowed.
            return notAProject(
                e, field(e) + " must be a number from " + value(e, 1) + " to " + value(e, 2));
        case Reason::projectPhotosNotList: return notAProject(e, "“photos” must be a list");
        case Reason::projectTooManyPhotos:
            return notAProject(e, "it names more than " + value(e, 0) + " photos");
        case Reason::projectPhotoNoPath:
            return notAProject(e, field(e) + " must be a photo with a path");
        case Reason::projectUnknownStyle:
            // For the style, effect and destination, field() quotes the name that was not
            // recognised, not the key it stood under.
            return notAProject(e, "it names a style Sorvida does not have, " + field(e));
        case Reason::projectUnknownEffect:
            return notAProject(e, "it names an effect Sorvida does not have, " + field(e));
        case Reason::projectUnknownDestination:
            return notAProject(e, "it names a destination Sorvida does not have, " + field(e));
        case Reason::projectBadPace:
            return notAProject(e, "“pace” must be slower, normal or faster");
        case Reason::projectMusicNotObject: return notAProject(e, "“music” must be an object");
        case Reason::projectBadMusicMode:
            return notAProject(e, "“music.mode” must be ours, mine, video or none");
        case Reason::projectBadTrack: return notAProject(e, "“music.track” must be a song's id");
        case Reason::projectWordsNotObject: return notAProject(e, "“words” must be an object");
        case Reason::projectNameNotText:
            return quoted(e.path) +
                   " could not be saved: the name of one of its files is not UTF-8 text";
        // The text was made by whoever raised the error and passes through unchanged.
        case Reason::commandLine: return value(e, 0);
    }
    // Only a reason outside the enumerators gets here; its code is all there is to tell.
    return codeText(e.code);
}

// The words of the failure inside an action: the cause's whole sentence, or
// the failure's own words.
std::string inner(const Error& e) {
    // The cause replaces this error's own reason and code, which are not printed. Its sentence may
    // itself hold the words of a deeper cause.
    if (e.cause) {
        return describe(*e.cause);
    }
    // Only a write adds the code after the reason: fileCreate with code 13 gives "cannot create
    // the file (Permission denied)" on Linux. Reason::none is left out because its words already
    // are the code's, which would then appear twice.
    if (e.action == Action::write && e.reason != Reason::none && e.code != 0) {
        return reasonText(e) + " (" + codeText(e.code) + ")";
    }
    return reasonText(e);
}

}  // namespace

// The sentences differ in capitals, quotes and full stops from action to action, so each has to be
// kept as it is, byte for byte.
std::string describe(const Error& e) {
    const std::string name = e.path.filename().string();
    const std::string message = inner(e);
    switch (e.action) {
        // With no action the path is not added; a reason that needs the file's name puts it in
        // itself.
        case Action::none: return message;
        case Action::open: return "cannot open " + name + ": " + message;
        case Action::read: return "cannot read " + name + ": " + message;
        // Gives the full path, where open and read give only the file name.
        case Action::write: return "Could not write " + e.path.string() + ": " + message;
        case Action::output: return quoted(e.path) + " " + message;
        case Action::save: return "could not save " + quoted(e.path) + " (" + message + ")";
        case Action::copy: return quoted(e.path) + " could not be copied (" + message + ")";
        case Action::writeInto:
            // Without any words for the failure the brackets go too, so the sentence never ends in
            // "()".
            return "could not write to " + quotedFolder(e.path) +
                   (message.empty() ? "" : " (" + message + ")");
        case Action::makeWorkFolder:
            return "could not make a private working folder in " + quotedFolder(e.path) + " (" +
                   message + ")";
        case Action::makePhotoFolder:
            return "could not make a folder for the copies in " + quotedFolder(e.path) + " (" +
                   message + ")";
        case Action::readSound:
            return "The sound of " + quoted(e.path) + " could not be read" +
                   (message.empty() ? "" : ": " + message) + ".";
        case Action::makeVideo:
            // The kind is tested before the message is used, so this sentence replaces whatever
            // the reason or the cause said.
            if (e.kind == Error::Kind::noSound) {
                return "That video has no sound to use.";
            }
            return "The video could not be made: " + message;
        case Action::takeInPhotos: return "Your photos could not be taken in: " + message + ".";
        case Action::useSong: return "Your song could not be used: " + message + ".";
        case Action::useVideo: return "Your video could not be used: " + message + ".";
    }
    // Reached only by an action outside the enumerators; the words of the failure are still
    // returned.
    return message;
}

}  // namespace sorvida
