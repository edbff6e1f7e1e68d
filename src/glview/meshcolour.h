// Result colours of mesh vertices: the vertex slots of an object mesh take their position from a
// mini-face corner and, when results are shown, the light of that mini-face's two sides; the
// assembly turns the light into display colours; Mesh_NewFace records one triangle or quad of
// slots. The display colour of a light against a surface colour (true colour, false colour,
// threshold colour) is shared with the result meshes of faces (meshfaces.h).
//
// Used by the object mesh builders (meshobjects.cpp, meshforms.cpp) and by MeshFace.
#pragma once

#include "glview/mesh.h"
#include "support/colour.h"

#include <cstdint>

// Whether result colours are shown on the meshes: results exist (NReflex above 0) and the render
// mode (myGLparam[1]) is below 2.
bool MeshShowsResults();

// The display colour of the averaged light *entry against the colour of the surface side: false
// colour (ModeMap[0] bit 0x2) the spectrum entry of SetFalseColor; true colour the palette colour
// TrshColor when the light's luminance is at or below Treshold (or not a number), otherwise the
// light times the surface colour over Saturation, through the eye filter, each channel at most 1.
void MeshDisplayColour(CGDC *entry, const CGDC &surface);

// While on, MeshDisplayColour gives every result vertex the code of its light (MeshLightCode) in
// place of its display colour: a scene recorded meanwhile shows what light each pixel sees.
void MeshLightCodes(bool on);
// The code of a light: red its luminance on a logarithmic scale, 0.01 lx at 0 to 1,000,000 lx at 1
// (about 7 % a step of 8 bits), green 1 and blue 0, which no other part of such a scene is drawn in.
CGDC MeshLightCode(const CGDC &light);
// The luminance (lux) of a code's red channel.
double MeshLightOfCode(double red);

// The light of one side of mini-face m: Lux0 + Lux1 + Lux2 at its up-side index (side 0) or its
// down-side index (side 1); zero outside the grids.
CGDC MiniLight(int32_t m, int32_t side);

// Slot `slot` of an n-slot mesh takes corner k (1..4; above the mini-face's vertex count its last)
// of mini-face m: points[slot] = that world point times scale; with colours, colours[slot] and
// colours[n + slot] take (count 1) or add (any other count, which then rises by one) the light of
// the mini-face's sides 0 and 1.
void Mesh_ColorVertex(Point3D *points, CGDC *colours, int32_t *counts, int32_t slot, int32_t n, int32_t m,
                      int32_t k, float scale);

// Turns the 2n light entries into display colours: entry i against surface[0], entry n + i against
// surface[1], each first divided by counts[i]. Nothing without colours or when results are not
// shown (MeshShowsResults).
void Mesh_ColorVertexAssemble(CGDC *colours, const int32_t *counts, int32_t n, const CGDC surface[2]);

// Records one triangle (count 3) or quad (count 4) of slots a, b, c (, d) in that order, each with
// its colour and normal when those arrays are given.
void Mesh_NewFace(MeshRecorder &rec, const Point3D *points, const Point3D *normals, const CGDC *colours,
                  int32_t count, int32_t a, int32_t b, int32_t c, int32_t d);
