// The settings a calculation refuses to run with, and the checks the project readers share.
//
// A setting outside its range does not calculate something else: it stops the calculation (or
// the reading of the file that holds it) with a message that names the setting and its bounds.
// Each check returns true when the value can be used; otherwise false with the reason in *why, a
// clause of the current interface language ("the setting precSkyStep is 7; it must lie between 0
// and 3") that callers put into their own sentence.
#pragma once

#include "calc/site.h"
#include "elementi/faces.h"
#include "photometry/sorg.h"

#include <cstdint>
#include <initializer_list>
#include <string>

// The most reflection passes one calculation may be asked for. The light left unshot after some
// fifty passes is already nil; the bound keeps the pass arithmetic far from overflow.
inline constexpr int32_t kMaxReflectionPasses = 1000;
// The largest pass number a project holds (NReflex, MaxNReflex): the direct component and
// kMaxReflectionPasses reflection passes.
inline constexpr int32_t kMaxPassNumber = kMaxReflectionPasses + 1;
// The irradiance of the sun outside the atmosphere, W/m2: no sun or sky irradiance on the ground
// can exceed it.
inline constexpr float kSolarConstant = 1361.0f;
// The largest calculation-grid step, cm: a face's grid limits are 16-bit numbers, widened by one
// step on every side of the face, so a larger step can never be laid out.
inline constexpr int32_t kMaxGridStep = 32767;

// A number of reflection passes asked for (the command line, the settings dialog, MaxNReflex on
// entry): 0 to kMaxReflectionPasses. name is how the caller calls it ("--passes", "MaxNReflex").
bool CalcCheck_PassRequest(int64_t passes, const char *name, std::string *why);
// The pass counts a project holds: NReflex and MaxNReflex 0 to kMaxPassNumber, the direct component
// and kMaxReflectionPasses reflection passes (the message says so).
bool CalcCheck_StoredPasses(int64_t nReflex, int64_t maxNReflex, std::string *why);
// The sky patch level: precSkyStep 0 to 3. The sky model needs no check: 0 is the one model,
// any other value the other (model 1).
bool CalcCheck_Sky(int64_t precSkyStep, std::string *why);
// The irradiances of the site: powSky from 0, powSun from -kSolarConstant (a sun below the
// horizon), both up to kSolarConstant.
bool CalcCheck_Irradiance(float powSun, float powSky, std::string *why);
// The grid steps a stored face can have: grid0 from 1 to kMaxGridStep, grid1 the same or its
// negative (a rectangular grid); 0 for either is a face without that grid, which a file may hold
// and the calculation refuses when it needs the step. face is the face's number for the message.
bool CalcCheck_FaceGrid(const FACE &f, int32_t face, std::string *why);
// A luminaire's aiming frame (Bucs): three unit axes at right angles to one another.
bool CalcCheck_SorgFrame(const SORG &s, int32_t sorg, std::string *why);

// Everything above for the document as it stands, before a calculation that runs `passes` more
// reflection passes: the request, the pass total it makes with the passes done (counted without
// overflow), the stored counts, the sky, the site's irradiances, every face's steps under the
// grid resolution in force and every luminaire's frame. The first fault found goes into *why.
bool CalcCheck_Document(int64_t passes, std::string *why);

// The text of the strings-table key with "^0", "^1" ... replaced by the values in order.
std::string CalcText(const char *key, std::initializer_list<std::string> values);

// The refusal of a calculation as a sentence: the text of "CalcRefused", the reason and a stop.
std::string CalcCheck_RefusalText(const std::string &why);
