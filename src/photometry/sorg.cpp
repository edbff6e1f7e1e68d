// The luminaire record's life cycle (Sorg_Init, Sorg_Flush) and the side table that holds the
// candela tables the records point to by 32-bit handle.
//
// Each table is one block of 36 x 181 floats that never moves while it is alive, so a row
// pointer from Sorg_Row stays valid until the record is flushed. Handles carry a generation, so
// a handle copied into another record or read from a file does not resolve to someone else's
// table after a release (a stale handle simply gives no table).
#include "photometry/sorg.h"

#include "fGraf3D/3dSystems.h"
#include "platform/region.h"
#include "support/check.h"
#include "support/colour.h"
#include "support/strings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr uint32_t kSlotBits = 22;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1; // slot numbers 1..kSlotMask
constexpr uint32_t kGenMask = (1u << (32 - kSlotBits)) - 1;

struct CandSlot {
    std::unique_ptr<float[]> values; // kCandPlanes * kCandGammas, or null when free
    uint32_t generation = 0;
};

std::vector<CandSlot> gSlots;     // slot s lives at gSlots[s - 1]
std::vector<uint32_t> gFreeSlots; // released slot numbers, reused with the next generation
int gLiveTables = 0;
int gFailAllocations = 0;

uint32_t makeHandle(uint32_t slot, uint32_t gen) {
    return (gen << kSlotBits) | slot;
}

CandSlot *slotOf(uint32_t handle) {
    const uint32_t slot = handle & kSlotMask;
    if (slot == 0 || slot > gSlots.size()) return nullptr;
    CandSlot &s = gSlots[slot - 1];
    if (!s.values || s.generation != (handle >> kSlotBits)) return nullptr;
    return &s;
}

// A new zeroed table; 0 when memory ran out.
uint32_t allocTable() {
    if (gFailAllocations > 0) {
        --gFailAllocations;
        return 0;
    }
    std::unique_ptr<float[]> values(new (std::nothrow) float[kCandPlanes * kCandGammas]());
    if (!values) return 0;
    uint32_t slot;
    if (!gFreeSlots.empty()) {
        slot = gFreeSlots.back();
        gFreeSlots.pop_back();
    } else {
        if (gSlots.size() >= kSlotMask) return 0;
        try {
            gSlots.emplace_back();
        } catch (const std::bad_alloc &) {
            return 0;
        }
        slot = static_cast<uint32_t>(gSlots.size());
    }
    CandSlot &s = gSlots[slot - 1];
    QRV_CHECK_MSG(!s.values, "a slot on the free list holds no table");
    // Generation 0 is skipped so that no live handle equals a small integer a file might hold.
    s.generation = (s.generation + 1) & kGenMask;
    if (s.generation == 0) s.generation = 1;
    s.values = std::move(values);
    ++gLiveTables;
    return makeHandle(slot, s.generation);
}

void freeTable(uint32_t handle) {
    CandSlot *s = slotOf(handle);
    if (!s) return;
    s->values.reset();
    --gLiveTables;
    QRV_CHECK_MSG(gLiveTables >= 0, "every release matches an allocation");
    try {
        gFreeSlots.push_back(handle & kSlotMask);
    } catch (const std::bad_alloc &) {
        // The slot is simply not reused.
    }
}

void setText(char *field) {
    field[0] = '\0';
}

// The float fields of a record that are neither the lamp flux nor the candela table, each group
// with the name a refusal gives it.
template <typename Fn> void forEachOtherFloat(const SORG *s, Fn fn) {
    const struct {
        const char *name;
        const float *values;
        int count;
    } groups[] = {{"body size", &s->BsizeX, 3},
                  {"total power", &s->Ewtot, 1},
                  {"lamp power", &s->Ewatt, 1},
                  {"luminous size", &s->lsizeX, 3},
                  {"maintenance factor", &s->manut, 1},
                  {"spare value", &s->free1, 2},
                  {"coordinate system", &s->Bucs.XX, 13},
                  {"left shade", s->Sleft, 3},
                  {"top shade", s->Stop, 3},
                  {"right shade", s->Srigh, 3},
                  {"bottom shade", s->Sbot, 3},
                  {"louvre grid", s->Sgrid, 3}};
    for (const auto &g : groups)
        for (int i = 0; i < g.count; ++i)
            fn(g.name, g.values[i]);
}

std::string sizesText(float x, float y, float z) {
    return FormatGeneral(x, 7) + " " + FormatGeneral(y, 7) + " " + FormatGeneral(z, 7) + " cm";
}

} // namespace

