// The view symbols: plan axes icon, sun direction and traced ray paths.
#include "view/symbols.h"

#include "calc/calcsettings.h"
#include "calc/resultgrids.h"
#include "calc/site.h"
#include "catalogue/photoviews.h"
#include "elementi/faces.h"
#include "elementi/objects.h"
#include "fGraf3D/3d.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "photometry/photconv.h"
#include "shell/globals.h"
#include "view/grid.h"
#include "view/view.h"
#include "view/viewdraw.h"

#include <algorithm>
#include <cmath>

// Draws the view symbols from global state: the plan axes, the sun and the traced rays. The axes
// and the sun each have a canvas version in whole pixels and a vector version in fractions, which
// share the geometry or the test of whether to draw. Rays are chosen by the beamView settings: the
// rectangle and steps pick planes and gammas from bpath, then the flags filter single rays. The
// rectangle is read as top and bottom for gamma, left and right for the plane, so the starting
// values cover gamma 0 to 180 and planes 0 to 17.
Rect beamViewRect{0, 0, 180, 17};
// Gamma step first, plane step second. A plane step of 18 over planes 0 to 17 leaves just plane 0.
int16_t beamViewStep[2] = {10, 18};
int32_t beamViewNref = 0;
// The upper limit of the exit gamma comes first, the lower limit second.
int16_t beamViewAngle[2] = {180, 0};
// The first entry is compared with the element number of a reflection, the second with the owner
// of a mini-face.
int16_t beamViewElem[2] = {1, 1};
uint32_t beamViewFlag = kBeamShow | kBeamOppositePlane;

