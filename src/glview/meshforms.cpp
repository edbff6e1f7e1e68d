// The smooth object meshes: quadrics and solids of revolution (a grid of shared vertices over the
// rows and columns of their mini-faces) and the dish and the two cross-vault forms (a square grid
// split by its diagonals into four sectors). Each vertex is one corner of one mini-face of the
// object's run, in the order the object builders made them.
#include "elementi/objects.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "glview/meshobjects.h"
#include "glview/meshobjframe.h"

#include <cmath>

namespace {

Point3D sub(const Point3D &a, const Point3D &b) {
    return Point3D{a.x - b.x, a.y - b.y, a.z - b.z};
}

Point3D unit(const Point3D &p) {
    const double l = std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z);
    if (!(l > 0.0)) return Point3D{0, 0, 1};
    return Point3D{float(p.x / l), float(p.y / l), float(p.z / l)};
}

Point3D miniNormal(int32_t m) {
    const MINI &mf = Mini[m];
    return Point3D{mf.ucs.ZX, mf.ucs.ZY, mf.ucs.ZZ};
}

// A defining point of the object in viewer units.
Point3D defining(const MeshRecorder &rec, int32_t n) {
    return rec.ScaledPoint(WorldPointOrOrigin(n));
}

// The frame SetLocUCS builds from the object's three defining points (viewer units).
Sys3D definingFrame(const MeshRecorder &rec, const OBJT &o) {
    Sys3D s;
    const Point3D a = defining(rec, o.n0), b = defining(rec, o.n1), c = defining(rec, o.n2);
    SetLocUCS(&s, &a, &b, &c);
    return s;
}

// Both passes of a mesh whose polygons `each` lists as (back, count, a, b, c, d) calls.
template <class Each> void twoPasses(MeshRecorder &rec, const ObjtMesh &m, Each each) {
    for (const bool back : {false, true}) {
        ObjtMeshPass(rec, m, back);
        each(back);
    }
}

} // namespace

// ---- Quadric ----

void Mesh_CreateQuadric(MeshRecorder &rec, int32_t i) {
    if (!ObjtMeshGate(i)) return;
    const OBJT &o = Objt[i];
    const int32_t nxy = o.nxy, nz = o.nz;
    if (nxy < 1 || nz < 1) return;
    const int64_t s = int64_t(nxy) + 1;
    ObjtMesh &m = ObjtMeshScratch();
    if (!ObjtMeshBegin(&m, rec, i, s * (int64_t(nz) + 1), true)) return;
    if (int64_t(o.mend) - o.mini + 1 != 2 * int64_t(nxy) * nz) return; // not the run this form builds
    for (int32_t r = 0; r < nz; ++r) {
        for (int32_t c = 0; c < nxy; ++c)
            ObjtMeshSlot(&m, int32_t(r * s + c), o.mini + 2 * (r * nxy + c), 1);
        ObjtMeshSlot(&m, int32_t(r * s + nxy), o.mini + 2 * (r * nxy + nxy - 1), 2);
    }
    for (int32_t c = 0; c < nxy; ++c)
        ObjtMeshSlot(&m, int32_t(nz * s + c), o.mini + 2 * ((nz - 1) * nxy + c) + 1, 3);
    ObjtMeshSlot(&m, int32_t(nz * s + nxy), o.mend, 2);
    for (int32_t k = 0; k < m.n; ++k)
        m.normals[std::size_t(k)] = miniNormal(m.source[std::size_t(k)]);
    ObjtMeshAssemble(&m);
    rec.FrontFaceCW(true);
    twoPasses(rec, m, [&](bool back) {
        for (int32_t r = 0; r < nz; ++r)
            for (int32_t c = 0; c < nxy; ++c) {
                const auto a = int32_t(r * s + c), b = a + 1, d = int32_t((r + 1) * s + c), e = d + 1;
                if (!back) {
                    ObjtMeshFace(rec, m, false, 3, a, b, d);
                    ObjtMeshFace(rec, m, false, 3, b, e, d);
                } else {
                    ObjtMeshFace(rec, m, true, 3, a, d, b);
                    ObjtMeshFace(rec, m, true, 3, b, d, e);
                }
            }
    });
    rec.FrontFaceCW(false);
}