int Sorg_Init(SORG *s) {
    if (!s) return 0;
    // The previous handle is overwritten, not released: the record may hold bytes copied from
    // another record, whose table is not ours to free.
    const uint32_t cand = allocTable();
    if (cand == 0) {
        s->CAND = 0;
        return 0;
    }
    s->CAND = cand;

    setText(s->model);
    setText(s->PICname);
    setText(s->Lplug);
    setText(s->Lmodel);
    setText(s->f3Dname);
    setText(s->CATname);
    s->on = 1;
    s->layer = 0;
    s->zone = 0;
    s->vis = 0;
    s->Lnum = 1;
    s->lumen = 1000.0f;
    s->Lspet = 11;
    s->Ltcol = 0;
    s->Llen = 0;
    s->Lred = s->Lgreen = s->Lblue = 65535;
    s->BsizeX = 1.0f;
    s->BsizeY = 1.0f;
    s->BsizeZ = 0.0f;
    s->Bc0 = s->Bc1 = 0;
    s->Bn0 = s->Bn1 = s->Bn2 = 0;
    s->Bmini = s->Bmend = 0;
    UcsToIdentity(&s->Bucs);
    s->Ewtot = 100.0f;
    s->Ewatt = 100.0f;
    s->lsizeX = 1.0f;
    s->lsizeY = 1.0f;
    s->lsizeZ = 0.0f;
    s->manut = 1.0f;
    s->free1 = 0.0f;
    s->free2 = 0.0f;
    s->sym = 0;
    for (int i = 0; i < 3; ++i)
        s->Sleft[i] = s->Stop[i] = s->Srigh[i] = s->Sbot[i] = s->Sgrid[i] = 0.0f;
    s->rgn = 0;
    return 1;
}

void Sorg_Flush(SORG *s) {
    if (!s) return;
    if (s->CAND != 0) freeTable(s->CAND);
    s->CAND = 0;
    if (s->rgn != 0) platform::regionDispose(s->rgn); // refuses a handle that is not live
    s->rgn = 0;
}

void Sorg_CopyContents(const SORG *src, SORG *dst) {
    if (src == dst) return;
    std::memcpy(dst, src, kSorgStoredSize);
    for (int c = 0; c < kCandPlanes; ++c) {
        const float *from = Sorg_Row(src, c);
        float *to = Sorg_Row(dst, c);
        if (from && to) std::memcpy(to, from, sizeof(float) * kCandGammas);
    }
}

void Sorg_SetLampKelvin(SORG *s, int32_t kelvin) {
    s->Ltcol = kelvin;
    RGBColor c{};
    CT2RGB(static_cast<float>(kelvin), &c);
    s->Lred = c.red;
    s->Lgreen = c.green;
    s->Lblue = c.blue;
}

float *Sorg_Row(const SORG *s, int c) {
    if (!s || c < 0 || c >= kCandPlanes) return nullptr;
    CandSlot *slot = slotOf(s->CAND);
    if (!slot) return nullptr;
    return slot->values.get() + static_cast<std::size_t>(c) * kCandGammas;
}

std::optional<std::string> Sorg_ValuesProblem(const SORG &s, SorgUse use) {
    const bool luminaire = use == SorgUse::kLuminaire;
    // A template without lamps has a count or a flux of 0; a luminaire must give light.
    if ((luminaire || s.Lnum != 0) && !Sorg_LampCountPossible(s.Lnum))
        return "the lamp count " + std::to_string(s.Lnum) + ", outside 1 to " + std::to_string(kSorgMaxLamps);
    // The flux of all lamps together, so that no product of the count and the flux overflows.
    const double lampFlux = static_cast<double>(s.lumen) * std::max(s.Lnum, 1);
    if ((luminaire || s.lumen != 0.0f) && !Sorg_LampFluxPossible(lampFlux))
        return "the lamp flux " + FormatGeneral(s.lumen, 7) + " lm (" + FormatGeneral(lampFlux, 7) +
               " lm from all lamps), outside " + FormatGeneral(kSorgMinLampFlux, 7) + " to " +
               FormatGeneral(kSorgMaxLampFlux, 7) + " lm";
    std::optional<std::string> problem;
    forEachOtherFloat(&s, [&](const char *name, float v) {
        if (!problem && !std::isfinite(v))
            problem =
                std::string("the ") + name + " " + FormatGeneral(v, 7) + ", which is not a finite number";
    });
    if (problem) return problem;
    // A power below 0 would turn the consumption of every luminaire made from the record negative.
    if (s.Ewtot < 0) return "the total power " + FormatGeneral(s.Ewtot, 7) + " W, below 0 W";
    if (s.Ewatt < 0) return "the lamp power " + FormatGeneral(s.Ewatt, 7) + " W, below 0 W";
    // A negative size is only the shape of an opening, as an IES import keeps it.
    if (!Sorg_LuminousSizeKnown(s.lsizeX, s.lsizeY, s.lsizeZ))
        return "the luminous size " + sizesText(s.lsizeX, s.lsizeY, s.lsizeZ) +
               ", whose negative values give no opening shape";
    if (std::fabs(s.lsizeX) > kSorgMaxLuminousSize || std::fabs(s.lsizeY) > kSorgMaxLuminousSize ||
        std::fabs(s.lsizeZ) > kSorgMaxLuminousSize)
        return "the luminous size " + sizesText(s.lsizeX, s.lsizeY, s.lsizeZ) +
               ", larger than any model (at most " + FormatGeneral(kSorgMaxLuminousSize, 10) + " cm a side)";
    // The share of the flux kept in service: above 0 and at most the whole of it.
    if (luminaire && !(s.manut > 0.0f && s.manut <= 1.0f))
        return "the maintenance factor " + FormatGeneral(s.manut, 7) + ", which is not above 0 and at most 1";
    for (int c = 0; c < kCandPlanes; ++c) {
        const float *row = Sorg_Row(&s, c);
        if (!row) break;
        for (int g = 0; g < kCandGammas; ++g)
            if (!Sorg_IntensityPossible(row[g]))
                return "the intensity " + FormatGeneral(row[g], 7) + " cd/klm at C-plane " +
                       std::to_string(c * 10) + ", gamma " + std::to_string(g) + ", outside 0 to " +
                       FormatGeneral(kSorgMaxIntensity, 7);
    }
    return std::nullopt;
}

