// Reading a plain-text project into the current document.
//
// The first line is checked first; then the whole file is read, every line parsed and checked and
// the element tables built aside (textproject_elements.cpp) before anything of the document
// changes; only then are the model, the settings, the views and the layers replaced. A damaged
// file therefore changes nothing, and its message names the line.
//
// What editors do to a file is accepted: CR, LF or CR LF line ends, a final line end after the
// last luminaire block, blanks around number fields, a decimal comma in number fields, a leading
// byte-order mark. Names are taken as they stand (a comma in a name stays a comma).
#include "persist/textproject.h"

#include "calc/calccheck.h"
#include "calc/calcsettings.h"
#include "calc/resultgrids.h"
#include "calc/site.h"
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/miniruns.h"
#include "elementi/maincam.h"
#include "elementi/tables.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/gridres.h"
#include "input/rgnhandles.h"
#include "input/ucs.h"
#include "input/visibility.h"
#include "persist/docsettings.h"
#include "persist/elemio.h"
#include "persist/projectfile_internal.h"
#include "persist/projectopen.h"
#include "persist/textproject_elements.h"
#include "persist/textproject_format.h"
#include "persist/undo.h"
#include "report/projtexts.h"
#include "shell/alerts.h"
#include "shell/reset.h"
#include "shell/appinfo.h"
#include "shell/document.h"
#include "shell/globals.h"
#include "shell/layers.h"
#include "shell/mainwindow.h"
#include "shell/menus.h"
#include "support/paths.h"
#include "support/textfile.h"
#include "view/symbols.h"
#include "view/view.h"
#include "view/viewexport.h"
#include "view/viewsettings.h"
#include "wizards/rdef.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The largest text project read, bytes: far above any model the tables can hold in memory.
constexpr std::size_t kTextMaxBytes = std::size_t(1) << 31;

using Name = std::array<char, kNameSize>;
using Text = std::array<char, 256>;

// The document sections of a file, parsed and checked, not yet stored.
struct Document {
    ModelCounts counts;
    std::vector<Name> viewNames;
    std::vector<std::vector<TextValue>> views;
    std::vector<TextValue> layers;
    std::vector<Name> layerNames;
    std::vector<std::vector<TextValue>> settings; // one a line of TEXT_SettingsLines (empty: fixed)
    std::vector<Text> settingNames;               // the leading names of those lines
    std::vector<std::size_t> settingLines;        // the line number of each of those lines
    Text texts[3] = {};                           // Agent, Customer, Reference
};

// The text after the first tab of a line; false when it has none.
bool valueAfterTab(std::string_view line, std::string_view *value) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return false;
    *value = line.substr(tab + 1);
    return true;
}

// Splits a line into its leading name and the text of its last `fields` fields.
bool splitName(std::string_view line, std::size_t fields, std::string_view *name, std::string_view *rest,
               TextCursor &in) {
    line = TrimTrailingBlanks(line); // a tab after the last value ends the line, as in TEXT_ParseFields
    std::size_t at = line.size();
    for (std::size_t k = 0; k < fields; ++k) {
        at = at == 0 ? std::string_view::npos : line.rfind('\t', at - 1);
        if (at == std::string_view::npos)
            return in.fail("a name and " + std::to_string(fields) + " values expected, " + std::to_string(k) +
                           " values found");
    }
    *name = line.substr(0, at);
    *rest = line.substr(at + 1);
    // Names are written without tabs: a tab in what is left for the name is a value too many.
    if (const auto more = std::size_t(std::count(name->begin(), name->end(), '\t')); more > 0)
        return in.fail("a name and " + std::to_string(fields) + " values expected, " +
                       std::to_string(fields + more) + " values found");
    return true;
}

bool readVersion(TextCursor &in) {
    std::string_view line, value;
    if (!in.next(&line, "its version line")) return false;
    if (line.substr(0, std::strlen(kTextKeyword)) != kTextKeyword || !valueAfterTab(line, &value))
        return in.fail(std::string("this is not a text project (its first line must be \"") + kTextKeyword +
                       "\", a tab and the format level)");
    int64_t level;
    if (!TEXT_ParseInt(value, INT32_MIN, INT32_MAX, &level))
        return in.fail("the format level \"" + std::string(value) + "\" is not a whole number");
    if (level < kTextOldestLevel || level > kFormatLevel)
        return in.fail("the format level is " + std::to_string(level) + "; this version reads " +
                       std::to_string(kTextOldestLevel) + " to " + std::to_string(kFormatLevel));
    return true;
}

