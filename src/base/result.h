// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A value or an error, the shape of std::expected (which g++ 12 lacks).
// Errors are values: a failure says what kind it is, why (the system's or the
// library's code for it, or a reason of our own), what was being done and to
// which file, once. The core words no failure: each front end makes the
// sentence its user reads from these, in its user's language.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace sorvida {

struct Error {
    // What callers tell apart.
    enum class Kind : std::uint8_t {
        other,
        storage,   // the disk or a folder refused: full, read-only, not allowed, failing
        notFound,  // no such file or folder
        badInput,  // a file that is not what it should be: not a regular file, too large, not media
        noSound,   // a file without the sound it was meant to give
        noMemory,  // memory or threads ran out
        usage,     // a command line that asks for what cannot be
    };

    // What was being done to `path`. The last four are what the user asked
    // for; the failure inside is `cause` (see within()).
    enum class Action : std::uint8_t {
        none,
        open,             // opening the file `path`
        read,             // reading it
        write,            // writing it
        output,           // `path` is a place a result may not go
        save,             // saving the project file `path`
        copy,             // copying `path` (a photo or song the user picked)
        writeInto,        // writing a new file into the folder `path`
        makeWorkFolder,   // making the private working folder in `path`
        makePhotoFolder,  // making the folder for the copies in `path`
        readSound,        // reading the sound of `path`
        makeVideo,
        takeInPhotos,
        useSong,
        useVideo,
    };

    // Why, when `code` alone does not say it. `values` holds what the
    // sentence names (see each), as data: numbers, ids, field names.
    enum class Reason : std::uint8_t {
        none,             // the system's or the library's code says it
        notEnoughMemory,  // memory or threads ran out
        outOfMemory,      // a library could not allocate
        unexpected,       // an exception no one expected; values: what it said
        notRegularFile,   // a device, a folder, a pipe
        tooLarge,
        // A place a result may not go.
        outputNotRegular,
        outputIsInput,
        outputReadOnly,
        outputIsTheVideo,  // a copy of a video over the video itself
        outputEmpty,       // an empty name
        // Media files.
        notSingleMedia,  // a playlist and the like; values: the format's own name
        noAudioStream,
        noVideoStream,
        noAudioDecoder,
        noVideoDecoder,
        audioDecoderSetup,
        audioDecoderOpen,
        videoDecoderSetup,
        unsupportedSampleFormat,
        badTimeRange,
        unusablePictureSize,
        unconvertiblePictures,
        pictureNotConverted,
        // Writing a song file.
        unsupportedAudioSettings,
        noContainer,
        noAacEncoder,
        aacNoFloatSamples,
        aacRateUnsupported,  // values: the rate in Hz
        aacEncoderOpen,
        audioStreamSetup,
        fileCreate,
        fileHeader,
        fileAlreadyFinished,
        partialSampleFrame,
        sampleBuffering,
        bufferedSamplesRead,
        encoderRefusedAudio,
        encoderFailed,
        audioWrite,
        fileFinish,
        fileClose,
        // Writing the movie: where it stopped.
        encoderStart,  // values: the encoder's name
        movieStart,
        noH264Encoder,
        noMovieAacEncoder,
        movieEncode,
        movieWrite,
        movieEncodeSound,
        movieFinish,
        atFrame,  // values: the frame's number
        unknownPlace,
        stoppedBeforeEnd,
        // The copies a make reads.
        copyRemoved,      // values: the photo's number (from 1)
        photoUnreadable,  // values: the photo's number (from 1); `code` says why
        // A project file that is not one (the file is `path`).
        projectNotObject,
        projectNoFormat,
        projectFormatUnknown,  // values: the format number
        projectTooNew,         // values: its format number, the newest this version reads
        projectTooLarge,       // values: the limit in MB
        projectNestedTooDeeply,
        projectNotJson,
        projectUnreadableJson,
        projectFieldNotText,      // values: the field
        projectFieldNotFileName,  // values: the field
        projectFieldBadFileName,  // values: the field
        projectFieldOutOfRange,   // values: the field, the least, the most
        projectPhotosNotList,
        projectTooManyPhotos,       // values: the most
        projectPhotoNoPath,         // values: the field
        projectUnknownStyle,        // values: the id
        projectUnknownEffect,       // values: the id
        projectUnknownDestination,  // values: the id
        projectBadPace,
        projectMusicNotObject,
        projectBadMusicMode,
        projectBadTrack,
        projectWordsNotObject,
        projectNameNotText,  // saving: a file's name is not UTF-8
        // The command line's own line, made by the command line alone; values: the line.
        commandLine,
    };

