// The settings region and the trailer of a project file, described once as a table of fields
// that drives writing, checking and reading alike.
#include "persist/docsettings.h"

#include "calc/calccheck.h"
#include "calc/calcsettings.h"
#include "calc/direct.h"
#include "calc/resultgrids.h"
#include "calc/site_endian.h"
#include "dialogs/dialogsettings.h"
#include "elementi/arcs.h"
#include "elementi/records_endian.h"
#include "glview/glparams.h"
#include "input/gridres.h"
#include "input/inputsettings.h"
#include "input/ucs.h"
#include "persist/endian.h"
#include "platform/mainwindow.h"
#include "report/projtexts.h"
#include "results/isolinebounds.h"
#include "results/modemap.h"
#include "shell/document.h"
#include "shell/globals.h"
#include "shell/layers.h"
#include "shell/mainwindow.h"
#include "view/grid.h"
#include "view/symbols.h"
#include "view/view.h"
#include "view/viewsettings.h"
#include "wizards/adef.h"
#include "wizards/rdef.h"
#include "wizards/room.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace endian_map;

// Maps of one value of the single kinds.
constexpr EndianRun kI16m[] = {I16(0)};
constexpr EndianRun kI32m[] = {I32(0)};
constexpr EndianRun kF32m[] = {F32(0)};
constexpr EndianRun kP3Dm[] = {P3D(0)};
constexpr EndianRun kSYSm[] = {SYS(0)};
constexpr EndianRun kRECm[] = {REC(0)};
constexpr EndianRun kPNTm[] = {PNT(0)};
constexpr EndianRun kCGRm[] = {CGR(0)};

// Values that the file holds in another form than their globals, moved by the code around the
// table: the main window's geometry, the threshold narrowed to 32 bits, the copy of camera 1's
// origin, the old 16-bit grid rectangle.
int32_t windowHeight, windowWidth;
Point windowPos;
float lminStored;
Point3D cameraOrigin;
Rect oldGridRect;

using FixFn = void (*)(void *value, const void *held);

template <class T> T &as(void *p) {
    return *static_cast<T *>(p);
}

struct Field {
    const char *name;
    uint32_t offset;       // from the start of the file (or of the trailer)
    uint32_t size;         // bytes in the file
    void *global;          // nullptr: reserved bytes, written as `fill` and skipped on reading
    const EndianRun *runs; // map of one element; nullptr: bytes kept
    uint32_t nruns;
    uint32_t elemSize;        // size of one element; the field holds size / elemSize of them
    FixFn fix = nullptr;      // correction of the value as converted (held: the value before)
    uint8_t fill = 0;         // byte written for reserved parts
    uint8_t fillOnWrite = 0;  // written as `fill` bytes although read into its global
    uint8_t prefixedText = 0; // each element is a length-prefixed text at format level 26 and below
    uint8_t skipOnRead = 0;   // written from its global, passed over on reading
    uint8_t minLevel = 0;     // taken only from files of this format level and above
    uint8_t maxLevel = 255;   // taken only from files of this format level and below
    uint32_t regionWord = 0;  // offset of a screen-region word in each element, written and read as 0
};

template <std::size_t N>
Field F(const char *name, uint32_t offset, void *global, uint32_t count, const EndianRun (&runs)[N],
        uint32_t elemSize, FixFn fix = nullptr) {
    Field f{name, offset, count * elemSize, global, runs, N, elemSize};
    f.fix = fix;
    return f;
}
Field Bytes(const char *name, uint32_t offset, void *global, uint32_t size) {
    return Field{name, offset, size, global, nullptr, 0, size};
}
Field Texts(const char *name, uint32_t offset, void *global, uint32_t count, uint32_t each) {
    Field f{name, offset, count * each, global, nullptr, 0, each};
    f.prefixedText = 1;
    return f;
}
Field Reserved(const char *name, uint32_t offset, uint32_t size, uint8_t fill) {
    Field f{name, offset, size, nullptr, nullptr, 0, size};
    f.fill = fill;
    return f;
}
Field I32f(const char *name, uint32_t offset, void *global, FixFn fix = nullptr, uint32_t n = 1) {
    return F(name, offset, global, n, kI32m, 4, fix);
}
Field I16f(const char *name, uint32_t offset, void *global, FixFn fix = nullptr, uint32_t n = 1) {
    return F(name, offset, global, n, kI16m, 2, fix);
}
Field F32f(const char *name, uint32_t offset, void *global, FixFn fix = nullptr, uint32_t n = 1) {
    return F(name, offset, global, n, kF32m, 4, fix);
}

