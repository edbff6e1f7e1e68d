// Tunnel definition files (see tdeffile.h).
#include "tunnel/tdeffile.h"

#include "support/strings.h"
#include "tunnel/tbuild.h"
#include "tunnel/tcalc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

// The stored type of a field. It also decides the parsing: an I16 key is read as a whole number,
// an F32 key must in addition pass storable.
enum class Field { I16, F32 };

// Ties a key of the file to a field by its byte offset, counted from the start of TunnelDef in
// kKeys but from the start of a TunnelStep in kStepKeys. lo and hi bound the value as typed,
// before it is narrowed to the field's type; loOpen excludes lo itself.
struct TunnelKey {
    const char *name;
    Field field;
    std::size_t offset;
    double lo, hi;
    bool loOpen;
};

// Whole-number keys have closed bounds at both ends, hence the fixed false. The bounds must fit an
// int16_t, because store casts without checking.
#define TKEY_I16(name, member, lo, hi)                                                                       \
    { name, Field::I16, offsetof(TunnelDef, member), lo, hi, false }
#define TKEY_F32(name, member, lo, hi, open)                                                                 \
    { name, Field::F32, offsetof(TunnelDef, member), lo, hi, open }

// Each range here concerns one field alone; threshold_sections may be up to 19 at this point and
// is compared with the number of sections only after the whole file is read. TunnelDef_KeyAt
// searches the same table backwards by offset, so a field should appear under one key.
constexpr TunnelKey kKeys[] = {
    TKEY_I16("road_condition", roadCondition, 0, 1),
    TKEY_F32("gradient", gradient, -1, 1, false),
    TKEY_F32("speed", speed, 0, 300, true),
    TKEY_I16("keep_sd", keepSd, 0, 1),
    TKEY_F32("stopping_distance", stoppingDistance, 0, 1e4, true),
    TKEY_F32("latitude", latitude, -90, 90, false),
    TKEY_I16("visibility", visibility, 0, kVisibilityClasses - 1),
    TKEY_I16("direction", direction, 0, kDirections - 1),
    TKEY_I16("lighting_system", lightingSystem, 0, kLightingSystems - 1),
    TKEY_I16("keep_qc", keepQc, 0, 1),
    TKEY_F32("qc", qc, 0, 10, true),
    TKEY_I16("keep_lseq", keepLseq, 0, 1),
    TKEY_F32("lseq", lseq, 0, 1e5, false),
    TKEY_I16("keep_latm", keepLatm, 0, 1),
    TKEY_F32("latm", latm, 0, 1e5, false),
    TKEY_I16("keep_lth", keepLth, 0, 1),
    TKEY_F32("lth", lth, 0, 1e5, true),
    TKEY_F32("transition_end", ltrEnd, 0, 1e5, true),
    TKEY_F32("interior", lin, 0, 1e5, false),
    TKEY_I16("sections", stepCount, 1, kTunnelSteps - 1),
    TKEY_I16("threshold_sections", thresholdSteps, 0, kTunnelSteps - 2),
    TKEY_F32("transition_exponent", transitionExponent, 1, 100, false),
    TKEY_F32("first_step_exponent", firstStepExponent, -100, 100, false),
    TKEY_I16("permanent_only", permanentOnly, 0, 1),
    // The tunnel and its lighting, as the model builder reads them.
    TKEY_I16("tunnel_type", tunnelType, 0, 1),
    TKEY_I16("standard", standard, 0, 3),
    TKEY_I16("pavement", pavement, 0, kPavements - 1),
    TKEY_F32("q0", q0, 0, 1, true),
    TKEY_F32("length", length, 0, 1e5, true),
    TKEY_F32("width", width, 0, 1e3, true),
    TKEY_F32("height", height, 0, 1e3, true),
    TKEY_F32("white_wall_height", whiteWallHeight, 0, 1e3, false),
    TKEY_F32("walk_left", walkLeft, 0, 1e3, false),
    TKEY_F32("walk_right", walkRight, 0, 1e3, false),
    TKEY_I16("lanes", lanes, 1, 100),
    TKEY_F32("lane_width", laneWidth, 0, 1e2, true),
    TKEY_F32("emergency_left", emergencyLeft, 0, 1e2, false),
    TKEY_F32("emergency_right", emergencyRight, 0, 1e2, false),
    TKEY_F32("min_spacing", minSpacing, 0, 1e3, false),
    TKEY_F32("maintenance", maintenance, 0, 1, true),
    TKEY_I16("permanent_layout", permanentLayout, 0, 1),
    TKEY_F32("reinforcement_offset", reinfOffsetX, -1e3, 1e3, false),
};

