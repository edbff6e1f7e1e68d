// The object dialog "objt": the type, the type's dimensions, the layer, the use, the two colours
// with their lock and the transmittance of one parametric object, or of the object template
// (record 0) when no object is selected. OK rebuilds a real object from the edited record at its
// three defining points, under the same number. Which of the ten general fields 'ef01' 47 ..
// 'ef10' 56 a type shows, and how each is filled and read, is the type's field set.
#pragma once

#include "elementi/objects.h"
#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>

// The remembered position; never placed at start-up.
extern Rect ObjtDlgR;

// Runs the dialog on the first selected object (or the template) and applies the result.
// Returns 0.
int32_t ObjtDlg();

// The dialog's event handler; Cancel and the close box are left to the dialog frame. An OK that
// a vault without usable radii and aperture refuses keeps the dialog open.
int32_t ObjtDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// Shows the fields and labels that type uses and hides the others; changes no value. A type
// without a field set changes nothing.
void ObjtDlg_FieldSet(platform::WindowRef w, int32_t type);

// Fills the ten fields from o for o's type, lengths in the user's unit.
void ObjtDlg_FillFields(platform::WindowRef w, const OBJT &o);
// Reads the fields of type into o with the type's limits: false when a vault (types 7 and
// 32767) has no usable radii and aperture, neither typed nor from its span and rise.
bool ObjtDlg_ReadFields(platform::WindowRef w, int32_t type, OBJT *o);

// The transmittance factor of the transmitting uses stored in cDN, and back: t (0..1) is kept as
// the integer truncate(t x 21474836.47).
int32_t ObjtTransmittanceToCdn(double t);
double ObjtCdnToTransmittance(int32_t cDN);

// Back to the start of the program: never placed.
void ObjtDlg_Reset();
