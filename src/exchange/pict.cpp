// The PICT reader (see pict.h).
#include "exchange/pict.h"

#include "platform/mainwindow.h"

#include <algorithm>
#include <cmath>

#include <filesystem>
#include <fstream>

namespace {

// A cursor over the picture's bytes; every read checks the bytes left.
struct Reader {
    // p advances and left shrinks by the same amount, so size - left is the offset from the
    // picture's start; PictPlay relies on this for word alignment.
    const uint8_t *p;
    std::size_t left;
    // Once false it stays false, and all later reads give 0 without moving. A caller can thus read
    // several fields and test ok once.
    bool ok = true;

    bool need(std::size_t n) {
        if (!ok || n > left) ok = false;
        return ok;
    }
    uint8_t u8() {
        if (!need(1)) return 0;
        --left;
        return *p++;
    }
    int8_t s8() { return static_cast<int8_t>(u8()); }
    // Big-endian: the bytes 0x01 0x02 give 0x0102. The high byte is read in a statement of its own
    // because the operands of | have no fixed order of evaluation.
    uint16_t u16() {
        const uint16_t hi = u8();
        return static_cast<uint16_t>(hi << 8 | u8());
    }
    int16_t s16() { return static_cast<int16_t>(u16()); }
    uint32_t u32() {
        const uint32_t hi = u16();
        return hi << 16 | u16();
    }
    // Skips all n bytes or none; asking for more than is left only clears ok.
    void skip(std::size_t n) {
        if (need(n)) p += n, left -= n;
    }
    // The vertical coordinate comes first in the data. Braces evaluate left to right, and v is
    // read before them.
    Point point() {
        const int16_t v = s16();
        return Point{v, s16()};
    }
    Rect rect() {
        const int16_t top = s16(), left_ = s16(), bottom = s16(), right = s16();
        return Rect{top, left_, bottom, right};
    }
    // A length byte, then that many characters, so at most 255. The length is checked before the
    // bytes are copied.
    std::string text() {
        const uint8_t n = u8();
        if (!need(n)) return {};
        std::string s(reinterpret_cast<const char *>(p), n);
        skip(n);
        return s;
    }
};

int16_t plus(int16_t a, int b) {
    return static_cast<int16_t>(a + b);
}

} // namespace

bool PictFrame(const uint8_t *data, std::size_t size, Rect *frame) {
    // Two bytes of size and eight of rectangle: ten bytes are the least that gives true. *frame is
    // written in either case, with zeros for what was missing.
    Reader r{data, size};
    r.u16();
    *frame = r.rect();
    return r.ok;
}