bool readCounts(TextCursor &in, Document &d) {
    std::string_view line;
    if (!in.skip(1, "the element counts") || !in.next(&line, "the element counts")) return false;
    return TEXT_ReadRecord(line, TEXTout01(d.counts), in);
}

bool readViews(TextCursor &in, Document &d) {
    std::string_view line, value, name, rest;
    int64_t count;
    if (!in.next(&line, "the saved views")) return false;
    if (!valueAfterTab(line, &value) || !TEXT_ParseInt(value, 0, kMaxViews, &count))
        return in.fail("the number of saved views must be a whole number from 0 to " +
                       std::to_string(kMaxViews));
    if (!in.skip(1, "the saved views")) return false;
    Port3D scratch{};
    const TextRecord fields = TEXTout02(scratch);
    d.views.resize(std::size_t(count));
    d.viewNames.resize(std::size_t(count));
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        if (!in.next(&line, "a saved view") || !splitName(line, fields.size(), &name, &rest, in) ||
            !TEXT_TakeName(name, d.viewNames[i].data(), kNameSize, true, in) ||
            !TEXT_ParseFields(rest, fields, d.views[i], in))
            return false;
    }
    return true;
}

bool readLayers(TextCursor &in, Document &d) {
    std::string_view line;
    if (!in.skip(1, "the layers") || !in.next(&line, "the layers") ||
        !TEXT_ParseFields(line, TEXTout_Layers(), d.layers, in))
        return false;
    const std::size_t count = std::size_t(d.layers[0].i);
    if (!in.next(&line, "the layer names")) return false;
    d.layerNames.assign(count, Name{});
    std::size_t k = 0, start = 0;
    for (;; ++k) {
        const std::size_t tab = line.find('\t', start);
        const std::string_view name = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
        if (k < count && !TEXT_TakeName(name, d.layerNames[k].data(), kNameSize, false, in)) return false;
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (k + 1 != count)
        return in.fail(std::to_string(count) + " layer names expected, " + std::to_string(k + 1) + " found");
    return true;
}

bool readSettings(TextCursor &in, Document &d) {
    const std::vector<TextLineSpec> &items = TEXT_SettingsLines();
    d.settings.assign(items.size(), {});
    d.settingNames.assign(items.size(), Text{});
    d.settingLines.assign(items.size(), 0);
    std::string_view line, name, rest;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const TextLineSpec &item = items[k];
        if (item.text) {
            if (!in.skip(1, "the document settings")) return false;
            continue;
        }
        const TextRecord fields = item.record();
        if (!in.next(&line, "the document settings")) return false;
        d.settingLines[k] = in.lineNumber();
        if (item.name) {
            if (!splitName(line, fields.size(), &name, &rest, in) ||
                !TEXT_TakeName(name, d.settingNames[k].data(), item.nameCap, false, in))
                return false;
            line = rest;
        }
        if (!TEXT_ParseFields(line, fields, d.settings[k], in)) return false;
    }
    return true;
}

bool readTexts(TextCursor &in, Document &d) {
    std::string_view line;
    for (Text &text : d.texts) {
        if (!in.next(&line, "the project texts")) return false;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return in.fail("a label, a tab and a text expected");
        // The text is written without tabs: a tab in it ends a value too many (a tab that an
        // editor left after the text ends the line).
        std::string_view value = line.substr(tab + 1);
        while (!value.empty() && value.back() == '\t')
            value.remove_suffix(1);
        if (value.find('\t') != std::string_view::npos) return in.fail("a label, a tab and a text expected");
        if (!TEXT_TakeName(value, text.data(), text.size(), false, in)) return false;
    }
    return true;
}

// The value the file gives the setting held in `global`, or null when no settings line holds it;
// *line (when given) gets the number of the line that holds it.
const TextValue *settingValue(const Document &d, const void *global, std::size_t *line = nullptr) {
    const std::vector<TextLineSpec> &items = TEXT_SettingsLines();
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (!items[k].record) continue;
        const TextRecord fields = items[k].record();
        for (std::size_t i = 0; i < fields.size() && i < d.settings[k].size(); ++i)
            if (fields[i].at == global) {
                if (line) *line = d.settingLines[k];
                return &d.settings[k][i];
            }
    }
    return nullptr;
}

