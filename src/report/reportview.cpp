// The report's picture of the 3D view (see reportview.h).
#include "report/reportview.h"

#include "calc/resultgrids.h"
#include "fGraf3D/3d.h"
#include "report/reportrun.h"
#include "shell/globals.h"
#include "view/view.h"
#include "view/viewexport.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <unistd.h>

int32_t ReportViewFlags() {
    int32_t flags = View & ~(kViewPlan | kViewResult | kViewOpenGL | kViewPaintedResults | kViewOutlined);
    if (NReflex > 0) flags |= kViewPaintedResults;
    return flags;
}

namespace {

// Where the eye stands in the box of the model, looking from inside: this share of each side in
// from the corner, and as high as this share of the height. The height seldom falls on an edge
// between two rows of calculation cells, which seen edge-on would cross every wall as one line.
constexpr float kInsideInset = 0.05f;
constexpr float kInsideEyeHeight = 0.72f;

// A view shows mostly dark sides when more than half of what it shows of the model is dark.
bool mostlyDark(const PaintedSideCount &c) {
    return c.model > 0 && 2 * c.darkSides > c.model;
}

// The eye of a port in the model: the point that the port's frame takes to its origin.
Point3D eyeOf(const Port3D &port) {
    const Sys3D &s = port.sys;
    const Point3D &e = port.eyeIN;
    // v = R q + eyeIN with R's columns the frame's axes: q = -R^T eyeIN.
    return Point3D{-(s.XX * e.x + s.XY * e.y + s.XZ * e.z), -(s.YX * e.x + s.YY * e.y + s.YZ * e.z),
                   -(s.ZX * e.x + s.ZY * e.y + s.ZZ * e.z)};
}

// The project's 3D view: the port kept for the 3D view, or standard view 0 when it cannot be drawn.
Port3D projectViewPort() {
    Port3D port = (View & (kViewPlan | kViewResult)) ? thePort3D3 : thePort3D;
    if (!ViewPortUsable(port)) {
        port = thePort3D3;
        port.sys = ViewSet[0].sys;
        port.eyeIN = ViewSet[0].eyeIN;
        port.eye = ViewSet[0].eye;
        port.zoom = ViewSet[0].zoom;
    }
    return port;
}

} // namespace

Port3D ReportViewPort() {
    const Port3D project = projectViewPort();
    if (NReflex <= 0 || project.parallel || !ViewPortUsable(project)) return project;
    const PaintedSideCount seen = CountPaintedSides(project, kReportViewWidth, kReportViewHeight);
    Point3D lo{}, hi{};
    if (!mostlyDark(seen) || !VisiblePointsBox(&lo, &hi)) return project;

    // From each upper corner of the model's box, inside it, across and down to the opposite lower
    // corner: the view that shows the least of dark sides, among equals the one whose eye stands
    // nearest the project's eye (so that it looks the same way as far as it can).
    const Point3D from = eyeOf(project);
    const float dx = kInsideInset * (hi.x - lo.x), dy = kInsideInset * (hi.y - lo.y);
    const float dz = kInsideInset * (hi.z - lo.z);
    const float eyeZ = lo.z + kInsideEyeHeight * (hi.z - lo.z);
    Port3D best = project;
    double bestShare = double(seen.darkSides) / double(seen.model), bestDistance = 0.0;
    bool found = false;
    for (int corner = 0; corner < 4; ++corner) {
        const bool east = corner == 1 || corner == 2, north = corner >= 2;
        const Point3D eye{east ? hi.x - dx : lo.x + dx, north ? hi.y - dy : lo.y + dy, eyeZ};
        const Point3D target{east ? lo.x + dx : hi.x - dx, north ? lo.y + dy : hi.y - dy, lo.z + dz};
        Port3D inside;
        if (!AimViewPort(project, eye, target, &inside)) continue;
        inside._far = std::max(inside._far, 2.0f * DistPt3D(&lo, &hi) + 1.0f);
        const PaintedSideCount c = CountPaintedSides(inside, kReportViewWidth, kReportViewHeight);
        if (2 * c.model < int64_t(kReportViewWidth) * kReportViewHeight) continue;
        const double share = double(c.darkSides) / double(c.model);
        const double distance = DistPt3D(&eye, &from);
        if (share < bestShare || (found && share == bestShare && distance < bestDistance)) {
            best = inside;
            bestShare = share;
            bestDistance = distance;
            found = true;
        }
    }
    return best;
}

ReportPicture ReportViewPicture(const std::string &folder) {
    const Port3D port = ReportViewPort();
    static std::atomic<int> serial{0};
    const std::string temp = (std::filesystem::path(folder) / (".report-view-" + std::to_string(getpid()) +
                                                               "-" + std::to_string(serial++) + ".png"))
                                 .string();
    std::string error;
    ReportPicture picture;
    if (WriteViewPicture(temp, port, kReportViewWidth, kReportViewHeight, ReportViewFlags(), &error))
        picture = ReadReportPicture(temp);
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return picture;
}
