// Result grid as a text table (see resulttext.h).
#include "report/resulttext.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/objects.h"
#include "platform/localized.h"
#include "report/reportsettings.h"
#include "results/cellvalues.h"
#include "results/modemap.h"
#include "shell/globals.h"
#include "support/units.h"

#include <algorithm>

namespace {

// Bit positions of the quantities: 1 luminance .. 22 grid ratio; header text number 64 + p.
constexpr int kFirstHeader = 64;

struct Appender {
    std::string &buf;
    bool put(const std::string &piece) {
        if (buf.size() + piece.size() >= kResultTextLimit) return false;
        buf += piece;
        return true;
    }
    // A row end that does not fit marks the cut with "..." over the last three bytes.
    void rowEnd() {
        if (!put("\r") && buf.size() >= 3) buf.replace(buf.size() - 3, 3, "...");
    }
};

std::string text(int32_t language, int32_t n) {
    return CFStringCorrectUnit(ReportLanguageString("Expo", language, n), static_cast<int16_t>(unitActive));
}

float reflectanceOf(int32_t palette) {
    const RGBColor rgb = PaletR[std::clamp(palette, 0, 255)];
    CGDC c;
    RGB2CGDC(&rgb, &c);
    return multLum * CGDCLuminance(c.r, c.g, c.b);
}

std::string cellText(uint32_t bit, int32_t use, int32_t cell, int32_t sideOffset, float reflectance) {
    const uint32_t map[3] = {0, 0, bit};
    char value[kValueTextSize] = "";
    Extract4Values(map, use, cell, sideOffset, reflectance, value);
    return value;
}

void faceTable(int32_t index, int32_t side, Appender &out, int32_t language) {
    const FACE &f = Face[index];
    const bool grid = f.user == 1 || f.user == 2;
    const int first = grid ? 4 : 1, last = grid ? 15 : 22;
    const int32_t sideOffset = side ? (FaceMaskDim + NMini) : 0;
    const float refl = reflectanceOf(side ? f.colDN : f.colUP);
    out.put(FillNumberConversion(text(language, side ? 31 : 30), index) + "\r");
    for (int p = first; p <= last; ++p) {
        const uint32_t bit = 1u << p;
        if (!(ModeMap[2] & bit)) continue;
        out.put(text(language, kFirstHeader + p) + "\r");
        for (int32_t r = 1; r <= f.rows; ++r) {
            for (int32_t k = 1; k <= f.columns; ++k) {
                const int32_t c = side ? f.columns + 1 - k : k;
                const int32_t cell = f.offset + f.columns * (r - 1) + c;
                const int32_t code =
                    cell >= 1 && static_cast<std::size_t>(cell) < FaceMask.size() ? FaceMask[cell] : 0;
                std::string v;
                if (code < 0)
                    v = "-" + std::to_string(-code) + "-";
                else if (code > 0)
                    v = cellText(bit, f.user, cell, sideOffset, refl);
                out.put(v + "\t");
            }
            out.rowEnd();
        }
    }
}

void objectTable(int32_t index, int32_t side, Appender &out, int32_t language) {
    const OBJT &o = Objt[index];
    const int32_t use = ObjtUseCode(o);
    const bool grid = use == 1 || use == 2;
    if ((o.type >= 0 && o.type <= 5 && o.type != kObjtTable) || o.type == 15) return;
    const int32_t sideOffset = side ? (FaceMaskDim + NMini) : 0;
    if (o.type == kObjtTable) {
        if (side) return;
        out.put(FillNumberConversion(text(language, 32), index) + "\r");
        const float refl = reflectanceOf(o.cUP);
        for (int p = 1; p <= 4; ++p) {
            const uint32_t bit = 1u << p;
            if (!(ModeMap[2] & bit)) continue;
            out.put(text(language, kFirstHeader + p) + "\t" +
                    cellText(bit, use, FaceMaskDim + o.mini, 0, refl) + "\r");
        }
        return;
    }
    const int first = grid ? 4 : 1, last = grid ? 15 : 4;
    const bool mesh = o.type == kObjtFreeMesh;
    const float refl = use != 0 ? -1.0f : reflectanceOf(side ? o.cDN : o.cUP);
    const int32_t cols = mesh ? o.nxy - 1 : o.nxy, rows = mesh ? o.nz - 1 : o.nz;
    out.put(FillNumberConversion(text(language, side ? 33 : 32), index) + "\r");
    for (int p = first; p <= last; ++p) {
        const uint32_t bit = 1u << p;
        if (!(ModeMap[2] & bit)) continue;
        out.put(text(language, kFirstHeader + p) + "\r");
        for (int32_t r = 1; r <= rows; ++r) {
            for (int32_t k = 1; k <= cols; ++k) {
                const int32_t c = side ? cols + 1 - k : k;
                const int32_t mini = o.mini + cols * (r - 1) + (c - 1);
                out.put(cellText(bit, use, FaceMaskDim + mini, sideOffset, refl) + "\t");
            }
            out.put("\r");
        }
    }
    if (!mesh) out.rowEnd();
}

} // namespace

std::string FillNumberConversion(const std::string &t, int32_t number) {
    std::string out;
    bool done = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '%' || i + 1 >= t.size()) {
            out += t[i];
            continue;
        }
        if (t[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (!done && t[i + 1] == 'd') {
            out += std::to_string(number);
            ++i;
            done = true;
        } else if (!done && t.compare(i + 1, 2, "ld") == 0) {
            out += std::to_string(number);
            i += 2;
            done = true;
        } else {
            out += '%';
        }
    }
    return out;
}

int32_t IResult2String(int32_t kind, int32_t index, int32_t side, std::string &buffer, int32_t language) {
    Appender out{buffer};
    if (kind == 1) {
        if (index >= 1 && index <= NFace) faceTable(index, side, out, language);
    } else if (index >= 1 && index <= NObjt) {
        objectTable(index, side, out, language);
    }
    return 0;
}