namespace {

// The plan icon's axes cover this many pixels at the eye distance.
constexpr float kIconPixels = 40.0f;
// The sun symbol's point lies this far from the global origin towards the sun (cm).
constexpr float kSunDistance = 300.0f;
// Half size of the sun's dot (pixels).
constexpr float kSunDot = 3.0f;
// Vector drawing: line widths and the grey of black-and-white drawing.
constexpr double kVectorIconWidth = 0.5;
constexpr double kVectorSunWidth = 0.5;
constexpr float kVectorSunGrey = 0.5f;
// The last reflection index a ray record holds.
constexpr int32_t kMaxReflections = 19;

const char *const kAxisLabels[3] = {"X", "Y", "Z"};

// ---- Plan axes icon ----

// The frame the plan drawing lays the model into.
const Sys3D &planFrame() {
    if (ActiveCount(kKindFace) > 0 && actF[1] >= 1 && actF[1] <= NFace) return Face[actF[1]].ucs;
    if (ActiveCount(kKindObjt) > 0 && actO[1] >= 1 && actO[1] <= NObjt) return Objt[actO[1]].ucs;
    return World;
}

// A world point laid into the plan frame's plane and taken through the port.
Point3D inPlan(const Point3D &p, const Sys3D &frame) {
    Point3D local;
    PtToLocal(&local, &p, &frame);
    Point3D v;
    Transform(local.x, local.y, 0.0f, &v);
    return v;
}

void drawPlanIcon(platform::Canvas &canvas, bool vector) {
    // Scales with eye distance and against zoom, so the icon keeps its size on screen: eye.z -500
    // and zoom 1000 give 20 units.
    const float length = -kIconPixels * thePort3D.eye.z / thePort3D.zoom;
    const Sys3D &frame = planFrame();
    const Point3D origin = inPlan(Point3D{0, 0, 0}, frame);
    float o[2];
    // Clipping works on a copy because origin is needed unchanged for each of the three axes.
    Point3D test = origin;
    if (ClipPt3Df(&test, o) != 0) return;

    if (vector) {
        const platform::FColor black{0, 0, 0, 1};
        canvas.setStrokeColor(black);
        canvas.setFillColor(black);
        canvas.setLineWidth(kVectorIconWidth);
    }
    const Point3D ends[3] = {{length, 0, 0}, {0, length, 0}, {0, 0, length}};
    for (int k = 0; k < 3; ++k) {
        Point3D a = origin, b = inPlan(ends[k], frame);
        float pa[2], pb[2];
        ClipLine3Df(&a, &b, pa, pb);
        if (vector) {
            // Skips an axis seen end on, which would leave a label without a line. The canvas
            // branch tests after conversion to whole pixels, so there an axis shorter than a pixel
            // can vanish too.
            if (pa[0] == pb[0] && pa[1] == pb[1]) continue;
            ViewVectorLine(canvas, pa[0], pa[1], pb[0], pb[1]);
            ViewVectorLabel(canvas, kAxisLabels[k], pb[0], pb[1], false);
        } else {
            const int16_t ah = PixelToInt16(pa[0]), av = PixelToInt16(pa[1]);
            const int16_t bh = PixelToInt16(pb[0]), bv = PixelToInt16(pb[1]);
            if (ah == bh && av == bv) continue;
            canvas.moveTo(ah, av);
            canvas.lineTo(bh, bv);
            canvas.drawText(kAxisLabels[k]);
        }
    }
}

// ---- Sun ----

// The point towards the sun, or false when the sun symbol is not drawn.
bool sunPoint(Point3D *s, float pixel[2]) {
    if (NReflex > 0 && SorgON[kSorgONSun] != kSourceOn) return false;
    // Written as a negated comparison so that a NaN power is refused as well as zero and negative
    // ones.
    if (!(Sun.powSun > 0.0f)) return false;
    *s = Point3D{kSunDistance * Sun.sys.ZX, kSunDistance * Sun.sys.ZY, kSunDistance * Sun.sys.ZZ};
    Point3D v;
    myTransform(s, &v);
    // Only the sun's own point decides: if it is clipped, the whole symbol is left out.
    return ClipPt3Df(&v, pixel) == 0;
}

RGBColor sunColour() {
    return PaletR[std::clamp<int32_t>(GridColor, 0, 255)];
}

// ---- Ray paths ----

bool rayValid(const TracedRay &r) {
    return r.n >= 0 && r.n <= kMaxReflections;
}

// True when one of the ray's reflections (hops n down to 1) lies on the element that `matches`
// accepts.
template <class Match> bool reflectedOn(const TracedRay &r, Match matches) {
    for (int32_t i = r.n; i >= 1; --i)
        if (matches(r.hop[i].from)) return true;
    return false;
}

// The filters of flags 0 to 4, in this order.
bool rayShown(const TracedRay &r) {
    const uint32_t f = beamViewFlag;
    // Each active filter can only reject, so a ray has to satisfy all the flags that are set. A
    // gamma equal to either limit is kept.
    if ((f & kBeamMinReflections) && r.n < beamViewNref) return false;
    if ((f & kBeamSkipBelowAngle) && r.exitGamma < beamViewAngle[1]) return false;
    if ((f & kBeamSkipAboveAngle) && r.exitGamma > beamViewAngle[0]) return false;
    if ((f & kBeamOnElement) && !reflectedOn(r, [](int32_t e) { return e == beamViewElem[0]; })) return false;
    if ((f & kBeamOnOwner) && !reflectedOn(r, [](int32_t e) {
            // Numbers above NFace stand for mini-faces: with NFace 20, element 25 is mini-face 5.
            // Faces give m below 1 and do not match.
            const int64_t m = int64_t{e} - NFace;
            return m >= 1 && m <= NMini && Mini[static_cast<int32_t>(m)].ownN == beamViewElem[1];
        }))
        return false;
    return true;
}

void drawRay(const TracedRay &r) {
    // Checked here too, since the opposite-plane ray arrives without having been tested by the
    // caller.
    if (!rayValid(r)) return;
    MoveToPt3D(&r.hop[0].start);
    for (int32_t i = 1; i <= r.n; ++i)
        LineToPt3D(&r.hop[i].start);
    // The starts of the hops give the bends and the end of the last hop closes the path: n 2 gives
    // three segments.
    LineToPt3D(&r.hop[r.n].end);
}

} // namespace

void DrawGlobalUCS() {
    drawPlanIcon(platform::currentCanvas(), false);
}

void qzDrawGlobalUCS(platform::Canvas &context) {
    drawPlanIcon(context, true);
}

void DrawSun3D() {
    Point3D s;
    float p[2];
    if (!sunPoint(&s, p)) return;
    platform::Canvas &canvas = platform::currentCanvas();
    canvas.clipRect(thePort3D.vRect);
    canvas.penNormal();
    canvas.foreColor(sunColour());
    // A triangle from the origin to the sun, down to its foot on the ground plane and back. A sun
    // axis of (0, 0.6, 0.8) puts the sun at (0, 180, 240) and the foot at (0, 180, 0).
    MoveTo3D(0.0f, 0.0f, 0.0f);
    LineToPt3D(&s);
    LineTo3D(s.x, s.y, 0.0f);
    LineTo3D(0.0f, 0.0f, 0.0f);
    canvas.foreColor(kViewRed);
    canvas.paintOval(Rect{PixelToInt16(p[1] - kSunDot), PixelToInt16(p[0] - kSunDot),
                          PixelToInt16(p[1] + kSunDot), PixelToInt16(p[0] + kSunDot)});
}

