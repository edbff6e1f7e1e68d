// DXF entity writers (see dxfwrite.h).
#include "exchange/dxfwrite.h"

#include "exchange/dxfimport.h"
#include "support/strings.h"
#include "support/unicode.h"

#include <cstring>

namespace {

// Blanks of a layer or linetype name become '_', in place.
void underscoreBlanks(char *s) {
    for (; *s; ++s)
        if (*s == ' ') *s = '_';
}

// A real value with six decimals and a '.' whatever the locale.
void real(std::string *buf, double v) {
    *buf += FormatFixed(v, 6);
    *buf += kDxfEol;
}

// A group: the code right-aligned in `width` columns, then the value line.
void code(std::string *buf, int32_t c, int width) {
    // A code wider than the column is written whole, never cut; a narrower one is padded, so 8 in
    // 4 columns becomes three blanks and the digit.
    const std::string digits = std::to_string(c);
    if (static_cast<int>(digits.size()) < width)
        buf->append(static_cast<std::size_t>(width) - digits.size(), ' ');
    *buf += digits;
    *buf += kDxfEol;
}
void groupReal(std::string *buf, int32_t c, double v, int width = 4) {
    code(buf, c, width);
    real(buf, v);
}
void groupInt(std::string *buf, int32_t c, int32_t v, int width = 4) {
    code(buf, c, width);
    *buf += std::to_string(v);
    *buf += kDxfEol;
}
void groupText(std::string *buf, int32_t c, const char *v, int width = 4) {
    code(buf, c, width);
    *buf += v;
    *buf += kDxfEol;
}

// Group 6 unless the linetype is BYLAYER, then group 62 unless the colour is negative.
void linetypeAndColour(std::string *buf, char *linetype, int32_t colour) {
    // The blanks are replaced in the caller's own string, before the comparison, so linetype must
    // point to writable memory, not to a literal.
    underscoreBlanks(linetype);
    if (std::strcmp(linetype, kDxfByLayer) != 0) groupText(buf, 6, linetype);
    if (colour >= 0) groupInt(buf, 62, colour);
}

// The three axes lie 10 apart in the group codes: first = 11 gives 11, 21 and 31 for x, y and z.
// The product is formed in double, so scaling adds no float rounding before the value is printed.
void point(std::string *buf, int32_t first, float scale, const Point3D &p, int width = 4) {
    groupReal(buf, first, double(p.x) * scale, width);
    groupReal(buf, first + 10, double(p.y) * scale, width);
    groupReal(buf, first + 20, double(p.z) * scale, width);
}

// Writes the name without the group code 0 that must stand before it: that line was left at the
// end of the text by the previous entity or by DxfSectionHead.
void entityStart(std::string *buf, const char *name, char *layer) {
    underscoreBlanks(layer);
    *buf += name;
    *buf += kDxfEol;
    groupText(buf, 8, layer);
}

// Ends an entity by opening the next group, whose value is whatever is appended next: an entity
// name, VERTEX, SEQEND or the ENDSEC that starts kDxfSectionTail. Anything inserted between two
// writers must therefore begin with such a name.
constexpr const char *kNextGroup = "   0\r\n";

} // namespace

std::string DxfSectionHead(float scale) {
    std::string head = "   0\r\nSECTION\r\n   2\r\nHEADER\r\n"
                       "   9\r\n$ACADVER\r\n   1\r\nAC1009\r\n"
                       "   9\r\n$DWGCODEPAGE\r\n   3\r\nANSI_1252\r\n"
                       "   9\r\n$INSUNITS\r\n";
    groupInt(&head, 70, DxfUnitOfScale(scale));
    head += "   0\r\nENDSEC\r\n"
            "   0\r\nSECTION\r\n   2\r\nENTITIES\r\n   0\r\n";
    return head;
}

char *DxfExportName(char *s) {
    // One byte replaces one byte, so the buffer never grows. Convert a name only once: Mac OS
    // Roman 0x8E (e acute) becomes 0xE9, which a second pass would take for E grave and change to
    // 0xC8.
    for (char *c = s; *c; ++c) {
        const auto u = static_cast<unsigned char>(*c);
        if (u < 0x80) continue;
        const int code = UnicodeToWindows1252(MacRomanToUnicode(u));
        *c = code > 0 ? static_cast<char>(code) : '_';
    }
    return s;
}

void DXFFace(std::string *buf, float scale, int32_t count, const Point3D *corners, int32_t colour,
             char *layer) {
    entityStart(buf, "3DFACE", layer);
    if (colour >= 0) groupInt(buf, 62, colour);
    // corners must hold at least three points even when count is smaller, because n is raised to
    // 3; a count of 6 writes just the first four.
    const int32_t n = count < 3 ? 3 : count > 4 ? 4 : count;
    for (int32_t i = 0; i < n; ++i)
        point(buf, 10 + i, scale, corners[i]);
    if (n == 3) point(buf, 13, scale, corners[2]);
    *buf += kNextGroup;
}

