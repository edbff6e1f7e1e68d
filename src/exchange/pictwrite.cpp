/*
 * Turns recorded drawing operations into one big-endian byte string. Writer appends to a single
 * buffer and supplies the number, point and rectangle encodings; PictWrite emits the header, then
 * maps each supported operation to an opcode with its operands. Recorded order is kept, because
 * pen, colour, font and clip settings apply to the shapes after them. The size field stands first
 * but is filled in last.
 */
#include "exchange/pictwrite.h"

#include "platform/canvas.h"
#include "support/unicode.h"

#include <algorithm>
#include <cstdint>

namespace {

using platform::OpKind;

struct Writer {
    std::string b;
    void u8(int v) { b.push_back(static_cast<char>(v & 0xFF)); }
    void u16(int v) {
        u8(v >> 8);
        u8(v);
    }
    // Clamping comes before the split into bytes, so 40000 becomes 32767 instead of wrapping to a
    // negative coordinate.
    void s16(int32_t v) { u16(std::clamp<int32_t>(v, -32768, 32767)); }
    void point(int32_t h, int32_t v) {
        // QuickDraw stores a point vertical first, the reverse of the parameter order.
        s16(v);
        s16(h);
    }
    void rect(const Rect &r) {
        s16(r.top), s16(r.left), s16(r.bottom), s16(r.right);
    }
    // Version 2 opcodes start on an even offset from the picture's start.
    void op(int code) {
        // Operands may leave an odd length: a text face takes 2 + 1 bytes, so the next opcode is
        // preceded by one zero byte.
        if (b.size() & 1) u8(0);
        u16(code);
    }
};

// Opcode offsets of the drawing verbs frame, paint, erase, invert.
int verbOf(OpKind k, OpKind frame) {
    // Relies on each shape's four kinds being consecutive in this order: InvertRect gives 3, hence
    // opcode 0x0033.
    return static_cast<int>(k) - static_cast<int>(frame);
}

} // namespace

std::string PictWrite(const platform::DisplayList &picture) {
    const Rect frame = picture.portRect();
    Writer w;
    w.u16(0); // size, patched at the end
    w.rect(frame);
    w.op(0x0011);
    w.u16(0x02FF);
    w.op(0x0C00); // version 2 header: original resolution and frame
    w.u16(0xFFFE), w.u16(0);
    w.u16(72), w.u16(0), w.u16(72), w.u16(0);
    w.rect(frame);
    w.u16(0), w.u16(0);
    for (const platform::DrawOp &d : picture.ops()) {
        switch (d.kind) {
        case OpKind::PenSize:
            w.op(0x0007), w.point(d.i[0], d.i[1]);
            break;
        case OpKind::ForeColor:
        case OpKind::BackColor:
            w.op(d.kind == OpKind::ForeColor ? 0x001A : 0x001B);
            w.u16(d.i[0]), w.u16(d.i[1]), w.u16(d.i[2]);
            break;
        case OpKind::TextFont:
            w.op(0x0003), w.s16(d.i[0]);
            break;
        case OpKind::TextSize:
            w.op(0x000D), w.s16(d.i[0]);
            break;
        case OpKind::TextFace:
            w.op(0x0004), w.u8(d.i[0]);
            break;
        case OpKind::ClipRect:
            // 10 is the byte size of a rectangular region: 2 for the size itself and 8 for the
            // rectangle.
            w.op(0x0001), w.u16(10), w.rect(d.rect);
            break;
        case OpKind::NoClip:
            w.op(0x0001), w.u16(10), w.rect(Rect{-32768, -32768, 32767, 32767});
            break;
        case OpKind::LineTo:
            // The start is held in i[2], i[3] and the end in i[0], i[1]; the opcode wants the
            // start first.
            w.op(0x0020), w.point(d.i[2], d.i[3]), w.point(d.i[0], d.i[1]);
            break;
        case OpKind::FrameRect:
        case OpKind::PaintRect:
        case OpKind::EraseRect:
        case OpKind::InvertRect:
            w.op(0x0030 + verbOf(d.kind, OpKind::FrameRect)), w.rect(d.rect);
            break;
        case OpKind::FrameOval:
        case OpKind::PaintOval:
        case OpKind::EraseOval:
        case OpKind::InvertOval:
            w.op(0x0050 + verbOf(d.kind, OpKind::FrameOval)), w.rect(d.rect);
            break;
        case OpKind::FramePoly:
        case OpKind::PaintPoly:
        case OpKind::ErasePoly:
        case OpKind::InvertPoly: {
            // A polygon's size field is 16 bits: longer polygons are cut at what it can hold.
            const std::size_t n = std::min<std::size_t>(d.points.size(), (32767 - 10) / 4);
            // Leaves before the opcode is written, so an empty polygon adds no bytes.
            if (n == 0) break;
            // Starts inside out, so the first point replaces all four sides.
            Rect box{32767, 32767, -32768, -32768};
            for (std::size_t i = 0; i < n; ++i) {
                box.top = std::min(box.top, d.points[i].v), box.bottom = std::max(box.bottom, d.points[i].v);
                box.left = std::min(box.left, d.points[i].h), box.right = std::max(box.right, d.points[i].h);
            }
            w.op(0x0070 + verbOf(d.kind, OpKind::FramePoly));
            // Counts itself, the box and 4 bytes per point: a triangle gives 22, the longest
            // polygon (8189 points) 32766.
            w.u16(static_cast<int>(10 + 4 * n));
            w.rect(box);
            for (std::size_t i = 0; i < n; ++i)
                w.point(d.points[i].h, d.points[i].v);
            break;
        }
        case OpKind::DrawText: {
            std::string text = Utf8ToMacRoman(d.text);
            // The length must fit one byte; cutting after the conversion to a single-byte encoding
            // cannot split a character.
            if (text.size() > 255) text.resize(255);
            w.op(0x0028), w.point(d.i[0], d.i[1]), w.u8(static_cast<int>(text.size()));
            w.b += text;
            break;
        }
        default:
            break; // pen moves are carried by the lines and texts; the path model has no picture form
        }
    }
    w.op(0x00FF);
    // Holds the low 16 bits of the total length, end opcode included.
    w.b[0] = static_cast<char>((w.b.size() >> 8) & 0xFF);
    w.b[1] = static_cast<char>(w.b.size() & 0xFF);
    return w.b;
}
