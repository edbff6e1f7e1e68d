// Luminaire body models: finding the file inside the body-model folder, taking it apart with the
// DXF entity readers, and drawing it for a placement and its mirror copies.
//
// A model is taken apart in the luminaire's own frame (the readers run with an identity aiming
// frame) and each placement then carries the points through its own frame: the same arithmetic as
// reading the file once per placement, but one read for all the placements of a drawing pass.
#include "elementi/sorgmodel.h"

#include "dialogs/dialogsettings.h"
#include "elementi/sources.h"
#include "exchange/dxfread.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/regions.h"
#include "shell/alerts.h"
#include "shell/appinfo.h"
#include "support/keys.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "support/unicode.h"
#include "view/view.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {

// A model file as one drawing pass found it.
struct LoadedModel {
    int32_t status = kSorgModelMissing; // kSorgModelFound or kSorgModelMissing
    std::string path;                   // the file read ("" when none could be)
    SorgBodyModel model;
};

// The models of the open pass by file name, and the nesting depth of passes.
std::unordered_map<std::string, std::shared_ptr<const LoadedModel>> passModels;
int passDepth = 0;

// The body-model folder for which the missing-model note was shown ("" none yet).
std::string reportedFolder;
bool reported = false;
// The model files found with nothing to draw whose note was shown.
std::unordered_set<std::string> reportedUndrawable;

// A folder setting with ':' read as '/', in UTF-8.
std::string settingPath(const char *setting) {
    char copy[kPathSize];
    CopyTextField(copy, setting, sizeof copy);
    CPath_ColumnToSlash(copy);
    return MacRomanToUtf8(copy);
}

// The body-model folder, UTF-8, ending in '/'; "" when a setting is missing.
std::string modelFolder() {
    if (MainDirC[0] == '\0' || QD3D_SorgLibC[0] == '\0') return std::string();
    std::string folder = PosixPathFromPathC(MainDirC);
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    folder += settingPath(SorgDirC);
    if (folder.back() != '/') folder.push_back('/');
    folder += settingPath(QD3D_SorgLibC);
    if (folder.back() != '/') folder.push_back('/');
    return folder;
}

// The name relative to the model folder with '/' separators, or "" when it may not be used.
std::string relativeName(const char *f3Dname) {
    char name[kPathSize];
    CopyTextField(name, f3Dname, sizeof name);
    const char *start = name[0] == ':' ? name + 1 : name; // an old relative name
    char rel[kPathSize];
    CopyTextField(rel, start, sizeof rel);
    CPath_ColumnToSlash(rel);
    if (rel[0] == '\0' || rel[0] == '/') return std::string();
    std::string out;
    std::string_view rest(rel);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty()) continue;
        if (part == "." || part == "..") return std::string();
        for (const char ch : part)
            if (static_cast<unsigned char>(ch) < 0x20) return std::string();
        if (!out.empty()) out.push_back('/');
        out.append(part);
    }
    return MacRomanToUtf8(out);
}

// True when path lies strictly inside folder (both canonical).
bool inside(const fs::path &path, const fs::path &folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p)
        if (p == path.end() || *p != *f) return false;
    return p != path.end();
}

void reportOnce() {
    const std::string folder = QD3D_SorgLibC;
    if (reported && folder == reportedFolder) return;
    reported = true;
    reportedFolder = folder;
    NoteAlertKey(kSorgModelMissingAlert);
}

// A file read whole that holds nothing the views draw (a binary DXF, only entities that are not
// drawn, no entities section, an empty file): said once per file, with its name.
void reportUndrawable(const std::string &path) {
    try {
        if (!reportedUndrawable.insert(path).second) return;
    } catch (const std::bad_alloc &) {
        return; // not remembered: better no note than one on every redraw
    }
    NoteAlertKeyDetail(kSorgModelUndrawableAlert, path);
}

// Reads and takes apart the model file of name.
std::shared_ptr<const LoadedModel> loadModel(const char *name) {
    auto loaded = std::make_shared<LoadedModel>();
    const std::string path = SorgModelPath(name);
    if (path.empty()) return loaded;
    loaded->path = path;
    std::string bytes;
    if (ReadWholeFile(path, bytes, kSorgModelMaxBytes) != noErr) return loaded;
    loaded->status = ReadSorgBodyModel(std::move(bytes), &loaded->model);
    return loaded;
}

// The model of name: from the open pass, or read now.
std::shared_ptr<const LoadedModel> modelOf(const char *f3Dname) {
    char name[sizeof(SORG::f3Dname)];
    CopyTextField(name, f3Dname, sizeof name);
    if (passDepth == 0) return loadModel(name);
    const auto found = passModels.find(name);
    if (found != passModels.end()) return found->second;
    auto loaded = loadModel(name);
    passModels.emplace(name, loaded);
    return loaded;
}

