// The element clipboard (see clipboard.h): the flavour format and its checks, Copy, Paste,
// ClipboardKind and the view-port flavour.
#include "shell/clipboard.h"

#include "calc/calccheck.h"
#include "calc/resultgrids.h"
#include "elementi/records_endian.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "exchange/pict.h"
#include "input/selection.h"
#include "input/visibility.h"
#include "persist/elemio.h"
#include "persist/undo.h"
#include "photometry/sorg_endian.h"
#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "platform/localized.h"
#include "report/elemrows.h"
#include "report/reportsettings.h"
#include "report/resulttext.h"
#include "results/resultview.h"
#include "shell/alerts.h"
#include "shell/clipboardpict.h"
#include "shell/layers.h"
#include "shell/menus.h"
#include "shell/pasteprops.h"
#include "support/units.h"
#include "view/pdfcopy.h"
#include "view/view.h"
#include "view/viewexport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>

namespace {

constexpr const char *kFlavourPrefix = "application/x-quorvel";
constexpr char kMark[4] = {'Q', 'R', 'V', 'C'};
constexpr uint32_t kByteOrderMark = 0x01020304u;
constexpr int32_t kPortKind = kClipboardPort;

// The element kinds in the order the paste and the classification test them.
constexpr int32_t kElementKinds[] = {1, 2, 3, 4, 6, 7};

const char *suffixOf(int32_t kind) {
    switch (kind) {
    case 1:
        return ".face";
    case 2:
        return ".hole";
    case 3:
        return ".sorg";
    case 4:
        return ".objt";
    case 6:
        return ".line";
    case 7:
        return ".plin";
    case kPortKind:
        return ".port";
    default:
        return nullptr;
    }
}

// FNV-1a over the body: a damaged or cut flavour is told from a whole one.
uint32_t checksum(const uint8_t *p, std::size_t n) {
    uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 16777619u;
    }
    return h;
}

void putU32(std::string &s, uint32_t v) {
    s.append(reinterpret_cast<const char *>(&v), sizeof v);
}