bool PictPlay(const uint8_t *data, std::size_t size, PictReceiver &out, std::string *why) {
    Reader r{data, size};
    r.u16(); // the picture's size (its low 16 bits only: not to be trusted)
    r.rect();
    // The state lives across operations: an opcode that changes size, colour or location affects
    // all drawing after it until it is changed again.
    PictPen pen;
    // The shapes the "same" opcodes refer back to; they carry no coordinates of their own.
    Rect lastRect{0, 0, 0, 0}, lastOval{0, 0, 0, 0};
    std::vector<Point> lastPoly;
    bool version2 = false;
    auto stop = [&](const std::string &reason) {
        if (why) *why = reason;
        return false;
    };
    for (std::size_t ops = 0; ops < kPictMaxOps; ++ops) {
        // A text operation at an even offset with 2 characters takes 2 + 4 + 1 + 2 = 9 bytes, so
        // one pad byte follows; with 3 characters it takes 10 and none does.
        if (version2 && ((size - r.left) & 1)) r.skip(1); // opcodes of version 2 are word-aligned
        const uint16_t op = version2 ? r.u16() : r.u8();
        if (!r.ok) return stop("the picture ends without its end opcode");
        switch (op) {
        case 0x0000:
        case 0x001C:
        case 0x001E:
            break;
        case 0x0011: // the version: 1 (one byte), or 0x02FF for version 2
            // A version 2 picture is entered in one-byte mode: its bytes 00 11 02 FF are read as
            // an empty operation, the version opcode, the 2 and the skipped FF. Only then do
            // opcodes become two bytes wide, at offset 14, which is even.
            if (r.u8() == 0x02) {
                r.skip(1);
                version2 = true;
            }
            break;
        case 0x0001: // clip region
        case 0x002C:
        case 0x002E: {
            const uint16_t n = r.u16();
            // A region's length counts its own two bytes, so n = 10 leaves 8 to skip; the other
            // two opcodes count only the data that follows.
            r.skip(op == 0x0001 ? (n >= 2 ? n - 2u : 0u) : n);
            break;
        }
        // The groups that only skip carry state no receiver is given. Their lengths must still be
        // exact, or the next opcode would be read from the middle of the data.
        case 0x0003:
        case 0x0005:
        case 0x0008:
        case 0x0015:
        case 0x0016:
        case 0x00A0:
            r.skip(2);
            break;
        case 0x0004:
            r.skip(1);
            break;
        case 0x0006:
        case 0x000B:
        case 0x000C:
        case 0x000E:
        case 0x000F:
            r.skip(4);
            break;
        case 0x0002:
        case 0x0009:
        case 0x000A:
        case 0x0010:
            r.skip(8);
            break;
        case 0x0007:
            pen.size = r.point();
            break;
        case 0x000D:
            pen.textSize = r.s16();
            break;
        case 0x001A: {
            const uint16_t red = r.u16(), green = r.u16();
            pen.colour = RGBColor{red, green, r.u16()};
            break;
        }
        case 0x001B:
        case 0x001D:
        case 0x001F:
            r.skip(6);
            break;
        case 0x0020: { // line from a point to a point
            const Point a = r.point(), b = r.point();
            // Leaves only the switch; the test after it then ends the playback. A half-read
            // operation therefore never reaches the receiver.
            if (!r.ok) break;
            pen.location = a;
            out.line(pen, a, b);
            // The end point becomes the pen location, from which the opcodes without a start point
            // (0x0021 and 0x0023) continue.
            pen.location = b;
            break;
        }
        case 0x0021: {
            const Point b = r.point();
            if (!r.ok) break;
            out.line(pen, pen.location, b);
            pen.location = b;
            break;
        }
        case 0x0022: {
            const Point a = r.point();
            // The horizontal offset comes first here, unlike in a point. From v 100, h 50 the
            // bytes 10 and -5 lead to v 95, h 60.
            const int8_t dh = r.s8(), dv = r.s8();
            if (!r.ok) break;
            const Point b{plus(a.v, dv), plus(a.h, dh)};
            pen.location = a;
            out.line(pen, a, b);
            pen.location = b;
            break;
        }
        case 0x0023: {
            const int8_t dh = r.s8(), dv = r.s8();
            if (!r.ok) break;
            const Point b{plus(pen.location.v, dv), plus(pen.location.h, dh)};
            out.line(pen, pen.location, b);
            pen.location = b;
            break;
        }
        case 0x0028: { // text at a location
            pen.location = r.point();
            const std::string t = r.text();
            if (r.ok) out.text(pen, t);
            break;
        }
        case 0x0029:
        case 0x002A:
        case 0x002B: {
            // 0x0029 moves horizontally, 0x002A vertically, 0x002B both. The offsets are unsigned,
            // 0 to 255, and count from the last location, which the drawn text itself does not
            // advance.
            const int dh = op != 0x002A ? r.u8() : 0, dv = op != 0x0029 ? r.u8() : 0;
            pen.location = Point{plus(pen.location.v, dv), plus(pen.location.h, dh)};
            const std::string t = r.text();
            if (r.ok) out.text(pen, t);
            break;
        }
        case 0x00A1: {
            // Two bytes are passed over, then a length word says how much data follows.
            r.skip(2);
            r.skip(r.u16());
            break;
        }
        case 0x00FF:
            return true;
        case 0x0C00:
            r.skip(24);
            break;
        default:
            // The low three bits are the verb, bit 3 means "same shape as before", and the upper
            // part picks the shape. 0x59 gives shape 2, verb 1 and the bit set: paint the last
            // oval again.
            if (op >= 0x0030 && op <= 0x005C && (op & 0x7) <= 4) { // rectangles, rounded ones, ovals
                const int verb = op & 0x7;
                const bool same = op & 0x8;
                const int shape = (op - 0x30) >> 4; // 0 rect, 1 rounded rect, 2 oval
                Rect &last = shape == 2 ? lastOval : lastRect;
                if (!same) last = r.rect();
                if (!r.ok) break;
                // A rounded rectangle reaches no receiver, but it has already replaced lastRect,
                // which plain rectangles share.
                if (shape == 2)
                    out.oval(pen, verb, last);
                else if (shape == 0)
                    out.rect(pen, verb, last);
                break;
            }
            if (op >= 0x0060 && op <= 0x006C && (op & 0x7) <= 4) { // arcs: not drawn
                // A rectangle of 8 bytes and two angles of 2 each; the "same" form has the angles
                // only.
                r.skip((op & 0x8) ? 4 : 12);
                break;
            }
            if (op >= 0x0070 && op <= 0x007C && (op & 0x7) <= 4) { // polygons
                if (!(op & 0x8)) {
                    const uint16_t n = r.u16();
                    // n counts its own two bytes and the 8-byte bounding box, so less than 10 is
                    // malformed. Checking the whole length here keeps the loop from storing points
                    // that are not there; n = 22 gives (22 - 10) / 4 = 3 points.
                    if (n < 10 || !r.need(n - 2u)) {
                        r.ok = false;
                        break;
                    }
                    r.rect();
                    lastPoly.clear();
                    for (std::size_t k = 0; k < (n - 10u) / 4; ++k)
                        lastPoly.push_back(r.point());
                    r.skip((n - 10u) % 4);
                }
                // The "same" form sends the stored points again, an empty list when no polygon
                // came before.
                if (r.ok) out.poly(pen, op & 0x7, lastPoly);
                break;
            }
            if (op >= 0x0080 && op <= 0x008C && (op & 0x7) <= 4) { // regions: not drawn
                if (!(op & 0x8)) {
                    const uint16_t n = r.u16();
                    r.skip(n >= 2 ? n - 2u : 0u);
                }
                break;
            }
            // These ranges count only in version 2. In version 1 such a code falls through to the
            // stop below, since its length is not known there.
            if (version2 && ((op >= 0x0017 && op <= 0x0019) || (op >= 0x003D && op <= 0x003F) ||
                             (op >= 0x004D && op <= 0x004F) || (op >= 0x005D && op <= 0x005F) ||
                             (op >= 0x007D && op <= 0x007F) || (op >= 0x008D && op <= 0x008F) ||
                             (op >= 0x00B0 && op <= 0x00CF) || (op >= 0x8000 && op <= 0x80FF)))
                break; // reserved, no data
            if (version2 &&
                ((op >= 0x0024 && op <= 0x0027) || op == 0x002F || (op >= 0x0092 && op <= 0x0097) ||
                 (op >= 0x009C && op <= 0x009F) || (op >= 0x00A2 && op <= 0x00AF))) {
                r.skip(r.u16());
                break;
            }
            if (version2 && ((op >= 0x00D0 && op <= 0x00FE) || op >= 0x8100)) {
                r.skip(r.u32());
                break;
            }
            if (version2 && op >= 0x0100 && op <= 0x7FFF) {
                // The high byte is the number of data words: 0x0200 is followed by 2 * 2 = 4
                // bytes.
                r.skip(std::size_t(op >> 8) * 2);
                break;
            }
            return stop("the picture holds an operation this reader does not play (opcode " +
                        std::to_string(op) + ")");
        }
        if (!r.ok) return stop("the picture ends inside an operation");
    }
    return stop("the picture holds too many operations");
}

