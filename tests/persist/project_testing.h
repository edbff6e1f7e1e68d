// Fixture and test-only writers for the project file tests: a document with every kind of element,
// results, a tunnel and traced rays; a converter that turns a file into the other byte order by
// the layout as documented (offsets and field names, not the reader's tables); and a writer of
// the older format levels 25 to 28.
#pragma once

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "swap_by_name.h"

#include "calc/calcsettings.h"
#include "elementi/records_endian.h"
#include "persist/docsettings.h"
#include "persist/elemio.h"
#include "input/visibility.h"
#include "persist/projectfile.h"
#include "persist/projectfile_internal.h"
#include "support/paths.h"
#include "shell/appinfo.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>

using Bytes = std::vector<uint8_t>;

// While it lives, the file system refuses to let a file of this process grow past `bytes`: a write
// beyond fails (the signal that would end the process is ignored), as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : previous_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &old_);
        struct rlimit small = old_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct rlimit old_ {};
    void (*previous_)(int);
};

inline Bytes ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void WriteBytes(const std::string &path, const Bytes &b) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
}

// Equal byte strings; otherwise the first offset where they differ.
inline ::testing::AssertionResult SameBytes(const Bytes &a, const Bytes &b) {
    if (a == b) return ::testing::AssertionSuccess();
    std::size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k])
        ++k;
    return ::testing::AssertionFailure()
           << "sizes " << a.size() << " and " << b.size() << ", first difference at " << k;
}

template <class T> T Get(const Bytes &b, std::size_t at) {
    T v;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}
template <class T> void Put(Bytes &b, std::size_t at, T v) {
    std::memcpy(b.data() + at, &v, sizeof v);
}

class ProjectTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        AppInfo_InitVersion();
    }
    void TearDown() override {
        ModelTest::TearDown();
        AppInfo_InitVersion();
    }

    std::string path(const char *name) const { return (dir.path() / name).string(); }

    // The current document as its file's bytes.
    static Bytes Document() {
        Bytes b;
        EXPECT_EQ(ProjectFile_WriteBytes(&b), noErr);
        return b;
    }

    // A document with every kind of element and block, in the state a load leaves (visibility
    // from the layers, the shown port kept in the 3D port).
    static void BuildRichDocument() {
        Hole[0].trsp = 1.0f; // the template of a void opening, as every reader leaves it
        const int32_t f1 = MakeSquareFace(0, 0, 500, 0);
        const int32_t f2 = MakeSquareFace(0, 0, 300, 2);
        Face[f1].user = 4;
        Face[f1].refl = 0.5f;
        Face[f1].grid0 = 100;
        Face[f1].grid1 = 50;
        Face[f2].colUP = 17;
        const int32_t h1 = MakeHole(f1, {Pt(100, 100, 0), Pt(200, 100, 0), Pt(200, 200, 0)}, -3);
        Hole[h1].trsp = -0.4f;
        MakeHole(f1, {Pt(300, 300, 0), Pt(400, 300, 0), Pt(400, 400, 0)}, 5);
        Hole[2].trsp = 0.7f;

        const int32_t s1 = MakeSorg(2, 1);
        const int32_t s2 = MakeSorg(1, 0);
        for (int32_t s : {s1, s2}) {
            std::strcpy(Sorg[s].model, "Downlight");
            std::strcpy(Sorg[s].CATname, "lib/cat.srg");
            Sorg[s].lumen = 1200.0f * float(s);
            Sorg[s].manut = 0.8f;
            Sorg[s].Bc1 = s == s1 ? 3 : 7;
            for (int c = 0; c < kCandPlanes; ++c)
                for (int g = 0; g < kCandGammas; ++g)
                    Sorg_Row(&Sorg[s], c)[g] = float(s * 1000 + c * 10) + float(g) * 0.5f;
        }
        const int32_t o1 = MakeObjt(3, 1, 3);
        Objt[o1].sizeX = 120.0f;
        Objt[o1].refl = 0.3f;
        MakeLine(Pt(0, 0, 10), Pt(100, 0, 10), 0, 1);
        MakeLine(Pt(0, 50, 10), Pt(100, 50, 10), 3, 0);
        MakePlin({Pt(0, 0, 5), Pt(10, 0, 5), Pt(10, 10, 5)}, 0);
        MakeCamr(Pt(250, -100, 160));
        Camr[1].ucs.OX = 250.0f;
        Camr[1].ucs.OY = -100.0f;
        Camr[1].ucs.OZ = 160.0f;
        MakeGroup({{kKindFace, f1}, {kKindSorg, s2}, {kKindLine, 1}});
        MakeGroup({});

        // Results: face 1 has 2 x 2 cells, face 2 one.
        Face[f1].columns = 2;
        Face[f1].rows = 2;
        Face[f1].offset = 0;
        Face[f2].columns = 1;
        Face[f2].rows = 1;
        Face[f2].offset = 4;
        FaceMaskDim = 5;
        luxDim[0] = 2 * (FaceMaskDim + NMini);
        FaceMask.assign(std::size_t(FaceMaskDim) + 1, 15);
        FaceMask[0] = 2;
        FaceMask[3] = -1;
        const std::size_t lux = std::size_t(luxDim[0]) + 1;
        for (std::vector<CGDC> *l : {&Lux0, &Lux1, &Lux2, &Lux3})
            l->assign(lux, CGDC{0, 0, 0});
        LuxU.assign(lux, LUXU{});
        for (std::size_t k = 0; k < lux; ++k) {
            Lux0[k] = CGDC{float(k), 0.5f, 2.0f};
            Lux1[k] = CGDC{1.0f, float(k) * 0.25f, 0.0f};
            Lux2[k] = CGDC{3.0f, 3.0f, float(k)};
            LuxU[k].v[0] = float(k) + 0.125f;
            LuxU[k].v[14] = -1.0f;
        }
        NReflex = 3;
        MaxNReflex = 4;
        Lmin = 0.125;
        MLyer4calc[0] = 0xF0;
        MZone[3] = 0x0F;

        TDEF.length = 512.5f;
        TDEF.stepCount = 3;
        TDEF.thresholdSteps = 1;
        std::strcpy(TDEF.steps[1].catalogue, "tunnel.srg");
        TDEF.steps[1].spacing = 12.5f;
        TDEF.steps[2].rowOn[3] = 1;
        TDEF.pictureRef[0] = 'P';
        TDEF.permanentOnly = 1;

        EXPECT_EQ(BPath_Allocate(), 1);
        for (int c = 0; c < kRayPlanes; c += 7)
            for (int g = 0; g < kRayGammas; g += 30) {
                TracedRay &r = bpath[c][g];
                r.n = 1;
                r.hop[1].start = Point3D{1, 2, 3};
                r.hop[1].end = Point3D{4, 5, float(g)};
                r.hop[1].from = 1;
                r.intensity = 100.0f + float(c);
                r.exitGamma = float(g);
            }

        NView = 7;
        std::strcpy(ViewName[6], "Entrance");
        ViewSet[6].zoom = 850.0f;
        ViewSet[6].rot = Point3D{10, 20, 30};
        ViewSet[6].parallel = 1;
        std::strcpy(LyerName[2], "Ceiling");
        GScale = 2.5f;
        dlg_listSelN = 3;
        dlg_listSel[2] = 1;
        std::strcpy(Agent, "Studio Luce");
        std::strcpy(Reference, "Ref 42");
        RDEF.type = 1;
        RDEF.laneW = 350.0f;
        std::strcpy(RDEF.catName, "road.srg");
        RDEF.height = 800.0f;
        ADEF.dimX = 4000.0f;
        ADEF.sorgR = 3;
        Place.latitude = 41.9f;
        std::strcpy(Place.Name, "Roma");
        Place.month = 6;
        Place.day = 21;
        Place.hour = 10.5f;
        // Opening recomputes the sun from the place, so the stored sun is the one the place gives.
        PrepareClimate(&Sun, &Place);
        Saturation = 2.0f;
        expCurrency = 12;
        thePort3D.zoom = 700.0f;
        thePort3D.eyeIN = Point3D{12, -7, 900};
        thePort3D.near = -200.0f;
        ClipNear = -200.0f;
        GridR[0] = -1234.5f;
        SorgON[3] = 2;

        MaskLayerZone();
        IndexSorg(); // the luminaire model numbers, as every redraw and every opening leave them
    }

    TestDir dir{"projfile"};
};

// ---- The other byte order, by the documented layout ----

