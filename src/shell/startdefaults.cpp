// Start-up defaults from the preferences (see startdefaults.h). The tables below are in the order
// the settings are read; each entry's fallback is the value shipped in resources/QRVLpref.txt.
#include "shell/startdefaults.h"

#include "calc/calccheck.h"
#include "calc/calcsettings.h"
#include "calc/roadglare.h"
#include "calc/site.h"
#include "dialogs/dialogsettings.h"
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/tables.h"
#include "exchange/dxfsettings.h"
#include "fGraf3D/3dSystems.h"
#include "input/inputsettings.h"
#include "input/rgnhandles.h"
#include "photometry/sorg.h"
#include "platform/localized.h"
#include "report/reportsettings.h"
#include "shell/appinfo.h"
#include "shell/globals.h"
#include "shell/layers.h"
#include "support/colour.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/unicode.h"
#include "support/units.h"
#include "tunnel/tdef.h"
#include "view/grid.h"
#include "view/viewsettings.h"
#include "wizards/adef.h"
#include "wizards/rdef.h"

#include <algorithm>
#include <cstring>

namespace {

// Ranges that recur.
constexpr double kBig = 1e7;      // lengths in cm, counts of a sweep: generous, but finite
constexpr double kPalette = 254;  // element colours: palette indices 0..254
constexpr double kAnyIndex = 255; // display colours may use the last entry too

std::vector<PrefKey> buildTable() {
    return {
        // Library folders, units and the web site.
        PREF_PATH("F_sgdir", SorgDirC, "data/catalogues/"),
        PREF_PATH("F_sgpic", PICT_SorgLibC, "pictures/"),
        PREF_PATH("F_sg3dm", QD3D_SorgLibC, "models/"),
        PREF_I32("G_unLen", unitActive, "0", 0, 1),
        PREF_TEXT("G_urlst", URLsite, "https://www.quorvel.org/"),
        // Currency factors.
        PREF_STEP("E_exprt", CurrencyConversion[0], "1", 0, kBig),
        PREF_STEP("E_italy", CurrencyConversion[1], "1", 0, kBig),
        PREF_STEP("E_germn", CurrencyConversion[2], "1", 0, kBig),
        PREF_STEP("E_franc", CurrencyConversion[3], "1", 0, kBig),
        PREF_STEP("E_spain", CurrencyConversion[4], "1", 0, kBig),
        PREF_STEP("E_neder", CurrencyConversion[5], "1", 0, kBig),
        PREF_STEP("E_austr", CurrencyConversion[6], "1", 0, kBig),
        PREF_STEP("E_belgm", CurrencyConversion[7], "1", 0, kBig),
        PREF_STEP("E_swizr", CurrencyConversion[8], "0.94", 0, kBig),
        PREF_STEP("E_dnmrk", CurrencyConversion[9], "7.46", 0, kBig),
        PREF_STEP("E_greec", CurrencyConversion[10], "1", 0, kBig),
        PREF_STEP("E_grbrt", CurrencyConversion[11], "0.85", 0, kBig),
        // Global settings.
        PREF_I32("G_cnfrm", ConfirmON, "1", 0, 1),
        // The most memory one operation may claim, megabytes (0: as much as the system gives).
        PREF_I32("G_memMB", MemoryLimitMB, "0", 0, 1 << 30),
        // The reflectance of a palette colour is its luminance times this percentage.
        PrefKey{"C_mullm", PrefParse::Hundredth, PREF_AT(float, multLum), "100", 0, 100, true},
        PREF_STEP("D_txhig", DXFtx1, "25", 0, kBig),
        PREF_STEP("D_txlow", DXFtx0, "10", 0, kBig),
        PREF_STEP("D_scale", DXFsca, "0.01", 0, kBig),
        PREF_I32("G_color", GridColor, "247", 0, kAnyIndex),
        PREF_I32("G_backg", BckgColor, "0", 0, kAnyIndex),
        PREF_STEP("G_snap_", snap[1], "100", 0, kBig),
        PREF_I32("G_snpon", snapON, "1", 0, 1),
        PREF_I32("G_visib", Grid, "1", 0, 1),
        // Face template.
        PREF_I32("F_colup", Face[0].colUP, "43", 0, kPalette),
        PREF_I32("F_coldn", Face[0].colDN, "43", 0, kPalette),
        // Grid steps within what a face's 16-bit grid limits can hold (kMaxGridStep).
        PREF_I32("F_grlow", Face[0].grid0, "100", 1, kMaxGridStep),
        PrefKey{"F_grhig", PrefParse::Int32, PREF_AT(int32_t, Face[0].grid1), "50", -kMaxGridStep,
                kMaxGridStep, true},
        PREF_I32("F_lanen", Face[0].laneN, "2", 0, 64),
        PREF_F32("F_lanew", Face[0].laneW, "350", 0, kBig),
        PREF_F32("F_walkl", Face[0].walkL, "0", 0, kBig),
        PREF_F32("F_walkr", Face[0].walkR, "0", 0, kBig),
        PREF_F32("F_qo___", Face[0].qo, "0.07", 0, 1),
        // Hole template.
        PREF_I32("H_frame", Hole[0].fram, "0", -kBig, kBig),
        PREF_I32("H_glass", Hole[0].glas, "0", -kBig, kBig),
        PREF_STEP("H_thick", Hole[0].thic, "10", 0, kBig),
        PREF_I32("H_color", Hole[0].col, "0", -255, 255),
        PREF_F32("H_kterm", Hole[0].Kter, "0", -kBig, kBig),
        PREF_F32("H_extin", Hole[0].exco, "4", 4, 32),
        // Luminaire template and the body sampling.
        PREF_I32("S_color", Sorg[0].Bc0, "43", 0, kPalette),
        PREF_I32("S_group", Sorg[0].Bc1, "215", 0, kPalette),
        PREF_STEP("S_step0", Step4Sorg[0], "50", 0, kBig),
        PREF_STEP("S_step1", Step4Sorg[1], "25", 0, kBig),
        PREF_STEP("S_step2", Step4Sorg[2], "10", 0, kBig),
        PREF_I32("S_symTp", SorgSymType, "0", 0, 1),
        // Calculation switches.
        PREF_I32("K_sprec", Prec4Sorg[0], "1", 0, 2),
        PREF_I32("K_shdOF", NoShadows, "0", 0, 1),
        PREF_STEP("K_GRmul", GRmult, "1", 0, kBig),
        // Reflection passes a new project asks for and the settings dialog proposes.
        PREF_I32("K_nrefl", Calc_numeroRiflessioni, "10", 0, kMaxReflectionPasses),
        // Offset distance, extrusion vector (whole centimetres) and grid extent.
        PREF_F32("G_offst", OffsetValue, "10", -kBig, kBig),
        PrefKey{"G_extru", PrefParse::IntFloat, PREF_AT(float, Extr.x), "0\t0\t300", -kBig, kBig, false, 3,
                4},
        PREF_LIST("G_bound", GridR[0], 4, 4, "-1000\t-1000\t1000\t1000", -kBig, kBig),
        // Line and polyline templates.
        PREF_I32("L_color", Lin_[0].col, "256", 1, 256),
        PREF_I32("L_type_", Lin_[0].type, "0", 0, 3),
        PREF_I32("L_thick", Lin_[0].thick, "1", 1, 32),
        // Tunnel definition.
        PREF_I16("TUclas", TDEF.roadCondition, "0", 0, 1),
        PREF_I16("TUtype", TDEF.tunnelType, "0", 0, 1),
        PREF_I16("TUpavi", TDEF.pavement, "0", 0, 7),
        PREF_I16("TUnorm", TDEF.standard, "0", 0, 32),
        PREF_LIST("TUcoup", TDEF.vaultColour.r, 3, 4, "0.5\t0.5\t0.5", 0, 1),
        PREF_LIST("TUcowl", TDEF.wallColour.r, 3, 4, "0.7\t0.7\t0.7", 0, 1),
        PREF_STEP("TUleng", TDEF.length, "500", 0, 1e5),
        PREF_STEP("TUwidt", TDEF.width, "10.5", 0, 1000),
        PREF_STEP("TUheig", TDEF.height, "7", 0, 1000),
        PREF_F32("TUhwal", TDEF.whiteWallHeight, "3", 0, 1000),
        PREF_F32("TUwlkL", TDEF.walkLeft, "1", 0, 1000),
        PREF_F32("TUwlkR", TDEF.walkRight, "1", 0, 1000),
        PREF_I16("TUcrsN", TDEF.lanes, "2", 1, 16),
        PREF_STEP("TUcrsW", TDEF.laneWidth, "3.75", 0, 100),
        PREF_F32("TUemeL", TDEF.emergencyLeft, "0", 0, 100),
        PREF_F32("TUemeR", TDEF.emergencyRight, "0", 0, 100),
        PREF_LIST("TUadrC", TDEF.adrianColour.r, 3, 4, "0.9\t0.1\t0.1", 0, 1),
        PREF_F32("TU__Uo", TDEF.uoRequired, "0.4", 0, 1),
        PREF_F32("TU__Ul", TDEF.ulRequired, "0.6", 0, 1),
        PREF_F32("TU_lTo", TDEF.lth, "100", 0, 1e5),
        PREF_F32("TU_lTi", TDEF.lin, "4", 0, 1e5),
        PREF_F32("TU_lTl", TDEF.ltrEnd, "4", 0, 1e5),
        PREF_F32("TU_Lsq", TDEF.lseq, "150", 0, 1e5),
        PREF_F32("TUpend", TDEF.gradient, "0", -1, 1),
        PREF_I16("TUillu", TDEF.lightingSystem, "0", 0, 2),
        PREF_STEP("TUsped", TDEF.speed, "80", 0, 500),
        PREF_STEP("TUdstp", TDEF.stoppingDistance, "100", 0, 1e4),
        PREF_I16("TUinDv", TDEF.thresholdSteps, "2", 0, 19),
        PREF_STEP("TUtrEx", TDEF.transitionExponent, "2", 0, 100),
        PREF_F32("TUtrXo", TDEF.firstStepExponent, "1", -100, 100),
        PREF_STEP("TUstMn", TDEF.minSpacing, "2", 0, 1000),
        PREF_I16("TUrnfN", TDEF.stepCount, "4", 1, 20),
        // The diagram keeps the reciprocal of the zoom it was given.
        PrefKey{"TUimgS", PrefParse::Reciprocal, PREF_AT(float, TDEF.pictureScale), "1", 1e-6, 1e6},
        PREF_I16("TUdirz", TDEF.direction, "0", 0, 2),
        PREF_F32("TUmanu", TDEF.maintenance, "0.8", 0.01, 1),
        PREF_I16("TUlout", TDEF.permanentLayout, "1", 0, 1),
        PREF_F32("TUofst", TDEF.reinfOffsetX, "0", -1e4, 1e4),
        PREF_I16("TU_kds", TDEF.keepSd, "0", 0, 1),
        PREF_I16("TU_kls", TDEF.keepLseq, "0", 0, 1),
        PREF_I16("TU_kqo", TDEF.keepQ0, "0", 0, 1),
        PREF_I16("TU_kla", TDEF.keepLatm, "0", 0, 1),
        PREF_I16("TU_kto", TDEF.keepLth, "0", 0, 1),
        // Luminaire rows: the last number belongs to row 0, the first to row 8.
        PREF_LIST("TUrowy", TDEF.rows[8].y, 9, -static_cast<int>(sizeof(Point3D)),
                  "0\t0\t0\t0\t0\t0\t0\t4.5\t-4.5", -1000, 1000),
        PREF_LIST("TUrowz", TDEF.rows[8].z, 9, -static_cast<int>(sizeof(Point3D)),
                  "0\t0\t0\t0\t0\t0\t0\t6\t6", 0, 1000),
        // Road definition (lengths in cm).
        PREF_I32("R_glare", RDEF.glare, "1", 0, 16),
        PREF_I32("R_layou", RDEF.layout, "2", 0, 4),
        PREF_I32("R_norma", RDEF.standard, "0", 0, 32),
        PREF_I32("R_type_", RDEF.type, "0", 0, 1),
        PREF_I32("R_drage", RDEF.driverAge, "23", 1, 120),
        PREF_I32("R_lanen", RDEF.laneN, "2", 1, 16),
        PREF_STEP("R_lanew", RDEF.laneW, "350", 0, 5000),
        PREF_F32("R_dedpo", RDEF.walk1, "100", 0, kBig),
        PREF_F32("R_dpola", RDEF.walk2, "150", 0, kBig),
        PREF_F32("R_shmin", RDEF.shelfMin, "0", -kBig, kBig),
        PREF_F32("R_shmax", RDEF.shelfMax, "150", -kBig, kBig),
        PREF_STEP("R_shstp", RDEF.shelfStep, "50", 0, kBig),
        PREF_F32("R_tlmin", RDEF.tiltMin, "0", -90, 90),
        PREF_F32("R_tlmax", RDEF.tiltMax, "15", -90, 90),
        PREF_STEP("R_tlstp", RDEF.tiltStep, "5", 0, 90),
        PREF_F32("R_dpmin", RDEF.distMin, "2500", 1, kBig),
        PREF_F32("R_dpmax", RDEF.distMax, "4000", 1, kBig),
        PREF_STEP("R_dpstp", RDEF.distStep, "500", 0, kBig),
        PREF_F32("R_hpmin", RDEF.heightMin, "800", 1, kBig),
        PREF_F32("R_hpmax", RDEF.heightMax, "1200", 1, kBig),
        PREF_STEP("R_hpstp", RDEF.heightStep, "100", 0, kBig),
        // Outdoor-area definition (lengths in cm).
        PREF_STEP("A_dim_x", ADEF.dimX, "4000", 0, kBig),
        PREF_STEP("A_dim_y", ADEF.dimY, "3000", 0, kBig),
        PREF_I32("A_color", ADEF.color, "129", 0, kPalette),
        PREF_F32("A_grid_", ADEF.grid, "0", 0, kBig),
        PREF_STEP("A_lux__", ADEF.lux, "20", 0, 1e6),
        PREF_STEP("A_sorgh", ADEF.sorgH, "800", 0, kBig),
        PREF_I32("A_sorgr", ADEF.sorgR, "2", 1, 1000),
        PREF_I32("A_sorgc", ADEF.sorgC, "3", 1, 1000),
        PREF_I32("A_sorgn", ADEF.sorgN, "1", 1, 100000),
        PREF_TEXT("A_sorhg", ADEF.catName, ""),
    };
}

// The tunnel sections' keys ("TUrnf0" .. "TUrnf20") and their defaults: the interior and the
// reinforcement sections of the default stepCount with two rows of luminaires; the others empty.
constexpr int kStepsWithDefaults = 5;
std::string stepKey(int s) {
    return "TUrnf" + std::to_string(s);
}
std::string stepDefault(int s) {
    if (s >= kStepsWithDefaults) return "-";
    static const char *const spacing[kStepsWithDefaults] = {"12", "6", "4", "3", "2"};
    return std::string("\t1\t") + spacing[s] + "\t0\t0\t110000000";
}

// A template's screen region: emptied, or a new empty one.
void emptyRegion(uint32_t &rgn) {
    if (RgnHandleLive(rgn))
        SetEmptyRgnHandle(rgn);
    else
        rgn = NewRgnHandle();
}

void faceTemplate() {
    FACE &f = Face[0];
    f.user = 0;
    f.layer = 0;
    f.refl = 0;
    f.vis = 0;
    UcsToIdentity(&f.ucs);
    f.vertices[0] = 95;
    std::fill(f.vertices + 1, f.vertices + 96, uint16_t{0});
    f.holes[0] = 23;
    std::fill(f.holes + 1, f.holes + 24, uint16_t{0});
    f.limT = f.limL = f.limB = f.limR = 0;
    f.columns = f.rows = f.offset = 0;
    emptyRegion(f.rgn);
}

void holeTemplate() {
    HOLE &h = Hole[0];
    // A hole's colour is 1-based (0 void, negative opaque): glazing of colour c lets through the
    // luminance of palette entry c - 1, as the hole dialog computes it.
    if (h.col == 0) {
        h.trsp = 1.0f;
    } else if (h.col < 0) {
        h.trsp = 0.0f;
    } else {
        CGDC c{};
        RGB2CGDC(&PaletR[h.col - 1], &c);
        h.trsp = CGDCLuminance(c.r, c.g, c.b) * multLum;
    }
    h.ownT = 1;
    h.ownN = 0;
    h.vertices[0] = 95;
    std::fill(h.vertices + 1, h.vertices + 96, uint16_t{0});
    emptyRegion(h.rgn);
}

// The luminaire template's own candela table, every value 50, and its fixed fields. Read before
// the luminaire keys so that Sorg_Init's defaults do not overwrite them.
bool sorgTemplateInit() {
    SORG &s = Sorg[0];
    if (Sorg_Row(&s, 0) != nullptr) Sorg_Flush(&s);
    if (!Sorg_Init(&s)) return false;
    for (int c = 0; c < kCandPlanes; ++c) {
        float *row = Sorg_Row(&s, c);
        std::fill(row, row + kCandGammas, 50.0f);
    }
    s.model[0] = s.PICname[0] = s.f3Dname[0] = s.CATname[0] = '\0';
    s.on = 1;
    s.zone = 0;
    s.vis = 0;
    s.Lnum = 1;
    s.lumen = 1000;
    s.Lspet = 11;
    s.Lred = s.Lgreen = s.Lblue = 65535;
    s.BsizeX = s.BsizeY = s.BsizeZ = 20;
    s.lsizeX = s.lsizeY = 20;
    s.lsizeZ = 0;
    // The total input power of the template's one lamp of 100 W (Sorg_Init) with its gear.
    s.Ewtot = 110;
    s.manut = 1;
    s.Bn0 = s.Bn1 = s.Bn2 = 0;
    s.Bmini = 0;
    s.Bmend = 1;
    UcsToIdentity(&s.Bucs);
    emptyRegion(s.rgn);
    return true;
}

void otherTemplates() {
    // The reserved record: zeros and an empty region. (Its coordinate system's place in the
    // record is not known here, so it is left zero.)
    const uint32_t spkrRegion = Spkr.rgn;
    Spkr = SPKR{};
    Spkr.rgn = spkrRegion;
    emptyRegion(Spkr.rgn);
    if (RgnHandleLive(Grup[0].rgn)) DisposeRgnHandle(Grup[0].rgn);
    Grup[0] = GRUP{};
    LINE &l = Lin_[0];
    l.flag = 0;
    l.spare = 0;
    emptyRegion(l.rgn);
    PLIN &p = Plin[0];
    p.col = l.col;
    p.thick = l.thick;
    p.rx = 300;
    p.ry = 100;
    p.ang = 45;
    p.type = l.type;
    p.vertices[0] = 95;
    std::fill(p.vertices + 1, p.vertices + 96, uint16_t{0});
    emptyRegion(p.rgn);
    CAMR &c = Camr[0];
    UcsToIdentity(&c.ucs);
    emptyRegion(c.rgn);
}

void tunnelFixedValues() {
    TDEF.q0 = Qo[std::clamp<int>(TDEF.pavement, 0, 7)];
    TDEF.pictureShiftX = TDEF.pictureShiftY = 0;
    TDEF.latitude = Place.latitude;
    for (int r = 0; r < 9; ++r)
        TDEF.rows[r].x = 0;
}

void roadFixedValues() {
    RDEF.qo = Qo[std::clamp<int32_t>(RDEF.type, 0, 7)];
    DriverAge = RDEF.driverAge;
    // Each sweep starts at its minimum.
    RDEF.shelf = RDEF.shelfMin;
    RDEF.tilt = RDEF.tiltMin;
    RDEF.dist = RDEF.distMin;
    RDEF.height = RDEF.heightMin;
}

// Reads the table's keys from `first` up to the key `last` (excluded; all to the end when null).
void readKeys(std::size_t &next, const char *last) {
    const std::vector<PrefKey> &table = StartupPrefKeys();
    for (; next < table.size(); ++next) {
        if (last != nullptr && std::strcmp(table[next].key, last) == 0) return;
        PrefRead(table[next]);
    }
}

} // namespace