uint32_t getU32(const uint8_t *p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::string flavourBytes(int32_t kind, const void *body, std::size_t size) {
    std::string s(kMark, sizeof kMark);
    putU32(s, kClipFormatVersion);
    putU32(s, static_cast<uint32_t>(kind));
    putU32(s, kByteOrderMark);
    putU32(s, static_cast<uint32_t>(size));
    putU32(s, checksum(static_cast<const uint8_t *>(body), size));
    s.append(static_cast<const char *>(body), size);
    return s;
}

// The body of a flavour of kind after its header checks; nullptr with the reason otherwise.
const uint8_t *flavourBody(int32_t kind, const std::string &bytes, std::size_t size, std::string *why) {
    const auto *p = reinterpret_cast<const uint8_t *>(bytes.data());
    if (bytes.size() < kClipHeaderSize || std::memcmp(p, kMark, sizeof kMark) != 0) {
        *why = "the clipboard does not hold data of this program";
        return nullptr;
    }
    if (getU32(p + 4) != kClipFormatVersion) {
        *why = "the clipboard data comes from another version of the program";
        return nullptr;
    }
    if (getU32(p + 12) != kByteOrderMark) {
        *why = "the clipboard data comes from a computer of another byte order";
        return nullptr;
    }
    if (getU32(p + 8) != static_cast<uint32_t>(kind) || getU32(p + 16) != size ||
        bytes.size() != kClipHeaderSize + size) {
        *why = "the clipboard data has the wrong length";
        return nullptr;
    }
    if (getU32(p + 20) != checksum(p + kClipHeaderSize, size)) {
        *why = "the clipboard data is damaged";
        return nullptr;
    }
    return p + kClipHeaderSize;
}

// ---- value checks ----

template <std::size_t N> bool floatsFinite(const void *record, const EndianRun (&map)[N]) {
    const auto *p = static_cast<const uint8_t *>(record);
    for (const EndianRun &r : map) {
        if (r.real == 0) continue;
        for (uint32_t k = 0; k < r.count; ++k) {
            float v;
            std::memcpy(&v, p + r.offset + k * r.width, sizeof v);
            if (!std::isfinite(v)) return false;
        }
    }
    return true;
}

bool layerOk(int32_t layer) {
    return layer >= 0 && layer < NLyer;
}
bool paletteOk(int32_t c) {
    return c >= 0 && c <= 254;
}
// Lines and polylines: the palette index + 1.
bool lineColourOk(int32_t c) {
    return c >= 1 && c <= 255;
}
bool useOk(int32_t use, bool objectKinds) {
    switch (use) {
    case 0:
    case 1:
    case 4:
    case 8:
    case 16:
    case 32:
    case 64:
        return true;
    case 2:
        return objectKinds;
    default:
        return false;
    }
}
bool objtTypeOk(int32_t type) {
    return (type >= kObjtFree && type <= kObjtDome) || type == kObjtMeasuring;
}
template <std::size_t N> bool terminated(const char (&text)[N]) {
    return std::memchr(text, 0, N) != nullptr;
}
// A file name below a folder of the program: relative, without a step up.
bool relativeName(const char *name) {
    return name[0] != '/' && std::strstr(name, "..") == nullptr;
}
bool sizeOk(float v) {
    return std::fabs(v) <= kMaxCoordinate;
}
bool gridOk(int32_t g) {
    return g >= -kMaxGridStep && g <= kMaxGridStep;
}

bool checkFace(const FACE &f, std::string *why) {
    if (!floatsFinite(&f, kFaceEndianMap)) {
        *why = "the copied face holds a number that is not finite";
    } else if (!layerOk(f.layer) || !paletteOk(f.colUP) || !paletteOk(f.colDN) || !useOk(f.user, false)) {
        *why = "the copied face holds a layer, colour or use outside its range";
    } else if (f.vertices[0] > kFaceMaxVertices || f.holes[0] > kFaceMaxHoles) {
        *why = "the copied face holds too many vertices or holes";
    } else if (!CalcCheck_FaceGrid(f, 0, why)) {
        // why says which step
    } else {
        return true;
    }
    return false;
}

bool checkHole(const HOLE &h, std::string *why) {
    if (!floatsFinite(&h, kHoleEndianMap) || !(h.thic >= 0) || !sizeOk(h.thic) || !(h.exco >= 0) ||
        !sizeOk(h.exco)) {
        *why = "the copied opening holds a thickness or extinction that is not possible";
    } else if (h.col < -255 || h.col > 255 || h.vertices[0] > kHoleMaxVertices) {
        *why = "the copied opening holds a colour or vertex count outside its range";
    } else {
        return true;
    }
    return false;
}

bool checkSorg(const SORG &s, std::string *why) {
    // Numbers that are not finite are named by the checks every reader of luminaires applies.
    if (!layerOk(s.layer) || !paletteOk(s.Bc0) || !paletteOk(s.Bc1) || (s.on != 0 && s.on != 1) ||
        s.sym < 0 || s.sym > 3) {
        *why = "the copied luminaire holds a layer, colour, state or symmetry outside its range";
    } else if (!terminated(s.model) || !terminated(s.PICname) || !terminated(s.Lplug) ||
               !terminated(s.Lmodel) || !terminated(s.f3Dname) || !terminated(s.CATname) ||
               !relativeName(s.f3Dname)) {
        *why = "the copied luminaire holds a text that is not possible";
    } else {
        const float *shades = &s.Sleft[0];
        for (int k = 0; k < 15; ++k)
            if (!sizeOk(shades[k])) {
                *why = "the copied luminaire holds a shade outside its range";
                return false;
            }
        // The values every reader of luminaires checks (a pasted luminaire is a placed one).
        std::string reason;
        if (Sorg_CheckPhotometry(&s, &reason)) return true;
        *why = "the copied luminaire has " + reason;
    }
    return false;
}

bool checkObjt(const OBJT &o, std::string *why) {
    const bool factor = ObjtCdnIsFactor(o);
    if (!floatsFinite(&o, kObjtEndianMap)) {
        *why = "the copied object holds a number that is not finite";
    } else if (!layerOk(o.layer) || !paletteOk(o.cUP) || (factor ? o.cDN < 0 : !paletteOk(o.cDN)) ||
               !useOk(ObjtUseCode(o), true) || !objtTypeOk(o.type) || !gridOk(o.g0) || !gridOk(o.g1)) {
        *why = "the copied object holds a layer, colour, use, type or grid outside its range";
    } else if (!sizeOk(o.sizeX) || !sizeOk(o.sizeY) || !sizeOk(o.sizeZ) || !sizeOk(o.Rx) || !sizeOk(o.Ry) ||
               !sizeOk(o.Rz) || !sizeOk(o.Rd) || !sizeOk(o.Axy)) {
        *why = "the copied object holds a size outside its range";
    } else if (!terminated(o.model)) {
        *why = "the copied object holds a text that is not possible";
    } else {
        return true;
    }
    return false;
}

bool strokeOk(int32_t layer, int32_t col, int32_t thick, int32_t type) {
    return layerOk(layer) && lineColourOk(col) && thick >= 0 && thick <= 0xFFFF && type >= 0 &&
           type <= 0xFFFF;
}

bool checkLine(const LINE &l, std::string *why) {
    if (strokeOk(l.layer, l.col, l.thick, l.type)) return true;
    *why = "the copied line holds a layer, colour, thickness or type outside its range";
    return false;
}

bool checkPlin(const PLIN &p, std::string *why) {
    if (!floatsFinite(&p, kPlinEndianMap) || p.vertices[0] > kPlinMaxVertices) {
        *why = "the copied polyline holds a number that is not possible";
        return false;
    }
    if (strokeOk(p.layer, p.col, p.thick, p.type)) return true;
    *why = "the copied polyline holds a layer, colour, thickness or type outside its range";
    return false;
}

// ---- copy ----

int32_t firstSelected(int32_t kind) {
    return ActiveCount(kind) > 0 ? (*ActiveListOf(kind))[1] : 0;
}

// The text of one element for other programs: the localized header lines, then its row. False
// when the row did not fit.
bool elementText(int32_t kind, int32_t index, std::initializer_list<int> headerKeys, std::string *text) {
    // In the program's language, the units written out as in the report.
    const int32_t language = ProgramReportLanguage();
    text->clear();
    for (const int n : headerKeys) {
        std::string line =
            CFStringCorrectUnit(ReportLanguageString("Expo", language, n), static_cast<int16_t>(unitActive));
        std::replace(line.begin(), line.end(), '@', '\t');
        *text += line + "\r";
    }
    if (Element2String(kind, index, *text, 0, language) != 0) return false;
    // Lines end the platform's way on the clipboard.
    std::replace(text->begin(), text->end(), '\r', '\n');
    return true;
}

void putElement(int32_t kind, int32_t index) {
    platform::putClipboardFlavour(ElementFlavourOf(kind), ElementFlavourBytes(kind, index));
}

// An element with its text: the text flavour only when its row fitted, the element flavour always.
void putElementWithText(int32_t kind, int32_t index, std::initializer_list<int> headerKeys) {
    std::string text;
    const bool written = elementText(kind, index, headerKeys, &text);
    platform::clearClipboard();
    if (written) platform::putClipboardFlavour(platform::kMimeText, text);
    putElement(kind, index);
}

// Records a drawing into a display list of the view's frame; true when something was drawn.
bool record(const std::function<void()> &draw, std::unique_ptr<platform::DisplayList> *out) {
    const Rect frame = thePort3D.vRect;
    auto list = std::make_unique<platform::DisplayList>(frame);
    {
        platform::CurrentCanvasScope scope(*list);
        draw();
    }
    const Rect drawn = list->bounds();
    const bool something = drawn.right > drawn.left && drawn.bottom > drawn.top;
    if (out != nullptr) *out = std::move(list);
    return something;
}

// A picture as a PNG image for other programs: the part of image from (left, top), width x height.
void putPng(const platform::ImagePixels &image, int left, int top, int width, int height) {
    if (width < 1 || height < 1 || !platform::imageDrawable(&image)) return;
    platform::RasterCanvas raster(width, height);
    raster.drawImage(std::make_shared<const platform::ImagePixels>(image), -left, -top, image.width,
                     image.height);
    std::string png;
    if (raster.encodePng(&png)) platform::putClipboardFlavour(platform::kMimePng, png);
}

void putImage(const platform::ImagePixels &image) {
    putPng(image, 0, 0, image.width, image.height);
}

// The recorded picture for other programs: the drawn part with a margin of 2 pixels.
void putPicture(const platform::DisplayList &picture) {
    const Rect view = thePort3D.vRect;
    const Rect drawn = picture.bounds();
    const int top = std::max(drawn.top - 2, 0), left = std::max(drawn.left - 2, 0);
    const int bottom = std::min<int>(drawn.bottom + 2, view.bottom),
              right = std::min<int>(drawn.right + 2, view.right);
    if (right <= left || bottom <= top) return;
    platform::RasterCanvas raster(view.right, view.bottom);
    picture.replay(raster);
    putPng(raster.pixels(), left, top, right - left, bottom - top);
}

// The plan drawing or the 3D view, nothing being selected in the latter.
void copyView(std::unique_ptr<platform::DisplayList> *picture, int32_t kind) {
    const bool painted = (View & kViewPlan) == 0 && (View & (kViewPaintedResults | kViewOutlined)) != 0;
    if (painted) {
        platform::ImagePixels image;
        if (!GetBitmapPICT(thePort3D.vRect, &image)) return;
        if (kind == kCopyPicture) putImage(image);
        if (kind == kCopyPdf) qzCopyToClipboard(0);
        return;
    }
    std::unique_ptr<platform::DisplayList> list;
    const bool drawn = record([] { DrawView(View, 1); }, &list);
    if (drawn) {
        if (kind == kCopyPicture) putPicture(*list);
        if (kind == kCopyPdf) qzCopyToClipboard(0);
    }
    if (picture != nullptr) *picture = std::move(list);
}

// A face's or object's result picture and table in the result view.
void copyResult(int32_t elementKind, int32_t index, std::unique_ptr<platform::DisplayList> *picture,
                int32_t kind) {
    const int32_t side = (View & 0x10) != 0 ? 1 : 0;
    std::unique_ptr<platform::DisplayList> list;
    const bool drawn = record([&] { IResult2Pict(elementKind, index, side); }, &list);
    std::string table;
    IResult2String(elementKind, index, side, table, ProgramReportLanguage());
    std::replace(table.begin(), table.end(), '\r', '\n');
    if (kind != kCopyForCaller && drawn) {
        platform::clearClipboard();
        if (kind == kCopyText) platform::putClipboardFlavour(platform::kMimeText, table);
        if (kind == kCopyPicture) {
            if (elementKind == 4)
                QDPictCopyToClipboard(0, *list);
            else
                putPicture(*list);
        }
        if (kind == kCopyPdf) qzCopyResultToClipboard(elementKind, index, side, 0);
    }
    if (picture != nullptr) *picture = std::move(list);
}

} // namespace

