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

// The field shows the factor in the direction of the conversion: DXFsca for an export (import 0),
// 1 / DXFsca for an import. On any accepting button DXFsca becomes the typed factor (a decimal
// comma accepted; 1 when it is no number above 0), for an import then its reciprocal, the divisor
// the readers use. Returns the exit code; a cancel leaves DXFsca as it was.
// The field's label says which factor it holds: centimetres per drawing unit on import, drawing
// units per centimetre on export. declaredUnit, when not empty, is shown under the field on import
// (the unit the drawing declares, DxfDeclaredUnitText).
int32_t DXFioDlg(int32_t import);
int32_t DXFioDlg(int32_t import, const std::string &declaredUnit);
// The dialog's command handler.
int32_t DXFioDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);
