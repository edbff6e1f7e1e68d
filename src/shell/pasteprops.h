// Paste of properties: a copied element (shell/clipboard.h) is a property source; the ticked
// properties of PasteForm are written onto every selected element that has a matching field,
// whatever its kind, with the colour shifted by one between lines or polylines (palette index + 1)
// and the other kinds. The paste-format dialog "paste" sets the ticks.
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>

struct ClipElement;
struct FACE;
struct HOLE;
struct SORG;
struct OBJT;
struct LINE;
struct PLIN;

// The property flags, one byte each (0 or 1); bytes 24..255 unused.
enum PasteFlag : int {
    kPasteGrd0,
    kPasteGrd1,
    kPasteLyer,
    kPasteCol0,
    kPasteCol1,
    kPasteUser,
    kPasteExti,
    kPasteThik,
    kPasteLeng,
    kPasteWidt,
    kPasteHeig,
    kPasteAngl,
    kPasteRadx,
    kPasteRady,
    kPasteRadz,
    kPasteRadu,
    kPasteType,
    kPasteModl,
    kPasteStat,
    kPasteManu,
    kPasteShld,
    kPasteSymf,
    kPasteWire,
    kPasteAngi,
    kPasteFlags
};
extern uint8_t PasteForm[256];
// The paste-format dialog's remembered window rectangle.
extern Rect PasteFormatR;

// What the paste asks for after the per-kind function: rebuild the selected objects and
// luminaires, refresh visibility, redraw.
struct PasteFollowUp {
    bool rebuild = false;
    bool visibility = false;
    bool redraw = false;
};

// Start-up ticks: the lower-side colour, the type, the on/off state and the maintenance factor;
// the dialog's window never placed.
void PasteForm_Reset();

// 1 when any of the 24 flags is set.
int32_t PasteEssentials(const uint8_t *flags);

// The per-kind pastes: an undo snapshot, the ticked properties onto the selection (faces, objects,
// luminaires, lines, polylines in that order; holes for the hole source only), the document
// marked changed.
void PasteFace(FACE src, PasteFollowUp *follow);
void PasteHole(HOLE src, PasteFollowUp *follow);
void PasteSorg(const SORG &src, PasteFollowUp *follow); // src with its candela rows
void PasteObjt(OBJT src, PasteFollowUp *follow);
void PasteLine(LINE src, PasteFollowUp *follow);
void PastePlin(PLIN src, PasteFollowUp *follow);

// The per-kind paste of e, then the rebuild the follow-up asks for (objects, then luminaires,
// each keeping its number and selection), the unused points removed. All or nothing: when a
// rebuild fails the model is put back as it was before the paste and false is returned.
bool PasteElement(const ClipElement &e, PasteFollowUp *follow);

// The paste-format dialog: the 24 check boxes on PasteForm; OK keeps them and pastes.
void PasteFormat();
int32_t PasteFormat_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);