// Keys of one section, "section_S_<name>", offsets within the section; rows and luminaire are
// read apart.
constexpr TunnelKey kStepKeys[] = {
    {"spacing", Field::F32, offsetof(TunnelStep, spacing), 0, 1e3, true},
    {"azimuth", Field::F32, offsetof(TunnelStep, azimuth), -180, 180, false},
    {"tilt", Field::F32, offsetof(TunnelStep, tilt), -90, 90, false},
    {"luminaire_row", Field::I16, offsetof(TunnelStep, row), 1, 32767, false},
};
// Whether v keeps its value as the field stores it: a real that is not 0 but would be held as 0
// or below the normal range of a 32-bit float (1e-40, 1e-300) has lost it, and the maintenance
// factor must stay one the project's files can write back (six decimals). false with the reason.
bool storable(const WizardParams &p, const std::string &key, const TunnelKey &k, double v,
              std::string *error) {
    // Whole numbers within their int16_t range are held exactly, so only reals can lose their
    // value.
    if (k.field != Field::F32) return true;
    const auto f = static_cast<float>(v);
    if (!WizardParams_Storable(p, key, v, error)) return false;
    // k may also come from kStepKeys, whose offsets count from the section. There the offset of
    // maintenance, 240, falls inside the catalogue name, which has no key, so no section field is
    // mistaken for it. The test uses the narrowed float, the value that will really be stored.
    if (k.offset == offsetof(TunnelDef, maintenance) && !(f >= kTunnelLeastMaintenance))
        return WizardParams_Fail(
            p, key, "must be at least " + FormatFixed(kTunnelLeastMaintenance, 6) + " and at most 1", error);
    return true;
}

// Writes v at `at` as the field's type.
void store(unsigned char *at, Field field, double v) {
    // v must already have passed the key's range check, as a cast of a value outside int16_t would
    // be undefined. memcpy writes into the raw bytes of the record without aliasing them as
    // another type.
    if (field == Field::I16) {
        const auto i = static_cast<int16_t>(v);
        std::memcpy(at, &i, sizeof i);
    } else {
        const auto f = static_cast<float>(v);
        std::memcpy(at, &f, sizeof f);
    }
}

constexpr const char *kSectionKey = "section_"; // section_S_spacing ...
constexpr const char *kRowKey = "row_";         // row_0 .. row_8: "Y Z"

// The section and the rest of a "section_S_rest" key; -1 when it is none.
int sectionKeyOf(const std::string &key, std::string *rest) {
    // The underscore after the number belongs to the match, so "section_1_" does not claim
    // "section_12_tilt", and the plain key "sections" is not taken for a section key. A number
    // above 20 gives -1 and ends up reported as an unknown key.
    for (int s = 0; s < kTunnelSteps; ++s) {
        const std::string head = kSectionKey + std::to_string(s) + "_";
        if (key.compare(0, head.size(), head) == 0) {
            *rest = key.substr(head.size());
            return s;
        }
    }
    return -1;
}

int rowKeyOf(const std::string &key) {
    // Only rows 0 to 8 can be given; "row_9" yields -1, which leaves the reserved last entry of
    // rows out of reach.
    for (int j = 0; j < 9; ++j)
        if (key == kRowKey + std::to_string(j)) return j;
    return -1;
}

