// The record formats of the plain-text project, and the formatting and parsing of their fields.
#include "persist/textproject_format.h"

#include "calc/calcsettings.h"
#include "calc/direct.h"
#include "calc/resultgrids.h"
#include "calc/site.h"
#include "dialogs/dialogsettings.h"
#include "elementi/arcs.h"
#include "elementi/maincam.h"
#include "elementi/worldpoints.h"
#include "glview/glparams.h"
#include "input/gridres.h"
#include "input/inputsettings.h"
#include "input/ucs.h"
#include "persist/elemio.h"
#include "persist/textbuffer.h"
#include "persist/textproject.h"
#include "report/projtexts.h"
#include "results/modemap.h"
#include "shell/globals.h"
#include "shell/layers.h"
#include "support/strings.h"
#include "view/grid.h"
#include "view/symbols.h"
#include "view/view.h"
#include "view/viewsettings.h"
#include "wizards/rdef.h"
#include "wizards/room.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>

TextWindow textWindow;

namespace {

std::string lastError;

using K = TextKind;

TextField F(TextKind kind, void *at) {
    return TextField{kind, at};
}
TextField F(TextKind kind, void *at, double lo, double hi) {
    return TextField{kind, at, lo, hi};
}

void reals(TextRecord &r, float *v, int n) {
    for (int k = 0; k < n; ++k)
        r.push_back(F(K::Real, v + k));
}
void point(TextRecord &r, Point3D &p) {
    r.push_back(F(K::Real, &p.x));
    r.push_back(F(K::Real, &p.y));
    r.push_back(F(K::Real, &p.z));
}
void sys(TextRecord &r, Sys3D &s) {
    reals(r, &s.XX, 13);
}
void rect(TextRecord &r, Rect &q) {
    for (int16_t *v : {&q.left, &q.top, &q.right, &q.bottom})
        r.push_back(F(K::Int16, v));
}

// ---- Fields ----

bool isIntegerKind(TextKind k) {
    return k != K::Real && k != K::RealOfInt32 && k != K::RealOfInt16 && k != K::RealZero;
}

// The range a kind can hold.
void kindRange(TextKind k, int64_t *lo, int64_t *hi) {
    switch (k) {
    case K::Int16:
    case K::RealOfInt16:
        *lo = INT16_MIN, *hi = INT16_MAX;
        return;
    case K::UInt16:
    case K::HighHalf:
    case K::LowHalf:
        *lo = 0, *hi = UINT16_MAX;
        return;
    case K::UInt8:
        *lo = 0, *hi = UINT8_MAX;
        return;
    case K::Int8:
        *lo = INT8_MIN, *hi = INT8_MAX;
        return;
    default:
        *lo = INT32_MIN, *hi = INT32_MAX;
        return;
    }
}

template <class T> T load(const void *at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}
template <class T> void save(void *at, T v) {
    std::memcpy(at, &v, sizeof v);
}

void putInt(std::string &line, int64_t v) {
    char tmp[24];
    const auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
    line.append(tmp, r.ptr);
}

// "%f": six decimals of the value widened to double, as printf prints a float.
void putReal(std::string &line, double v) {
    char tmp[400];
    const auto r = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::fixed, 6);
    line.append(tmp, r.ptr);
}

void putField(std::string &line, const TextField &f) {
    switch (f.kind) {
    case K::Int32:
        return putInt(line, load<int32_t>(f.at));
    case K::Int16:
        return putInt(line, load<int16_t>(f.at));
    case K::UInt16:
        return putInt(line, load<uint16_t>(f.at));
    case K::UInt8:
        return putInt(line, load<uint8_t>(f.at));
    case K::Int8:
        return putInt(line, load<int8_t>(f.at));
    case K::Real:
        return putReal(line, load<float>(f.at));
    case K::RealOfInt32:
        return putReal(line, load<int32_t>(f.at));
    case K::RealOfInt16:
        return putReal(line, load<int16_t>(f.at));
    case K::RealZero:
        return putReal(line, 0.0);
    case K::FloatBits:
        return putInt(line, load<int32_t>(f.at));
    case K::DoubleBits: {
        const float narrowed = static_cast<float>(load<double>(f.at));
        return putInt(line, load<int32_t>(&narrowed));
    }
    case K::HighHalf:
        return putInt(line, load<uint32_t>(f.at) >> 16);
    case K::LowHalf:
        return putInt(line, load<uint32_t>(f.at) & 0xFFFFu);
    }
}

