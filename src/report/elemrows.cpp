// Element rows as text (see elemrows.h).
#include "report/elemrows.h"

#include "calc/calcsettings.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dUtils.h"
#include "input/gridres.h"
#include "input/regions.h"
#include "platform/localizedin.h"
#include "report/reportsettings.h"
#include "report/colournames.h"
#include "report/rtf.h"
#include "results/cellvalues.h"
#include "shell/globals.h"
#include "shell/layers.h"
#include "support/numeric.h"
#include "support/strings.h"
#include "support/unicode.h"
#include "support/units.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

std::string lastSorgLabel;

// Text N of a luminaire switched off, written after its name.
constexpr int32_t kExpoLuminaireOff = 102;

// One row under construction: cells escaped in the RTF form.
struct Row {
    std::string &text;
    bool rtf;
    void cell(const std::string &utf8) {
        RTFAppendText(text, utf8, rtf);
        end();
    }
    void last(const std::string &utf8) { RTFAppendText(text, utf8, rtf); }
    void end() { text += rtf ? rtfT : std::string("\t"); }
};

std::string key(const char *stem, int32_t language, int32_t n) {
    return std::string(stem) + "L" + std::to_string(language) + "N" + std::to_string(n);
}

std::string expoText(int32_t language, int32_t n) {
    return CFStringCorrectUnit(ReportLanguageString("Expo", language, n), static_cast<int16_t>(unitActive));
}

// A record's Mac OS Roman text, cut to its field and cleaned for plain-ASCII exports; still Mac OS
// Roman (one byte a character).
std::string asciiMac(const char *field, std::size_t size) {
    std::string buf(field, strnlen(field, size));
    buf.resize(std::max<std::size_t>(buf.size() * 3 + 4, 256), '\0');
    ctraslate2ASCII(buf.data(), buf.size());
    buf.resize(std::strlen(buf.c_str()));
    return buf;
}

std::string asciiField(const char *field, std::size_t size) {
    return MacRomanToUtf8(asciiMac(field, size));
}

// A Mac OS Roman text longer than limit characters cut to keep characters and "...", as UTF-8.
std::string shorten(const std::string &mac, std::size_t limit, std::size_t keep) {
    if (mac.size() <= limit) return MacRomanToUtf8(mac);
    return MacRomanToUtf8(mac.substr(0, keep)) + "...";
}

std::string colourCell(int32_t index, int32_t language) {
    const int32_t i = std::clamp(index, 0, 255);
    const RGBColor rgb = PaletR[i];
    std::string name;
    RGB2String(&rgb, name, language);
    return name + " " + std::to_string(PaletteReflectancePercent(i)) + "%";
}

std::string twoColours(int32_t up, int32_t down, int32_t language) {
    std::string s = colourCell(up, language);
    if (down != up) s += " - " + colourCell(down, language);
    return s;
}

Point3D point(int32_t n) {
    return WorldPointOrOrigin(n);
}

void faceRow(int32_t i, Row &row, int32_t language) {
    const FACE &f = Face[i];
    row.cell(std::to_string(i));
    row.cell(ReportLayerName(f.layer, language));
    const int32_t n = f.user == 1 || f.user == 2 ? 18
                      : f.user == 4              ? 49
                      : f.user == 8              ? 50
                      : f.user == 16             ? 51
                                                 : 17;
    row.cell(expoText(language, n));
    const double area =
        static_cast<double>(CalcArea(f.vertices, &f.ucs)) * mq2unit * 0.0001 * GScale * GScale;
    row.cell(FormatFixed(area, 1));
    row.cell(f.user != 0 ? std::string("-") : twoColours(f.colUP, f.colDN, language));
    if (f.grid1 < 0)
        row.last(FormatFixed(f.grid0 * cm2unit, 0) + "x" + FormatFixed(-f.grid1 * cm2unit, 0));
    else
        row.last(FormatFixed((GridRes == 0 ? f.grid0 : f.grid1) * cm2unit, 0));
}

