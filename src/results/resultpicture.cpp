// The result view of a face written as a PNG or PDF file.
#include "results/resultpicture.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/tables.h"
#include "input/selection.h"
#include "platform/canvas.h"
#include "results/surfaceview.h"
#include "shell/globals.h"
#include "view/view.h"
#include "view/viewexport.h"
#include "view/viewparts.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Room kept around the surface (pixels), and below it for the scale and the legend.
constexpr float kFrameMargin = 20.0f;
constexpr float kTextRoom = 60.0f;
// Eye distance of the framed result port (cm); far enough for any plane point at depth 0.
constexpr float kEyeDistance = 1000.0f;

// The plane extent of what the result view draws of the selected surface.
bool surfaceExtent(Point3D *bounds) {
    bounds[0] = Point3D{FLT_MAX, FLT_MAX, 0.0f};
    bounds[1] = Point3D{-FLT_MAX, -FLT_MAX, 0.0f};
    platform::DisplayList scratch;
    platform::CurrentCanvasScope scope(scratch);
    ViewSing(bounds);
    return bounds[0].x <= bounds[1].x && bounds[0].y <= bounds[1].y &&
           std::isfinite(bounds[1].x - bounds[0].x) && std::isfinite(bounds[1].y - bounds[0].y);
}

// The plan-and-result port framed on the surface extent at the picture's size: the parallel
// plan orientation maps plane x to the right (mirrored for a surface seen from below) and plane y
// upwards. What is framed is the surface with its rulers: the ruled range runs a step or two past
// the surface on the ruler's side and above it, and the vertical ruler's labels stand beyond that
// (left of the drawing, right of it when mirrored).
Port3D framedPort(const Point3D *bounds, int width, int height, bool mirrored) {
    Port3D p = thePort3D0;
    const Rect frame{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    ViewPort(&p, &frame);
    Point3D lo = bounds[0], hi = bounds[1];
    float labelRoom = 0.0f;
    {
        platform::DisplayList scratch;
        platform::CurrentCanvasScope scope(scratch);
        Point3D ruled[2];
        if (RulerReach(bounds, ruled, &labelRoom)) {
            lo.x = std::min(lo.x, ruled[0].x);
            hi.x = std::max(hi.x, ruled[1].x);
            hi.y = std::max(hi.y, ruled[1].y);
        }
    }
    const float w = std::max(hi.x - lo.x, 1.0f), h = std::max(hi.y - lo.y, 1.0f);
    const float scale = std::max(std::min((static_cast<float>(width) - 2 * kFrameMargin - labelRoom) / w,
                                          (static_cast<float>(height) - 2 * kFrameMargin - kTextRoom) / h),
                                 1e-3f);
    const float cx = (lo.x + hi.x) / 2.0f, cy = (lo.y + hi.y) / 2.0f;
    p.parallel = 0;
    // The drawing sits beside the ruler labels' room and above the text room.
    const float shift = labelRoom / 2.0f / scale;
    p.eyeIN = Point3D{mirrored ? cx - shift : -cx + shift, cy - kTextRoom / 2.0f / scale, kEyeDistance};
    p.zoom = scale * kEyeDistance;
    p._far = std::max(p._far, 2.0f * kEyeDistance);
    Set3DSpace(&p);
    return p;
}

} // namespace

bool FrameResultPort() {
    if (ActiveCount(kKindFace) < 1 || (View & kViewQuarterTurn) != 0) return false;
    const int32_t face = actF[1];
    if (face < 1 || face > NFace || NReflex <= 0 || FaceMaskDim < 0) return false;
    const Rect r = thePort3D0.vRect;
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width < 1 || height < 1) return false;
    Point3D bounds[2];
    if (!surfaceExtent(bounds)) return false;
    // The side the view shows: a surface of negative use from below, an ordinary one as asked.
    const int32_t use = Face[face].user;
    const bool mirrored = use < 0 || (use == 0 && (View & kViewOtherSide) != 0);
    const Port3D framed = framedPort(bounds, width, height, mirrored);
    thePort3D0 = framed;
    ViewPort(&thePort3D0, &r);
    Set3DSpace(&thePort3D0);
    // The port shown when the plan or the result view is on the screen: the redraw keeps it.
    if (View & (kViewPlan | kViewResult)) thePort3D = thePort3D0;
    return true;
}

bool WriteResultPicture(const std::string &path, int32_t face, int width, int height, std::string *error) {
    ViewFileKind kind;
    if (!ViewFileKindOf(path, &kind)) {
        *error = "the picture file must end in .png or .pdf: " + path;
        return false;
    }
    if (width < 1 || height < 1 || width > kMaxViewPictureSide || height > kMaxViewPictureSide) {
        *error = "the picture size must lie between 1 and " + std::to_string(kMaxViewPictureSide) +
                 " pixels a side";
        return false;
    }
    if (face < 1 || face > NFace) {
        *error =
            "the project has no face " + std::to_string(face) + " (it has " + std::to_string(NFace) + ")";
        return false;
    }
    if (NReflex <= 0 || ResultGrids_Check() == 0 || FaceMaskDim < 0) {
        *error = "the project holds no results: calculate it first";
        return false;
    }

    ClearSelection();
    if (ResizeActiveH(kKindFace, 1) != 0) {
        *error = "there is not enough memory to select the face";
        return false;
    }
    actF[1] = face;
    Point3D bounds[2];
    if (!surfaceExtent(bounds)) {
        *error = "face " + std::to_string(face) + " has nothing to draw";
        return false;
    }
    const bool mirrored = Face[face].user < 0;
    thePort3D0 = framedPort(bounds, width, height, mirrored);
    if (View & (kViewPlan | kViewResult)) thePort3D = thePort3D0;
    const int32_t flags =
        (View & ~(kViewPlan | kViewOpenGL | kViewOtherSide | kViewQuarterTurn)) | kViewResult;

    return WriteRedrawnPicture(path, kind, width, height, flags, error);
}