void qzDrawSun3D(platform::Canvas &context) {
    Point3D s;
    float p[2];
    if (!sunPoint(&s, p)) return;
    const bool bw = BWdrawing >= 1;
    const platform::FColor line = bw ? ViewGrey(kVectorSunGrey) : ViewFColor(sunColour());
    context.setLineWidth(kVectorSunWidth);
    context.setStrokeColor(line);
    context.setFillColor(line);
    const Point3D world[2] = {{0, 0, 0}, {s.x, s.y, 0.0f}};
    float o[2], foot[2];
    Point3D v;
    myTransform(&world[0], &v);
    ClipPt3Df(&v, o);
    myTransform(&world[1], &v);
    ClipPt3Df(&v, foot);
    context.beginPath();
    context.pathMoveTo(o[0], o[1]);
    context.pathLineTo(p[0], p[1]);
    context.pathLineTo(foot[0], foot[1]);
    context.closePath();
    context.strokePath();
    // The dot is a path of its own because its fill differs from the line colour unless drawing is
    // black and white.
    context.setFillColor(bw ? ViewGrey(kVectorSunGrey) : platform::FColor{1, 0, 0, 1});
    context.beginPath();
    ViewVectorEllipse(context, p[0] - kSunDot, p[1] - kSunDot, 2 * kSunDot, 2 * kSunDot);
    context.fillPath();
}

int32_t DrawTracedBeam() {
    if (!bpath || !(beamViewFlag & kBeamShow)) return 0;
    const int32_t gammaStep = beamViewStep[0], planeStep = beamViewStep[1];
    // A step of 0 would divide by zero in firstFrom and keep the loops from advancing.
    if (gammaStep < 1 || planeStep < 1) return 0;
    platform::Canvas &canvas = platform::currentCanvas();
    const int32_t firstPlane = std::max<int32_t>(beamViewRect.left, 0);
    const int32_t lastPlane = std::min<int32_t>(beamViewRect.right, kRayPlanes - 1);
    const int32_t firstGamma = std::max<int32_t>(beamViewRect.top, 0);
    const int32_t lastGamma = std::min<int32_t>(beamViewRect.bottom, kRayGammas - 1);
    // Indices below 0 are stepped over, not moved: the first drawn index keeps the step's phase.
    const auto firstFrom = [](int32_t start, int32_t first, int32_t step) {
        // Rounds the missing distance up to whole steps: start -25 with step 10 needs 3 steps and
        // begins at 5, not at 0.
        return start >= first ? start : start + (first - start + step - 1) / step * step;
    };
    for (int32_t c = firstFrom(beamViewRect.left, firstPlane, planeStep); c <= lastPlane; c += planeStep) {
        // A plane and the one az180 further on get the same colour, since the offset is taken off
        // before the lookup.
        canvas.foreColor(CGDC2RGB(PrintCol[std::clamp<int32_t>(c < az180 ? c : c - az180, 0, 17)]));
        for (int32_t g = firstFrom(beamViewRect.top, firstGamma, gammaStep); g <= lastGamma; g += gammaStep) {
            const TracedRay &ray = bpath[c][g];
            if (!rayValid(ray) || !rayShown(ray)) continue;
            // Limited to the first half of the planes, so that c + az180 is the partner and stays
            // inside the table. The partner is drawn when this ray passes the filters; its own are
            // not consulted.
            if ((beamViewFlag & kBeamOppositePlane) && c < az180 && c + az180 < kRayPlanes)
                drawRay(bpath[c + az180][g]);
            drawRay(ray);
        }
    }
    canvas.foreColor(kViewBlack);
    return 0;
}

// Repeats the initial values of the globals at the top, so a changed default has to be changed in
// both places.
void Symbols_Reset() {
    beamViewRect = Rect{0, 0, 180, 17};
    beamViewStep[0] = 10;
    beamViewStep[1] = 18;
    beamViewNref = 0;
    beamViewAngle[0] = 180;
    beamViewAngle[1] = 0;
    beamViewElem[0] = beamViewElem[1] = 1;
    beamViewFlag = kBeamShow | kBeamOppositePlane;
}