    Kind kind = Kind::other;
    int code = 0;  // the errno (> 0) or FFmpeg's AVERROR (< 0), 0 when there is none
    Reason reason = Reason::none;
    std::filesystem::path path;  // the file or folder concerned; may be empty
    Action action = Action::none;
    std::vector<std::string> values;     // what `reason` names
    std::shared_ptr<const Error> cause;  // the failure inside `action`

    bool operator==(const Error& other) const;
};

// `inner` as the reason `action` failed: the same kind, code and file (or
// `path`, when the action is about another), with `inner` as the cause.
Error within(Error::Action action, const Error& inner);
Error within(Error::Action action, const Error& inner, std::filesystem::path path);

// The innermost cause of `error` (itself when it has none).
const Error& innermost(const Error& error);

// The kind of a system error number.
Error::Kind kindOfErrno(int errnoValue);

// A system error, doing `action` to `path`.
Error systemError(int errnoValue, std::filesystem::path path = {},
                  Error::Action action = Error::Action::none);

// A failure for `reason`, doing `action` to `path`.
Error failure(Error::Kind kind, Error::Reason reason, std::filesystem::path path = {},
              Error::Action action = Error::Action::none, std::vector<std::string> values = {});

// Memory or threads ran out.
Error outOfMemory();

// An exception no one expected, caught where a thread's work ends.
Error unexpected(const std::exception_ptr& failure);

template <typename T>
class Result {
  public:
    using value_type = T;
    using error_type = Error;

    Result(T value) : data_(std::move(value)) {}      // NOLINT(google-explicit-constructor)
    Result(Error error) : data_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

    bool ok() const { return data_.index() == 0; }
    bool has_value() const { return ok(); }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(data_); }
    const T& value() const& { return std::get<0>(data_); }
    T&& value() && { return std::get<0>(std::move(data_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    template <typename U>
    T value_or(U&& fallback) const& {
        return ok() ? value() : static_cast<T>(std::forward<U>(fallback));
    }
    template <typename U>
    T value_or(U&& fallback) && {
        return ok() ? std::move(*this).value() : static_cast<T>(std::forward<U>(fallback));
    }

    Error& error() & { return std::get<1>(data_); }
    const Error& error() const& { return std::get<1>(data_); }
    Error&& error() && { return std::get<1>(std::move(data_)); }

    // Equal to a value when it holds an equal one, as std::expected.
    template <typename U>
    requires(!std::is_same_v<U, Result>) friend bool operator==(const Result& r, const U& v) {
        return r.ok() && r.value() == v;
    }

  private:
    std::variant<T, Error> data_;
};

// Result of an operation that yields nothing on success.
template <>
class Result<void> {
  public:
    using value_type = void;
    using error_type = Error;

    Result() = default;
    Result(Error error) : error_(std::move(error)), ok_(false) {}  // NOLINT

    bool ok() const { return ok_; }
    bool has_value() const { return ok_; }
    explicit operator bool() const { return ok_; }

    Error& error() & { return error_; }
    const Error& error() const& { return error_; }
    Error&& error() && { return std::move(error_); }

  private:
    Error error_;
    bool ok_ = true;
};

}  // namespace sorvida
