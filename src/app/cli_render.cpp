// quorvel-cli render PROJECT --out FILE.png|FILE.pdf [--picture KIND] [--size WxH] [--view N]:
// opens a project (binary or plain text) and writes one picture of it as a PNG raster or a vector
// PDF page: the 3D view as lines, the 3D view painted with the results (the default once the
// project holds results), or the plan drawing of the selection. The 3D view is seen from the
// document's own view port, kept framed at any size, or from standard view N of the 3D-view
// settings fitted to the model. With --picture result --face N it writes the result view of face N
// instead: its calculated results as the project's display settings show them.
#include "app/cli.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "input/selection.h"
#include "input/visibility.h"
#include "persist/projectopen.h"
#include "report/reportpictures.h"
#include "results/modemap.h"
#include "results/resultpicture.h"
#include "shell/globals.h"
#include "view/view.h"
#include "view/viewexport.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

// Picture size when neither --size nor the view port gives one.
constexpr int kDefaultWidth = 1200;
constexpr int kDefaultHeight = 800;
// The standard views are the first entries of ViewSet.
constexpr int kStandardViews = 6;

// The pictures the command draws, by the name the user gives: what the desktop program shows in
// its view modes. Each names the View bits of its mode (the project's own bits that the mode
// keeps are added when it is drawn).
struct PictureKind {
    const char *name;
    int32_t flags;     // the mode's View bits
    int32_t keptFlags; // bits of the project's View that the mode keeps
    bool plan;         // drawn through the plan port
    const char *what;
};
const PictureKind kPictures[] = {
    {"lines", 0, 0, false, "the 3D view as lines"},
    {"painted", kViewPaintedResults, kViewOutlined, false, "the 3D view painted with the results"},
    {"plan", kViewPlan | kViewOutlined, kViewOtherSide | kViewQuarterTurn, true,
     "the plan drawing of the selection (of everything when nothing is selected) with the calculation "
     "points of its first face"},
    {"result", kViewResult, 0, true,
     "the result view of face --face N (its cells, values, isolines and legend)"},
};

const PictureKind *pictureNamed(const std::string &name) {
    for (const PictureKind &p : kPictures)
        if (name == p.name) return &p;
    return nullptr;
}

int usage() {
    std::fprintf(
        stderr,
        "usage: quorvel-cli render PROJECT --out FILE.png|FILE.pdf [--picture KIND] [--size WxH] "
        "[--view N]\n"
        "       quorvel-cli render PROJECT --out FILE.png|FILE.pdf [--size WxH] --picture result --face N\n");
    for (const PictureKind &p : kPictures)
        std::fprintf(stderr, "  --picture %-8s %s\n", p.name, p.what);
    return 2;
}

bool parseInt(const char *first, const char *last, int *out) {
    const auto r = std::from_chars(first, last, *out);
    return r.ec == std::errc() && r.ptr == last;
}

// "WxH" with whole numbers.
bool parseSize(const std::string &text, int *width, int *height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const char *s = text.c_str();
    return parseInt(s, s + x, width) && parseInt(s + x + 1, s + text.size(), height);
}

struct RenderArgs {
    std::string project, out;
    bool sized = false; // --size given
    int width = 0, height = 0;
    bool viewGiven = false; // --view given
    int view = 0;
    const PictureKind *picture = nullptr; // --picture given
    int face = 0;                         // --face: the face of the result view
};

bool parseArgs(const CliArgs &args, RenderArgs *r) {
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string &a = args[k];
        const bool hasValue = k + 1 < args.size();
        if (a == "--out" && hasValue) {
            r->out = args[++k];
        } else if (a == "--size" && hasValue) {
            if (!parseSize(args[++k], &r->width, &r->height)) return false;
            r->sized = true;
        } else if (a == "--view" && hasValue) {
            const std::string &v = args[++k];
            if (!parseInt(v.c_str(), v.c_str() + v.size(), &r->view)) return false;
            r->viewGiven = true;
        } else if (a == "--picture" && hasValue) {
            r->picture = pictureNamed(args[++k]);
            if (!r->picture) return false;
        } else if (a == "--face" && hasValue) {
            const std::string &v = args[++k];
            if (!parseInt(v.c_str(), v.c_str() + v.size(), &r->face)) return false;
        } else if (!a.empty() && a[0] != '-' && r->project.empty()) {
            r->project = a;
        } else {
            return false;
        }
    }
    // The result view needs its face, and a face belongs to the result view.
    const bool result = r->picture && r->picture->flags == kViewResult;
    if (result != (r->face != 0)) return false;
    return !r->project.empty() && !r->out.empty();
}

} // namespace