namespace otherorder {

struct Run {
    uint32_t offset, count, width;
};

inline void swapRun(uint8_t *base, const Run &r) {
    EndianSwapValues(base + r.offset, r.count, r.width);
}

template <class T> void swapRecord(uint8_t *p, void (*byName)(T &)) {
    T rec;
    std::memcpy(&rec, p, sizeof rec);
    byName(rec);
    std::memcpy(p, &rec, sizeof rec);
}

inline void portByName(Port3D &p) {
    SwapFields(p.vRect, p.viewH, p.viewV, p.xLeft, p.yTop, p.xRight, p.yBottom, p.xDelta, p.yDelta, p.pen,
               p.rot, p.eyeIN, p.eye, p.centerX, p.centerY, p.near, p._far, p.zoom, p.sys);
}

// The settings region's numbers at their documented file offsets.
inline void swapSettings(uint8_t *file) {
    static const Run runs[] = {
        {296, 1, 4},    {58668, 2, 4},   {75092, 5, 4}, {75113, 1, 4}, {75117, 1, 2},  {76143, 2, 2},
        {91356, 9, 4},  {91392, 2, 4},   {91400, 4, 2}, {91408, 6, 2}, {91420, 10, 4}, {91460, 12, 4},
        {91512, 6, 4},  {91536, 14, 4},  {91924, 3, 4}, {91936, 4, 2}, {91944, 3, 4},  {91956, 2, 2},
        {91960, 11, 4}, {92004, 187, 4}, {92752, 2, 4}, {92760, 3, 4}, {93028, 5, 4},  {93052, 6, 4},
        {93844, 8, 4},  {93876, 4, 4},
    };
    for (const Run &r : runs)
        swapRun(file, r);
    for (int v = 0; v < 256; ++v)
        swapRecord<Port3D>(file + 16684 + 164 * std::size_t(v), portByName);
    swapRecord<Port3D>(file + 91596, portByName);
    swapRecord<Port3D>(file + 91760, portByName);
    // The road definition's 396 stored bytes.
    uint8_t *road = file + 76147;
    for (const Run &r : {Run{0, 5, 4}, Run{20, 3, 4}, Run{32, 2, 4}, Run{72, 1, 4}, Run{332, 16, 4}})
        swapRun(road, r);
    for (int c = 0; c < 7; ++c) {
        uint8_t *cam = file + 90796 + 80 * std::size_t(c);
        swapRun(cam, Run{0, 6, 4});
        swapRun(cam, Run{24, 13, 4});
    }
}

inline void faceByName(FACE &f) {
    SwapFields(f.user, f.side, f.layer, f.spare12, f.refl, f.vis, f.spare24, f.colUP, f.colDN, f.grid0,
               f.grid1, f.vertices, f.holes, f.limT, f.limL, f.limB, f.limR, f.columns, f.rows, f.offset,
               f.ucs, f.laneN, f.laneW, f.walkL, f.walkR, f.qo, f.spare876, f.spare880);
}
inline void holeByName(HOLE &h) {
    SwapFields(h.fram, h.glas, h.col, h.ownT, h.ownN, h.thic, h.exco, h.trsp, h.Kter, h.vertices);
}
inline void sorgByName(SORG &s) {
    SwapFields(s.on, s.layer, s.zone, s.vis, s.Lnum, s.lumen, s.Lspet, s.Ltcol, s.Lred, s.Lgreen, s.Lblue,
               s.Llen, s.BsizeX, s.BsizeY, s.BsizeZ, s.Bc0, s.Bc1, s.Bn0, s.Bn1, s.Bn2, s.Bmini, s.Bmend,
               s.Bucs, s.Ewtot, s.Ewatt, s.lsizeX, s.lsizeY, s.lsizeZ, s.manut, s.free1, s.free2, s.sym,
               s.Sleft, s.Stop, s.Srigh, s.Sbot, s.Sgrid);
}
inline void objtByName(OBJT &o) {
    SwapFields(o.user, o.layer, o.spare8, o.refl, o.vis, o.type, o.flags, o.sizeX, o.sizeY, o.sizeZ, o.Rx,
               o.Ry, o.Rz, o.Rd, o.Axy, o.nxy, o.nz, o.cUP, o.cDN, o.g0, o.g1, o.n0, o.n1, o.n2,
               o.spareShorts, o.mini, o.mend, o.ucs, o.spare976, o.spare980);
}
inline void miniByName(MINI &m) {
    SwapFields(m.n0, m.n1, m.n2, m.n3, m.n4, m.n5_9, m.ownN, m.ownT, m.side, m.col, m.ucs);
}
inline void lineByName(LINE &l) {
    SwapFields(l.layer, l.flag, l.spare, l.vis, l.col, l.type, l.thick, l.n0, l.n1);
}
inline void plinByName(PLIN &p) {
    SwapFields(p.layer, p.rx, p.ry, p.vis, p.col, p.ang, p.thick, p.vertices, p.type);
}

// The file as a host of the other byte order writes it: the same document, every number reversed
// by the documented layout. The input is in this host's order; plinSize and luxU give the layout
// of its level (224 and false at level 25).
inline Bytes Convert(const Bytes &in, std::size_t plinSize = 228, bool luxU = true) {
    Bytes b = in;
    uint8_t *f = b.data();
    const uint8_t other = EndianCheck_HostOrder() == kByteOrderLittle ? kByteOrderBig : kByteOrderLittle;
    const bool olderHeader = f[3] == '-';
    if (!olderHeader) f[1] = other;
    f[2] = other;
    const int32_t *c = reinterpret_cast<const int32_t *>(in.data() + 256);
    const int32_t nPunt = c[0], nFace = c[1], nHole = c[2], nSorg = c[3], nObjt = c[4], nMini = c[5];
    const int32_t nLin = c[7], nPlin = c[8], nGrup = c[9];
    swapRun(f, Run{256, 10, 4});
    swapSettings(f);
    std::size_t at = 93916;
    auto table = [&](int32_t n, std::size_t size, auto byName) {
        for (int32_t i = 0; i <= n; ++i, at += size)
            swapRecord(f + at, byName);
    };
    swapRun(f + at, Run{0, 3 * (uint32_t(nPunt) + 1), 4});
    at += 12 * (std::size_t(nPunt) + 1);
    table(nFace, sizeof(FACE), faceByName);
    table(nHole, sizeof(HOLE), holeByName);
    for (int32_t i = 0; i <= nSorg; ++i) {
        swapRecord(f + at, sorgByName);
        swapRun(f + at, Run{1192, 36 * 181, 4});
        at += 27256;
    }
    table(nObjt, sizeof(OBJT), objtByName);
    table(nMini, sizeof(MINI), miniByName);
    at += 236; // the reserved record stays as stored
    table(nLin, sizeof(LINE), lineByName);
    for (int32_t i = 0; i <= nPlin; ++i, at += plinSize) {
        PLIN p{};
        std::memcpy(&p, f + at, plinSize);
        const int32_t type = p.type;
        plinByName(p);
        if (plinSize < sizeof(PLIN)) p.type = type; // the older record's last word is its region
        std::memcpy(f + at, &p, plinSize);
    }
    for (int32_t g = 1; g <= nGrup; ++g) {
        const int32_t n = Get<int32_t>(in, at);
        swapRun(f + at, Run{0, 1 + 2 * uint32_t(n), 4});
        at += 4 + 8 * std::size_t(n);
    }
    const int32_t faceMaskDim = Get<int32_t>(in, at + 76);
    swapRun(f + at, Run{0, 20, 4});
    at += 80;
    if (faceMaskDim >= 0) {
        const std::size_t lux = 2 * (std::size_t(faceMaskDim) + std::size_t(nMini)) + 1;
        at += 64 + 10;
        swapRun(f + at, Run{0, uint32_t(faceMaskDim) + 1, 4});
        at += 4 * (std::size_t(faceMaskDim) + 1);
        for (std::size_t perEntry : {3u, 3u, 3u, 15u}) {
            if (perEntry == 15 && !luxU) break;
            at += 10;
            swapRun(f + at, Run{0, uint32_t(lux * perEntry), 4});
            at += 4 * lux * perEntry;
        }
    }
    if (at < b.size() && std::memcmp(f + at, "\r--tunl--\r", 10) == 0) {
        at += 10;
        swapRecord<TunnelDef>(f + at, [](TunnelDef &t) {
            SwapFields(t.roadCondition, t.tunnelType, t.standard, t.pavement, t.direction, t.visibility,
                       t.placeIndex, t.lightingSystem, t.latitude, t.qc, t.q0, t.uoRequired, t.ulRequired,
                       t.gradient, t.stoppingDistance, t.speed, t.transitionLength, t.vaultColour,
                       t.wallColour, t.length, t.width, t.height, t.whiteWallHeight, t.walkLeft, t.walkRight,
                       t.lanes, t.laneWidth, t.emergencyLeft, t.emergencyRight, t.minSpacing, t.rows,
                       t.maintenance, t.permanentLayout, t.reinfOffsetX, t.stepCount);
            for (TunnelStep &s : t.steps)
                SwapFields(s.lReq, s.lCalc, s.uo, s.ul, s.xEnd, s.row, s.azimuth, s.tilt, s.spacing,
                           s.rowsUsed, s.rowOn);
            SwapFields(t.thresholdSteps, t.thresholdSlope, t.transitionExponent, t.firstStepExponent,
                       t.pictureShiftX, t.pictureShiftY, t.pictureScale, t.adrian, t.lth, t.lin, t.ltrEnd,
                       t.lseq, t.latm, t.lws, t.lv, t.keepLth, t.keepLatm, t.keepQ0, t.keepSd, t.keepLseq,
                       t.keepQc, t.reserved7244, t.adrianColour, t.permanentOnly, t.reserved7264);
        });
        at += 7648;
    }
    if (at < b.size() && std::memcmp(f + at, "\r--optc--\r", 10) == 0) {
        at += 10;
        swapRun(f + at, Run{0, 36 * 181 * 144, 4});
        at += 36 * 181 * 576;
    }
    EXPECT_EQ(at, b.size());
    return b;
}

} // namespace otherorder

