// The headless wizards: parameter files and the builds they drive.
#include "wizards/wizardparams.h"

#include "calc/calcsettings.h"
#include "calc/roadglare.h"
#include "dialogs/dialogframe.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "photometry/catalogue.h"
#include "photometry/photfile.h"
#include "results/cellvalues.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "support/unicode.h"
#include "wizards/adef.h"
#include "wizards/area.h"
#include "wizards/cie.h"
#include "wizards/projecttexts.h"
#include "wizards/rdef.h"
#include "wizards/roadbuild.h"
#include "wizards/roadsweep.h"
#include "wizards/room.h"
#include "wizards/roombuild.h"
#include "wizards/wizardmodel.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Lengths a parameter file may give, cm (10 km).
constexpr double kMaxLength = 1.0e6;

enum class ValueKind { Length, Number, Whole, Text, File };

struct KeySpec {
    const char *name;
    ValueKind kind;
    double lo, hi; // range of a number (inclusive)
    bool loOpen;   // the lower bound itself is refused
};

constexpr KeySpec kTexts[] = {{"agent", ValueKind::Text, 0, 0, false},
                              {"customer", ValueKind::Text, 0, 0, false},
                              {"reference", ValueKind::Text, 0, 0, false}};

constexpr KeySpec kRoomKeys[] = {
    {"length", ValueKind::Length, 0, kMaxLength, true},
    {"width", ValueKind::Length, 0, kMaxLength, true},
    {"height", ValueKind::Length, 0, kMaxLength, true},
    {"wall_height", ValueKind::Length, 0, kMaxLength, true},
    {"work_plane", ValueKind::Length, 0, kMaxLength, false},
    {"roof", ValueKind::Whole, 0, 8, false},
    {"grid", ValueKind::Length, 0, 32767, false},
    {"ceiling_colour", ValueKind::Whole, 0, 254, false},
    {"wall_colour", ValueKind::Whole, 0, 254, false},
    {"floor_colour", ValueKind::Whole, 0, 254, false},
};
constexpr KeySpec kLuminaireKeys[] = {{"luminaire", ValueKind::File, 0, 0, false},
                                      {"luminaire_row", ValueKind::Whole, 1, 1.0e6, false}};
constexpr KeySpec kCIEKeys[] = {{"mounting_height", ValueKind::Length, 0, kMaxLength, true},
                                {"lux", ValueKind::Whole, 1, 1.0e6, false},
                                {"luminaire_b", ValueKind::File, 0, 0, false},
                                {"luminaire_b_row", ValueKind::Whole, 1, 1.0e6, false},
                                {"count", ValueKind::Whole, 1, 1.0e5, false},
                                {"rows", ValueKind::Whole, 1, 1.0e4, false}};
constexpr KeySpec kAreaKeys[] = {
    {"length", ValueKind::Length, 0, kMaxLength, true},
    {"width", ValueKind::Length, 0, kMaxLength, true},
    {"mounting_height", ValueKind::Length, 0, kMaxLength, true},
    {"lux", ValueKind::Number, 0, 1.0e6, true},
    {"rows", ValueKind::Whole, 1, 1.0e4, false},
    {"count", ValueKind::Whole, 0, 1.0e5, false},
    {"grid", ValueKind::Length, 0, 32767, false},
    {"colour", ValueKind::Whole, 0, 254, false},
    {"surface", ValueKind::Whole, 0, 1, false},
};
constexpr KeySpec kRoadKeys[] = {
    {"layout", ValueKind::Whole, 0, 4, false},
    {"type", ValueKind::Whole, 0, 1, false},
    {"standard", ValueKind::Whole, 0, 32, false},
    {"glare", ValueKind::Whole, 0, 16, false},
    {"lanes", ValueKind::Whole, 1, 100, false},
    {"lane_width", ValueKind::Length, 0, kMaxLength, true},
    {"walk1", ValueKind::Length, -kMaxLength, kMaxLength, false},
    {"walk2", ValueKind::Length, -kMaxLength, kMaxLength, false},
    {"driver_age", ValueKind::Whole, 1, 120, false},
    {"q0", ValueKind::Number, 0, 1, true},
    {"spacing", ValueKind::Length, 0, kMaxLength, true},
    {"height", ValueKind::Length, 0, kMaxLength, true},
    {"overhang", ValueKind::Length, 0, kMaxLength, false},
    {"tilt", ValueKind::Number, 0, 90, false},
    {"spacing_max", ValueKind::Length, 0, kMaxLength, false},
    {"spacing_step", ValueKind::Length, 0, kMaxLength, false},
    {"height_max", ValueKind::Length, 0, kMaxLength, false},
    {"height_step", ValueKind::Length, 0, kMaxLength, false},
    {"tilt_max", ValueKind::Number, 0, 90, false},
    {"tilt_step", ValueKind::Number, 0, 90, false},
    {"overhang_max", ValueKind::Length, 0, kMaxLength, false},
    {"overhang_step", ValueKind::Length, 0, kMaxLength, false},
};