std::string ClipboardFlavour(const char *suffix) {
    return std::string(kFlavourPrefix) + suffix;
}

std::string ElementFlavourOf(int32_t kind) {
    const char *suffix = kind == kPortKind ? nullptr : suffixOf(kind);
    return suffix != nullptr ? ClipboardFlavour(suffix) : std::string();
}

std::size_t ClipRecordSize(int32_t kind) {
    switch (kind) {
    case 1:
        return sizeof(FACE);
    case 2:
        return sizeof(HOLE);
    case 3:
        return kSorgStoredSize + kCandPlanes * kCandRowBytes;
    case 4:
        return sizeof(OBJT);
    case 6:
        return sizeof(LINE);
    case 7:
        return sizeof(PLIN);
    default:
        return 0;
    }
}

std::string ElementFlavourBytes(int32_t kind, int32_t index) {
    switch (kind) {
    case 1: {
        if (index < 1 || index > NFace) return {};
        FACE f = Face[index];
        f.rgn = 0;
        return flavourBytes(kind, &f, sizeof f);
    }
    case 2: {
        if (index < 1 || index > NHole) return {};
        HOLE h = Hole[index];
        h.rgn = 0;
        return flavourBytes(kind, &h, sizeof h);
    }
    case 3: {
        if (index < 1 || index > NSorg) return {};
        std::string body(reinterpret_cast<const char *>(&Sorg[index]), kSorgStoredSize);
        for (int c = 0; c < kCandPlanes; ++c) {
            const float *row = Sorg_Row(&Sorg[index], c);
            if (row != nullptr)
                body.append(reinterpret_cast<const char *>(row), kCandRowBytes);
            else
                body.append(kCandRowBytes, '\0');
        }
        return flavourBytes(kind, body.data(), body.size());
    }
    case 4: {
        if (index < 1 || index > NObjt) return {};
        OBJT o = Objt[index];
        o.rgn = 0;
        return flavourBytes(kind, &o, sizeof o);
    }
    case 6: {
        if (index < 1 || index > NLin_) return {};
        LINE l = Lin_[index];
        l.rgn = 0;
        return flavourBytes(kind, &l, sizeof l);
    }
    case 7: {
        if (index < 1 || index > NPlin) return {};
        PLIN p = Plin[index];
        p.rgn = 0;
        return flavourBytes(kind, &p, sizeof p);
    }
    default:
        return {};
    }
}

