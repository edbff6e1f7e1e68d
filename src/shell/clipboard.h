// The element clipboard: the program's own clipboard flavours (one element record of each kind
// and the view port), the copy of the selection or of the view (text, picture and PDF for other
// programs), the paste that carries the copied element's properties onto the selection, and the
// classification of the clipboard's content for the menu enabling.
//
// Any program can write the clipboard, so an element flavour is not a raw record: it is a header
// (mark, format version, kind, byte-order mark, body length, body checksum) followed by the
// record's bytes with its memory handles zeroed. A reader refuses a flavour whose header, length,
// checksum or values are wrong (layer, palette, type and use ranges, finite numbers, counts, the
// luminaire's photometry) before anything of the model changes; the paste is then refused with a
// message, all or nothing, and an accepted paste is undone by 'undo' like any edit.
#pragma once

#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "photometry/sorg.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class DisplayList;
}

// ClipboardKind results besides the element kinds (1 face, 2 hole, 3 luminaire, 4 object, 6 line,
// 7 polyline).
inline constexpr int32_t kClipboardNothing = 0;
inline constexpr int32_t kClipboardPicture = 1000;
inline constexpr int32_t kClipboardPort = 2000;

// Copy kinds.
inline constexpr int32_t kCopyForCaller = 0; // record the picture for the caller, put nothing of it
inline constexpr int32_t kCopyText = 1;      // text and the element flavour
inline constexpr int32_t kCopyPicture = 2;   // the picture
inline constexpr int32_t kCopyPdf = 3;       // the picture as a PDF page

// The clipboard type of one of the program's flavours: its own prefix followed by suffix
// (".face", ".hole", ".sorg", ".objt", ".line", ".plin", ".port", ".pict").
std::string ClipboardFlavour(const char *suffix);
// The element flavour of kind (1, 2, 3, 4, 6, 7); empty for any other kind.
std::string ElementFlavourOf(int32_t kind);

// Format of the element flavours.
inline constexpr uint32_t kClipFormatVersion = 1;
inline constexpr std::size_t kClipHeaderSize = 24;
// Record bytes each kind carries: the record (a luminaire: its 1192 stored bytes and 36 candela
// rows).
std::size_t ClipRecordSize(int32_t kind);
// The largest flavour a reader looks at; anything longer is refused unread.
inline constexpr std::size_t kClipMaxFlavourBytes = 64 * 1024;

// One copied element, read back.
struct ClipElement {
    int32_t kind = 0;
    FACE face{};
    HOLE hole{};
    SORG sorg{}; // with a candela table of its own while it is read (ClipElement_Release)
    OBJT objt{};
    LINE line{};
    PLIN plin{};
};

// The flavour bytes of element index of kind (a face, hole, luminaire, object, line or polyline
// that exists); empty otherwise.
std::string ElementFlavourBytes(int32_t kind, int32_t index);
// The flavour of kind holding record bytes as they are (the header made for them): how any bytes
// become a flavour whose values the reader then checks.
std::string ElementFlavourOfRecord(int32_t kind, const std::string &record);
// Reads and checks the flavour bytes of kind into *out (whose luminaire gets a candela table of its
// own: release it with ClipElement_Release). False with the reason in *why, nothing kept, when the
// bytes are not a whole, undamaged flavour of this program or hold values that cannot be pasted.
bool ReadElementFlavour(int32_t kind, const std::string &bytes, ClipElement *out, std::string *why);
void ClipElement_Release(ClipElement *e);

// Copies to the clipboard as kind says (see the kinds above): the plan drawing or the 3D view when
// nothing is selected, else the first selected face, hole, luminaire, object, line or polyline (in
// the result view a face's or object's result picture and table). The clipboard is cleared first,
// also for kCopyForCaller. A recorded picture goes to *picture when given. 0 done, 1 out of memory.
int32_t Copy(std::unique_ptr<platform::DisplayList> *picture, int32_t kind);

// Reads the clipboard's element flavour and writes the ticked properties (PasteForm) of the copied
// element onto the selection (pasteprops.h), then rebuilds, refreshes visibility and redraws as
// the paste asks. A damaged flavour is refused with a message and changes nothing. Returns 1.
int32_t Paste();

// What the clipboard holds: an element kind, kClipboardPicture, kClipboardPort or 0.
int32_t ClipboardKind();

// The view settings: 'VCPY' puts thePort3D on the clipboard as the ".port" flavour; 'VPST' takes
// it back (the near plane, the section slider, the redraw and the window size follow). A port
// flavour that is not exactly one port of usable numbers is refused. VPST returns true when a port
// was taken.
void ClipboardCopyPort();
bool ClipboardPastePort();