std::vector<Field> settingsFields() {
    std::vector<Field> t = {
        I32f("NView", 296, &NView),
        Texts("ViewName", 300, ViewName, kMaxViews, kNameSize),
        F("ViewSet", 16684, ViewSet, 256, kPort3DEndianMap, sizeof(Port3D)),
        I32f("NLyer", 58668, &NLyer),
        I32f("ALyer", 58672, &ALyer),
        Bytes("MLyer", 58676, MLyer, 32),
        Texts("LyerName", 58708, LyerName, 256, kNameSize),
        I32f("SkyModel", 75092, &SkyModel,
             [](void *v, const void *) {
                 if (as<int32_t>(v) > 1) as<int32_t>(v) = 0;
             }),
        F32f("GScale", 75096, &GScale,
             [](void *v, const void *) {
                 if (as<float>(v) <= 0) as<float>(v) = 1;
             }),
        F32f("myGLfogDensity", 75100, &myGLfogDensity),
        F32f("myGLfogStart", 75104, &myGLfogStart),
        I32f("myGLfogMode", 75108, &myGLfogMode),
        Reserved("reserved byte", 75112, 1, 0),
        F32f("myGLdecayLight", 75113, &myGLdecayLight,
             [](void *v, const void *) {
                 if (as<float>(v) < 0) as<float>(v) = 100;
             }),
        I16f("dlg_listSelN", 75117, &dlg_listSelN,
             [](void *v, const void *) { as<int16_t>(v) = Room_ListSelCount(as<int16_t>(v)); }),
        Bytes("dlg_listSel", 75119, dlg_listSel, 1024),
        I16f("CurvSpOrd", 76143, &CurvSpOrd,
             [](void *v, const void *) {
                 if (as<int16_t>(v) < 1 || as<int16_t>(v) > kMaxSplineOrder) as<int16_t>(v) = 4;
             }),
        I16f("CurvSpPts", 76145, &CurvSpPts,
             [](void *v, const void *) {
                 // Points per segment times the segments of an isoline must stay countable in 16 bits.
                 if (as<int16_t>(v) < 1 || as<int16_t>(v) > kMaxSplinePoints) as<int16_t>(v) = 5;
             }),
        F("RDEF", 76147, &RDEF, 1, kRoadDefEndianMap, kRoadDefStoredSize,
          [](void *v, const void *) { RDEF_CheckLoaded(static_cast<RoadDef *>(v)); }),
        Reserved("ZoneName", 76543, 14253, 0),
        F("Camr", 90796, Camr.data(), kCamrMax + 1, kCamrEndianMap, sizeof(CAMR)),
        F("symbeamP", 91356, symbeamP, 3, kP3Dm, 12),
        I32f("beamViewNref", 91392, &beamViewNref),
        I32f("beamViewFlag", 91396, &beamViewFlag),
        F("beamViewRect", 91400, &beamViewRect, 1, kRECm, 8),
        I16f("beamViewStep", 91408, beamViewStep,
             [](void *v, const void *) {
                 for (int16_t &s : as<int16_t[2]>(v))
                     if (s < 1) s = 1;
             },
             2),
        I16f("beamViewElem", 91412, beamViewElem, nullptr, 2),
        I16f("beamViewAngle", 91416, beamViewAngle, nullptr, 2),
        F32f("DeltaScrl", 91420, &DeltaScrl,
             [](void *v, const void *held) {
                 if (as<float>(v) <= 0) as<float>(v) = *static_cast<const float *>(held);
             }),
        F32f("LumVeloPLAY", 91424, &LumVeloPLAY,
             [](void *v, const void *) {
                 if (as<float>(v) < 0) as<float>(v) = 0;
             }),
        I32f("RoomShape", 91428, &RoomShape,
             [](void *v, const void *) {
                 if (as<int32_t>(v) < 0 || as<int32_t>(v) > 8) as<int32_t>(v) = 0;
             }),
        I32f("RoomSor", 91432, RoomSor,
             [](void *v, const void *) {
                 for (int32_t &r : as<int32_t[2]>(v))
                     if (r < 0) r = 0;
             },
             2),
        I32f("ADEF rows", 91440, &ADEF.sorgR),
        I32f("ADEF ground colour", 91444, &ADEF.color),
        I32f("SorgSymType", 91448, &SorgSymType),
        F("RoomDim", 91452, &RoomDim, 1, kP3Dm, 12),
        F("RoomUSH", 91464, &RoomUSH, 1, kP3Dm, 12),
        F32f("RoomCWF", 91476, RoomCWF, nullptr, 3),
        F32f("ADEF length", 91488, &ADEF.dimX),
        F32f("ADEF width", 91492, &ADEF.dimY),
        F32f("ADEF target illuminance", 91496, &ADEF.lux),
        F32f("ADEF mounting height", 91500, &ADEF.sorgH),
        F32f("ADEF grid step", 91504, &ADEF.grid),
        Reserved("reserved word", 91508, 4, 0),
        I32f("GridRes", 91512, &GridRes),
        I32f("RoomLux", 91516, &RoomLux,
             [](void *v, const void *) {
                 if (as<int32_t>(v) <= 0) as<int32_t>(v) = 300;
             }),
        F32f("Delta_Rot", 91520, &Delta_Rot),
        F32f("DeltaZoom", 91524, &DeltaZoom),
        F32f("Delta_Eye", 91528, &Delta_Eye),
        F32f("DeltaTime", 91532, &DeltaTime),
        I32f("ucsN", 91536, &ucsN),
        F("World", 91540, &World, 1, kSYSm, sizeof(Sys3D)),
        I32f("View", 91592, &View, [](void *v, const void *) { as<int32_t>(v) &= ~(0x08 | 0x40); }),
        F("thePort3D0", 91596, &thePort3D0, 1, kPort3DEndianMap, sizeof(Port3D)),
        F("thePort3D3", 91760, &thePort3D3, 1, kPort3DEndianMap, sizeof(Port3D)),
        F32f("ClipNear", 91924, &ClipNear),
        F32f("SezMax", 91928, &SezMax),
        F32f("SezMin", 91932, &SezMin),
        F("old grid rectangle", 91936, &oldGridRect, 1, kRECm, 8),
        I32f("Grid", 91944, &Grid),
        I32f("window height", 91948, &windowHeight),
        I32f("window width", 91952, &windowWidth),
        F("window position", 91956, &windowPos, 1, kPNTm, 4),
        I32f("GridColor", 91960, &GridColor),
        I32f("BckgColor", 91964, &BckgColor),
        I32f("TrshColor", 91968, &TrshColor),
        I32f("CurvColor", 91972, &CurvColor),
        I32f("ValuColor", 91976, &ValuColor),
        I32f("snapON", 91980, &snapON),
        F32f("snap", 91984, snap, nullptr, 2),
        F("Extr", 91992, &Extr, 1, kP3Dm, 12),
        F("Sun", 92004, &Sun, 1, kSunEndianMap, sizeof(SunRecord)),
        F("Place", 92752, &Place, 1, kPlaceEndianMap, sizeof(PlaceRecord)),
        F32f("myGLdiffLight", 93028, &myGLdiffLight),
        F32f("myGLdirLight", 93032, &myGLdirLight),
        F32f("myGLptLight", 93036, &myGLptLight),
        F32f("myGLspotLight", 93040, &myGLspotLight),
        I32f("FloatSnap", 93044, &FloatSnap),
        Bytes("myGLparam", 93048, myGLparam, 4),
        I32f("Prec4Sorg", 93052, &Prec4Sorg[0],
             [](void *v, const void *) {
                 if (as<int32_t>(v) < 0 || as<int32_t>(v) > 2) as<int32_t>(v) = 0;
             }),
        I32f("NCamr", 93056, &NCamr),
        F32f("curveMin", 93060, &curveMin),
        F32f("curveMax", 93064, &curveMax),
        I32f("AutoSnap", 93068, &AutoSnap),
        I32f("AutoRegen", 93072, &AutoRegen),
        Texts("Agent", 93076, Agent, 1, 256),
        Texts("Customer", 93332, Customer, 1, 256),
        Texts("Reference", 93588, Reference, 1, 256),
        I32f("ModeMap", 93844, ModeMap,
             [](void *v, const void *) {
                 for (int k : {1, 2})
                     if (as<uint32_t[3]>(v)[k] == 0) as<uint32_t[3]>(v)[k] = 16;
             },
             3),
        F("camera origin", 93856, &cameraOrigin, 1, kP3Dm, 12),
        I32f("PolygonMode", 93868, &PolygonMode,
             [](void *v, const void *) {
                 if (as<int32_t>(v) <= 0) as<int32_t>(v) = 1;
             }),
        I32f("PolygonEdgeNum", 93872, &PolygonEdgeNum,
             [](void *v, const void *) {
                 if (as<int32_t>(v) <= 2) as<int32_t>(v) = 3;
             }),
        F("GridR", 93876, GridR, 1, kCGRm, 16),
        Reserved("filler", 93892, 24, '<'),
    };
    for (Field &f : t) {
        if (f.global == &oldGridRect) {
            f.maxLevel = 28;
            f.fill = '<';
            f.fillOnWrite = 1;
        }
        if (f.global == GridR) f.minLevel = 29;
        if (f.global == &cameraOrigin) f.skipOnRead = 1;
        if (f.global == Camr.data()) f.regionWord = offsetof(CAMR, rgn);
    }
    return t;
}