std::string ElementFlavourOfRecord(int32_t kind, const std::string &record) {
    return flavourBytes(kind, record.data(), record.size());
}

bool ReadElementFlavour(int32_t kind, const std::string &bytes, ClipElement *out, std::string *why) {
    const std::size_t size = ClipRecordSize(kind);
    if (size == 0) {
        *why = "the clipboard holds no element";
        return false;
    }
    const uint8_t *body = flavourBody(kind, bytes, size, why);
    if (body == nullptr) return false;
    out->kind = kind;
    switch (kind) {
    case 1:
        std::memcpy(&out->face, body, sizeof(FACE));
        out->face.rgn = 0;
        return checkFace(out->face, why);
    case 2:
        std::memcpy(&out->hole, body, sizeof(HOLE));
        out->hole.rgn = 0;
        return checkHole(out->hole, why);
    case 3: {
        if (Sorg_Init(&out->sorg) != 1) {
            *why = "there is not enough memory for the copied luminaire";
            return false;
        }
        // The stored bytes, then the rows into the table the record now owns.
        std::memcpy(&out->sorg, body, kSorgStoredSize);
        for (int c = 0; c < kCandPlanes; ++c)
            std::memcpy(Sorg_Row(&out->sorg, c), body + kSorgStoredSize + c * kCandRowBytes, kCandRowBytes);
        if (checkSorg(out->sorg, why)) return true;
        ClipElement_Release(out);
        return false;
    }
    case 4:
        std::memcpy(&out->objt, body, sizeof(OBJT));
        out->objt.rgn = 0;
        return checkObjt(out->objt, why);
    case 6:
        std::memcpy(&out->line, body, sizeof(LINE));
        out->line.rgn = 0;
        return checkLine(out->line, why);
    case 7:
        std::memcpy(&out->plin, body, sizeof(PLIN));
        out->plin.rgn = 0;
        return checkPlin(out->plin, why);
    default:
        return false;
    }
}