// A real number field with '.' or ',' as decimal point, parsed to the nearest float; false when
// it is not one or not finite.
bool parseReal(std::string_view field, float *out) {
    field = TrimBlanks(field);
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    char tmp[512];
    if (field.empty() || field.size() >= sizeof tmp) return false;
    std::replace_copy(field.begin(), field.end(), tmp, ',', '.');
    float v = 0.0f;
    const auto r = std::from_chars(tmp, tmp + field.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != tmp + field.size() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

std::string showReal(double v) {
    char tmp[64];
    const auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
    return std::string(tmp, r.ptr);
}

std::string show(std::string_view field) {
    field = TrimBlanks(field);
    if (field.size() > 40) return std::string(field.substr(0, 40)) + "...";
    return std::string(field);
}

bool parseField(std::string_view field, const TextField &f, TextValue *out, std::size_t index,
                TextCursor &in) {
    const std::string where = "value " + std::to_string(index + 1) + " ";
    int64_t lo, hi;
    kindRange(f.kind, &lo, &hi);
    if (isIntegerKind(f.kind)) {
        int64_t v;
        if (!TEXT_ParseInt(field, INT64_MIN, INT64_MAX, &v))
            return in.fail(where + "\"" + show(field) + "\" is not a whole number");
        if (v < lo || v > hi || double(v) < f.lo || double(v) > f.hi) {
            const double shownLo = std::max(double(lo), f.lo), shownHi = std::min(double(hi), f.hi);
            return in.fail(where + std::to_string(v) + " lies outside " + std::to_string(int64_t(shownLo)) +
                           " .. " + std::to_string(int64_t(shownHi)));
        }
        out->i = v;
        if (f.kind == K::FloatBits || f.kind == K::DoubleBits) {
            const int32_t bits = static_cast<int32_t>(v);
            if (!std::isfinite(load<float>(&bits)))
                return in.fail(where + std::to_string(v) + " is the pattern of a number that is not finite");
        }
        return true;
    }
    float v;
    if (!parseReal(field, &v)) return in.fail(where + "\"" + show(field) + "\" is not a finite number");
    if (double(v) < f.lo || double(v) > f.hi) {
        return in.fail(where + show(field) + " lies outside " + showReal(f.lo) + " .. " + showReal(f.hi));
    }
    out->f = v;
    if (f.kind == K::RealOfInt32 || f.kind == K::RealOfInt16) {
        const double whole = std::trunc(double(v));
        if (whole < double(lo) || whole > double(hi))
            return in.fail(where + show(field) + " does not fit its whole-number field");
        out->i = static_cast<int64_t>(whole);
    }
    return true;
}

void storeField(const TextField &f, const TextValue &v) {
    switch (f.kind) {
    case K::Int32:
    case K::FloatBits:
        return save(f.at, static_cast<int32_t>(v.i));
    case K::Int16:
    case K::RealOfInt16:
        return save(f.at, static_cast<int16_t>(v.i));
    case K::UInt16:
        return save(f.at, static_cast<uint16_t>(v.i));
    case K::UInt8:
        return save(f.at, static_cast<uint8_t>(v.i));
    case K::Int8:
        return save(f.at, static_cast<int8_t>(v.i));
    case K::Real:
        return save(f.at, v.f);
    case K::RealOfInt32:
        return save(f.at, static_cast<int32_t>(v.i));
    case K::RealZero:
        return;
    case K::DoubleBits: {
        const int32_t bits = static_cast<int32_t>(v.i);
        return save(f.at, static_cast<double>(load<float>(&bits)));
    }
    case K::HighHalf:
        return save(f.at, (load<uint32_t>(f.at) & 0xFFFFu) | (static_cast<uint32_t>(v.i) << 16));
    case K::LowHalf:
        return save(f.at, (load<uint32_t>(f.at) & 0xFFFF0000u) | static_cast<uint32_t>(v.i));
    }
}

} // namespace

// ---- Record formats ----

TextRecord TEXTout01(ModelCounts &n) {
    // Vertex and hole lists hold 16-bit numbers; a table has one record more than its count.
    constexpr double kTable = INT32_MAX - 1;
    return {F(K::Int32, &n.NPunt, 0, kMaxWorldPoints), F(K::Int32, &n.NFace, 0, kTable),
            F(K::Int32, &n.NHole, 0, UINT16_MAX),      F(K::Int32, &n.NSorg, 0, kTable),
            F(K::Int32, &n.NObjt, 0, kTable),          F(K::Int32, &n.NMini, 0, kTable),
            F(K::Int32, &n.NLin_, 0, kTable),          F(K::Int32, &n.NPlin, 0, kTable),
            F(K::Int32, &n.NCamr, 0, kCamrMax),        F(K::Int32, &n.NGrup, 0, kTable)};
}

TextRecord TEXTout02(Port3D &p) {
    TextRecord r;
    rect(r, p.vRect);
    r.push_back(F(K::UInt8, &p.parallel));
    reals(r, &p.viewH, 8); // viewH .. yDelta
    for (Point3D *q : {&p.pen, &p.rot, &p.eyeIN, &p.eye})
        point(r, *q);
    reals(r, &p.centerX, 5); // centerX, centerY, near, _far, zoom
    sys(r, p.sys);
    return r;
}

TextRecord TEXTout_Layers() {
    TextRecord r{F(K::Int32, &NLyer, 1, kMaxLayers), F(K::Int32, &ALyer, 0, kMaxLayers - 1)};
    for (int k = 0; k < 4; ++k)
        r.push_back(F(K::Int8, &MLyer[k]));
    return r;
}

TextRecord TEXTout03() {
    TextRecord r;
    for (int32_t *v : {&Prec4Sorg[0], &AutoSnap, &AutoRegen, &SkyModel, &PolygonMode, &PolygonEdgeNum})
        r.push_back(F(K::Int32, v));
    // A model scale of 0 or less would collapse every length of a calculation.
    r.push_back(F(K::Real, &GScale, 1e-30, std::numeric_limits<double>::infinity()));
    r.push_back(F(K::RealOfInt32, &GridRes, 0, 1));
    r.push_back(F(K::Real, &LumVeloPLAY));
    reals(r, &Camr[1].ucs.OX, 3);
    for (Point3D &p : symbeamP)
        point(r, p);
    return r;
}

TextRecord TEXTout04() {
    TextRecord r{F(K::Int32, &expCurrency), F(K::FloatBits, &curveMin), F(K::FloatBits, &curveMax)};
    for (int32_t *v : {&curveNume, &FaceMaskDim, &NReflex, &MaxNReflex})
        r.push_back(F(K::Int32, v));
    r.push_back(F(K::DoubleBits, &Lmin));
    r.push_back(F(K::Int32, &precSkyStep));
    r.push_back(F(K::Real, &Saturation));
    r.push_back(F(K::Real, &Treshold));
    for (int32_t &v : SorgON)
        r.push_back(F(K::Int32, &v));
    return r;
}

// The ray-path display's settings are pairs of 16-bit numbers; each pair fills the first two of
// its three real fields, the third is written 0 and dropped on reading.
TextRecord TEXTout05() {
    TextRecord r{F(K::Int32, &beamViewNref), F(K::Int32, &beamViewFlag)};
    rect(r, beamViewRect);
    for (int16_t *pair : {beamViewStep, beamViewElem, beamViewAngle}) {
        r.push_back(F(K::RealOfInt16, &pair[0]));
        r.push_back(F(K::RealOfInt16, &pair[1]));
        r.push_back(F(K::RealZero, nullptr));
    }
    return r;
}

TextRecord TEXTout06() {
    TextRecord r;
    for (int32_t *v : {&RoomShape, &RoomLux, &RoomSor[0], &RoomSor[1]})
        r.push_back(F(K::Int32, v));
    point(r, RoomDim);
    point(r, RoomUSH);
    reals(r, RoomCWF, 3);
    return r;
}

TextRecord TEXTout07() {
    RoadDef &d = RDEF;
    return {F(K::Int32, &d.type),  F(K::Int32, &d.layout), F(K::Real, &d.tilt),   F(K::Real, &d.dist),
            F(K::Int32, &d.laneN), F(K::Real, &d.laneW),   F(K::Real, &d.height), F(K::Real, &d.walk1),
            F(K::Real, &d.walk2),  F(K::Real, &d.shelf)};
}

TextRecord TEXTout08() {
    TextRecord r;
    for (uint32_t &word : ModeMap) {
        r.push_back(F(K::HighHalf, &word));
        r.push_back(F(K::LowHalf, &word));
    }
    r.push_back(F(K::Int32, &ucsN));
    r.push_back(F(K::Int32, &View));
    for (float *v : {&DeltaScrl, &Delta_Rot, &DeltaZoom, &Delta_Eye, &DeltaTime, &ClipNear, &SezMax, &SezMin})
        r.push_back(F(K::Real, v));
    return r;
}

TextRecord TEXTout09() {
    TextRecord r;
    sys(r, World);
    return r;
}

TextRecord TEXTout10(Port3D &p) {
    TextRecord r;
    rect(r, p.vRect);
    reals(r, &p.viewH, 8);
    reals(r, &p.centerX, 5);
    r.push_back(F(K::UInt8, &p.parallel));
    for (Point3D *q : {&p.pen, &p.rot, &p.eyeIN, &p.eye})
        point(r, *q);
    sys(r, p.sys);
    return r;
}

TextRecord TEXTout11() {
    TextRecord r;
    for (int32_t *v : {&textWindow.left, &textWindow.top, &textWindow.height, &textWindow.width, &Grid,
                       &GridColor, &BckgColor, &TrshColor, &CurvColor, &ValuColor, &snapON})
        r.push_back(F(K::Int32, v));
    reals(r, snap, 2);
    point(r, Extr);
    return r;
}

TextRecord TEXTout12() {
    TextRecord r;
    sys(r, Sun.sys);
    for (float *v : {&Sun.zenit, &Sun.azimut, &Sun.toNorm, &Sun.powSun, &Sun.effSun, &Sun.powSky})
        r.push_back(F(K::Real, v));
    return r;
}

TextRecord TEXTout13(CGDC *colours, float CGDC::*channel) {
    TextRecord r;
    for (int h = 0; h < kSunHours; ++h)
        r.push_back(F(K::Real, &(colours[h].*channel)));
    return r;
}

TextRecord TEXTout13(float *values) {
    TextRecord r;
    reals(r, values, kSunHours);
    return r;
}

TextRecord TEXTout14() {
    return {F(K::Int32, &Place.month, 1, 12), F(K::Int32, &Place.day, 1, 31), F(K::Real, &Place.hour, 0, 24),
            F(K::Real, &Place.latitude, -90, 90), F(K::Real, &Place.albedo, 0, 1)};
}

TextRecord TEXTout15() {
    TextRecord r{F(K::Int32, myGLparam)};
    for (float *v : {&myGLdiffLight, &myGLdirLight, &myGLptLight, &myGLspotLight, &myGLdecayLight,
                     &myGLfogDensity, &myGLfogStart})
        r.push_back(F(K::Real, v));
    r.push_back(F(K::Int32, &myGLfogMode));
    return r;
}

const std::vector<TextLineSpec> &TEXT_SettingsLines() {
    auto line = [](const char *text) { return TextLineSpec{text}; };
    auto rec = [](TextRecord (*record)()) { return TextLineSpec{nullptr, record}; };
    static const std::vector<TextLineSpec> lines = {
        line("Prec4Sorg\tAutoSnap\tAutoRegen\tSkyModel\tPolygonMode\tPolygonEdgeNum\tGScale\tGridRes\t"
             "LumVeloPLAY\tCamr1locX\tCamr1locY\tCamr1locZ\tsymBeam0x\tsymBeam0y\tsymBeam0z\tsymBeam1x\t"
             "symBeam1y\tsymBeam1z\tsymBeam2x\tsymBeam2y\tsymBeam2z\r"),
        rec(TEXTout03),
        line("expCurrency\tcurveMin\tcurveMax\tcurveNume\tFaceMaskDim\tNReflex\tMaxNReflex\tLmin\t"
             "precSkyStep\tSaturation\tTreshold\tSorgON00\tSorgON01\tSorgON02\tSorgON03\tSorgON04\t"
             "SorgON05\tSorgON06\tSorgON07\tSorgON08\tSorgON09\r"),
        rec(TEXTout04),
        line("beamViewNref\tbeamViewFlag\tbeamViewRectL\tbeamViewRectT\tbeamViewRectR\tbeamViewRectB\t"
             "StepX\tStepY\tStepZ\tElemX\tElemY\tElemZ\tAngleX\tAngleY\tAngleZ\r"),
        rec(TEXTout05),
        line("RoomShape\tRoomLux\tRoomSor1\tRoomSor2\tRoomDimX\tRoomDimY\tRoomDimZ\tRoomUSHX\tRoomUSHY\t"
             "RoomUSHZ\tRoomCWFX\tRoomCWFY\tRoomCWFZ\r"),
        rec(TEXTout06),
        line("RoadType\tRoadLayout\tRoadTilt\tRoadDist\tRoadLaneN\tRoadLaneW\tRoadHeight\tRoadWalk1\t"
             "RoadWalk2\tRoadShelf\r"),
        rec(TEXTout07),
        line("ModeM00\tModeM01\tModeM10\tModem11\tModeM20\tModeM21\tucsN\tView\tDeltaScrl\tDelta_Rot\t"
             "DeltaZoom\tDelta_Eye\tDeltaTime\tClipNear\tSezMax\tSezMin\r"),
        rec(TEXTout08),
        line("WorldXX\tWorldXY\tWorldXZ\tWorldYX\tWorldYY\tWorldYZ\tWorldZX\tWorldZY\tWorldZZ\tWorldZD\t"
             "WorldOX\tWorldOY\tWorldOZ\r"),
        rec(TEXTout09),
        line("thePort3D0\tthePort3D3\r"),
        line("vRectL\tvRectT\tvRectR\tvRectB\tviewH\tviewV\txLeft\tyTop\txRight\tyBottom\txDelta\tyDelta\t"
             "centerX\tcenterY\tnear\t_far\tzoom\tparallel\tpenX\tpenY\tpenZ\trotX\trotY\trotZ\teyeIN\t"
             "eyeINY\teyeINZ\teyeX\teyeY\teyeZ\tsysXX\tsysXY\tsysXZ\tsysYX\tsysYY\tsysYZ\tsysZX\tsysZY\t"
             "sysZZ\tsysZD\tsysOX\tsysOY\tsysOZ\r"),
        rec([] { return TEXTout10(thePort3D0); }),
        rec([] { return TEXTout10(thePort3D3); }),
        line("ptW_h\tptW_v\twHeight\twWidth\tGrid\tGridColor\tBckgColor\tTrshColor\tCurvColor\tValuColor\t"
             "snapON\tsnap0\tsnap1\tExtrX\tExtrY\tExtrZ\r"),
        rec(TEXTout11),
        line("Sun:ucsXX\tucsXY\tucsXZ\tucsYX\tucsYY\tucsYZ\tucsZX\tucsZY\tucsZZ\tucsZD\tucsOX\tucsOY\tucsOZ\t"
             "zenit\tazimut\ttoNorm\tpowSun\teffSun\tpowSky\r"),
        rec(TEXTout12),
        line("colSunR,G,B:\r"),
        rec([] { return TEXTout13(Sun.colSun, &CGDC::r); }),
        rec([] { return TEXTout13(Sun.colSun, &CGDC::g); }),
        rec([] { return TEXTout13(Sun.colSun, &CGDC::b); }),
        line("colSkyR,G,B:\r"),
        rec([] { return TEXTout13(Sun.colSky, &CGDC::r); }),
        rec([] { return TEXTout13(Sun.colSky, &CGDC::g); }),
        rec([] { return TEXTout13(Sun.colSky, &CGDC::b); }),
        line("effSky:\r"),
        rec([] { return TEXTout13(Sun.effSky); }),
        line("Place:Name\tmonth\tday\thour\tlatitude\talbedo\r"),
        TextLineSpec{nullptr, TEXTout14, Place.Name, sizeof Place.Name},
        line("GLmesh\tGLparam\tGLdiffLight\tGLdirLight\tGLptLight\tGLspotLight\tGLdecayLight\tGLfogDensity\t"
             "GLfogStart\tGLfogMode\r"),
        rec(TEXTout15),
    };
    return lines;
}

void TEXT_SetLastError(const std::string &message) {
    lastError = message;
}

const std::string &TEXT_LastError() {
    return lastError;
}

// ---- Writing ----

void TEXT_AppendFields(std::string &line, const TextRecord &r) {
    for (std::size_t k = 0; k < r.size(); ++k) {
        if (k) line += '\t';
        putField(line, r[k]);
    }
}

void TEXT_AppendName(std::string &line, const char *name, std::size_t cap, bool dollar) {
    const std::size_t n = strnlen(name, cap);
    for (std::size_t k = 0; k < n; ++k) {
        const auto c = static_cast<unsigned char>(name[k]);
        if (c < 0x20 || c == 0x7F || (dollar && c == ' '))
            line += dollar ? '$' : ' ';
        else
            line += name[k];
    }
}

TextOut::TextOut(std::FILE *fork) : fork_(fork) {
    try {
        buffer_.assign(kTextBufferSize, '\0');
    } catch (const std::bad_alloc &) {
        buffer_.clear();
    }
}

void TextOut::numbers(std::string &line, int16_t flush) {
    noteStatus(static_cast<OSErr>(TEXT_saveToStringOrFile(flush, line.data(), buffer(), length(), fork_)));
    line.clear();
}

void TextOut::verbatim(std::string &line) {
    noteStatus(static_cast<OSErr>(TEXT_saveVerbatim(0, line.data(), buffer(), length(), fork_)));
    line.clear();
}

void TextOut::named(std::string &line, std::size_t from) {
    TEXT_localiseNumbers(line.data() + from, line.size() - from, decimalPoint);
    verbatim(line);
}

void TextOut::flush() {
    std::string none;
    numbers(none, 1);
}

// ---- Reading ----

TextLines::TextLines(std::string_view text) : text_(text) {
    for (std::size_t start = 0; start < text.size(); start = nextStart(start))
        ++count_;
}

std::size_t TextLines::nextStart(std::size_t start) const {
    const std::size_t end = text_.find_first_of("\r\n", start);
    if (end == std::string_view::npos) return text_.size();
    return text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? end + 2 : end + 1;
}

void TextLines::seek(Anchor &a, std::size_t k) const {
    if (k < a.line) a = Anchor{};
    for (; a.line < k; ++a.line)
        a.start = nextStart(a.start);
}

std::string_view TextLines::line(std::size_t k) const {
    seek(lines_, k);
    const std::size_t end = std::min(text_.find_first_of("\r\n", lines_.start), text_.size());
    return text_.substr(lines_.start, end - lines_.start);
}

std::size_t TextLines::offset(std::size_t k) const {
    seek(lines_, k);
    return lines_.start;
}

std::size_t TextLines::lineAt(std::size_t offset) const {
    if (offset < offsets_.start) offsets_ = Anchor{};
    while (offsets_.line + 1 < count_) {
        const std::size_t next = nextStart(offsets_.start);
        if (next > offset) break;
        offsets_.start = next;
        ++offsets_.line;
    }
    return offsets_.line;
}

bool TextCursor::next(std::string_view *line, const char *what) {
    if (next_ >= lines_.count()) {
        return error_.fail(ReadError::AtLine(
            "", 0, "the file ends after line " + std::to_string(lines_.count()) + ", before " + what));
    }
    *line = lines_.line(next_++);
    if (line->size() > kTextLineMax)
        return fail("the line is longer than " + std::to_string(kTextLineMax) + " characters");
    return true;
}

bool TextCursor::skip(std::size_t n, const char *what) {
    std::string_view line;
    for (std::size_t k = 0; k < n; ++k)
        if (!next(&line, what)) return false;
    return true;
}

bool TextCursor::fail(const std::string &what, std::size_t line) {
    return error_.fail(ReadError::AtLine("", line ? line : next_, what));
}

bool TEXT_ParseInt(std::string_view field, int64_t lo, int64_t hi, int64_t *out) {
    field = TrimBlanks(field);
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    int64_t v = 0;
    const auto r = std::from_chars(field.data(), field.data() + field.size(), v);
    if (field.empty() || r.ec != std::errc() || r.ptr != field.data() + field.size()) return false;
    if (v < lo || v > hi) return false;
    *out = v;
    return true;
}

bool TEXT_ParseFields(std::string_view line, const TextRecord &r, std::vector<TextValue> &values,
                      TextCursor &in) {
    // Blanks after the last value, a tab that an editor or a spreadsheet left there too, end the
    // line rather than open a field of their own (as in the luminaire blocks).
    line = TrimTrailingBlanks(line);
    values.assign(r.size(), TextValue{});
    std::size_t k = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        const std::string_view field = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
        if (k < r.size() && !parseField(field, r[k], &values[k], k, in)) return false;
        ++k;
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (k != r.size())
        return in.fail(std::to_string(r.size()) + " values expected, " + std::to_string(k) + " found");
    return true;
}

void TEXT_StoreFields(const TextRecord &r, const std::vector<TextValue> &values) {
    for (std::size_t k = 0; k < r.size() && k < values.size(); ++k)
        storeField(r[k], values[k]);
}

bool TEXT_ReadRecord(std::string_view line, const TextRecord &r, TextCursor &in) {
    static std::vector<TextValue> values;
    if (!TEXT_ParseFields(line, r, values, in)) return false;
    TEXT_StoreFields(r, values);
    return true;
}

bool TEXT_TakeName(std::string_view field, char *dst, std::size_t cap, bool dollar, TextCursor &in) {
    if (field.size() > cap - 1)
        return in.fail("the name \"" + show(field) + "\" is longer than " + std::to_string(cap - 1) +
                       " characters");
    std::memset(dst, 0, cap);
    for (std::size_t k = 0; k < field.size(); ++k)
        dst[k] = dollar && field[k] == '$' ? ' ' : field[k];
    return true;
}