std::vector<Field> trailerFields() {
    return {
        F32f("Saturation", 0, &Saturation,
             [](void *v, const void *) {
                 // The reciprocal of a value below 1; a value of 0 or below has none and means 1.
                 float &s = as<float>(v);
                 if (s <= 0)
                     s = 1;
                 else if (s < 1)
                     s = 1 / s;
                 if (!std::isfinite(s)) s = 1;
             }),
        F32f("Treshold", 4, &Treshold),
        I32f("expCurrency", 8, &expCurrency,
             [](void *v, const void *) {
                 if (as<int32_t>(v) > 12 || as<int32_t>(v) < 0) as<int32_t>(v) = 2;
             }),
        I32f("curveNume", 12, &curveNume,
             [](void *v, const void *) {
                 if (as<int32_t>(v) < 1 || as<int32_t>(v) > kMaxCurveLevels) as<int32_t>(v) = 10;
             }),
        I32f("RoomGrid", 16, &RoomGrid,
             [](void *v, const void *) {
                 if (as<int32_t>(v) <= 0) as<int32_t>(v) = 50;
             }),
        I32f("NReflex", 20, &NReflex),
        I32f("MaxNReflex", 24, &MaxNReflex),
        F32f("Lmin", 28, &lminStored),
        I32f("precSkyStep", 32, &precSkyStep), // 0..3, or the file is refused
        I32f("SorgON", 36, SorgON, nullptr, 10),
        I32f("FaceMaskDim", 76, &FaceMaskDim),
    };
}

