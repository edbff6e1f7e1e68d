// The DXF options dialog "dxf_io": the scale between DXF drawing units and model centimetres, asked
// before a DXF import or export, with one option per direction (import: gather the imported faces
// into one object; export: write the objects exploded into 3D faces). The import and export
// dispatchers call it; it changes DXFsca for the rest of the run, never the preferences.
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>
#include <string>

// Exit codes of DXFioDlg.
inline constexpr int32_t kDxfIoAccepted = 1;
inline constexpr int32_t kDxfIoCancelled = 2;
inline constexpr int32_t kDxfIoOneObject = 3; // import: the faces gathered into one object
inline constexpr int32_t kDxfIoExplode = 4;   // export: the objects as 3D faces

// The dialog's remembered window rectangle.
extern Rect DXFioDlgR;

// The field shows the scale in one form in both directions, centimetres per drawing unit (1 /
// DXFsca; 100 for a drawing in metres), and its label says so; a line above it names the direction.
// On any accepting button DXFsca becomes the reciprocal of the typed factor (a decimal comma
// accepted; 1 when it is no number above 0): drawing units per centimetre, the factor the writers
// multiply by and the readers divide by, as the preference "D_scale" holds it. Returns the exit
// code; a cancel leaves DXFsca as it was. declaredUnit, when not empty, is shown under the field
// on import (the unit the drawing declares, DxfDeclaredUnitText).
int32_t DXFioDlg(int32_t import);
int32_t DXFioDlg(int32_t import, const std::string &declaredUnit);
// The dialog's command handler.
int32_t DXFioDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);