template <std::size_t N> void addKeys(std::vector<KeySpec> &to, const KeySpec (&keys)[N]) {
    to.insert(to.end(), keys, keys + N);
}

std::vector<KeySpec> keysOf(WizardKind kind) {
    std::vector<KeySpec> k;
    addKeys(k, kTexts);
    switch (kind) {
    case WizardKind::Room:
        addKeys(k, kRoomKeys);
        break;
    case WizardKind::CIE:
        addKeys(k, kRoomKeys);
        addKeys(k, kLuminaireKeys);
        addKeys(k, kCIEKeys);
        break;
    case WizardKind::Area:
        addKeys(k, kAreaKeys);
        addKeys(k, kLuminaireKeys);
        break;
    case WizardKind::Road:
        addKeys(k, kRoadKeys);
        addKeys(k, kLuminaireKeys);
        break;
    }
    return k;
}

// Reads the parameters of one kind: every key known, every value of its kind and range.
class Reader {
public:
    Reader(const WizardParams &p, WizardKind kind) : p_(p), keys_(keysOf(kind)) {}

    bool checkKeys(std::string *error) const {
        for (const auto &[key, value] : p_.values)
            if (spec(key) == nullptr) return fail(key, "is not a parameter of this wizard", error);
        return true;
    }
    bool has(const char *key) const { return p_.values.count(key) != 0; }

    // The number of key, or def when it is not given; false with the reason.
    bool number(const char *key, double def, double *out, std::string *error, bool required = false) const {
        const auto it = p_.values.find(key);
        if (it == p_.values.end()) {
            if (required) return missing(key, error);
            *out = def;
            return true;
        }
        const KeySpec &k = *spec(key);
        return WizardParams_Number(p_, key, k.lo, k.hi, k.loOpen, k.kind == ValueKind::Whole, out, error);
    }
    bool whole(const char *key, int32_t def, int32_t *out, std::string *error, bool required = false) const {
        double v = 0;
        if (!number(key, def, &v, error, required)) return false;
        *out = static_cast<int32_t>(v);
        return true;
    }
    bool real(const char *key, double def, float *out, std::string *error, bool required = false) const {
        double v = 0;
        if (!number(key, def, &v, error, required)) return false;
        if (has(key) && !WizardParams_Storable(p_, key, v, error)) return false;
        *out = static_cast<float>(v);
        return true;
    }

    // A project text in the program's encoding: no control characters, at most 255 bytes.
    bool text(const char *key, char *out, std::string *error) const {
        const auto it = p_.values.find(key);
        if (it == p_.values.end()) return true;
        for (unsigned char c : it->second)
            if (c < 0x20 || c == 0x7F) return fail(key, "holds a control character", error);
        const std::string roman = Utf8ToMacRoman(it->second);
        if (roman.size() > 255) return fail(key, "is longer than 255 characters", error);
        ProjectTexts_Set(out, roman.c_str());
        return true;
    }

    // A file named relative to the parameter file's folder.
    bool file(const char *key, std::string *out, std::string *error, bool required) const {
        const auto it = p_.values.find(key);
        if (it == p_.values.end()) return required ? missing(key, error) : true;
        std::filesystem::path path(it->second);
        if (path.is_relative()) path = std::filesystem::path(p_.file).parent_path() / path;
        *out = path.string();
        return true;
    }

    bool fail(const std::string &key, const std::string &what, std::string *error) const {
        return WizardParams_Fail(p_, key, what, error);
    }
    bool missing(const char *key, std::string *error) const {
        return refuse(std::string(key) + " is missing", error);
    }
    // A refusal of the parameters as a whole: the file and what is wrong.
    bool refuse(const std::string &what, std::string *error) const {
        *error = p_.file + ": " + what;
        return false;
    }

private:
    const KeySpec *spec(const std::string &key) const {
        for (const KeySpec &k : keys_)
            if (key == k.name) return &k;
        return nullptr;
    }
    const WizardParams &p_;
    std::vector<KeySpec> keys_;
};

