// The result overlay picture: the layers of the result view in their order.
#include "results/resultview.h"

#include "platform/canvas.h"
#include "results/cellcolour.h"
#include "results/isolines.h"
#include "results/labelplacement.h"
#include "results/legend.h"
#include "results/modemap.h"
#include "results/resultdraw.h"
#include "results/resultlegend.h"
#include "results/surfaceview.h"
#include "tunnel/tunnelplot.h"
#include "view/view.h"
#include "view/viewdraw.h"
#include "view/viewparts.h"
#include "view/viewsettings.h"

#include <cfloat>

namespace {

bool tunnelDiagram() {
    const uint32_t word = ModeMap[kModeMapIsolines];
    return (word & kModeMapOn) && (word & kQtyTunnel);
}

bool surfaceLayer() {
    return (ModeMap[kModeMapColour] & kModeMapOn) || (ModeMap[kModeMapLabels] & kModeMapOn);
}

bool isolineLayer() {
    return (ModeMap[kModeMapIsolines] & kModeMapOn) != 0;
}

// The value labels and the isolines' level labels of a face are written on the face: none runs
// past its edges into the ruler, the scale and legend texts under the drawing or off the view.
void confineLabelsToTheFace() {
    TextBox face;
    LabelPlacement *placement = ResultLabelPlacement();
    if (placement && SelectedFaceScreenBox(&face)) placement->confine(face);
}

} // namespace

int32_t IResult2Pict(int32_t kind, int32_t element, int32_t side) {
    Point3D bounds[2] = {{FLT_MAX, FLT_MAX, 0.0f}, {-FLT_MAX, -FLT_MAX, 0.0f}};
    // The automatic scale spans the range of the surface shown, not that of the whole model.
    FitSaturationToSurface(kind, element, side);
    ForgetResultLegendFrame();
    platform::Canvas &c = platform::currentCanvas();
    if (tunnelDiagram()) {
        Tunnel_PlotResults(c, static_cast<uint16_t>(element));
        c.penNormal();
        c.foreColor(kViewBlack);
        return 0;
    }
    // The value labels come after the isolines, each where no level label or value label already
    // stands; the legend text keeps off the scale text.
    ResultLabelScope labels;
    // An Esc pressed while the cells are drawn also leaves out the isolines (a drawing of the
    // whole view, begun before, counts from its own beginning).
    ResultEscScope esc;
    confineLabelsToTheFace();
    if (surfaceLayer()) ViewSing(bounds);
    if (isolineLayer()) CurveIsolux(nullptr);
    DrawDeferredValueLabels();
    c.penMode(platform::PenMode::Or);
    c.textFont(myTxFont);
    c.textSize(myTxSize);
    c.textFace(myTxFace);
    c.foreColor(kViewBlack);
    DrawCentroids();
    ProjectElements(bounds);
    DrawRuler(side, bounds);
    DrawScale(View & kViewOtherSide, View & kViewQuarterTurn, bounds, scale4copy);
    DrawResultLabels(View & kViewOtherSide, View & kViewQuarterTurn, bounds);
    c.penMode(platform::PenMode::Copy);
    c.penNormal();
    c.foreColor(kViewBlack);
    return 0;
}

void qzIResult2Pict(platform::Canvas &context, int32_t kind, int32_t element, int32_t side) {
    Point3D bounds[2] = {{FLT_MAX, FLT_MAX, 0.0f}, {-FLT_MAX, -FLT_MAX, 0.0f}};
    FitSaturationToSurface(kind, element, side);
    if (tunnelDiagram()) {
        Tunnel_PlotResults(context, static_cast<uint16_t>(element));
        return;
    }
    ResultLabelScope labels;
    ResultEscScope esc;
    confineLabelsToTheFace();
    if (surfaceLayer()) qzViewSing(context, bounds);
    if (isolineLayer()) qzCurveIsolux(context);
    DrawDeferredValueLabels();
    qzDrawCentroids(context);
    qzProjectElements(context, bounds);
    qzDrawRuler(context, side, bounds);
    qzDrawScale(context, View & kViewOtherSide, View & kViewQuarterTurn, bounds, scale4copy);
    qzDrawResultLabels(context, View & kViewOtherSide, View & kViewQuarterTurn, bounds);
}