// The calculation settings of the file within the ranges a calculation can run with: the pass
// counts, the sky patch level and the site's irradiances, each on the line that holds it. The sky
// model is taken as it stands: any value but 0 calculates as model 1. False with the cursor's
// error naming the setting and its line.
bool checkCalculation(const Document &d, TextCursor &in) {
    std::string why;
    const auto check = [&](const void *global, auto &&inRange) {
        std::size_t line = 0;
        const TextValue *v = settingValue(d, global, &line);
        return inRange(v ? *v : TextValue{}, &why) || in.fail(why, line);
    };
    return check(&NReflex,
                 [](const TextValue &v, std::string *w) { return CalcCheck_StoredPasses(v.i, 0, w); }) &&
           check(&MaxNReflex,
                 [](const TextValue &v, std::string *w) { return CalcCheck_StoredPasses(0, v.i, w); }) &&
           check(&precSkyStep, [](const TextValue &v, std::string *w) { return CalcCheck_Sky(v.i, w); }) &&
           check(&Sun.powSun,
                 [](const TextValue &v, std::string *w) { return CalcCheck_Irradiance(v.f, 0, w); }) &&
           check(&Sun.powSky,
                 [](const TextValue &v, std::string *w) { return CalcCheck_Irradiance(0, v.f, w); });
}

// ---- Storing ----

void storeDocument(const Document &d) {
    NView = int32_t(d.views.size());
    for (std::size_t i = 0; i < d.views.size(); ++i) {
        std::memcpy(ViewName[i], d.viewNames[i].data(), kNameSize);
        TEXT_StoreFields(TEXTout02(ViewSet[i]), d.views[i]);
    }
    // The names and visibility of layers beyond the file's stay as they were; so do the visibility
    // bits of layers 32 to 255, which the file does not carry.
    TEXT_StoreFields(TEXTout_Layers(), d.layers);
    for (std::size_t k = 0; k < d.layerNames.size(); ++k)
        std::memcpy(LyerName[k], d.layerNames[k].data(), kNameSize);

    const Port3D keptPlan = thePort3D0, kept3D = thePort3D3;
    const std::vector<TextLineSpec> &items = TEXT_SettingsLines();
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (!items[k].record) continue;
        if (items[k].name) std::memcpy(items[k].name, d.settingNames[k].data(), items[k].nameCap);
        TEXT_StoreFields(items[k].record(), d.settings[k]);
    }
    RDEF_CheckLoaded(&RDEF);
    // A view port through which nothing can be drawn (no view area, zoom 0, an axis without
    // length, as a file written without a view holds) is not taken: the view keeps its port, as
    // opening a project file keeps it for a port whose numbers are not finite. Drawing through
    // such a port would fill it with numbers that are not numbers.
    const auto drawable = [](const Port3D &p) {
        return ViewPortUsable(p) && p.vRect.right > p.vRect.left && p.vRect.bottom > p.vRect.top;
    };
    if (!drawable(thePort3D0)) thePort3D0 = keptPlan;
    if (!drawable(thePort3D3)) thePort3D3 = kept3D;
    char *texts[] = {Agent, Customer, Reference};
    for (int k = 0; k < 3; ++k)
        std::memcpy(texts[k], d.texts[k].data(), d.texts[k].size());

    // The file carries no results: the document has none, and no view shows them; the OpenGL
    // viewer is not open. The ray-path display never steps by less than 1. The passes its
    // calculation was to run are asked for again.
    CalcSettings_NoResultsRead();
    ResetDocumentState();
    View &= ~(0x02 | kViewResult | 0x20 | 0x40);
    for (int16_t &step : beamViewStep)
        if (step < 1) step = 1;
}