// Loads the luminaire of a photometric file (IES, TM14, EULUMDAT) or of row `row` (from 1) of a
// binary catalogue into s, which is initialised here when it has no candela table.
bool loadLuminaire(const std::string &path, int32_t row, SORG *s, std::string *error) {
    if (s->CAND == 0 && Sorg_Init(s) == 0) {
        *error = "there is not enough memory for the luminaire";
        return false;
    }
    int32_t recordSize = 0;
    if (CheckSorgCatalogResFork(path.c_str(), &recordSize) > 0) {
        // A damaged catalogue (cut short, or a record that is no luminaire) is refused whole, as
        // info and the catalogue export refuse it, whichever row is asked for.
        if (const std::string damage = SorgCat_Damage(path.c_str()); !damage.empty()) {
            *error = path + ": " + damage;
            return false;
        }
        ReadError why;
        const std::string name = std::filesystem::path(path).filename().string();
        if (Sorg_LoadFile(path.c_str(), Utf8ToMacRoman(name).c_str(), row - 1, s, &why) != noErr) {
            *error = why.message();
            if (error->empty()) *error = path + ": row " + std::to_string(row) + " cannot be read";
            return false;
        }
        return true;
    }
    std::string format, why;
    if (PhotFile_Load(path.c_str(), s, &format, &why) == kPhotFileUnknown) {
        *error = path + ": " + (why.empty() ? "not a luminaire file" : why);
        return false;
    }
    return true;
}

bool readTexts(const Reader &r, std::string *error) {
    return r.text("agent", Agent, error) && r.text("customer", Customer, error) &&
           r.text("reference", Reference, error);
}

void count(WizardReport *report) {
    report->push_back({"faces", std::to_string(NFace)});
    report->push_back({"holes", std::to_string(NHole)});
    report->push_back({"objects", std::to_string(NObjt)});
    report->push_back({"luminaires", std::to_string(NSorg)});
    report->push_back({"lines", std::to_string(NLin_)});
    report->push_back({"polylines", std::to_string(NPlin)});
    report->push_back({"observers", std::to_string(NCamr)});
    report->push_back({"points", std::to_string(NPunt)});
}

// The room globals from the parameters (the room and CIE wizards).
bool readRoom(const Reader &r, std::string *error) {
    Point3D dim{}, ush = RoomUSH;
    int32_t shape = 0, grid = 0, colours[3] = {246, 246, 250};
    if (!r.real("length", 0, &dim.x, error, true) || !r.real("width", 0, &dim.y, error, true) ||
        !r.real("height", 0, &dim.z, error, true) || !r.whole("roof", 0, &shape, error) ||
        !r.real("work_plane", 85, &ush.x, error) || !r.whole("grid", 0, &grid, error) ||
        !r.whole("ceiling_colour", 246, &colours[0], error) ||
        !r.whole("wall_colour", 246, &colours[1], error) || !r.whole("floor_colour", 250, &colours[2], error))
        return false;
    if (shape != kRoofFlat && !r.has("wall_height"))
        return r.fail("roof", "needs a wall_height below the room height", error);
    if (!r.real("wall_height", dim.z, &ush.z, error)) return false;
    // The grid as written: a step the calculation cannot lay out is refused, never truncated or
    // replaced by the proposed one.
    double typed = 0;
    std::string gridWhy;
    if (!r.number("grid", 0, &typed, error)) return false;
    if (!Room_CheckGrid(typed, &gridWhy)) return r.fail("grid", gridWhy, error);
    if (shape == kRoofFlat) ush.z = dim.z;
    const char *why = nullptr;
    if (!Room_CheckSize(shape, dim.x, dim.y, dim.z, ush.z, &why)) {
        *error = std::string("the room cannot be built: ") + why;
        return false;
    }
    RoomDim = dim;
    RoomUSH = ush;
    RoomShape = shape;
    RoomGrid = grid;
    for (int k = 0; k < 3; ++k)
        RoomCWF[k] = static_cast<float>(colours[k]);
    return true;
}

