// Settings and drawing state that the application shell defines and keeps, read by the scene
// model, the views and the calculation. Start-up fills them from the preferences; until then, and
// after Shell_GlobalsReset, they hold the built-in defaults below (the shipped preferences' values).
#pragma once

#include "fGraf3D/3d.h"
#include "platform/qdtypes.h"
#include "support/colour.h"

#include <cstdint>

// Pi as the object builders use it: a float, widened to double inside double expressions.
inline constexpr float Pi = 3.1415927f;

extern int32_t ConfirmON;    // ask for confirmations ("G_cnfrm")
extern int32_t BWdrawing;    // <= 0 palette colours; > 0 black on white; 2 cables and luminaires red
extern int32_t EnumElements; // bits of the element kinds whose numbers are drawn ("3_enume")
// The bits of EnumElements.
enum EnumElementsBit : int32_t {
    kEnumFaces = 2,
    kEnumHoles = 4,
    kEnumLuminaires = 8, // the luminaire models are numbered first
    kEnumObjects = 16,
    kEnumLines = 32,            // lines and polylines
    kEnumUsedFacesObjects = 64, // faces and objects whose use code is not 0
};
extern int32_t ProjectSorgOFF; // non-zero: the plan drawing also shows switched-off luminaires
extern int32_t mapTxSize;    // text size in pixels of value labels and element numbers ("3_txthp")
extern RGBColor roadColor;   // pen colour of road faces (use codes 8 and 16) and their holes
extern CGDC froadColor;      // the same as floats (0.1, 0.1, 0.1), for the vector drawing
extern RGBColor userColor;   // pen colour of the user's marks: black
extern int32_t SorgSymType;  // how a mirror copy's orientation point is found ("S_symTp")
extern int32_t BckgColor;    // palette index of the 3D view's background
extern float multLum;        // colour luminance to reflectance, 0.01 x "C_mullm"
extern RGBColor PaletR[256]; // the element palette: entry 0 white, entry 255 black
extern int32_t FloatSnap;    // the palettes follow the main window ("3_flsnp")

// Currency conversion factors of the bill of quantities: export, Italy, Germany, France, Spain,
// the Netherlands, Austria, Belgium, Switzerland, Denmark, Greece, Great Britain ("E_" keys).
extern float CurrencyConversion[12];
// Header and footer of printed views: the texts of the strings "P_headr" and "P_footr" in Mac OS
// Roman, as the records hold text.
extern char PrHeader[256];
extern char PrFooter[256];

// The port of the plan and result views, and the kept port of the 3D view.
extern Port3D thePort3D0;
extern Port3D thePort3D3;
// 256 view ports: 0..5 the standard views, the others saved views; their names (zero-terminated,
// at most 63 characters) and the number of views in use.
extern Port3D ViewSet[256];
extern char ViewName[256][64];
extern int32_t NView;

// The built-in defaults (tests, start-up before the preferences are read).
void Shell_GlobalsReset();