// Cameras 1..NCamr after the model was replaced: the format carries only camera 1's position
// (already stored into its frame's origin), so each camera keeps the record the document held
// (a camera the document did not have starts as a new camera does), its eye becomes the point at
// its position when the model has one (else 0: the frame's origin is the eye), and it gets a new
// region. When the last NCamr points begin at camera 1's position, they are the cameras'
// positions in camera order (as this program writes them, and as the wizards and the camera
// tool append them): each camera stands at its own point.
void rebuildCameras(int32_t previousCount) {
    const Point3D camera1{Camr[1].ucs.OX, Camr[1].ucs.OY, Camr[1].ucs.OZ};
    const int32_t first = NPunt - NCamr + 1;
    const auto near = [](const Point3D &a, const Point3D &b) {
        return std::fabs(double(a.x) - b.x) <= 1e-3 && std::fabs(double(a.y) - b.y) <= 1e-3 &&
               std::fabs(double(a.z) - b.z) <= 1e-3;
    };
    const bool ownPoints = NCamr >= 1 && first >= 1 && near(PtWd[std::size_t(first)], camera1);
    for (int32_t i = 1; i <= NCamr; ++i) {
        CAMR &c = Camr[std::size_t(i)];
        if (i > previousCount) {
            c = CAMR{};
            c.ucs = Sys3D{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
            c.layer = ALyer;
            c.vis = 1;
        }
        if (ownPoints) {
            const Point3D &at = PtWd[std::size_t(first + i - 1)];
            c.ucs.OX = at.x, c.ucs.OY = at.y, c.ucs.OZ = at.z;
        } else if (i == 1) {
            c.ucs.OX = camera1.x, c.ucs.OY = camera1.y, c.ucs.OZ = camera1.z;
        }
        UcsAllign(&c.ucs);
        c.eye = ownPoints ? first + i - 1 : IsPt3DInList(Point3D{c.ucs.OX, c.ucs.OY, c.ucs.OZ});
        c.rgn = NewRgnHandle();
    }
}

// Memory ran out while the tables were replaced: an empty model that the undo snapshot (taken
// before) restores, marked changed so that undo stays available and nothing saves it unasked.
void stopEmpty() {
    NoteAlertKey("Error3");
    TEXT_SetLastError("There is not enough memory to import the text project.");
    ReleaseModelResources();
    NGrup = NCamr = NPlin = NLin_ = NMini = NObjt = NSorg = NHole = NFace = NPunt = 0;
    MaskLayerZone();
    FileToSave(1);
    SetMenus();
}

// The application in line with the imported document.
void alignApplication() {
    PrepareClimate(&Sun, &Place);
    CheckCommand(FourCharCode("OHRS"), (GridRes & 0xFF) != 0);
    ClearLayerMenu();
    BuildLayerMenu();
    ClearViewMenu();
    BuildViewMenu();
    if (!OpnFileRef.empty()) SetWindTitle(ProjectFile_Name(OpnFileRef).c_str());
    MaskLayerZone();
    // The 3D view's section depth is the stored one, as opening a project file makes it: a project
    // imported and saved is then saved the same after it is opened again.
    thePort3D3.near = ClipNear;
    thePort3D = thePort3D3;
    DoUCS(0);
    SetMenus();
    Settings_PlaceWindow(Point{static_cast<int16_t>(std::clamp(textWindow.top, -32768, 32767)),
                               static_cast<int16_t>(std::clamp(textWindow.left, -32768, 32767))},
                         textWindow.height, textWindow.width);
    ProjectFile_AlignScrollers();
    IndexSorg();
}

constexpr const char *kNoMemoryToRead = "there is not enough memory to read it";

// The text without the byte-order mark some editors put first.
std::string_view withoutMark(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

// The first bytes of the regular file at path: enough for its first line, a mark before it and
// the line end that shows it was not cut.
OSErr readHead(const std::string &path, std::string *head) {
    OSErr opened = noErr;
    std::FILE *f = OpenRegularFile(path, &opened);
    if (!f) return opened == ioErr ? ioErr : fnfErr;
    head->assign(kTextLineMax + 5, '\0');
    head->resize(std::fread(head->data(), 1, head->size(), f));
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? ioErr : noErr;
}

int32_t refuse(const std::string &path, ReadError error) {
    error.file = ProjectFile_Name(path);
    TEXT_SetLastError("The text project cannot be imported: " + error.message() + ".");
    ProjectOpen_Refused("TextRead", error.message());
    return 0;
}

// The plane origin of a face, for which the text has no field. The reader builds the frame from
// the outline's first vertex, but the builders move the origin: to the centroid of the vertices
// (rooms, areas, polylines made faces, roads), from there by half a cell so that a cell and not a
// boundary lies on a road's centre line, or to the middle of the first edge (walls raised from an
// edge). The cells are laid from the origin, so another origin gives other cells. The limits the
// file holds were laid out from the origin the face had: the first of these origins that gives
// back exactly those limits is taken; the first vertex stays when none does (a file whose limits
// were never laid out).
void placeFaceOrigin(FACE &f) {
    int32_t su = 0, sw = 0;
    const int n = std::min<int>(f.vertices[0], kFaceMaxVertices);
    if (!FaceGridSteps(f, &su, &sw) || n < 3) return;
    for (int k = 1; k <= n; ++k)
        if (f.vertices[k] < 1 || f.vertices[k] > NPunt) return;
    const auto gives = [&f](const Point3D &origin, FACE *placed) {
        *placed = f;
        placed->ucs.OX = origin.x;
        placed->ucs.OY = origin.y;
        placed->ucs.OZ = origin.z;
        UcsAllign(&placed->ucs);
        FACE probe = *placed;
        return GetFaceLimits(&probe) != 0 && probe.limT == f.limT && probe.limL == f.limL &&
               probe.limB == f.limB && probe.limR == f.limR;
    };
    FACE placed;
    const Point3D first{f.ucs.OX, f.ucs.OY, f.ucs.OZ};
    if (gives(first, &placed)) return;

    std::vector<Point3D> pts;
    for (int k = 1; k <= n; ++k)
        pts.push_back(PtWd[f.vertices[k]]);
    Point3D centre{};
    GravityPt3D(&centre, pts.data(), n);
    const Sys3D &s = f.ucs;
    const auto moved = [&](double du, double dw) {
        return Point3D{static_cast<float>(double(centre.x) - du * s.XX - dw * s.YX),
                       static_cast<float>(double(centre.y) - du * s.XY - dw * s.YY),
                       static_cast<float>(double(centre.z) - du * s.XZ - dw * s.YZ)};
    };
    const Point3D candidates[] = {
        centre,
        moved(0.5 * su, 0),
        moved(0, 0.5 * sw),
        moved(0.5 * su, 0.5 * sw),
        Point3D{(pts[0].x + pts[1].x) / 2, (pts[0].y + pts[1].y) / 2, (pts[0].z + pts[1].z) / 2},
    };
    for (const Point3D &c : candidates)
        if (gives(c, &placed)) {
            f.ucs = placed.ucs;
            return;
        }
}

} // namespace

int32_t TEXT_Import(const std::string &path) {
    TEXT_SetLastError("");
    // The first line is checked before the file is read whole, so that a file that is no text
    // project costs no more than its first line.
    std::string bytes;
    if (readHead(path, &bytes) != noErr) return refuse(path, ReadError::InFile("", "it cannot be read"));
    {
        const TextLines lines(withoutMark(bytes));
        TextCursor in(lines);
        if (!readVersion(in)) return refuse(path, in.error());
    }
    const OSErr read = ReadWholeFile(path, bytes, kTextMaxBytes);
    if (read == memFullErr) return refuse(path, ReadError::InFile("", kNoMemoryToRead));
    if (read != noErr) return refuse(path, ReadError::InFile("", "it cannot be read"));

    // Everything that memory is taken for from here to the replacement of the document is in
    // proportion to the lines it checked; running out of it refuses the file.
    Document doc;
    TextElements elements;
    try {
        const TextLines lines(withoutMark(bytes));
        TextCursor in(lines);
        if (!readVersion(in) || !readCounts(in, doc) || !readViews(in, doc) || !readLayers(in, doc) ||
            !readSettings(in, doc) || !readTexts(in, doc) || !checkCalculation(doc, in) ||
            !TEXT_ReadElements(in, doc.counts, &elements))
            return refuse(path, in.error());
    } catch (const std::bad_alloc &) {
        return refuse(path, ReadError::InFile("", kNoMemoryToRead));
    }
    std::string().swap(bytes);

    ModelCounts need = doc.counts;
    need.NGrup = 0;
    if (AskMemory() < ModelBytes(need)) {
        NoteAlertKey("Error3");
        TEXT_SetLastError("There is not enough memory to import the text project.");
        return 0;
    }

    // The file is whole: from here on it replaces the document.
    SaveUndoFile();
    const int32_t previousCameras = NCamr;
    ReleaseModelResources();
    NCamr = doc.counts.NCamr;
    OSErr loaded;
    try {
        loaded = TEXT_LoadElements(elements);
    } catch (const std::bad_alloc &) {
        loaded = memFullErr;
    }
    if (loaded != noErr) {
        stopEmpty();
        return 0;
    }
    storeDocument(doc);
    rebuildCameras(previousCameras);
    for (int32_t f = 1; f <= NFace; ++f) // needs GridRes from the settings
        placeFaceOrigin(Face[f]);
    LayOutFaceGrids(); // needs GridRes from the settings
    SettleLoadedFaces();
    // The file passed the same invariant before it was loaded; a debug build checks the model too.
    QRV_CHECK_LOADED_MODEL();
    alignApplication();
    ImportedFileRef = path;
    FileToSave(1);
    return 1;
}