void Startup_ReadFaceTemplate() {
    const std::vector<PrefKey> &table = StartupPrefKeys();
    std::size_t next = 0;
    while (next < table.size() && std::strcmp(table[next].key, "F_colup") != 0)
        ++next;
    readKeys(next, "H_frame");
    faceTemplate();
}

const std::vector<PrefKey> &StartupPrefKeys() {
    static const std::vector<PrefKey> table = buildTable();
    return table;
}

std::vector<std::pair<std::string, std::string>> StartupPrefDefaults() {
    std::vector<std::pair<std::string, std::string>> out = PrefDefaults(StartupPrefKeys());
    for (int s = 0; s < kTunnelSteps; ++s)
        out.emplace_back(stepKey(s), stepDefault(s));
    return out;
}

bool TunnelStepFromPref(int s, const std::string &value) {
    if (s < 0 || s >= kTunnelSteps) return false;
    TunnelStep &step = TDEF.steps[s];
    step.lReq = step.lCalc = step.uo = step.ul = step.xEnd = 0;
    std::memset(step.catalogue, 0, sizeof step.catalogue);
    step.row = 1;
    step.azimuth = step.tilt = step.spacing = 0;
    step.rowsUsed = 0;
    std::fill(step.rowOn, step.rowOn + 9, int16_t{0});
    if (value.find('\t') == std::string::npos) return true;

    // catalogue, row, spacing, azimuth, tilt, row flags
    const std::vector<std::string> f = PrefSplitFields(value);
    if (f.size() < 5) return false;
    const auto row = PrefParseInt(f[1].c_str());
    const auto spacing = PrefParseNumber(f[2].c_str());
    const auto azimuth = PrefParseNumber(f[3].c_str());
    const auto tilt = PrefParseNumber(f[4].c_str());
    if (!row || !spacing || !azimuth || !tilt || *row < 1 || *row > 32767) return false;
    CopyTextField(step.catalogue, f[0].c_str(), sizeof step.catalogue);
    step.row = static_cast<int16_t>(*row);
    step.spacing = static_cast<float>(*spacing);
    step.azimuth = static_cast<float>(*azimuth);
    step.tilt = static_cast<float>(*tilt);
    const std::string flags = f.size() > 5 ? f[5] : std::string();
    for (std::size_t i = 0; i < 9 && i < flags.size(); ++i) {
        if (flags[i] != '1') continue;
        step.rowOn[i] = 1;
        ++step.rowsUsed;
    }
    return true;
}