bool OpenPICTFile(const std::string &path, std::vector<uint8_t> *picture) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    constexpr std::uintmax_t kMaxPictBytes = 64u * 1024u * 1024u;
    // At least 11 bytes must follow the header, and the upper limit is tested before the buffer is
    // sized from the file.
    if (ec || size <= kPictFileHeader + 10 || size > kMaxPictBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(static_cast<std::streamoff>(kPictFileHeader));
    picture->resize(static_cast<std::size_t>(size - kPictFileHeader));
    in.read(reinterpret_cast<char *>(picture->data()), static_cast<std::streamsize>(picture->size()));
    Rect frame;
    // A short read counts as failure. The buffer is already resized by then, so its contents mean
    // something only when the result is true.
    return static_cast<std::size_t>(in.gcount()) == picture->size() &&
           PictFrame(picture->data(), picture->size(), &frame);
}

bool GetBitmapPICT(const Rect &frame, platform::ImagePixels *out) {
    platform::ImagePixels shot;
    int32_t viewLeft = 0, viewTop = 0;
    double ratio = 1.0;
    if (!platform::grabMainWindow(&shot, &viewLeft, &viewTop, &ratio)) return false;
    // Written as a negation so that NaN is caught as well.
    if (!(ratio >= 1.0) || !std::isfinite(ratio)) ratio = 1.0;
    // The frame in view pixels, from the view's corner on, inside the grabbed window (whose pixels
    // are device pixels, ratio of them to a view pixel each way).
    const int left = std::max<int>(frame.left, 0), top = std::max<int>(frame.top, 0);
    // At a ratio of 1.5 and corner 0, the view pixels 0, 1, 2 and 3 fall on device pixels 0, 1, 3
    // and 4.
    const auto device = [ratio](int viewPixel, int corner) {
        return corner + static_cast<int>(std::floor(viewPixel * ratio));
    };
    // The right and bottom edges are drawn back until the last pixel lies in the grab. At ratio 2,
    // corner 0 and a grab 200 wide, 150 shrinks to 100: pixel 99 maps to 198, pixel 100 would map
    // to 200.
    int right = frame.right, bottom = frame.bottom;
    while (right > left && device(right - 1, viewLeft) >= shot.width)
        --right;
    while (bottom > top && device(bottom - 1, viewTop) >= shot.height)
        --bottom;
    // Nothing is left to copy; *out has not been touched yet.
    if (right <= left || bottom <= top) return false;
    // One pixel per view pixel: the first device pixel under it.
    out->width = right - left;
    out->height = bottom - top;
    out->pixels.clear();
    out->pixels.reserve(static_cast<std::size_t>(out->width) * static_cast<std::size_t>(out->height));
    for (int v = top; v < bottom; ++v)
        for (int h = left; h < right; ++h)
            out->pixels.push_back(shot.at(device(h, viewLeft), device(v, viewTop)));
    return true;
}