int cliRender(const CliArgs &args) {
    RenderArgs r;
    if (!parseArgs(args, &r)) return usage();
    ViewFileKind kind;
    if (!ViewFileKindOf(r.out, &kind)) {
        std::fprintf(stderr, "error: the picture file must end in .png or .pdf: %s\n", r.out.c_str());
        return 2;
    }
    if (r.sized &&
        (r.width < 1 || r.height < 1 || r.width > kMaxViewPictureSide || r.height > kMaxViewPictureSide)) {
        std::fprintf(stderr, "error: --size takes a width and a height from 1 to %d\n", kMaxViewPictureSide);
        return 2;
    }
    if (r.viewGiven && (r.view < 0 || r.view >= kStandardViews)) {
        std::fprintf(stderr, "error: --view takes a standard view 0 to %d\n", kStandardViews - 1);
        return 2;
    }

    // Standard view N as a whole port, as the 3D-view settings made it at start-up (a project
    // stores views of its own in the same table): the settings' 3D view port with the standard
    // view's orientation, eye and zoom, which are all the table holds of it.
    Port3D standard{};
    if (r.viewGiven) {
        const Port3D &v = ViewSet[r.view];
        standard = thePort3D3;
        standard.sys = v.sys;
        standard.eyeIN = v.eyeIN;
        standard.eye = v.eye;
        standard.zoom = v.zoom;
    }
    if (!cliOutputWritable(r.out, stderr)) return 1;
    std::string why;
    if (OpenProjectFile(r.project, &why) != 1) {
        std::fprintf(stderr, "error: %s\n", why.c_str());
        return 1;
    }
    MaskLayerZone();
    if (r.face != 0) {
        const int w = r.sized ? r.width : kDefaultWidth, h = r.sized ? r.height : kDefaultHeight;
        std::string message;
        if (!WriteResultPicture(r.out, r.face, w, h, &message)) {
            std::fprintf(stderr, "error: %s\n", message.c_str());
            return 1;
        }
        std::printf("picture: %s\nsize: %dx%d\n", r.out.c_str(), w, h);
        return 0;
    }

    // The picture: as asked, else the painted view once the project holds results.
    const PictureKind &picture = r.picture ? *r.picture : *pictureNamed(NReflex > 0 ? "painted" : "lines");
    const int32_t flags = picture.flags | (View & picture.keptFlags);
    const bool planShown = (View & (kViewPlan | kViewResult)) != 0;

    // The document's port of the mode (the current port while the mode is shown, else the kept
    // one), or the whole standard view: a project without a view of its own has a port whose far
    // depth is 0, and the standard view's orientation alone on it would clip everything away.
    Port3D port = picture.plan ? (planShown ? thePort3D : thePort3D0) : (planShown ? thePort3D3 : thePort3D);
    if (r.viewGiven && !picture.plan) port = standard;
    int width = r.width, height = r.height;
    if (!r.sized) {
        width = port.vRect.right - port.vRect.left;
        height = port.vRect.bottom - port.vRect.top;
        if (width < 1 || height < 1 || width > kMaxViewPictureSide || height > kMaxViewPictureSide) {
            width = kDefaultWidth;
            height = kDefaultHeight;
        }
    }
    if (picture.plan && ActiveCount(kKindFace) + ActiveCount(kKindObjt) + ActiveCount(kKindSorg) +
                                ActiveCount(kKindLine) + ActiveCount(kKindPlin) + ActiveCount(kKindGrup) +
                                ActiveCount(kKindCamr) ==
                            0)
        SelectEverythingForPlan();

    // --view N frames the model: the standard view's direction fitted to the model, or the plan
    // fitted to its drawing (also when the project has no plan view of its own to show).
    const bool sizeOk =
        width >= 1 && height >= 1 && width <= kMaxViewPictureSide && height <= kMaxViewPictureSide;
    const bool fitPlan = picture.plan && (r.viewGiven || !ViewPortUsable(port));
    if (sizeOk && (fitPlan || (r.viewGiven && !picture.plan))) {
        const Rect frame{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
        if (fitPlan && !ViewPortUsable(port)) InitGraf3D(&port, &frame);
        ViewPort(&port, &frame);
        Set3DSpace(&port);
        if (picture.plan)
            FitPlanToDrawing(&port, flags);
        else
            FitViewToModel(&port);
    }

    std::string message;
    if (!WriteViewPicture(r.out, port, width, height, flags, &message)) {
        std::fprintf(stderr, "error: %s\n", message.c_str());
        return 1;
    }
    std::printf("picture: %s\nsize: %dx%d\n", r.out.c_str(), width, height);
    return 0;
}