void holeRow(int32_t i, Row &row, int32_t language) {
    const HOLE &h = Hole[i];
    row.cell(std::to_string(i));
    row.cell(expoText(language, h.ownT == 1 ? 7 : 8));
    row.cell(std::to_string(h.ownN));
    if (h.col > 0) {
        row.cell(FormatFixed(h.thic * cm2unit, 2));
        std::string name;
        const RGBColor rgb = PaletR[std::clamp(h.col - 1, 0, 255)];
        RGB2String(&rgb, name, language);
        row.cell(name + " " + FormatFixed(h.trsp * 100.0, 0) + "%");
        row.cell(FormatFixed(h.exco / m2unit, 1));
    } else if (h.col == 0) {
        row.cell(expoText(language, 44));
        row.cell("-");
        row.cell("-");
    } else {
        row.cell(expoText(language, 45));
        row.cell(colourCell(-h.col - 1, language));
        row.cell("-");
    }
}

} // namespace

std::string SorgRowLabel(int32_t i) {
    const SORG &s = Sorg[i];
    int32_t head = i;
    if (!(s.free1 < 0)) head = static_cast<int32_t>(s.free1);
    const float code = head >= 1 && head <= NSorg ? Sorg[head].free1 : s.free1;
    const int32_t letter = 64 - static_cast<int32_t>(code);
    std::string label = std::to_string(i);
    // Letters past 'Z' go on through the following characters, as the type letters of the bill.
    if (letter > 32 && letter < 127) label += static_cast<char>(letter);
    return label;
}

namespace {

void objectRow(int32_t i, Row &row, int32_t language) {
    const OBJT &o = Objt[i];
    row.cell(std::to_string(i));
    row.cell(ReportLayerName(o.layer, language));
    row.cell(expoText(language, o.user != 0 ? 18 : 17));
    // The name of the kind of object (key "ObjtTyp" and the type + 1) in the row's language; a
    // type no builder makes has none.
    std::string type = ReportStringIn(language, "ObjtTyp" + std::to_string(int64_t{o.type} + 1));
    row.cell(type.empty() ? std::string("-") : CFStringCorrectUnit(type, static_cast<int16_t>(unitActive)));
    row.cell(o.user != 0 ? std::string("-") : twoColours(o.cUP, o.cDN, language));
    if (o.type >= 0 && o.type <= 5)
        row.last("-");
    else if (o.type == kObjtFreeMesh)
        row.last(std::to_string(o.nxy) + "," + std::to_string(o.nz));
    else
        row.last(FormatFixed((GridRes == 0 ? o.g0 : o.g1) * cm2unit, 1));
}

void lineCells(int32_t number, int32_t layer, int32_t col, int32_t thick, double lengthCm, Row &row,
               int32_t language) {
    row.cell(std::to_string(number));
    row.cell(ReportLayerName(layer, language));
    row.cell(std::to_string(std::abs(static_cast<long>(col))));
    row.cell(std::to_string(thick));
    row.last(FormatFixed(lengthCm * m2unit * 0.01, 2));
    row.text += row.rtf ? rtfR : std::string("\r");
}

} // namespace

void ElementRows_Reset() {
    lastSorgLabel.clear();
}

std::string ReportLayerName(int32_t layer, int32_t language) {
    const int32_t n = std::clamp(layer, 0, kMaxLayers - 1);
    const std::string own = MacRomanToUtf8(std::string_view(LyerName[n], strnlen(LyerName[n], 64)));
    // A layer that keeps the default name the program gave it, in whichever language the program
    // spoke when the project was made, is named in the report's language.
    bool isDefault = false;
    for (const auto &[l, programLanguage] :
         {std::pair{0, platform::Language::English}, {1, platform::Language::Italian}}) {
        const std::string defaultKey = key("Layer", l, n);
        const std::string named =
            platform::localizedStringIn(programLanguage, defaultKey.c_str()).value_or(defaultKey);
        isDefault = isDefault || own == named;
    }
    const std::string name = isDefault ? ReportLanguageString("Layer", language, n) : own;
    // The plain-ASCII cleaning of exports, on the Mac OS Roman form of the name.
    std::string mac = Utf8ToMacRoman(name);
    return asciiField(mac.c_str(), mac.size() + 1);
}