void ClipElement_Release(ClipElement *e) {
    if (e->kind == 3) Sorg_Flush(&e->sorg);
    e->kind = 0;
}

int32_t Copy(std::unique_ptr<platform::DisplayList> *picture, int32_t kind) {
    platform::clearClipboard();
    if ((View & kViewPlan) != 0 && (View & kViewResult) == 0) {
        copyView(picture, kind);
        SetMenus();
        return 0;
    }
    if (TotalSelected() == 0) {
        if ((View & kViewResult) == 0) copyView(picture, kind);
        SetMenus();
        return 0;
    }
    const bool resultView = (View & kViewResult) != 0;
    if (const int32_t f = firstSelected(1); f != 0) {
        if (resultView) {
            copyResult(1, f, picture, kind);
        } else if (kind != kCopyForCaller) {
            putElementWithText(1, f, {1, 2});
        }
    } else if (const int32_t h = firstSelected(2); h != 0) {
        if (kind != kCopyForCaller) {
            putElementWithText(2, h, {5, 6});
        }
    } else if (const int32_t s = firstSelected(3); s != 0) {
        if (kind != kCopyForCaller) {
            putElementWithText(3, s, {42});
        }
    } else if (const int32_t o = firstSelected(4); o != 0) {
        if (resultView) {
            copyResult(4, o, picture, kind);
        } else if (kind != kCopyForCaller) {
            putElementWithText(4, o, {12, 13});
        }
    } else if (const int32_t l = firstSelected(6); l != 0) {
        if (kind != kCopyForCaller) putElement(6, l);
    } else if (const int32_t p = firstSelected(7); p != 0) {
        if (kind != kCopyForCaller) putElement(7, p);
    }
    SetMenus();
    return 0;
}

