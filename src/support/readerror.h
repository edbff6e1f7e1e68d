// The one error type of the file readers: what is wrong with a file and where, the file and the
// line (from 1) or the byte offset. Every reader that refuses a file carries its reason in a
// ReadError, whatever status code its callers return (those codes stay as they are); the message a person
// reads is ReadError::message(): "room.txt, line 12: \"abc\" is not a number".
//
// Readers that stop at the first fault throw it from deep inside and catch it at their entry
// point; readers that check step by step keep one and fill it at the first fault (fail keeps the
// first, so a follow-on failure never replaces the root cause).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct ReadError {
    static constexpr uint64_t kNoOffset = UINT64_MAX;

    std::string file;            // the file's name (or path) as the reader names it; may be empty
    std::size_t line = 0;        // the line, from 1; 0 when the place is a byte offset or unknown
    uint64_t offset = kNoOffset; // the byte offset from the file's start, when the place is a byte
    std::string what;            // what is wrong, in English, without a final stop

    static ReadError AtLine(std::string file, std::size_t line, std::string what) {
        return ReadError{std::move(file), line, kNoOffset, std::move(what)};
    }
    // A fault of the whole file, at no one place in it (it cannot be read, memory ran out).
    static ReadError InFile(std::string file, std::string what) {
        return ReadError{std::move(file), 0, kNoOffset, std::move(what)};
    }
    static ReadError AtByte(std::string file, uint64_t offset, std::string what) {
        return ReadError{std::move(file), 0, offset, std::move(what)};
    }

    bool failed() const { return !what.empty(); }
    // Sets the error unless one is set already; false, for `return error.fail(...)`.
    bool fail(const ReadError &e) {
        if (!failed()) *this = e;
        return false;
    }
    // "file, line N: what", "file, byte N: what" or "file: what" (without the file when it has
    // none); control characters quoted from a file show as '?', so the message stays one line.
    std::string message() const;
};
