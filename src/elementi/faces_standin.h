// Stand-in for the polyline-to-face conversion of the face module, until that module defines it:
// JoinFace makes no face and answers what a test asks for. Replace with the face module's own
// definition; keep the name.
#pragma once

#include <cstdint>

struct PLIN;

// Makes a face from a closed planar polyline: 1 when a face was appended (the caller then deletes
// the polyline), 0 otherwise. The stand-in appends nothing and returns the preset answer (0).
int32_t JoinFace(PLIN *p);

// ---- Test hooks ----
// The answer of the next calls, and the calls made since the reset.
void JoinFaceStandin_SetAnswer(int32_t answer);
int JoinFaceStandin_Calls();
// Answer 0, no calls.
void JoinFaceStandin_Reset();