const std::vector<Field> &settings() {
    static const std::vector<Field> t = settingsFields();
    return t;
}
const std::vector<Field> &trailer() {
    static const std::vector<Field> t = trailerFields();
    return t;
}

// Writes the fields in order. Only meaning reaches the file: a region word (this session's
// handle) is written 0, and the bytes of a text after its terminator, which hold whatever the
// buffer it was copied from held, are written as zeros; the globals keep their bytes.
void writeFields(ByteWriter &w, const std::vector<Field> &fields) {
    std::vector<uint8_t> copy;
    for (const Field &f : fields) {
        if (!f.global || f.fillOnWrite) {
            w.fill(f.fill, f.size);
        } else if (f.regionWord || f.prefixedText) {
            copy.assign(static_cast<const uint8_t *>(f.global),
                        static_cast<const uint8_t *>(f.global) + f.size);
            for (uint32_t at = 0; at < f.size; at += f.elemSize) {
                uint8_t *e = copy.data() + at;
                if (f.regionWord) std::memset(e + f.regionWord, 0, 4);
                if (auto *end =
                        f.prefixedText ? static_cast<uint8_t *>(std::memchr(e, 0, f.elemSize)) : nullptr)
                    std::memset(end, 0, f.elemSize - std::size_t(end - e));
            }
            w.put(copy.data(), copy.size());
        } else {
            w.put(f.global, f.size);
        }
    }
}