bool Sorg_CheckPhotometry(const SORG *s, std::string *why) {
    std::optional<std::string> problem;
    if (!Sorg_Row(s, 0))
        problem = "no candela table";
    else
        problem = Sorg_ValuesProblem(*s, SorgUse::kLuminaire);
    if (problem && why) *why = *problem;
    return !problem;
}

int Sorg_LiveTables() {
    return gLiveTables;
}

void Sorg_ResetTables() {
    // Slots keep their generations so that handles still held by records never resolve again.
    gFreeSlots.clear();
    for (std::size_t i = 0; i < gSlots.size(); ++i) {
        gSlots[i].values.reset();
        gFreeSlots.push_back(static_cast<uint32_t>(i + 1));
    }
    gLiveTables = 0;
    gFailAllocations = 0;
}

void Sorg_FailAllocations(int n) {
    gFailAllocations = n > 0 ? n : 0;
}

bool Sorg_LuminousSizeKnown(float x, float y, float z) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
    if (z >= 0) return !(x < 0 && y < 0);
    if (x > 0 && y > 0) return true;
    return (x < 0 && x == z && y != 0) || (y < 0 && y == z && x != 0);
}

LuminousShape Sorg_LuminousShape(float x, float y, float z) {
    LuminousShape s;
    double ax = std::fabs(double(x)), ay = std::fabs(double(y));
    const double az = std::fabs(double(z));
    if (x >= 0 && y >= 0 && z >= 0) {
        s.x = x, s.y = y, s.z = z;
        return s;
    }
    if (z < 0) {
        if (x < 0 && x == z)
            s.form = LuminousShape::kCylinderAlongY;
        else if (y < 0 && y == z)
            s.form = LuminousShape::kCylinderAlongX;
        s.x = ax, s.y = ay, s.z = az;
        return s;
    }
    // A round section in the plane of the opening: a 0 beside the negative size is its diameter.
    const bool oneGiven = x == 0 || y == 0;
    if (x == 0) ax = ay;
    if (y == 0) ay = ax;
    s.form = z == 0 ? LuminousShape::kEllipse
                    : (oneGiven ? LuminousShape::kUprightCylinder : LuminousShape::kEllipsoid);
    s.x = ax, s.y = ay, s.z = az;
    return s;
}

double Sorg_LuminousAreaSeen(const LuminousShape &shape, double cx, double cy, double cz, bool frontOnly) {
    constexpr double kQuarterPi = 0.78539816339744831;
    const double x = shape.x, y = shape.y, z = shape.z;
    const double facing = frontOnly ? std::max(cz, 0.0) : std::fabs(cz);
    switch (shape.form) {
    case LuminousShape::kBox:
        return x * y * facing + y * z * std::fabs(cx) + x * z * std::fabs(cy);
    case LuminousShape::kEllipse:
        return kQuarterPi * x * y * facing;
    case LuminousShape::kUprightCylinder:
        // The end it stands on, and its side: as high as it is, as wide as the section seen across.
        return kQuarterPi * x * y * facing + z * std::sqrt(x * x * cy * cy + y * y * cx * cx);
    case LuminousShape::kEllipsoid:
        return kQuarterPi *
               std::sqrt(y * z * cx * y * z * cx + x * z * cy * x * z * cy + x * y * cz * x * y * cz);
    case LuminousShape::kCylinderAlongX:
        return kQuarterPi * z * z * std::fabs(cx) + x * z * std::sqrt(cy * cy + cz * cz);
    case LuminousShape::kCylinderAlongY:
        return kQuarterPi * z * z * std::fabs(cy) + y * z * std::sqrt(cx * cx + cz * cz);
    }
    return 0.0;
}
