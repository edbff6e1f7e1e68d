// Luminaires in the OpenGL viewer's scene: each placement and each of its mirror copies (sym bits
// 1 and 2, both for the third) as its body model, the drawing of the file f3Dname in the body-model
// folder, or as its symbol, the mini-faces made with it (the luminous area in the lamp colour, the
// body box in the body colour Bc0). Copies are placed as the calculation places their light:
// mirrored about the world origin and moved by symbeamP (SorgMirror, elementi/sources.h).
#pragma once

#include "glview/mesh.h"

#include <cstdint>

struct SORG;

// Results of SorModel_Init.
inline constexpr int16_t kSorModelNone = 0;      // nothing drawn: no model named, no folder, nothing drawable
inline constexpr int16_t kSorModelDrawn = -39;   // the model was drawn
inline constexpr int16_t kSorModelMissing = -43; // the named file is not there (or may not be read)

// Records copy `mirror` (0 the placement, 1..3 a mirror copy) of placement s: its body model when
// body models are on (myGLparam[0] 0) and it has one that can be drawn, its symbol otherwise.
void Poly_CreateSources(MeshRecorder &rec, int32_t s, int32_t mirror);

// Records copy `mirror` of the body model of record s: closed outlines (closed polylines, 3D faces)
// as filled two-sided polygons, open ones (lines, open polylines) as line chains, all in the body
// colour (white in black-and-white drawing 1, red in 2).
int16_t SorModel_Init(MeshRecorder &rec, const SORG &s, int32_t mirror);