// The field's value from its bytes in the file: converted, texts made zero-terminated for older
// levels, corrected. False when a float of it is not finite (the global then keeps its value).
bool convertField(const Field &f, const uint8_t *bytes, int32_t level, std::vector<uint8_t> &out) {
    out.assign(bytes, bytes + f.size);
    for (uint32_t at = 0; at < f.size; at += f.elemSize) {
        uint8_t *e = out.data() + at;
        if (f.runs) {
            EndianCheck_Runs(e, f.runs, f.nruns);
            if (!EndianMapFinite(e, f.runs, f.nruns)) return false;
        }
        if (f.prefixedText && level <= 26) PrefixedToCString(e, f.elemSize);
        // A region word is this session's handle, never the file's.
        if (f.regionWord) std::memset(e + f.regionWord, 0, 4);
    }
    if (f.fix) f.fix(out.data(), f.global);
    return true;
}

void applyFields(const uint8_t *base, const std::vector<Field> &fields, uint32_t origin, int32_t level) {
    std::vector<uint8_t> value;
    for (const Field &f : fields) {
        if (!f.global || f.skipOnRead || level < f.minLevel || level > f.maxLevel) continue;
        if (convertField(f, base + (f.offset - origin), level, value))
            std::memcpy(f.global, value.data(), f.size);
    }
}

template <class T> T convertedAt(const uint8_t *base, std::size_t at) {
    T v;
    std::memcpy(&v, base + at, sizeof v);
    if constexpr (sizeof(T) == 4)
        return static_cast<T>(EndianCheck_INT(static_cast<int32_t>(v)));
    else
        return static_cast<T>(EndianCheck_SHT(static_cast<int16_t>(v)));
}

constexpr uint32_t kAt = kSettingsOffset;

} // namespace

void PrefixedToCString(uint8_t *text, std::size_t cap) {
    if (cap == 0) return;
    std::size_t n = text[0];
    if (n > cap - 1) n = cap - 1;
    std::memmove(text, text + 1, n);
    text[n] = 0;
}

bool DocSettings_LayoutIsContiguous() {
    auto contiguous = [](const std::vector<Field> &fields, uint32_t from, uint32_t to) {
        uint32_t at = from;
        for (const Field &f : fields) {
            if (f.offset != at || f.size % f.elemSize != 0) return false;
            at += f.size;
        }
        return at == to;
    };
    return contiguous(settings(), kAt, kAt + kSettingsSize) && contiguous(trailer(), 0, kTrailerSize);
}

void Settings_Write(ByteWriter &w) {
    const MainWindowContent win = MainWindow_Content();
    windowHeight = win.height;
    windowWidth = win.width;
    windowPos = win.topLeft;
    cameraOrigin = Point3D{Camr[1].ucs.OX, Camr[1].ucs.OY, Camr[1].ucs.OZ};
    // A sky model above 1 calculates as model 1, but the reader takes it as 0: it is stored as the
    // model it calculates as, so that a project gives the same figures once saved and opened again.
    // The model's own value is given back however the write ends (a write that runs out of memory
    // throws), so that a failed save changes nothing in the open project.
    struct Restore {
        int32_t value;
        ~Restore() { SkyModel = value; }
    } restore{SkyModel};
    if (SkyModel > 1) SkyModel = 1;
    writeFields(w, settings());
}

void Trailer_Write(ByteWriter &w) {
    lminStored = static_cast<float>(Lmin);
    writeFields(w, trailer());
}

int32_t Settings_NCamr(const uint8_t *region) {
    return convertedAt<int32_t>(region, 93056 - kAt);
}
int32_t Settings_NLyer(const uint8_t *region) {
    return convertedAt<int32_t>(region, 58668 - kAt);
}
CAMR Settings_Camera(const uint8_t *region, int i) {
    CAMR c;
    std::memcpy(&c, region + (90796 - kAt) + sizeof(CAMR) * static_cast<std::size_t>(i), sizeof c);
    EndianCheck_CAM(&c);
    return c;
}
const uint8_t *Settings_LayerNames(const uint8_t *region) {
    return region + (58708 - kAt);
}

