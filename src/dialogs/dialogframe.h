// The frame every modeller dialog stands on: an app-modal window built by name from the interface
// files, a handler for the dialog's command codes, optional drawing views (colour swatches,
// previews), a remembered window position, one global exit code read after the modal loop, and
// for element dialogs a working copy of one record written back only on OK.
//
// A dialog is written as its opening function (FaceDlg ...), which fills a DialogSpec and calls
// DlgRun, its event handler (FaceDlg_EventHandle), which reads and checks the controls on 'ok  '
// and calls DlgQuit, and its drawing handlers; after DlgRun it acts on dlg_Exit, for element
// dialogs through DlgApplyTemplate or DlgApplyElement. The fill and read helpers below give every
// dialog the same number, length, colour and layer conventions: typed numbers accept a decimal
// comma, numbers are shown with the locale's decimal separator, lengths are shown in the user's
// units.
#pragma once

#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "fGraf3D/3d.h"
#include "photometry/sorg.h"
#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {
class Canvas;
}

// ---- state ----

// Exit code of the current dialog: 1 OK, 2 cancel or close box, 3 a second confirming button or a
// pick-in-the-view button, other values where a dialog says so.
extern int32_t dlg_Exit;
// Scratch values that keep their value from one dialog to the next: an integer the lamp-set
// dialog leaves its choice in, the rotation angle (degrees), the duplicate and lock switches, the
// base point and the row count of the transformation and array dialogs, and the local-rotation
// switch.
extern int32_t dlg_Num;
extern float dlg_Rot;
extern int32_t dlg_Dupl;
extern int32_t dlg_Lock;
extern Point3D dlg_p3dA;
extern int32_t dlg_Nrow;
extern int32_t dlg_LocalRot;

// Working copies of the element dialogs: filled when a dialog opens, written back on OK. tSorg
// gets its own candela table from the luminaire dialog (Sorg_Init).
extern FACE tFace;
extern HOLE tHole;
extern SORG tSorg;
extern OBJT tObjt;
extern LINE tLine;
extern PLIN tPlin;

// The open dialog that shows a list, so that list callbacks reach its other controls; nullptr when
// none.
extern platform::WindowRef dialogWindow;

// A remembered window rectangle that was never placed: the dialog opens at the alert position.
inline constexpr Rect kRectNeverPlaced = {-999, -999, -999, -999};
// The remembered structure bounds of the dialogs, kept until the program quits.
extern Rect FaceDlgR;
extern Rect HoleDlgR;
extern Rect SorgDlgR;
extern Rect CamrDlgR;
extern Rect GridDlgR;
extern Rect GScaleDlgR;
extern Rect ExtrDlgR;
extern Rect RenderingDlgR;

// Back to the start of the program: every rectangle never placed, empty working copies (tSorg's
// candela table released), the scratch values 0, no list dialog open.
void DialogFrame_Reset();

// ---- running a dialog ----

struct DialogSpec {
    const char *windowName = nullptr; // the interface file's window name ("face", "hole" ...)
    Rect *remembered = nullptr;       // the dialog's remembered rectangle, or none
    // The dialog's handler. It gets every command and the close event first; what it leaves
    // unhandled (eventNotHandledErr) gets the standard handling: 'not!' and the close box end the
    // dialog with exit code 2, 'ok  ' with exit code 1.
    platform::WindowHandler handler;
    // Fills the controls from the working copy or the globals the dialog edits.
    std::function<void(platform::WindowRef)> fill;
    // Drawing views and their handlers; a view that does not exist ends the dialog as cancelled.
    std::vector<std::pair<platform::ControlID, platform::DrawHandler>> views;
    // The text field that gets the keyboard with its whole text selected; {0, 0} for none.
    platform::ControlID focus;
    // A list dialog: dialogWindow is the window while it runs, and the list store is freed after.
    bool list = false;
};

// The two luminaire previews of a dialog: the polar candela diagram of *s in view polar and its
// picture in view picture, each drawn into the view's bounds; s is read at every drawing, so a
// dialog invalidates the views when the luminaire changes.
std::vector<std::pair<platform::ControlID, platform::DrawHandler>>
DlgLuminairePreviews(const SORG *s, platform::ControlID polar, platform::ControlID picture);

// Runs a dialog: dlg_Exit = 2; creates the window (a window or view that cannot be made ends the
// dialog as cancelled, silently); installs the handler and the drawing views; places the window
// at its remembered rectangle, or at the alert position when never placed; fills it; shows it
// with the focus field selected; runs the modal loop with the floating palettes hidden; keeps the
// window's bounds in the remembered rectangle; disposes of it. Returns dlg_Exit.
int32_t DlgRun(const DialogSpec &dialog);
// Sets the exit code and ends the dialog's modal loop.
void DlgQuit(platform::WindowRef w, int32_t exitCode);
// A field that failed its check: the dialog stays open with the field's whole text selected, the
// beep sounded when asked, and dlg_Exit back to 2.
void DlgRefuseField(platform::WindowRef w, platform::ControlID field, bool beep);

