// Whole-model DXF export (see dxfexport.h).
#include "exchange/dxfexport.h"

#include "dialogs/dialogsettings.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "exchange/dxfsettings.h"
#include "exchange/dxfwrite.h"
#include "fGraf3D/3dSystems.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "shell/layers.h"
#include "support/savefile.h"
#include "support/strings.h"

#include <cstdlib>
#include <cstring>

namespace {

// Radius of a luminaire symbol's circle, cm, and the offset of its number from the position.
constexpr float kSymbolRadius = 10.0f;
constexpr float kSymbolLabelOffset = 5.0f;

char byLayer[16];
char *linetype() {
    std::strcpy(byLayer, kDxfByLayer); // the writers may rewrite it in place
    return byLayer;
}

// World point n in the frame World.
Point3D inWorld(int64_t n) {
    Point3D l;
    PtToLocal(&l, &WorldPointOrOrigin(n), &World);
    return l;
}
Point3D inWorld(const Point3D &p) {
    Point3D l;
    PtToLocal(&l, &p, &World);
    return l;
}

// The points of a count-prefixed vertex list in World, at most `cap` of them.
std::vector<Point3D> listInWorld(const uint16_t *list, int cap) {
    const int n = list[0] < cap ? list[0] : cap;
    std::vector<Point3D> pts;
    pts.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k)
        pts.push_back(inWorld(list[k]));
    return pts;
}

// A face and its holes, all on the face's layer (so that a drawing's layers hold whole faces, and
// an import of it puts each face back on its layer).
void writeFace(std::string *buf, int32_t f) {
    const FACE &face = Face[f];
    const std::vector<Point3D> pts = listInWorld(face.vertices, kFaceMaxVertices);
    char layer[256];
    DxfLayerName(face.layer, layer);
    DXFPoly(buf, DXFsca, static_cast<int32_t>(pts.size()), pts.data(), face.colUP, layer, linetype(), 0, 1);
    const int nh = face.holes[0] < kFaceMaxHoles ? face.holes[0] : kFaceMaxHoles;
    for (int k = 1; k <= nh; ++k) {
        const int32_t h = face.holes[k];
        if (h < 1 || h > NHole) continue;
        const std::vector<Point3D> hp = listInWorld(Hole[h].vertices, kHoleMaxVertices);
        DXFPoly(buf, DXFsca, static_cast<int32_t>(hp.size()), hp.data(), Hole[h].col, layer, linetype(), 0,
                1);
    }
}

uint16_t cornerOf(const MINI &m, int32_t s) {
    return s == 1 ? m.n1 : s == 2 ? m.n2 : s == 3 ? m.n3 : m.n4;
}

// The mesh vertex sequences of the object types. Each appends to seq; k is the running mini-face.
struct MeshBuilder {
    std::vector<DxfMeshCorner> *seq;
    int32_t first, last; // the object's run
    int32_t k;
    bool ok = true;

    void P(int32_t kk, int32_t s) {
        if (kk < first || kk > last) ok = false;
        seq->push_back(DxfMeshCorner{kk, s});
    }
    void twice(int32_t kk, int32_t s) {
        P(kk, s);
        P(kk, s);
    }
};

// Sphere, cylinders and dome: nz rows of nxy mini-faces, then the last row's far edge.
void revolutionMesh(MeshBuilder &b, int32_t nxy, int32_t nz) {
    for (int32_t r = 0; r < nz && b.ok; ++r) {
        for (int32_t c = 0; c < nxy; ++c)
            b.P(b.k++, 1);
        b.P(b.k - 1, 2);
    }
    b.k -= nxy;
    for (int32_t c = 0; c < nxy; ++c)
        b.P(b.k++, 4);
    b.P(b.k - 1, 3);
}

// The cells of row r on the vault's two diagonals, which both vault meshes write alike: true (with
// the column and the mini-face moved on) when column *c is one of them.
bool vaultDiagonal(MeshBuilder &b, int32_t r, int32_t nxy, int32_t *c) {
    if (*c == r) {
        b.twice(b.k, 3);
    } else if (*c == nxy - 2 - r) {
        b.P(b.k, 3);
        b.P(b.k, 1);
    } else {
        return false;
    }
    *c += 2, b.k += 2;
    return true;
}

// Cross vault and dish.
void vaultMesh(MeshBuilder &b, int32_t nxy) {
    const double h = nxy / 2.0;
    for (int32_t r = 0; r < nxy - 1 && b.ok;) {
        for (int32_t c = 0; c < nxy;) {
            if (!vaultDiagonal(b, r, nxy, &c)) {
                const bool upper = r < h - 1, left = c < h;
                b.P(b.k, upper ? (left ? 3 : 2) : (left ? 4 : 1));
                c += 1, b.k += 1;
            }
        }
        b.P(b.k - 1, (r < 1 || r > h - 2) ? 2 : 3);
        r += (r == h - 2) ? 2 : 1;
    }
    b.k -= nxy;
    b.twice(b.k, 2);
    b.k += 2;
    for (int32_t c = 1; c < nxy - 3; ++c)
        b.P(b.k++, c < h - 1 ? 3 : 4);
    b.P(b.k, 2);
    b.twice(b.k, 1);
}