// The blank-separated numbers of a value, each checked as the key's single value would be.
bool readNumbers(const WizardParams &p, const std::string &key, const std::string &value, double lo,
                 double hi, bool whole, std::vector<double> *out, std::string *error) {
    std::istringstream in(value);
    std::string word;
    while (in >> word) {
        // Each word is wrapped in a parameter set of its own under the same key, so
        // WizardParams_Number applies its usual checks and messages to it. The line entry is
        // copied along so that an error can still be placed in the file.
        WizardParams one{p.file, {{key, word}}, {}};
        if (const auto line = p.lines.find(key); line != p.lines.end()) one.lines[key] = line->second;
        double v = 0;
        if (!WizardParams_Number(one, key, lo, hi, false, whole, &v, error)) return false;
        out->push_back(v);
    }
    // A blank value also succeeds, with nothing added to out; the callers check how many numbers
    // they got.
    return true;
}

// A key of section s: the rows it uses ("section_S_rows = 3 5"), its luminaire file or one of the
// numbers of kStepKeys.
bool readStepKey(const WizardParams &p, const std::string &key, const std::string &value, int s,
                 const std::string &rest, TunnelDef *t, std::vector<std::string> *files, std::string *error) {
    // s comes from sectionKeyOf and is therefore 0 to 20, a valid index here and in files.
    TunnelStep &st = t->steps[s];
    if (rest == "rows") {
        std::vector<double> rows;
        if (!readNumbers(p, key, value, 0, 8, true, &rows, error)) return false;
        // A key written without its value is a mistake, not a section without rows.
        if (rows.empty())
            return WizardParams_Fail(p, key, "has no value: give the rows it uses, 0 to 8", error);
        // The list replaces the rows the section had in the starting definition, so old flags are
        // cleared first.
        std::fill(std::begin(st.rowOn), std::end(st.rowOn), int16_t{0});
        for (double r : rows)
            st.rowOn[static_cast<int>(r)] = 1;
        // Counted from the flags and not from the list, so a repeated row counts once: "3 3 5"
        // sets two flags and gives rowsUsed 2.
        st.rowsUsed = static_cast<int16_t>(std::count(std::begin(st.rowOn), std::end(st.rowOn), 1));
        return true;
    }
    if (rest == "luminaire") {
        std::filesystem::path path(value);
        // A relative luminaire path is taken from the folder of the definition file, not from the
        // working directory. The path only goes into files; the section's catalogue field is not
        // touched here.
        if (path.is_relative()) path = std::filesystem::path(p.file).parent_path() / path;
        if (files) (*files)[static_cast<std::size_t>(s)] = path.string();
        return true;
    }
    for (const TunnelKey &k : kStepKeys) {
        if (rest != k.name) continue;
        double v = 0;
        // The range is tested before the loss of precision, and both before store, so a refused
        // value never reaches the section.
        if (!WizardParams_Number(p, key, k.lo, k.hi, k.loOpen, k.field == Field::I16, &v, error) ||
            !storable(p, key, k, v, error))
            return false;
        store(reinterpret_cast<unsigned char *>(&st) + k.offset, k.field, v);
        return true;
    }
    return WizardParams_Fail(p, key, "is not a key of a tunnel definition", error);
}

#undef TKEY_I16
#undef TKEY_F32

constexpr const char *kSectorKey = "sector_"; // sector_0 .. sector_11

// Exact match on the whole name; null tells the caller that the key is unknown.
const TunnelKey *keyNamed(const std::string &name) {
    for (const TunnelKey &k : kKeys)
        if (name == k.name) return &k;
    return nullptr;
}

// The sector number of a "sector_S" key, or -1.
int sectorOf(const std::string &key) {
    for (int s = 0; s < kAdrianSectors; ++s)
        if (key == kSectorKey + std::to_string(s)) return s;
    return -1;
}

// Nine ring codes, blank-separated: 0..6 a sector kind, '-' unassigned.
bool readSector(const WizardParams &p, const std::string &key, const std::string &value, int16_t *rings,
                std::string *error) {
    // Codes go straight into rings, so a failure part way leaves it partly overwritten.
    // TunnelDef_ReadParams allows for this by passing a row of its working copy.
    std::istringstream in(value);
    std::string word;
    int r = 0;
    while (in >> word) {
        // Tested before the write, so a tenth code is refused and the stored slots 9 to 11 keep
        // what they held.
        if (r == kAdrianRings) return WizardParams_Fail(p, key, "has more than 9 ring codes", error);
        if (word == "-") {
            rings[r++] = kAdrianUnassigned;
        } else if (word.size() == 1 && word[0] >= '0' && word[0] < '0' + kSectorKinds) {
            rings[r++] = static_cast<int16_t>(word[0] - '0');
        } else {
            return WizardParams_Fail(p, key, "\"" + word + "\" is not a sector kind 0 to 6 or -", error);
        }
    }
    // Too few codes are refused as well, since the remaining rings would silently keep their
    // earlier values.
    if (r != kAdrianRings) return WizardParams_Fail(p, key, "needs 9 ring codes", error);
    return true;
}