bool buildRoom(const Reader &r, WizardReport *report, std::string *error) {
    if (!readRoom(r, error) || !readTexts(r, error)) return false;
    Wizard_ClearModel();
    if (BuildRoom(RoomShape, RoomGrid, RoomDim.x, RoomDim.y, RoomDim.z, RoomUSH.x, RoomDim.z - 1.0f,
                  RoomUSH.z, RoomCWF[0], RoomCWF[1], RoomCWF[2], nullptr, 0, 0, 0, 0) == 0) {
        *error = "the room cannot be built: " + Room_NotBuiltText();
        return false;
    }
    Wizard_FinishModel();
    count(report);
    return true;
}

bool buildCIE(const Reader &r, WizardReport *report, std::string *error) {
    if (!readRoom(r, error) || !readTexts(r, error)) return false;
    std::string fileA, fileB;
    int32_t rowA = 1, rowB = 1, lux = 300;
    if (!r.real("mounting_height", 270, &RoomUSH.y, error) || !r.whole("lux", 300, &lux, error) ||
        !r.file("luminaire", &fileA, error, true) || !r.whole("luminaire_row", 1, &rowA, error) ||
        !r.file("luminaire_b", &fileB, error, false) || !r.whole("luminaire_b_row", rowA, &rowB, error))
        return false;
    if (fileB.empty()) fileB = fileA;
    if (!loadLuminaire(fileA, rowA, &tSor[0], error) || !loadLuminaire(fileB, rowB, &tSor[1], error))
        return false;
    RoomLux = lux;
    RoomSor[0] = rowA;
    RoomSor[1] = rowB;
    Sorg_CalcData(&tSor[0], &CIE_pcal[0]);
    Sorg_CalcData(&tSor[1], &CIE_pcal[1]);
    const CIEInput in{RoomDim.x * 0.01f,
                      RoomDim.y * 0.01f,
                      RoomDim.z * 0.01f,
                      RoomUSH.y * 0.01f,
                      RoomUSH.x * 0.01f,
                      static_cast<float>(lux),
                      PaletteReflectance(static_cast<int32_t>(RoomCWF[0])),
                      PaletteReflectance(static_cast<int32_t>(RoomCWF[1])),
                      PaletteReflectance(static_cast<int32_t>(RoomCWF[2]))};
    const CIEEstimate e = CIE_Estimate(in, tSor[0], CIE_pcal[0], tSor[1], CIE_pcal[1]);
    int32_t n = e.valid ? static_cast<int32_t>(e.count) : 0;
    int32_t rows = e.valid ? e.rows : 0;
    if (!r.whole("count", n, &n, error) || !r.whole("rows", rows, &rows, error)) return false;
    // A room without a luminaire is no utilisation-factor project: refused, never saved unsaid.
    if (n < 1)
        return r.refuse("the estimate gives no luminaire count for this room (N.D.): give a count", error);
    if (e.hlCorrected) RoomUSH.y = e.hl * 100;
    if (e.hwCorrected) RoomUSH.x = e.hw * 100;
    Wizard_ClearModel();
    std::string why;
    if (!CIE_Build(n, rows, &why)) {
        *error = "the room cannot be built: " + why;
        return false;
    }
    Wizard_FinishModel();
    report->push_back({"utilisation_percent", e.valid ? FormatFixed(e.util, 1) : "N.D."});
    report->push_back({"estimated_count", e.valid ? FormatFixed(e.count, 0) : "N.D."});
    report->push_back({"estimated_power_w", e.valid ? FormatFixed(e.power, 0) : "N.D."});
    report->push_back({"estimated_rows", e.valid ? std::to_string(e.rows) : "N.D."});
    count(report);
    return true;
}