// Second cross vault.
void vault2Mesh(MeshBuilder &b, int32_t nxy, int32_t nz) {
    const double h = nxy / 2.0;
    for (int32_t r = 0; r <= nz - 2 && b.ok; ++r) {
        for (int32_t c = 0; c < nxy;) {
            if (!vaultDiagonal(b, r, nxy, &c)) {
                b.P(b.k, c < h ? 3 : 2);
                c += 1, b.k += 1;
            }
        }
        b.P(b.k - 1, r == 0 ? 2 : 3);
    }
    b.k -= nxy;
    const int32_t r = nz - 2;
    for (int32_t c = 0; c < nxy;) {
        if (c == r) {
            b.P(b.k, 2);
            b.twice(b.k, 1);
            b.P(b.k, 1);
            c += 4, b.k += 4;
        } else {
            b.P(b.k, c < h - 1 ? 2 : 1);
            c += 1, b.k += 1;
        }
    }
    b.P(b.k - 1, 4);
}

// Quadric: each grid cell holds two triangles.
void quadricMesh(MeshBuilder &b, int32_t nxy, int32_t nz) {
    for (int32_t r = 0; r < nz && b.ok; ++r) {
        for (int32_t c = 0; c < nxy; ++c, b.k += 2) {
            b.P(b.k, 1);
            b.P(b.k, 2);
            b.twice(b.k + 1, 1);
        }
        b.k -= 2 * nxy;
        for (int32_t c = 0; c < nxy; ++c, b.k += 2) {
            b.twice(b.k, 3);
            b.P(b.k + 1, 3);
            b.P(b.k + 1, 2);
        }
    }
}

// Subdivision counts above this are no mesh a builder makes (a damaged record).
constexpr int32_t kMaxMeshSubdivisions = 4096;

void writeMeshObjt(std::string *buf, const OBJT &o, char *layer, const std::vector<DxfMeshCorner> &seq,
                   int32_t M, int32_t N) {
    DXFPolyHeader(buf, o.cUP, layer, linetype());
    *buf += "  66\r\n1\r\n  70\r\n16\r\n  71\r\n" + std::to_string(M) + "\r\n  72\r\n" + std::to_string(N) +
            "\r\n   0\r\n";
    for (const DxfMeshCorner &c : seq) {
        const Point3D p = inWorld(cornerOf(Mini[c.mini], c.corner));
        DXFPolyVertex(buf, DXFsca, &p);
    }
    DXFPolyEnd(buf, layer);
}

void writeObjtFaces(std::string *buf, const OBJT &o, char *layer) {
    for (int32_t m = o.mini; m >= 1 && m <= o.mend && m <= NMini; ++m) {
        const MINI &mf = Mini[m];
        const int32_t count = mf.n0 == 3 ? 3 : 4;
        const Point3D c[4] = {inWorld(mf.n1), inWorld(mf.n2), inWorld(mf.n3), inWorld(mf.n4)};
        DXFFace(buf, DXFsca, count, c, o.cUP, layer);
    }
}

void writeObjt(std::string *buf, int32_t i, int32_t explode) {
    const OBJT &o = Objt[i];
    char name[256];
    DxfLayerName(o.layer, name);
    // The layer names hold at most 63 characters, so the object's number always fits.
    char layer[256];
    const std::string named = std::string(name) + "#o" + std::to_string(i);
    CopyTextField(layer, named.c_str(), sizeof layer);
    int32_t M = 0, N = 0;
    std::vector<DxfMeshCorner> seq;
    if (!explode && DxfObjtMesh(o, &M, &N, &seq))
        writeMeshObjt(buf, o, layer, seq, M, N);
    else
        writeObjtFaces(buf, o, layer);
}

// One luminaire symbol: a circle at the position, a line to the aiming point, the number at both.
void writeSymbol(std::string *buf, const Point3D &pos, const Point3D &aim, int32_t number, int32_t colour,
                 int32_t layerIndex) {
    char layer[256];
    DxfLayerName(layerIndex, layer);
    const Point3D a = inWorld(pos), b = inWorld(aim);
    DXFCircle(buf, DXFsca, &a, kSymbolRadius, colour, layer, linetype(), 0);
    DXFLine(buf, DXFsca, &a, &b, colour, layer, linetype(), 0);
    const std::string text = std::to_string(number);
    const Point3D label{a.x + kSymbolLabelOffset, a.y + kSymbolLabelOffset, a.z};
    DXFText(buf, DXFsca, &label, text.c_str(), colour, kDxfAlignLeft, layer, DXFtx0, 0, 1, 0);
    DXFText(buf, DXFsca, &b, text.c_str(), colour, kDxfAlignLeft, layer, DXFtx0, 0, 1, 0);
}