OSErr Startup_ReadDefaults() {
    std::size_t next = 0;
    // Folders, units, web site, currencies; then the place and the sun (the site module reads
    // its own keys).
    readKeys(next, "G_cnfrm");
    SetActiveUnit(static_cast<int16_t>(unitActive));
    Site_InitFromPrefs();

    // Global settings; the print texts and the fixed colours.
    readKeys(next, "F_colup");
    snap[0] = 2; // the fine snap step
    Utf8ToMacRomanC(platform::localizedString("P_headr"), PrHeader, sizeof PrHeader);
    Utf8ToMacRomanC(platform::localizedString("P_footr"), PrFooter, sizeof PrFooter);
    froadColor = CGDC{0.1f, 0.1f, 0.1f};
    userColor = RGBColor{0, 0, 0};
    roadColor = RGBColor{6553, 6553, 6553};

    // Face and hole templates.
    readKeys(next, "S_color");
    faceTemplate();
    holeTemplate();

    // Luminaire template, calculation switches; the object template (its module reads its keys).
    const bool sorgOK = sorgTemplateInit();
    readKeys(next, "G_offst");
    Objt_InitTemplate();
    // A new project calculates its inter-reflections: without them a room's first result would be
    // the direct light alone, far below what the room gets.
    MaxNReflex = Calc_numeroRiflessioni;

    // The reserved record, groups, offset, extrusion, grid extent; lines, polylines, cameras.
    readKeys(next, "TUclas");
    otherTemplates();

    // The six default layers.
    Layers_Reset();

    // Tunnel, road and outdoor area.
    TunnelDef_StartupValues(&TDEF);
    readKeys(next, "R_glare");
    tunnelFixedValues();
    for (int s = 0; s < kTunnelSteps; ++s) {
        char value[kPrefValueSize];
        const std::string key = stepKey(s);
        if (GetPrefString(key.c_str(), value) == noErr && TunnelStepFromPref(s, value)) continue;
        TunnelStepFromPref(s, stepDefault(s));
    }
    // At least one transition section lies between the threshold zone and the interior.
    if (TDEF.thresholdSteps > TDEF.stepCount - 1)
        TDEF.thresholdSteps = static_cast<int16_t>(TDEF.stepCount - 1);
    TDEF_KeepAsDefault();
    readKeys(next, nullptr);
    roadFixedValues();
    // Reports are written in the language of the program's strings until the report options choose
    // another.
    expLanguage = platform::currentLanguage() == platform::Language::Italian ? 1 : 0;
    return sorgOK ? noErr : memFullErr;
}
