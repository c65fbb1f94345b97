// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A value or an error, the shape of std::expected (which g++ 12 lacks).
// Errors are values: a failure says what kind it is, the system's or the
// library's code for it, what was being done and to which file, once. The
// sentence the user reads is made from those by describe(), and nowhere else.

#include <cstdint>
#include <filesystem>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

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

    // What was being done to `path`: with it, the shape of the sentence.
    enum class Action : std::uint8_t {
        none,            // message
        open,            // cannot open NAME: message
        read,            // cannot read NAME: message
        write,           // Could not write PATH: message
        output,          // “NAME” message  (a place a result may not go)
        save,            // could not save “NAME” (message)
        copy,            // “NAME” could not be copied (message)
        writeInto,       // could not write to “FOLDER”, then “ (message)” when there is one
        makeWorkFolder,  // could not make a private working folder in “FOLDER” (message)
        makePhotoFolder,  // could not make a folder for the copies in “FOLDER” (message)
        readSound,  // The sound of “NAME” could not be read, then “: message”, then “.”
        // What the user asked for, failed; `message` is the sentence of the
        // failure inside (see within()).
        makeVideo,     // The video could not be made: message (a noSound: its own sentence)
        takeInPhotos,  // Your photos could not be taken in: message.
        useSong,       // Your song could not be used: message.
        useVideo,      // Your video could not be used: message.
    };

    Kind kind = Kind::other;
    int code = 0;                // the errno or AVERROR, 0 when there is none
    std::string message;         // the words of the failure, without the file
    std::filesystem::path path;  // the file or folder concerned; may be empty
    Action action = Action::none;
};

// The sentence the user reads.
std::string describe(const Error& error);

// `inner` as the reason `action` failed: the same kind, code and file (or
// `path`, when the action is about another), with inner's sentence as the message.
Error within(Error::Action action, const Error& inner);
Error within(Error::Action action, const Error& inner, std::filesystem::path path);

// The kind of a system error number.
Error::Kind kindOfErrno(int errnoValue);

// A system error in the system's words (strerror), doing `action` to `path`.
Error systemError(int errnoValue, std::filesystem::path path = {},
                  Error::Action action = Error::Action::none);

// Memory or threads ran out: "not enough memory".
Error outOfMemory();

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