// ---- Solids of revolution ----

void Mesh_CreateRevolution(MeshRecorder &rec, int32_t i) {
    if (!ObjtMeshGate(i)) return;
    const OBJT &o = Objt[i];
    const int32_t nxy = o.nxy, nz = o.nz;
    if (nxy < 1 || nz < 1) return;
    const int32_t p = o.Rd == 0.0f ? 1 : 0;
    const int64_t s = int64_t(nxy) + 1;
    const int64_t n = s * (int64_t(nz) + 1 - p) + p;
    ObjtMesh &m = ObjtMeshScratch();
    if (!ObjtMeshBegin(&m, rec, i, n, true)) return;
    if (int64_t(o.mend) - o.mini + 1 != int64_t(nxy) * nz) return;
    for (int32_t r = 0; r < nz; ++r) {
        for (int32_t c = 0; c < nxy; ++c)
            ObjtMeshSlot(&m, int32_t(r * s + c), o.mini + r * nxy + c, 1);
        ObjtMeshSlot(&m, int32_t(r * s + nxy), o.mini + r * nxy + nxy - 1, 2);
    }
    if (p == 1) {
        ObjtMeshSlot(&m, int32_t(n - 1), o.mend, 3);
    } else {
        for (int32_t c = 0; c < nxy; ++c)
            ObjtMeshSlot(&m, int32_t(nz * s + c), o.mend - nxy + 1 + c, 4);
        ObjtMeshSlot(&m, int32_t(nz * s + nxy), o.mend, 3);
    }
    // Normals by the form.
    const Point3D centre = defining(rec, o.n0);
    const Sys3D frame = definingFrame(rec, o);
    for (int32_t k = 0; k < m.n; ++k) {
        Point3D &nv = m.normals[std::size_t(k)];
        switch (o.type) {
        case kObjtBarrel:
        case kObjtCone: {
            nv = miniNormal(m.source[std::size_t(k)]);
            ScalePt3D(&nv, rec.Scale());
            break;
        }
        case kObjtAnnulus:
            nv = Point3D{frame.ZX, frame.ZY, frame.ZZ};
            break;
        default: // sphere and dome: radial from the first defining point
            nv = sub(m.points[std::size_t(k)], centre);
            break;
        }
    }
    // A closed solid (Axy 360): the two vertices of each ring's seam show the average of the
    // mini-faces beside it, in colour and in normal, so that the seam does not show.
    if (o.Axy == 360.0f) {
        const int32_t rings = nz + 1 - p;
        for (int32_t r = 0; r < rings; ++r) {
            const auto a = std::size_t(r * s), b = std::size_t(r * s + nxy);
            const Point3D na = unit(m.normals[a]), nb = unit(m.normals[b]);
            const Point3D sum{na.x + nb.x, na.y + nb.y, na.z + nb.z};
            m.normals[a] = m.normals[b] = sum;
            if (m.colours.empty()) continue;
            for (const std::size_t half : {std::size_t(0), std::size_t(m.n)}) {
                CGDC &ca = m.colours[half + a], &cb = m.colours[half + b];
                cb = CGDC{ca.r + cb.r, ca.g + cb.g, ca.b + cb.b};
                ca = cb;
            }
            ++m.counts[a];
            ++m.counts[b];
        }
    }
    ObjtMeshAssemble(&m);
    const bool fan = p == 1 && o.type != kObjtBarrel;
    const auto last = int32_t(n - 1);
    twoPasses(rec, m, [&](bool back) {
        for (int32_t r = 0; r < nz - p; ++r)
            for (int32_t c = 0; c < nxy; ++c) {
                const auto a = int32_t(r * s + c), b = a + 1, d = int32_t((r + 1) * s + c), e = d + 1;
                if (!back)
                    ObjtMeshFace(rec, m, false, 4, a, b, e, d);
                else
                    ObjtMeshFace(rec, m, true, 4, d, e, b, a);
            }
        if (!fan) return;
        for (int32_t c = 0; c < nxy; ++c) {
            const int32_t a = last - 1 - nxy + c, b = last - nxy + c;
            if (!back)
                ObjtMeshFace(rec, m, false, 3, a, b, last);
            else
                ObjtMeshFace(rec, m, true, 3, last, b, a);
        }
    });
}

