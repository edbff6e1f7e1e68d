// The whole-model DXF export: faces with their holes, parametric objects (as polygon meshes or as
// 3D faces), luminaire symbols with their mirrored copies, lines and polylines, as the entities of
// a single ENTITIES section (dxfwrite.h). Called by the export dispatcher (exportdispatch.h) and by
// the headless command "quorvel-cli export".
//
// Every coordinate is written in the current user frame World, the same frame for every kind of
// element, and multiplied by DXFsca. With nothing selected the whole model is written, otherwise
// the selected faces, objects, luminaires, lines and polylines.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct OBJT;

// One vertex of an object's polygon mesh: corner (1..4) of mini-face `mini`.
struct DxfMeshCorner {
    int32_t mini;
    int32_t corner;
};

// The DXF text of the model (or the selection): DxfSectionHead, the entities, kDxfSectionTail.
// explode non-zero writes every object as one 3DFACE per mini-face.
std::string DxfModelText(int32_t explode);

// Writes DxfModelText to path through a temporary file renamed over it once whole (a failure
// leaves any old file as it was). noErr or the status of the failure.
OSErr ExportAllDXF(const std::string &path, int32_t explode);

// The layer name of element layer `layer` as written, into a 256-byte buffer: the signs that
// plain-ASCII exports spell out replaced (ctraslate2ASCII), then in the header's code page
// (DxfExportName), so that accented letters stay themselves.
void DxfLayerName(int32_t layer, char out[256]);

// The polygon mesh object o is written as: its vertex rows M (group 71) and columns N (group 72),
// and the mini-face number and corner (1..4) of each of the M x N vertices, row after row. false
// when o's type has no mesh form, or its run of mini-faces does not hold the mesh its counts
// describe (it is then written as 3D faces).
bool DxfObjtMesh(const OBJT &o, int32_t *M, int32_t *N, std::vector<DxfMeshCorner> *corners);