void SorgRow2String(const SORG &s, const Point3D &b0, const Point3D &b1, const std::string &label,
                    std::string &text, bool rtf, int32_t language) {
    Row row{text, rtf};
    row.cell(label);
    std::string name = shorten(asciiMac(s.model, sizeof s.model), 35, 34);
    if (s.on == 0) name += " " + expoText(language, kExpoLuminaireOff);
    row.cell(name);
    row.cell(std::to_string(s.Lnum));
    row.cell(ReportLanguageString("Spettro", language, s.Lspet));
    row.cell(shorten(asciiMac(s.Lmodel, sizeof s.Lmodel), 10, 9));
    row.cell(shorten(asciiMac(s.Lplug, sizeof s.Lplug), 10, 9));
    row.cell(FormatFixed(s.Ewatt, 0));
    row.cell(FormatFixed(s.lumen, 0));
    row.cell(s.Ltcol == 0 ? std::string("RGB") : std::to_string(s.Ltcol));
    row.cell(FormatFixed(s.Ewtot, 0));
    row.cell(FormatFixed(s.manut * 100.0, 0));
    row.cell(FormatFixed(b0.x * cm2unit, 0) + ", " + FormatFixed(b0.y * cm2unit, 0));
    row.cell(FormatFixed(b0.z * cm2unit, 0));
    row.cell(FormatFixed(b1.x * cm2unit, 0) + "," + FormatFixed(b1.y * cm2unit, 0) + "," +
             FormatFixed(b1.z * cm2unit, 0));
    // Tilt: how far the Z axis is turned from straight down (0 for a luminaire aimed at the floor,
    // 90 for one aimed sideways), as the luminaire dialog shows it; azimuth: the direction of the Z
    // axis, or of the X axis when the luminaire points straight down or up.
    const Sys3D &u = s.Bucs;
    const float tilt = 180.0f - rad2gra(std::acos(std::clamp(static_cast<double>(u.ZZ), -1.0, 1.0)));
    const bool vertical = tilt == 0.0f || tilt == 180.0f;
    double az = vertical ? std::atan2(u.XY, u.XX) : std::atan2(u.ZY, u.ZX);
    az = rad2gra(az);
    if (az < 0) az += 360.0;
    if (az >= 359.5) az = 0.0;
    row.last(FormatFixed(az, 0) + "," + FormatFixed(tilt, 0));
}

int32_t Element2String(int32_t kind, int32_t index, std::string &text, int32_t rtf, int32_t language) {
    if (text.size() > kElementTextLimit) return 1;
    Row row{text, rtf != 0};
    switch (kind) {
    case 1:
        if (index >= 1 && index <= NFace) faceRow(index, row, language);
        break;
    case 2:
        if (index >= 1 && index <= NHole) holeRow(index, row, language);
        break;
    case 3:
        if (index >= 1 && index <= NSorg) {
            lastSorgLabel = SorgRowLabel(index);
            const SORG &s = Sorg[index];
            SorgRow2String(s, point(s.Bn0), point(s.Bn1), lastSorgLabel, text, rtf != 0, language);
        } else if (index >= -3 && index <= -1) {
            static constexpr const char *kSuffix[3] = {"x", "y", "o"};
            const SORG &s = Sorg[0];
            SorgRow2String(s, point(s.Bn0), point(s.Bn1), lastSorgLabel + kSuffix[-index - 1], text, rtf != 0,
                           language);
        }
        break;
    case 4:
        if (index >= 1 && index <= NObjt) objectRow(index, row, language);
        break;
    case 6:
        if (index >= 1 && index <= NLin_) {
            const LINE &l = Lin_[index];
            const Point3D a = point(l.n0), b = point(l.n1);
            lineCells(index, l.layer, l.col, l.thick, DistPt3D(&a, &b), row, language);
        }
        break;
    case 7:
        if (index >= 1 && index <= NPlin) {
            const PLIN &p = Plin[index];
            double len = 0.0;
            const int n = std::min<int>(p.vertices[0], kPlinMaxVertices);
            for (int k = 2; k <= n; ++k) {
                const Point3D a = point(p.vertices[k - 1]), b = point(p.vertices[k]);
                len += DistPt3D(&a, &b);
            }
            lineCells(NLin_ + index, p.layer, p.col, p.thick, len, row, language);
        }
        break;
    default:
        break;
    }
    return 0;
}