// ---- Dish and cross vaults ----

namespace {

enum class Diag { kDish, kCross, kCross2 };

// The vertex enumeration of the diagonal grid: block A, then blocks B and C (dish, cross vault)
// or block D (second form).
void diagonalSlots(ObjtMesh &m, const OBJT &o, int32_t mm, Diag form) {
    const int32_t last = 2 * mm - 3; // last loop column
    const double h = 0.5 * o.nxy - 2.0, mid = 0.5 * o.nxy - 1.0, half = 0.5 * o.nxy;
    int32_t j = o.mini, k = 0;
    auto take = [&](int32_t corner) { ObjtMeshSlot(&m, k++, j, corner); };
    for (int32_t r = 0; r <= h; ++r)
        for (int32_t c = 0; c <= last; ++c) {
            if (c == r) {
                ++j;
                take(1);
            } else if (c == last - r) {
                ++j;
                take(2);
            } else {
                take(3);
            }
            ++j;
            if (c == h) take(r < h ? 2 : 3);
        }
    if (form == Diag::kCross2) {
        j -= 2 * mm;
        for (int32_t c = 0; c <= last; ++c) {
            take(c > h ? 4 : 2);
            ++j;
            if (c == mid) {
                ++j;
                take(3);
                ++j;
            }
        }
        return;
    }
    for (int32_t c = 0; c <= last; ++c) {
        take(c > h ? 2 : 4);
        ++j;
        if (c == h) {
            ++j;
            take(3);
            ++j;
        }
    }
    j -= 2 * mm;
    for (int32_t r = mm - 1; r <= last; ++r)
        for (int32_t c = 0; c <= last; ++c) {
            if (c == r) {
                ++j;
                take(3);
            } else if (c == last - r) {
                ++j;
                take(1);
            } else {
                take(3);
            }
            ++j;
            if (c == h) take(r >= half ? 4 : 2);
        }
}

Point3D dishDirection(int32_t r, int32_t c, int32_t L) {
    if (r == 0 && c == 0) return {1, 1, 0};
    if (r == 0 && c == L) return {-1, 1, 0};
    if (r == L && c == L) return {-1, -1, 0};
    if (r == L && c == 0) return {1, -1, 0};
    if (c == r || c == L - r) return {0, 0, -1};
    if (r == 0) return {0, 1, 0};
    if (r == L) return {0, -1, 0};
    if (c == 0) return {1, 0, 0};
    if (c == L) return {-1, 0, 0};
    return {0, 0, -1};
}

void diagonalMesh(MeshRecorder &rec, int32_t i, Diag form) {
    if (!ObjtMeshGate(i)) return;
    const OBJT &o = Objt[i];
    if (o.nxy < 2 || o.nxy > 4096 || o.nz < 1) return;
    const int32_t mm = o.nxy / 2, s = o.nxy - 1, L = o.nxy - 2;
    const int32_t rows = form == Diag::kCross2 ? mm : s;
    ObjtMesh &m = ObjtMeshScratch();
    if (!ObjtMeshBegin(&m, rec, i, int64_t(s) * rows, true)) return;
    if (L > 0) diagonalSlots(m, o, mm, form);
    // Normals.
    const Sys3D frame = definingFrame(rec, o);
    const Point3D X{frame.XX, frame.XY, frame.XZ}, Y{frame.YX, frame.YY, frame.YZ};
    const Point3D origin = defining(rec, o.n0);
    const float sc = rec.Scale();
    const float cy = form == Diag::kCross2 ? o.sizeY : 0.5f * o.sizeY;
    const Point3D centre{origin.x + sc * (0.5f * o.sizeX * X.x + cy * Y.x),
                         origin.y + sc * (0.5f * o.sizeX * X.y + cy * Y.y),
                         origin.z + sc * (0.5f * o.sizeX * X.z + cy * Y.z)};
    const Point3D oz{o.ucs.ZX, o.ucs.ZY, o.ucs.ZZ};
    auto at = [&](int32_t k) { return k >= 0 && k < m.n ? m.points[std::size_t(k)] : m.points[0]; };
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c <= L; ++c) {
            const int32_t k = r * s + c;
            Point3D nv;
            if (form == Diag::kDish) {
                const Point3D d = dishDirection(r, c, L);
                nv = Point3D{d.x * o.ucs.XX + d.y * o.ucs.YX + d.z * o.ucs.ZX,
                             d.x * o.ucs.XY + d.y * o.ucs.YY + d.z * o.ucs.ZY,
                             d.x * o.ucs.XZ + d.y * o.ucs.YZ + d.z * o.ucs.ZZ};
            } else {
                const bool upper = r < c && c < L - r, lower = L - r < c && c < r;
                if (c == r || c == L - r) {
                    nv = sub(at(k), centre);
                } else if (form == Diag::kCross2 && !upper && r == o.nz - 1) {
                    nv = oz;
                } else if (upper || (form == Diag::kCross && lower)) {
                    const Point3D a = at(k - 1), b = at(k + 1);
                    nv = sub(at(k), Point3D{0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z)});
                } else {
                    const Point3D a = at(k - s), b = at(k + s);
                    nv = sub(at(k), Point3D{0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z)});
                }
            }
            m.normals[std::size_t(k)] = unit(nv);
        }
    ObjtMeshAssemble(&m);
    const double h = 0.5 * o.nxy - 2.0;
    const int32_t polyRows = form == Diag::kCross2 ? mm - 1 : L;
    twoPasses(rec, m, [&](bool back) {
        for (int32_t r = 0; r < polyRows; ++r)
            for (int32_t c = 0; c < L; ++c) {
                const int32_t A = r * s + c, B = A + 1, D = A + s, C = D + 1;
                const bool firstSectors = (r <= h && c <= h) || (r > h && c > h);
                if (firstSectors && c != r) {
                    if (!back)
                        ObjtMeshFace(rec, m, false, 4, A, B, C, D);
                    else
                        ObjtMeshFace(rec, m, true, 4, A, D, C, B);
                } else if (firstSectors) {
                    if (!back) {
                        ObjtMeshFace(rec, m, false, 3, A, C, D);
                        ObjtMeshFace(rec, m, false, 3, A, B, C);
                    } else {
                        ObjtMeshFace(rec, m, true, 3, A, D, C);
                        ObjtMeshFace(rec, m, true, 3, A, C, B);
                    }
                } else if (c != 2 * mm - 3 - r) {
                    if (!back)
                        ObjtMeshFace(rec, m, false, 4, B, C, D, A);
                    else
                        ObjtMeshFace(rec, m, true, 4, B, A, D, C);
                } else {
                    if (!back) {
                        ObjtMeshFace(rec, m, false, 3, A, B, D);
                        ObjtMeshFace(rec, m, false, 3, B, C, D);
                    } else {
                        ObjtMeshFace(rec, m, true, 3, A, D, B);
                        ObjtMeshFace(rec, m, true, 3, B, D, C);
                    }
                }
            }
    });
}

} // namespace

void Mesh_CreateDish(MeshRecorder &rec, int32_t i) {
    diagonalMesh(rec, i, Diag::kDish);
}

void Mesh_CreateCrossVault(MeshRecorder &rec, int32_t i) {
    diagonalMesh(rec, i, Diag::kCross);
}

void Mesh_CreateCros2Vault(MeshRecorder &rec, int32_t i) {
    diagonalMesh(rec, i, Diag::kCross2);
}