std::string fixed(double v, int decimals = 2) {
    return FormatFixed(v, decimals);
}

} // namespace

// Works on a copy of *def, so keys the file omits keep the values def came with, and def and
// luminaires change only after every check and both calculations have succeeded. error must not be
// null; luminaires may be.
bool TunnelDef_ReadParams(const WizardParams &p, TunnelDef *def, std::string *error,
                          std::vector<std::string> *luminaires) {
    TunnelDef t = *def;
    std::vector<std::string> files(kTunnelSteps);
    auto *bytes = reinterpret_cast<unsigned char *>(&t);
    for (const auto &[key, value] : p.values) {
        std::string rest;
        // The numbered key families are tried before the plain table, and each branch ends with
        // continue, so a key is handled once.
        if (const int s = sectionKeyOf(key, &rest); s >= 0) {
            if (!readStepKey(p, key, value, s, rest, &t, &files, error)) return false;
            continue;
        }
        if (const int j = rowKeyOf(key); j >= 0) {
            std::vector<double> yz;
            if (!readNumbers(p, key, value, -1e3, 1e3, false, &yz, error)) return false;
            if (yz.size() != 2)
                return WizardParams_Fail(p, key, "needs the lateral position and the height", error);
            // An exact 0 is allowed here, but 1e-40 becomes subnormal and 1e-300 becomes 0 as a
            // float, so both are refused.
            for (const double v : yz)
                if (v != 0 && !std::isnormal(static_cast<float>(v)))
                    return WizardParams_Fail(p, key, "holds a value too close to 0 to be stored", error);
            // A luminaire hangs above the road it lights: at or below the road surface it could
            // not be placed (its aim would be its own position) or would stand in the ground.
            if (!(yz[1] > 0))
                return WizardParams_Fail(p, key,
                                         "has a height of " + FormatGeneral(yz[1], 7) +
                                             " m: a luminaire row must stand above the road",
                                         error);
            // Only y and z come from the file; x keeps the value of the starting definition.
            t.rows[j].y = static_cast<float>(yz[0]);
            t.rows[j].z = static_cast<float>(yz[1]);
            continue;
        }
        if (const int s = sectorOf(key); s >= 0) {
            if (!readSector(p, key, value, t.adrian[s], error)) return false;
            continue;
        }
        const TunnelKey *k = keyNamed(key);
        if (!k) return WizardParams_Fail(p, key, "is not a key of a tunnel definition", error);
        double v = 0;
        if (!WizardParams_Number(p, key, k->lo, k->hi, k->loOpen, k->field == Field::I16, &v, error) ||
            !storable(p, key, *k, v, error))
            return false;
        store(bytes + k->offset, k->field, v);
    }
    // Checked after the loop because either value may come later in the file or from the starting
    // definition. With 3 sections at most 2 may be threshold sections; with stepCount still 0 even
    // a threshold of 0 is refused.
    if (t.thresholdSteps > t.stepCount - 1)
        return WizardParams_Fail(p, "threshold_sections", "must be below the number of sections", error);
    std::string why;
    // The parameters must come first, as the sections are laid out from the stopping distance and
    // transition they yield. The || stops at the first refusal, so why holds its reason.
    if (Tunnel_CalcParametersOf(&t, &why) != 0 || Tunnel_CalcStepsOf(&t, &why) != 0) {
        *error = p.file + ": " + why;
        return false;
    }
    *def = t;
    // The list has 21 entries indexed by section, empty where the file names no luminaire.
    if (luminaires) *luminaires = files;
    return true;
}