// The element an element dialog edits: the first of the selection list of kind, or 0 (the
// template record) when none of that kind is selected.
int32_t DlgChooseElement(int32_t kind);

// ---- OK path of element dialogs ----

// The template (record 0) was edited: copyBack writes the working copy into it; for a kind with a
// layer (layer >= 0) that layer becomes the active one and, when the previously active layer was
// hidden, visibility is refreshed. No undo snapshot, the document is not marked changed.
void DlgApplyTemplate(int32_t layer, const std::function<void()> &copyBack);
// A real element was edited: asks to discard the calculation results (a refusal changes nothing
// and returns 0); writes the undo snapshot, copyBack writes the working copy into the element,
// marks the document changed, re-enables the menus when asked, refreshes visibility when the
// layer changed and redraws. Returns 1.
int32_t DlgApplyElement(const std::function<void()> &copyBack, bool setMenus, bool layerChanged);

// ---- filling and reading controls ----

// Texts of the records (Mac OS Roman) in and out of a control; out holds size bytes.
void DlgSetText(platform::WindowRef w, platform::ControlID c, const char *macRoman);
void DlgGetText(platform::WindowRef w, platform::ControlID c, char *out, std::size_t size);
// Numbers: shown with `decimals` decimals and the locale's decimal separator; read with a decimal
// comma or point (the number at the start of the text, 0 when there is none).
void DlgSetFloat(platform::WindowRef w, platform::ControlID c, double value, int decimals);
float DlgGetFloat(platform::WindowRef w, platform::ControlID c);
void DlgSetInt(platform::WindowRef w, platform::ControlID c, long value);
// The integer at the start of the text (leading blanks and a sign allowed), 0 when there is none;
// beyond the 32-bit range it is clamped.
int32_t DlgGetInt(platform::WindowRef w, platform::ControlID c);
// Lengths held in centimetres, shown in the user's short unit.
void DlgSetLength(platform::WindowRef w, platform::ControlID c, float cm, int decimals);
float DlgGetLength(platform::WindowRef w, platform::ControlID c);
// Values per metre (W/m ...), shown per the user's long unit.
void DlgSetPerMetre(platform::WindowRef w, platform::ControlID c, float perMetre, int decimals);
float DlgGetPerMetre(platform::WindowRef w, platform::ControlID c);
// Areas held in square centimetres, shown in the user's area unit; scaled by the square of the
// graphic scale GScale when asked.
void DlgSetArea(platform::WindowRef w, platform::ControlID c, float cm2, int decimals, bool graphicScale);

// The colour pop-up: items "1" to "255" (palette index + 1, the number every swatch shows) with the
// palette's swatches, showing paletteIndex. The
// project wizards' pop-ups (numbered false) show the swatches alone, their swatch views naming
// the colour.
void DlgFillColourPopup(platform::WindowRef w, platform::ControlID c, int32_t paletteIndex,
                        bool numbered = true);
// The palette index chosen in a colour pop-up.
int32_t DlgGetColourPopup(platform::WindowRef w, platform::ControlID c);
// The layer pop-up: one item per layer in use, with its name, showing layer.
void DlgFillLayerPopup(platform::WindowRef w, platform::ControlID c, int32_t layer);
// The layer chosen in a layer pop-up (0-based).
int32_t DlgGetLayerPopup(platform::WindowRef w, platform::ControlID c);

// The colour swatch of the face, hole, grid and luminaire dialogs: the view filled with palette
// colour paletteIndex and framed in black, labelled at its top left with the 1-based index and,
// with withReflectance, "-" and the colour's reflectance in percent ("12-35%"); the label is
// white on dark colours (reflectance under 50 %), black on light ones.
void DlgDrawColourSwatch(platform::Canvas &canvas, const Rect &bounds, int32_t paletteIndex,
                         bool withReflectance);
// The colour swatches of the project wizards: the room wizard labels its swatch "<index + 1>-<p>%"
// with the reflectance p in percent rounded to the nearest whole (kRoomSwatch), the area and CIE
// wizards "r=<p>%" with p truncated (kReflectanceSwatch); white text under 50 %, black from 50 %.
enum class WizardSwatch { kRoomSwatch, kReflectanceSwatch };
void DlgDrawWizardSwatch(platform::Canvas &canvas, const Rect &bounds, int32_t paletteIndex,
                         WizardSwatch kind);
// The label such a swatch shows.
std::string DlgWizardSwatchLabel(int32_t paletteIndex, WizardSwatch kind);