bool buildArea(const Reader &r, WizardReport *report, std::string *error) {
    if (!readTexts(r, error)) return false;
    AreaDef a = ADEF;
    std::string file;
    int32_t row = 1, surface = 1;
    if (!r.real("length", 0, &a.dimX, error, true) || !r.real("width", 0, &a.dimY, error, true) ||
        !r.real("mounting_height", 0, &a.sorgH, error, true) || !r.real("lux", 0, &a.lux, error, true) ||
        !r.real("grid", 0, &a.grid, error) || !r.whole("colour", 129, &a.color, error) ||
        !r.whole("surface", 1, &surface, error) || !r.file("luminaire", &file, error, true) ||
        !r.whole("luminaire_row", 1, &row, error))
        return false;
    std::string gridWhy;
    if (!Area_CheckGrid(a.grid, &gridWhy)) return r.fail("grid", gridWhy, error);
    if (!loadLuminaire(file, row, &tSor[0], error)) return false;
    const AreaEstimate e = Area_Estimate(a.dimX * 0.01f, a.dimY * 0.01f, a.sorgH * 0.01f, a.lux,
                                         PaletteReflectance(a.color), tSor[0], &AREApcal);
    int32_t n = e.valid ? static_cast<int32_t>(e.count) : 0;
    a.sorgR = e.valid && e.rows >= 1 ? e.rows : 1;
    if (!r.whole("count", n, &n, error) || !r.whole("rows", a.sorgR, &a.sorgR, error)) return false;
    a.sorgN = row;
    ADEF = a;
    createSurface = static_cast<int16_t>(surface);
    Wizard_ClearModel();
    std::string why;
    if (!AREA_Build(n, &why)) {
        *error = "the area cannot be built: " + why;
        return false;
    }
    Wizard_FinishModel();
    report->push_back({"estimated_count", e.valid ? FormatFixed(e.count, 0) : "N.D."});
    report->push_back({"estimated_power_w", e.valid ? FormatFixed(e.power, 0) : "N.D."});
    report->push_back({"columns", std::to_string(ADEF.sorgC)});
    report->push_back({"rows", std::to_string(ADEF.sorgR)});
    count(report);
    return true;
}

bool buildRoad(const Reader &r, WizardReport *report, std::string *error) {
    if (!readTexts(r, error)) return false;
    RoadDef d = RDEF;
    std::string file;
    int32_t row = 1;
    if (!r.whole("layout", 0, &d.layout, error) || !r.whole("type", 0, &d.type, error) ||
        !r.whole("standard", 0, &d.standard, error) || !r.whole("glare", 1, &d.glare, error) ||
        !r.whole("lanes", 2, &d.laneN, error) || !r.real("lane_width", 350, &d.laneW, error) ||
        !r.real("walk1", 100, &d.walk1, error) || !r.real("walk2", 150, &d.walk2, error) ||
        !r.whole("driver_age", 23, &d.driverAge, error) || !r.real("q0", Qo[d.type], &d.qo, error) ||
        !r.real("spacing", 0, &d.dist, error, true) || !r.real("height", 0, &d.height, error, true) ||
        !r.real("overhang", 0, &d.shelf, error) || !r.real("tilt", 0, &d.tilt, error) ||
        !r.file("luminaire", &file, error, true) || !r.whole("luminaire_row", 1, &row, error))
        return false;
    // The built combination is each sweep's minimum; a sweep without its maximum and step holds
    // only that value.
    d.distMin = d.dist, d.heightMin = d.height, d.shelfMin = d.shelf, d.tiltMin = d.tilt;
    if (!r.real("spacing_max", d.dist, &d.distMax, error) || !r.real("spacing_step", 0, &d.distStep, error) ||
        !r.real("height_max", d.height, &d.heightMax, error) ||
        !r.real("height_step", 0, &d.heightStep, error) || !r.real("tilt_max", d.tilt, &d.tiltMax, error) ||
        !r.real("tilt_step", 0, &d.tiltStep, error) || !r.real("overhang_max", d.shelf, &d.shelfMax, error) ||
        !r.real("overhang_step", 0, &d.shelfStep, error))
        return false;
    d.catRow = row - 1;
    const char *why = nullptr;
    if (!Road_CheckDefinition(d, &why)) {
        *error = std::string("the road cannot be built: ") + why;
        return false;
    }
    if (!loadLuminaire(file, row, &tSorg, error)) return false;
    // Counted before anything is built: the road and every road its spacings sweep through.
    std::string tooLarge;
    if (!RoadOptim_CheckSize(d, SorgBuildPoints(tSorg), &tooLarge)) {
        *error = "the road cannot be built: " + tooLarge;
        return false;
    }
    CopyTextField(d.catName, tSorg.CATname, sizeof d.catName);
    RDEF = d;
    DriverAge = d.driverAge;
    Wizard_ClearModel();
    Road_PrepareFaceTemplate(RDEF);
    if (Road_BuildModel(&RDEF) != kRoadBuilt) {
        *error = "the road cannot be built: there is not enough memory";
        return false;
    }
    Wizard_FinishModel();
    count(report);
    return true;
}

} // namespace