void DXFPolyHeader(std::string *buf, int32_t colour, char *layer, char *linetype) {
    entityStart(buf, "POLYLINE", layer);
    linetypeAndColour(buf, linetype, colour);
}

void DXFPolyVertex(std::string *buf, float scale, const Point3D *p) {
    *buf += "VERTEX\r\n";
    point(buf, 10, scale, *p);
    *buf += kNextGroup;
}

void DXFPolyEnd(std::string *buf, const char * /*layer*/) {
    *buf += "SEQEND\r\n";
    *buf += kNextGroup;
}

void DXFPoly(std::string *buf, float scale, int32_t count, const Point3D *points, int32_t colour, char *layer,
             char *linetype, float /*thickness*/, int32_t closed) {
    // The order is fixed: header, flags, vertices, SEQEND. Group 70 adds up bits, 8 for a 3D
    // polyline and 1 for closed, so a closed outline needs no repeat of its first point.
    DXFPolyHeader(buf, colour, layer, linetype);
    // Flagged as 3D polylines: every vertex keeps its own height in other programs too.
    *buf += closed ? "  66\r\n1\r\n  70\r\n9\r\n   0\r\n" : "  66\r\n1\r\n  70\r\n8\r\n   0\r\n";
    for (int32_t k = 0; k < count; ++k)
        DXFPolyVertex(buf, scale, &points[k]);
    DXFPolyEnd(buf, layer);
}

void DXFArc(std::string *buf, float scale, const Point3D *centre, float radius, float startAngle,
            float endAngle, int32_t colour, char *layer, char *linetype, float thickness) {
    entityStart(buf, "ARC", layer);
    linetypeAndColour(buf, linetype, colour);
    groupReal(buf, 39, thickness);
    point(buf, 10, scale, *centre);
    groupReal(buf, 40, double(radius) * scale);
    groupReal(buf, 50, startAngle);
    groupReal(buf, 51, endAngle);
    *buf += kNextGroup;
}

void DXFCircle(std::string *buf, float scale, const Point3D *centre, float radius, int32_t colour,
               char *layer, char *linetype, float thickness) {
    entityStart(buf, "CIRCLE", layer);
    linetypeAndColour(buf, linetype, colour);
    groupReal(buf, 39, thickness);
    point(buf, 10, scale, *centre);
    groupReal(buf, 40, double(radius) * scale);
    *buf += kNextGroup;
}

void DXFLine(std::string *buf, float scale, const Point3D *start, const Point3D *end, int32_t colour,
             char *layer, char *linetype, float thickness) {
    entityStart(buf, "LINE", layer);
    linetypeAndColour(buf, linetype, colour);
    groupReal(buf, 39, thickness);
    point(buf, 10, scale, *start);
    point(buf, 11, scale, *end);
    *buf += kNextGroup;
}

void DXFText(std::string *buf, float scale, const Point3D *position, const char *text, int32_t colour,
             int32_t alignment, char *layer, float height, float rotation, float widthFactor, float oblique) {
    // TEXT bypasses entityStart, whose group 8 is 4 columns wide, so the layer's blanks have to be
    // replaced here as well.
    underscoreBlanks(layer);
    *buf += "TEXT\r\n";
    groupText(buf, 8, layer, 2);
    groupText(buf, 6, "CONTINUOUS", 2);
    if (colour >= 0) groupInt(buf, 62, colour, 3);
    // Right gives 72 = 2 and 73 = 2, centre 1 and 2, top 1 and 3. For left the values are computed
    // but not written, as the test below skips both groups.
    const int32_t h = alignment == kDxfAlignCentre || alignment == kDxfAlignTop ? 1 : 2;
    const int32_t v = alignment == kDxfAlignTop ? 3 : 2;
    if (alignment >= kDxfAlignCentre && alignment <= kDxfAlignTop) {
        groupInt(buf, 72, h, 3);
        groupInt(buf, 73, v, 3);
        point(buf, 11, scale, *position, 3);
    }
    // A DXF reader places aligned text by group 11 and plain left text by group 10; both carry the
    // same position, so the anchor is the caller's point either way.
    point(buf, 10, scale, *position, 3);
    groupReal(buf, 40, double(height) * scale, 3);
    code(buf, 1, 3);
    // A line break inside the text would end the value line early and shift every later group.
    for (const char *c = text; *c; ++c)
        *buf += (*c == '\r' || *c == '\n') ? ' ' : *c;
    *buf += kDxfEol;
    groupReal(buf, 50, rotation, 3);
    groupReal(buf, 41, widthFactor, 3);
    // An oblique angle of 0 is printed as 0.000001, the smallest step six decimals can show; other
    // angles are shifted by the same amount.
    groupReal(buf, 51, double(oblique) + 0.000001, 3);
    *buf += " 0\r\n";
}