// The luminaire and its mirrored copies, placed as the calculation lights from them: copy k at the
// mirrored position moved by symbeamP[k - 1], aimed at the mirrored aiming point.
void writeSorg(std::string *buf, int32_t i) {
    const SORG &s = Sorg[i];
    const Point3D pos = WorldPointOrOrigin(s.Bn0), aim = WorldPointOrOrigin(s.Bn1);
    writeSymbol(buf, pos, aim, i, s.Bc1, s.layer);
    for (int32_t k = 1; k <= 3; ++k) {
        if (!SorgHasCopy(s, k)) continue;
        const Point3D m = SorgMirror(pos, k);
        const Point3D &off = symbeamP[k - 1];
        writeSymbol(buf, Point3D{m.x + off.x, m.y + off.y, m.z + off.z}, SorgMirror(aim, k), i, s.Bc1,
                    s.layer);
    }
}

void writeLine(std::string *buf, int32_t i) {
    const LINE &l = Lin_[i];
    char layer[256];
    DxfLayerName(l.layer, layer);
    const Point3D a = inWorld(l.n0), b = inWorld(l.n1);
    DXFLine(buf, DXFsca, &a, &b, std::abs(l.col), layer, linetype(), static_cast<float>(l.thick));
}

void writePlin(std::string *buf, int32_t i) {
    const PLIN &p = Plin[i];
    char layer[256];
    DxfLayerName(p.layer, layer);
    DXFPolyHeader(buf, std::abs(p.col), layer, linetype());
    *buf += "  66\r\n1\r\n  70\r\n8\r\n   0\r\n"; // an open 3D polyline
    for (const Point3D &v : listInWorld(p.vertices, kPlinMaxVertices))
        DXFPolyVertex(buf, DXFsca, &v);
    DXFPolyEnd(buf, layer);
}

// The elements of one kind to write: all of them when nothing is selected, else the selected ones
// that name an element.
std::vector<int32_t> chosen(int32_t kind, int32_t count, bool all) {
    std::vector<int32_t> out;
    if (all) {
        for (int32_t i = 1; i <= count; ++i)
            out.push_back(i);
        return out;
    }
    const ActiveList &l = *ActiveListOf(kind);
    for (int32_t k = 1; k <= l[0]; ++k)
        if (l[static_cast<std::size_t>(k)] >= 1 && l[static_cast<std::size_t>(k)] <= count)
            out.push_back(l[static_cast<std::size_t>(k)]);
    return out;
}

} // namespace

void DxfLayerName(int32_t layer, char out[256]) {
    out[0] = '\0';
    if (layer >= 0 && layer < kMaxLayers) CopyTextField(out, LyerName[layer], 256);
    ctraslate2ASCII(out, 256);
    DxfExportName(out);
}

bool DxfObjtMesh(const OBJT &o, int32_t *M, int32_t *N, std::vector<DxfMeshCorner> *corners) {
    corners->clear();
    // The cross vault and the dish have no rows of their own: nz is not theirs to read.
    const bool vault = o.type == kObjtCross || o.type == kObjtDish;
    const int32_t nxy = o.nxy, nz = vault ? 1 : o.nz;
    if (nxy < 1 || nz < 1 || nxy > kMaxMeshSubdivisions || nz > kMaxMeshSubdivisions) return false;
    if (o.mini < 1 || o.mend > NMini || o.mend < o.mini) return false;
    MeshBuilder b{corners, o.mini, o.mend, o.mini};
    switch (o.type) {
    case kObjtSphere:
    case kObjtBarrel:
    case kObjtCone:
    case kObjtAnnulus:
    case kObjtDome:
        *M = nz + 1, *N = nxy + 1;
        revolutionMesh(b, nxy, nz);
        break;
    case kObjtCross:
    case kObjtDish:
        if (nxy < 4) return false;
        *M = nxy - 1, *N = nxy + 1;
        vaultMesh(b, nxy);
        break;
    case kObjtCross2:
        if (nz < 2 || nxy < 4) return false;
        *M = nz, *N = nxy + 1;
        vault2Mesh(b, nxy, nz);
        break;
    case kObjtQuadric:
        *M = 2 * nz, *N = 4 * nxy;
        quadricMesh(b, nxy, nz);
        break;
    default:
        return false;
    }
    const bool whole = b.ok && static_cast<int64_t>(corners->size()) == int64_t(*M) * *N;
    if (!whole) corners->clear();
    return whole;
}

std::string DxfModelText(int32_t explode) {
    std::string buf = DxfSectionHead(DXFsca);
    const bool all = TotalSelected() == 0;
    for (int32_t f : chosen(kKindFace, NFace, all))
        writeFace(&buf, f);
    for (int32_t o : chosen(kKindObjt, NObjt, all))
        writeObjt(&buf, o, explode);
    for (int32_t s : chosen(kKindSorg, NSorg, all))
        writeSorg(&buf, s);
    for (int32_t l : chosen(kKindLine, NLin_, all))
        writeLine(&buf, l);
    for (int32_t p : chosen(kKindPlin, NPlin, all))
        writePlin(&buf, p);
    buf += kDxfSectionTail;
    return buf;
}

OSErr ExportAllDXF(const std::string &path, int32_t explode) {
    const std::string text = DxfModelText(explode);
    return SaveFile_WriteBytes(path, text.data(), text.size());
}