bool WizardParams_Fail(const WizardParams &p, const std::string &key, const std::string &what,
                       std::string *error) {
    const auto line = p.lines.find(key);
    *error = p.file + (line != p.lines.end() ? ", line " + std::to_string(line->second) : std::string()) + ": " +
             key + " " + what;
    return false;
}

bool WizardParams_Storable(const WizardParams &p, const std::string &key, double v, std::string *error) {
    if (v == 0 || std::isnormal(static_cast<float>(v))) return true;
    const auto it = p.values.find(key);
    return WizardParams_Fail(p, key,
                             "\"" + (it != p.values.end() ? it->second : FormatGeneral(v, 7)) +
                                 "\" is too close to 0 to be stored",
                             error);
}

bool WizardParams_Number(const WizardParams &p, const std::string &key, double lo, double hi, bool loOpen,
                         bool whole, double *out, std::string *error) {
    const auto it = p.values.find(key);
    if (it == p.values.end()) return true;
    std::string text = it->second;
    for (char &c : text)
        if (c == ',') c = '.';
    double v = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        return WizardParams_Fail(p, key, "\"" + it->second + "\" is not a number", error);
    if (whole && v != std::trunc(v))
        return WizardParams_Fail(p, key, "\"" + it->second + "\" is not a whole number", error);
    if ((loOpen ? !(v > lo) : !(v >= lo)) || !(v <= hi))
        return WizardParams_Fail(p, key,
                                 "must be " + std::string(loOpen ? "above " : "from ") + FormatGeneral(lo, 7) +
                                     (loOpen ? " and at most " : " to ") + FormatGeneral(hi, 7),
                                 error);
    *out = v;
    return true;
}

bool WizardParams_Parse(const std::string &text, const std::string &name, WizardParams *out,
                        std::string *error) {
    *out = WizardParams{};
    out->file = name;
    std::size_t at = 0;
    int line = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        ++line;
        std::string_view l(text.data() + at, end - at);
        at = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
        const std::size_t hash = l.find('#');
        if (hash != std::string_view::npos) l = l.substr(0, hash);
        l = TrimBlanks(l);
        if (l.empty()) continue;
        const std::size_t eq = l.find('=');
        const std::string where = name + ", line " + std::to_string(line) + ": ";
        if (eq == std::string_view::npos) {
            *error = where + "a line is \"key = value\"";
            return false;
        }
        const std::string key(TrimBlanks(l.substr(0, eq)));
        const std::string value(TrimBlanks(l.substr(eq + 1)));
        if (key.empty()) {
            *error = where + "the key is missing";
            return false;
        }
        if (out->values.count(key)) {
            *error = where + key + " is given twice";
            return false;
        }
        out->values[key] = value;
        out->lines[key] = line;
    }
    return true;
}

bool WizardParams_Read(const std::string &path, WizardParams *out, std::string *error) {
    // A folder, a device or a pipe is refused before it is read (a pipe would wait for a writer).
    OSErr opened = noErr;
    std::FILE *f = OpenRegularFile(path, &opened);
    if (!f) {
        *error = NotReadableReason(path, opened);
        return false;
    }
    std::fclose(f);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > (1u << 20)) {
        *error = path + ": too large for a parameter file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!in.good() && !in.eof()) {
        *error = path + ": cannot be read";
        return false;
    }
    return WizardParams_Parse(ss.str(), path, out, error);
}

std::optional<WizardKind> WizardKindNamed(const std::string &name) {
    if (name == "room") return WizardKind::Room;
    if (name == "road") return WizardKind::Road;
    if (name == "area") return WizardKind::Area;
    if (name == "cie") return WizardKind::CIE;
    return std::nullopt;
}

bool Wizard_BuildFromParams(WizardKind kind, const WizardParams &params, WizardReport *report,
                            std::string *error) {
    const Reader r(params, kind);
    if (!r.checkKeys(error)) return false;
    switch (kind) {
    case WizardKind::Room:
        return buildRoom(r, report, error);
    case WizardKind::CIE:
        return buildCIE(r, report, error);
    case WizardKind::Area:
        return buildArea(r, report, error);
    case WizardKind::Road:
        return buildRoad(r, report, error);
    }
    return false;
}

bool Wizard_LoadLuminaire(const std::string &path, int32_t row, SORG *s, std::string *error) {
    return loadLuminaire(path, row, s, error);
}
