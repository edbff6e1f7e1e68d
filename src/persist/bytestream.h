// Byte streams of the binary files: a writer that appends host-order memory images to a file or
// to memory and remembers its first failure, and a bounded reader over bytes already in memory
// that never reads past its end. Readers of project files and undo snapshots take the whole file
// into memory first, so every count can be checked against the bytes that are really there.
#pragma once

#include "platform/qdtypes.h"
#include "support/savefile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

class ByteWriter {
public:
    // Appends to an open file (its position is where writing starts).
    explicit ByteWriter(std::FILE *file) : file_(file) {}
    // Appends to a vector in memory.
    explicit ByteWriter(std::vector<uint8_t> *bytes) : bytes_(bytes) {}
    // Writes nothing and counts the bytes (position()): the size a file would have.
    ByteWriter() = default;

    void put(const void *p, std::size_t n);
    template <class T> void value(const T &v) { put(&v, sizeof v); }
    // n copies of one byte.
    void fill(uint8_t byte, std::size_t n);

    // noErr, or the status of the first write that failed (later writes do nothing).
    OSErr status() const { return status_; }
    uint64_t position() const { return position_; }

private:
    std::FILE *file_ = nullptr;
    std::vector<uint8_t> *bytes_ = nullptr;
    OSErr status_ = noErr;
    uint64_t position_ = 0;
};

class ByteReader {
public:
    ByteReader(const uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    std::size_t position() const { return pos_; }
    std::size_t size() const { return size_; }
    std::size_t remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ == size_; }
    // The bytes at the current position (valid for remaining() bytes).
    const uint8_t *here() const { return data_ + pos_; }

    // Copies n bytes and moves on; false (nothing copied, position unchanged) when fewer remain.
    bool take(void *out, std::size_t n) {
        if (n > remaining()) return false;
        std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    template <class T> bool value(T *out) { return take(out, sizeof *out); }
    // Moves on by n bytes; false when fewer remain.
    bool skip(std::size_t n) {
        if (n > remaining()) return false;
        pos_ += n;
        return true;
    }
    // Moves to an absolute position within the bytes; false beyond the end.
    bool seek(std::size_t at) {
        if (at > size_) return false;
        pos_ = at;
        return true;
    }
    // True when the next n bytes equal text, without moving.
    bool startsWith(const char *text, std::size_t n) const {
        return n <= remaining() && std::memcmp(data_ + pos_, text, n) == 0;
    }

private:
    const uint8_t *data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};