// ---- Older format levels ----

// The same document as a file of an older format level: the header in the current or the older
// form, texts length-prefixed at level 26 and below, the grid extent as a 16-bit rectangle at 28
// and below; at level 25 polylines without their type word (a cable's colour negative instead),
// results without the per-point block, and everything big-endian. current is a file of this
// program in this host's order.
inline Bytes OlderLevel(const Bytes &current, int level, bool olderHeader) {
    Bytes b = current;
    const int32_t *c = reinterpret_cast<const int32_t *>(current.data() + 256);
    if (olderHeader) {
        b[1] = uint8_t(level);
        b[3] = b[4] = b[5] = b[6] = '-';
    } else {
        b[6] = uint8_t(level);
    }
    auto prefix = [&](std::size_t at, std::size_t cap) {
        char text[256] = {};
        std::memcpy(text, b.data() + at, cap);
        text[cap - 1] = 0;
        const std::size_t n = std::strlen(text);
        b[at] = uint8_t(n);
        std::memcpy(b.data() + at + 1, text, n);
    };
    const std::size_t sorgAt =
        93916 + 12 * (std::size_t(c[0]) + 1) + 884 * (std::size_t(c[1]) + 1) + 232 * (std::size_t(c[2]) + 1);
    if (level <= 26) {
        for (int k = 0; k < 256; ++k) {
            prefix(300 + 64 * std::size_t(k), 64);
            prefix(58708 + 64 * std::size_t(k), 64);
        }
        for (std::size_t at : {93076u, 93332u, 93588u})
            prefix(at, 256);
        for (int32_t i = 0; i <= c[3]; ++i)
            for (auto [off, cap] : {std::pair{0, 64}, {64, 64}, {364, 64}, {428, 64}, {592, 256}, {872, 256}})
                prefix(sorgAt + 27256 * std::size_t(i) + std::size_t(off), std::size_t(cap));
    }
    if (level <= 28) {
        const float *g = reinterpret_cast<const float *>(current.data() + 93876);
        const int16_t rect[4] = {int16_t(g[1]), int16_t(g[0]), int16_t(g[3]), int16_t(g[2])};
        std::memcpy(b.data() + 91936, rect, 8);
    }
    if (level > 25) return b;

    const std::size_t plinAt = sorgAt + 27256 * (std::size_t(c[3]) + 1) + 984 * (std::size_t(c[4]) + 1) +
                               88 * (std::size_t(c[5]) + 1) + 236 + 40 * (std::size_t(c[7]) + 1);
    Bytes out(b.begin(), b.begin() + std::ptrdiff_t(plinAt));
    for (int32_t i = 0; i <= c[8]; ++i) {
        PLIN p;
        std::memcpy(&p, current.data() + plinAt + 228 * std::size_t(i), sizeof p);
        if (p.type == 1) p.col = -p.col;
        p.type = 0; // the older record's region word
        out.insert(out.end(), reinterpret_cast<uint8_t *>(&p), reinterpret_cast<uint8_t *>(&p) + 224);
    }
    out.insert(out.end(), b.begin() + std::ptrdiff_t(plinAt + 228 * (std::size_t(c[8]) + 1)), b.end());
    // Results end after Lux2: the per-point block goes, up to the tunnel marker.
    auto find = [&](const char *mark, std::size_t from) {
        for (std::size_t k = from; k + 10 <= out.size(); ++k)
            if (std::memcmp(out.data() + k, mark, 10) == 0) return k;
        return out.size();
    };
    const std::size_t luxU = find("\r--LuxU--\r", plinAt);
    if (luxU < out.size())
        out.erase(out.begin() + std::ptrdiff_t(luxU),
                  out.begin() + std::ptrdiff_t(find("\r--tunl--\r", luxU)));
    Bytes big = EndianCheck_HostOrder() == kByteOrderBig ? out : otherorder::Convert(out, 224, false);
    if (olderHeader) big[2] = kByteOrderLittle; // a level 25 file is big-endian whatever this says
    return big;
}