// Appends one entity of the points; false when memory ran out.
bool addEntity(SorgBodyModel *model, const Point3D *pts, int count, bool closed) {
    if (count < 2) return true;
    try {
        const auto first = static_cast<uint32_t>(model->points.size());
        model->points.insert(model->points.end(), pts, pts + count);
        model->entities.push_back(SorgBodyModel::Entity{first, static_cast<uint32_t>(count), closed});
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

// Esc held down: the drawing of a long model file is interrupted.
bool escHeld() {
    KeyMap keys;
    GetKeys(keys);
    return KeyControl(keys, kKeyMaskEsc) != 0;
}

} // namespace

int32_t ReadSorgBodyModel(std::string text, SorgBodyModel *model) {
    model->points.clear();
    model->entities.clear();
    if (text.find('\0') != std::string::npos) return kSorgModelFound; // not a text file
    uppercase(text.data());
    DxfText t{text.data(), text.size()};
    if (STRLook4Entities(&t) != kDxfEntitiesFound) return kSorgModelFound;

    // The readers take the points through the aiming frame of the record: the identity frame
    // leaves them in the luminaire's own frame.
    SORG own{};
    UcsToIdentity(&own.Bucs);
    char name[kDxfLineSize];
    Point3D pts[kDxfPolyPoints];
    for (;;) {
        const int32_t next = DxfNextEntity(&t, name);
        if (next == kDxfTextEnd) break;
        if (next != kDxfLineTaken) return kSorgModelMissing;
        if (std::strcmp(name, "EOF") == 0) break;
        int32_t colour = 0, r = kDxfEntityEnd, count = 0;
        bool closed = false;
        if (std::strcmp(name, "LINE") == 0) {
            float v[6];
            r = STRLoadLine4Sorg(&t, &own, v, &colour);
            std::memcpy(pts, v, sizeof v);
            count = 2;
        } else if (std::strcmp(name, "3DFACE") == 0) {
            float v[12];
            r = STRLoad3DFace4Sorg(&t, &own, v, &colour);
            std::memcpy(pts, v, sizeof v);
            count = 4;
            closed = true;
        } else if (std::strcmp(name, "POLYLINE") == 0) {
            int32_t last = -1, isClosed = 0, mesh = 0;
            r = STRLoadPLine4Sorg(&t, &own, pts, &last, &isClosed, &mesh, &colour);
            count = mesh != 0 ? 0 : last + 1;
            closed = isClosed != 0;
        } else {
            continue;
        }
        if (r == kDxfTextEnd) break; // an entity cut off by the end of the text is not drawn
        if (r != kDxfEntityEnd) return kSorgModelMissing;
        if (!addEntity(model, pts, count, closed)) return kSorgModelMissing;
    }
    return kSorgModelFound;
}

std::string SorgModelPath(const char *f3Dname) {
    const std::string folder = modelFolder();
    const std::string name = relativeName(f3Dname);
    if (folder.empty() || name.empty()) return std::string();
    std::error_code ec;
    const fs::path base = fs::canonical(folder, ec);
    if (ec) return std::string();
    const fs::path file = fs::canonical(ResolvePathIgnoringCase(folder + name), ec);
    if (ec || !inside(file, base) || !fs::is_regular_file(file, ec)) return std::string();
    return file.string();
}

int32_t DrawSorg_Model(int32_t i) {
    if (i < 1 || i > NSorg) return kSorgModelNone;
    if (QD3D_SorgLibC[0] == '\0' || Sorg[i].f3Dname[0] == '\0') return kSorgModelNone;
    const std::shared_ptr<const LoadedModel> loaded = modelOf(Sorg[i].f3Dname);
    if (loaded->status != kSorgModelFound) {
        reportOnce();
        return kSorgModelMissing;
    }
    if (loaded->model.entities.empty()) {
        reportUndrawable(loaded->path);
        return kSorgModelMissing;
    }
    for (int32_t copy = 0; copy <= 3; ++copy)
        if (copy == 0 || SorgHasCopy(Sorg[i], copy)) DrawSorg_Model_do(i, copy, loaded->model);
    return kSorgModelFound;
}

void DrawSorg_Model_do(int32_t i, int32_t copy, const SorgBodyModel &model) {
    if (i < 1 || i > NSorg) return;
    const SORG &s = Sorg[i];
    const float scale = GScale != 0.0f ? 1.0f / GScale : 1.0f;
    Point3D view[kDxfPolyPoints];
    for (const SorgBodyModel::Entity &e : model.entities) {
        if (escHeld()) return;
        const uint32_t n = e.count < kDxfPolyPoints ? e.count : kDxfPolyPoints;
        for (uint32_t k = 0; k < n; ++k) {
            Point3D w;
            PtToGlobal(&w, &model.points[e.first + k], &s.Bucs);
            if (scale != 1.0f) {
                Point3D l;
                PtToLocal(&l, &w, &s.Bucs);
                ScalePt3D(&l, scale);
                PtToGlobal(&w, &l, &s.Bucs);
            }
            if (copy >= 1 && copy <= 3) {
                const Point3D &off = symbeamP[copy - 1];
                w = SorgMirror(w, copy);
                w = Point3D{w.x + off.x, w.y + off.y, w.z + off.z};
            }
            myTransform(&w, &view[k]);
        }
        Sez3DPolyView(view, static_cast<int32_t>(n), e.closed ? 1 : 0);
    }
}

SorgModelPass::SorgModelPass() {
    ++passDepth;
}

SorgModelPass::~SorgModelPass() {
    if (--passDepth == 0) passModels.clear();
}

void SorgModel_Reset() {
    passModels.clear();
    reported = false;
    reportedFolder.clear();
    reportedUndrawable.clear();
}