// The reverse of the key lookup: from a byte offset in TunnelDef to the key that sets it. Fields
// without a numeric key, such as the sector codes or the luminaire rows, give an empty string.
std::string TunnelDef_KeyAt(std::size_t offset) {
    for (const TunnelKey &k : kKeys)
        if (k.offset == offset) return k.name;
    const std::size_t steps = offsetof(TunnelDef, steps);
    if (offset < steps || offset >= steps + sizeof(TunnelStep) * kTunnelSteps) return {};
    // For example offset 1168 lies 912 bytes into the sections; 912 / 312 is 2 with 288 left over,
    // the offset of spacing, so the key is section_2_spacing.
    const std::size_t s = (offset - steps) / sizeof(TunnelStep),
                      inStep = (offset - steps) % sizeof(TunnelStep);
    for (const TunnelKey &k : kStepKeys)
        if (k.offset == inStep) return kSectionKey + std::to_string(s) + "_" + k.name;
    return {};
}

bool TunnelDef_CheckBuild(const WizardParams &p, const TunnelDef &t, std::string *error) {
    std::string why;
    std::size_t field = kTunnelNoField;
    if (Tunnel_CheckBuild(t, &why, &field)) return true;
    // Tunnel_CheckBuild reports the field as an offset, which is turned into the key the user
    // would write. If the file gives that key the message quotes its value; otherwise it names the
    // key as a preference.
    const std::string key = TunnelDef_KeyAt(field);
    if (const auto given = p.values.find(key); given != p.values.end())
        return WizardParams_Fail(p, key, "= " + given->second + ": " + why, error);
    // A value the file does not give comes from the preferences' tunnel.
    *error =
        p.file + ": " + why + (key.empty() ? std::string() : " (" + key + " as the preferences give it)");
    return false;
}

std::string TunnelDef_Summary(const TunnelDef &t) {
    const float sd = t.stoppingDistance, tl = t.transitionLength;
    std::string out;
    auto line = [&out](const std::string &key, const std::string &value) {
        out += key + ": " + value + "\n";
    };
    line("stopping_distance_m", fixed(sd));
    line("lseq_cd_m2", fixed(t.lseq));
    line("latm_cd_m2", fixed(t.latm));
    line("lws_cd_m2", fixed(t.lws));
    line("lv_cd_m2", fixed(t.lv));
    line("qc", fixed(t.qc, 3));
    line("lth_cd_m2", fixed(t.lth));
    line("lin_cd_m2", fixed(t.lin));
    line("transition_end_cd_m2", fixed(t.ltrEnd));
    line("transition_length_m", fixed(tl));
    line("threshold_slope_cd_m2_per_m", fixed(t.thresholdSlope, 4));
    // The zones follow from two lengths: with a stopping distance of 100 m and a transition of 50
    // m, the threshold zone ends at 100 m, the transition at 150 m, and the interior begins there.
    line("zone threshold", "from 0.00 m to " + fixed(sd) + " m");
    line("zone transition", "from " + fixed(sd) + " m to " + fixed(sd + tl) + " m");
    line("zone interior", "from " + fixed(sd + tl) + " m");
    float from = 0;
    // Lit by the permanent lighting alone without a transition zone, the reinforcement sections are
    // not laid out: the interior section starts at the portal.
    const int first = t.permanentOnly != 0 && tl == 0 ? 0 : t.stepCount;
    // Sections are numbered from the interior outwards, so the highest one starts at the portal
    // and counting down follows the road. Each section begins at the xEnd of the one before,
    // carried in from. When first is 0 the loop does not run and from stays 0.
    for (int k = first; k >= 1; --k) {
        const TunnelStep &s = t.steps[k];
        line("section " + std::to_string(k),
             "from " + fixed(from) + " m to " + fixed(s.xEnd) + " m required_cd_m2 " + fixed(s.lReq));
        from = s.xEnd;
    }
    line("section 0", "from " + fixed(from) + " m required_cd_m2 " + fixed(t.steps[0].lReq));
    // Prints one line per point, and none when Tunnel_LimitCurve returns an empty curve.
    for (const auto &[d, l] : Tunnel_LimitCurve(t))
        line("curve", fixed(d) + " m " + fixed(l) + " cd_m2");
    return out;
}