int32_t Paste() {
    const std::vector<std::string> flavours = platform::clipboardFlavours();
    PasteFollowUp follow;
    bool pasted = false;
    for (const std::string &name : flavours) {
        int32_t kind = 0;
        for (const int32_t k : kElementKinds)
            if (name == ElementFlavourOf(k)) kind = k;
        if (kind == 0) continue; // text, pictures and the view port are not pasted here
        std::string bytes;
        std::string why;
        ClipElement e;
        if (!platform::clipboardFlavourData(name, kClipMaxFlavourBytes, &bytes)) {
            NoteAlertKeyParam("ClipRefused", "the clipboard data is too long");
            break;
        }
        if (!ReadElementFlavour(kind, bytes, &e, &why)) {
            NoteAlertKeyParam("ClipRefused", why);
            break;
        }
        if (PasteEssentials(PasteForm) != 0 && EraseVectors() != 1) {
            follow = PasteFollowUp{};
            follow.redraw = true;
        } else {
            follow = PasteFollowUp{};
            if (!PasteElement(e, &follow))
                NoteAlertKeyParam("ClipRefused", "the copied values cannot be built");
            pasted = true;
        }
        ClipElement_Release(&e);
        break; // one element flavour per copy
    }
    (void)pasted;
    if (follow.visibility) {
        MaskLayerZone();
        follow.redraw = true;
    }
    if (follow.redraw) DrawView(View, 1);
    return 1;
}

int32_t ClipboardKind() {
    const std::string pict = ClipboardFlavour(".pict");
    const std::string port = ClipboardFlavour(".port");
    for (const std::string &name : platform::clipboardFlavours()) {
        if (name == pict) return kClipboardPicture;
        if (name == port) return kClipboardPort;
        for (const int32_t k : kElementKinds)
            if (name == ElementFlavourOf(k)) return k;
    }
    return kClipboardNothing;
}

void ClipboardCopyPort() {
    platform::clearClipboard();
    Port3D port = thePort3D;
    platform::putClipboardFlavour(ClipboardFlavour(".port"), flavourBytes(kPortKind, &port, sizeof port));
}

bool ClipboardPastePort() {
    std::string bytes;
    if (!platform::clipboardFlavourData(ClipboardFlavour(".port"), kClipMaxFlavourBytes, &bytes))
        return false;
    std::string why;
    const uint8_t *body = flavourBody(kPortKind, bytes, sizeof(Port3D), &why);
    Port3D port;
    if (body != nullptr) {
        std::memcpy(&port, body, sizeof port);
        if (!ViewPortUsable(port) || port.vRect.right <= port.vRect.left ||
            port.vRect.bottom <= port.vRect.top) {
            body = nullptr;
            why = "the copied view holds numbers that cannot be drawn";
        }
    }
    if (body == nullptr) {
        NoteAlertKeyParam("ClipRefused", why);
        return false;
    }
    thePort3D = port;
    return true;
}