bool Settings_Check(const uint8_t *region, std::string *why) {
    const int32_t nView = convertedAt<int32_t>(region, 296 - kAt);
    const int32_t nLyer = Settings_NLyer(region);
    const int32_t aLyer = convertedAt<int32_t>(region, 58672 - kAt);
    const int32_t nCamr = Settings_NCamr(region);
    if (nView < 0 || nView > kMaxViews) {
        *why = "it holds " + std::to_string(nView) + " saved views (at most 256)";
        return false;
    }
    if (nLyer < 0 || nLyer > 256) {
        *why = "it holds " + std::to_string(nLyer) + " layers (at most 256)";
        return false;
    }
    if (aLyer < 0 || aLyer > 255) {
        *why = "its active layer " + std::to_string(aLyer) + " is not a layer";
        return false;
    }
    if (nCamr < 0 || nCamr > kCamrMax) {
        *why = "it holds " + std::to_string(nCamr) + " cameras (at most 6)";
        return false;
    }
    return true;
}

void Settings_Apply(const uint8_t *region, int32_t formatLevel) {
    const MainWindowContent before = MainWindow_Content();
    windowHeight = before.height;
    windowWidth = before.width;
    windowPos = before.topLeft;
    applyFields(region, settings(), kAt, formatLevel);

    // The 3D view's section depth is the stored one.
    thePort3D3.near = ClipNear;
    if (formatLevel <= 28) {
        GridR[0] = oldGridRect.left;
        GridR[1] = oldGridRect.top;
        GridR[2] = oldGridRect.right;
        GridR[3] = oldGridRect.bottom;
    }
    // The palettes keep their places beside the window: each is moved as far as the window's
    // frame moved, when it stays on the display. The frame is what goes where it was asked (its
    // title bar kept on the display); the content asked for may lie where the frame cannot go, and
    // a window that stays where it was takes no palette anywhere.
    Rect frameBefore{}, frameAfter{};
    const bool framed = platform::mainWindowFrame(&frameBefore);
    const Point from = MainWindow_Content().topLeft;
    Settings_PlaceWindow(windowPos, windowHeight, windowWidth);
    const Point to = MainWindow_Content().topLeft;
    if (framed && platform::mainWindowFrame(&frameAfter))
        MovePalettes(frameAfter.left - frameBefore.left, frameAfter.top - frameBefore.top);
    else
        MovePalettes(to.h - from.h, to.v - from.v);
}

void Settings_PlaceWindow(Point topLeft, int32_t height, int32_t width) {
    if (height < wind_Vmin) height = wind_Vmin;
    if (width < wind_Hmin) width = wind_Hmin;
    if (topLeft.h <= 4 || topLeft.h >= ScrBound[2]) topLeft.h = 5;
    const int16_t top = static_cast<int16_t>(GetMBarHeight() + 22);
    if (topLeft.v < top || topLeft.v >= ScrBound[3]) topLeft.v = top;
    MainWindow_Place(topLeft, height, width);
    KeepMainWindowTitleOnDisplay();
    // The view, its ports and its bars are laid out for the window's new size.
    FitViewToWindow();
}

int32_t Trailer_FaceMaskDim(const uint8_t *t) {
    return convertedAt<int32_t>(t, 76);
}

bool Trailer_Check(const uint8_t *t, std::string *why) {
    const int32_t dim = Trailer_FaceMaskDim(t);
    const int32_t passes = convertedAt<int32_t>(t, 20);
    if (dim < -1) {
        *why = "its result grids have the size " + std::to_string(dim);
        return false;
    }
    if (passes < 0) {
        *why = "it counts " + std::to_string(passes) + " calculation passes";
        return false;
    }
    return true;
}

bool Settings_CheckCalculation(const uint8_t *region, const uint8_t *t, std::string *why) {
    if (!CalcCheck_StoredPasses(convertedAt<int32_t>(t, 20), convertedAt<int32_t>(t, 24), why) ||
        !CalcCheck_Sky(convertedAt<int32_t>(t, 32), why))
        return false;
    SunRecord sun;
    std::memcpy(&sun, region + (92004 - kAt), sizeof sun);
    EndianCheck_Runs(&sun, kSunEndianMap, std::size(kSunEndianMap));
    return !EndianMapFinite(&sun, kSunEndianMap, std::size(kSunEndianMap)) ||
           CalcCheck_Irradiance(sun.powSun, sun.powSky, why);
}

void Trailer_Apply(const uint8_t *t) {
    lminStored = static_cast<float>(Lmin);
    applyFields(t, trailer(), 0, 255);
    Lmin = lminStored;
    if (FaceMaskDim < 0) CalcSettings_NoResultsRead();
}
