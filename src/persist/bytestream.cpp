// The byte writer.
#include "persist/bytestream.h"

#include <cerrno>
#include <new>

void ByteWriter::put(const void *p, std::size_t n) {
    if (status_ != noErr || n == 0) return;
    if (file_) {
        if (std::fwrite(p, 1, n, file_) != n) {
            status_ = SaveFile_StatusOfErrno(errno);
            return;
        }
    } else if (bytes_) {
        try {
            const auto *b = static_cast<const uint8_t *>(p);
            bytes_->insert(bytes_->end(), b, b + n);
        } catch (const std::bad_alloc &) {
            status_ = memFullErr;
            return;
        }
    }
    position_ += n;
}

void ByteWriter::fill(uint8_t byte, std::size_t n) {
    uint8_t block[512];
    std::memset(block, byte, sizeof block);
    while (n > 0 && status_ == noErr) {
        const std::size_t k = n < sizeof block ? n : sizeof block;
        put(block, k);
        n -= k;
    }
}
