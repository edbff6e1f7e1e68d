// Second cross vault builder (type 11): half a cross vault. Over the rectangle sizeX x sizeY it
// makes the part of the type-10 vault of sizeX x 2 sizeY that lies between the side y = 0 and that
// vault's centre line, so the vault rises from the corners on the side y = 0 to the crown height
// along the whole open side y = sizeY, with one groin from each of those corners to the middle of
// the open side. Its points and mini-faces are, in order, the first 2 n^2 + 3 points and the
// first 2 n (n - 1) mini-faces of that full vault (objt_vault.cpp); nxy = 2n, nz = n.
#include "elementi/objt_build.h"

int32_t BuildObjt_cross2(OBJT o, const Point3D *pts) {
    return BuildCrossVault(o, pts, 2);
}
