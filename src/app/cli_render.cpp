// quorvel-cli render PROJECT --out FILE.png|FILE.pdf [--size WxH] [--view N]: opens a project
// (binary or plain text) and writes the picture of its 3D view, seen from the document's own 3D
// view port or with the orientation, eye and zoom of standard view N (0 .. 5) of the 3D-view
// settings, as a PNG raster or a vector PDF page. With --picture result --face N it writes the
// result view of face N instead: its calculated results as the project's display settings show
// them.
#include "app/cli.h"

#include "input/visibility.h"
#include "persist/projectopen.h"
#include "results/resultpicture.h"
#include "shell/globals.h"
#include "view/view.h"
#include "view/viewexport.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

// Picture size when neither --size nor the view port gives one.
constexpr int kDefaultWidth = 1200;
constexpr int kDefaultHeight = 800;
// The standard views are the first entries of ViewSet.
constexpr int kStandardViews = 6;

int usage() {
    std::fprintf(stderr,
                 "usage: quorvel-cli render PROJECT --out FILE.png|FILE.pdf [--size WxH] [--view N]\n"
                 "       quorvel-cli render PROJECT --out FILE.png|FILE.pdf [--size WxH] --picture result --face N\n");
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
    std::string picture; // --picture: "result", the result view of face --face
    int face = 0;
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
            r->picture = args[++k];
            if (r->picture != "result") return false;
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
    if ((r->picture == "result") != (r->face != 0)) return false;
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
    std::string why;
    if (OpenProjectFile(r.project, &why) != 1) {
        std::fprintf(stderr, "error: %s\n", why.c_str());
        return 1;
    }
    MaskLayerZone();
    if (r.picture == "result") {
        const int w = r.sized ? r.width : kDefaultWidth, h = r.sized ? r.height : kDefaultHeight;
        std::string message;
        if (!WriteResultPicture(r.out, r.face, w, h, &message)) {
            std::fprintf(stderr, "error: %s\n", message.c_str());
            return 1;
        }
        std::printf("picture: %s\nsize: %dx%d\n", r.out.c_str(), w, h);
        return 0;
    }

    // The document's 3D view port (the current port while the 3D view is shown, else the kept
    // one), or the whole standard view: a project without a view of its own has a port whose far
    // depth is 0, and the standard view's orientation alone on it would clip everything away.
    Port3D port = (View & (kViewPlan | kViewResult)) ? thePort3D3 : thePort3D;
    if (r.viewGiven) port = standard;
    int width = r.width, height = r.height;
    if (!r.sized) {
        width = port.vRect.right - port.vRect.left;
        height = port.vRect.bottom - port.vRect.top;
        if (width < 1 || height < 1 || width > kMaxViewPictureSide || height > kMaxViewPictureSide) {
            width = kDefaultWidth;
            height = kDefaultHeight;
        }
    }
    std::string message;
    if (!WriteViewPicture(r.out, port, width, height, &message)) {
        std::fprintf(stderr, "error: %s\n", message.c_str());
        return 1;
    }
    std::printf("picture: %s\nsize: %dx%d\n", r.out.c_str(), width, height);
    return 0;
}
