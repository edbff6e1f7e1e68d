// The redraw pipeline of the main view: mode and port bookkeeping, the projection step, the
// recording of the cached pictures and their replay.
#include "view/view.h"

#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "input/hittest.h"
#include "input/regions.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "platform/canvas.h"
#include "platform/mainwindow.h"
#include "platform/picturecache.h"
#include "results/cellcolour.h"
#include "results/modemap.h"
#include "results/resultdraw.h"
#include "results/resultview.h"
#include "shell/document.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/menus.h"
#include "view/grid.h"
#include "view/symbols.h"
#include "view/viewparts.h"
#include "view/viewsettings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

int32_t View = 0;
float SezMin = -100.0f;
float SezMax = 100.0f;
float ClipNear = -100.0f;
Point3D drawBounds[2] = {{FLT_MAX, FLT_MAX, 0.0f}, {-FLT_MAX, -FLT_MAX, 0.0f}};
int16_t myTxFont = 3;
int16_t myTxSize = 10;
uint8_t myTxFace = 0;
ViewPicture WPic0;
ViewPicture WPic1;
ViewPicture WPic2;
ViewPicture WPic2Probe;

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
// Depth range of a view without visible points.
constexpr float kEmptySezMin = -100.0f;
constexpr float kEmptySezMax = 100.0f;
// Margin of SezMin and SezMax beyond the nearest and farthest visible point (view units).
constexpr float kSezMargin = 10.0f;
// Distance along a face's plane axes to the points that give its plane in view space (cm).
constexpr float kSideAxisLength = 10000.0f;
// Margin around what a plan or result picture drew, and the room kept right of it (pixels).
constexpr int16_t kCropMargin = 2;
constexpr int16_t kCropRightRoom = 25;
// Width of the section slider left of the horizontal scroll bar (pixels).
constexpr int32_t kSectionSliderWidth = 150;
// Value returned by the update handler.
constexpr int32_t kUpdateHandled = -5;

bool planOrResult(int32_t flags) {
    return (flags & (kViewPlan | kViewResult)) != 0;
}

// The cached picture of a mode: the result view wins over the plan drawing, as in the redraw.
ViewPicture &pictureOf(int32_t flags) {
    if (flags & kViewResult) return WPic2;
    if (flags & kViewPlan) return WPic1;
    return WPic0;
}

// The background of the view: the palette colour BckgColor in the 3D view drawn in colours,
// white otherwise.
RGBColor backgroundOf(int32_t flags) {
    if (planOrResult(flags) || BWdrawing > 0) return kWhite;
    return PaletR[std::clamp<int32_t>(BckgColor, 0, 255)];
}

bool surfaceExists(int32_t kind, int32_t element) {
    if (kind == kKindFace) return element >= 1 && element <= NFace;
    return kind == kKindObjt && element >= 1 && element <= NObjt;
}

// Face use of a surface: a face's use word, an object's low 16 bits sign-extended.
int32_t faceUse(int32_t kind, int32_t element) {
    if (!surfaceExists(kind, element)) return 0;
    return kind == kKindFace ? Face[element].user : ObjtUseCode(Objt[element]);
}

// The result view's flags adjusted to its one selected surface: a surface seen from its down side
// (negative use) is mirrored, one with a positive use is not; a calculation grid shows outlined
// instead of painted patches and never the luminance. With no single surface selected (two faces,
// as the ratio of two grids) there is no use to adjust to and the flags stay.
int32_t adjustToSurface(int32_t flags) {
    int32_t type;
    if (ActiveCount(kKindFace) == 1 && surfaceExists(kKindFace, actF[1]))
        type = faceUse(kKindFace, actF[1]);
    else if (ActiveCount(kKindObjt) == 1 && surfaceExists(kKindObjt, actO[1]))
        type = faceUse(kKindObjt, actO[1]);
    else
        return flags;
    if (type > 0) flags &= ~kViewOtherSide;
    if (type < 0) flags |= kViewOtherSide;
    if (IsCalcGridUse(type)) {
        ModeMap[kModeMapColour] &= ~kMapFromLuminance;
        if (flags & kViewPaintedResults) flags = (flags & ~kViewPaintedResults) | kViewOutlined;
    }
    return flags;
}

// The fixed orientation of the plan and result port: the images of the world x, y and z axes,
// by the other-side bit and the quarter-turn bit.
void orientPlanPort(int32_t flags) {
    struct Axes {
        Point3D x, y, z;
    };
    static constexpr Axes kAxes[2][2] = {
        // other side clear: not turned, turned
        {{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}},
        // other side set
        {{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{0, 1, 0}, {-1, 0, 0}, {0, 0, -1}}},
    };
    const Axes &a = kAxes[(flags & kViewOtherSide) ? 1 : 0][(flags & kViewQuarterTurn) ? 1 : 0];
    Sys3D &s = thePort3D0.sys;
    s.XX = a.x.x, s.XY = a.x.y, s.XZ = a.x.z;
    s.YX = a.y.x, s.YY = a.y.y, s.YZ = a.y.z;
    s.ZX = a.z.x, s.ZY = a.z.y, s.ZZ = a.z.z;
    thePort3D0.eyeIN.z = std::fabs(thePort3D0.eyeIN.z);
}

// Where the section slider stands, 0 at its minimum to 1 at its maximum.
float sectionFraction() {
    const int32_t span = Sscr.maximum - Sscr.minimum;
    if (span <= 0) return 1.0f;
    const float f = static_cast<float>(Sscr.value - Sscr.minimum) / static_cast<float>(span);
    return std::clamp(f, 0.0f, 1.0f);
}

// The side of the plane through three view-space points on which the eye (the view origin) lies.
int32_t eyeSide(const Point3D &o, const Point3D &x, const Point3D &y) {
    Sys3D s;
    SetLocUCS(&s, &o, &x, &y);
    const Point3D eye{0.0f, 0.0f, 0.0f};
    return Pt3DinHalfSpace(&eye, &s.ZX, 0.0f);
}

bool ownerVisible(const MINI &m) {
    if (m.ownT == kKindObjt) return m.ownN >= 1 && m.ownN <= NObjt && Objt[m.ownN].vis;
    if (m.ownT == kKindSorg) return m.ownN >= 1 && m.ownN <= NSorg && Sorg[m.ownN].vis;
    return false;
}

bool projectedPoint(uint16_t p) {
    return p >= 1 && p <= NPunt && p < PtTr.size();
}

// The drawing of the mode's content, on the current canvas.
void drawContent(int32_t kind, int32_t element) {
    platform::Canvas &canvas = platform::currentCanvas();
    if (View & kViewResult) {
        // The display words follow the surface shown; with no surface selected there is none to
        // follow and they stay as they are.
        if (surfaceExists(kind, element)) AdjustModeMap(ModeMap, faceUse(kind, element));
        IResult2Pict(kind, element, (View & kViewOtherSide) ? 1 : 0);
    } else if (View & kViewPlan) {
        // The plan is laid out in the world frame.
        DoUCS(0);
        SetViewUCS(&ViewUCS);
        canvas.foreColor(kBlack);
        DrawCentroids();
        DrawGlobalUCS();
        ProjectElements(drawBounds);
        DrawRuler(View & kViewOtherSide, drawBounds);
        DrawScale(View & kViewOtherSide, View & kViewQuarterTurn, drawBounds, scale4copy);
    } else if (ViewAll() == 0) {
        Griglia(Grid);
        DrawModelElements();
        DrawSun3D();
        DrawTracedBeam();
    }
    canvas.penNormal();
    canvas.foreColor(kBlack);
}

// The state a drawing of the view starts from: clipped to the view, a normal black pen on the
// view's background colour, the view's text settings.
void startDrawing(platform::Canvas &canvas, const Rect &view, const RGBColor &back) {
    canvas.clipRect(view);
    canvas.penNormal();
    canvas.foreColor(kBlack);
    canvas.backColor(back);
    canvas.textFont(myTxFont);
    canvas.textSize(myTxSize);
    canvas.textFace(myTxFace);
}

// The picture to record the mode into: the mode's last picture emptied and given the view's frame
// (its storage is kept, so a redraw of a large model allocates nothing new), else a new one.
ViewPicture reusablePicture(ViewPicture &last, const Rect &view) {
    if (last) {
        ViewPicture picture = std::move(last);
        picture->clear();
        picture->setFrame(view);
        return picture;
    }
    return std::make_unique<platform::DisplayList>(view);
}

// What a plan or result picture drew, widened by the margin and the room on the right; false when
// it drew nothing.
bool cropFrame(const platform::DisplayList &picture, Rect *frame) {
    const Rect b = picture.bounds();
    if (b.right <= b.left || b.bottom <= b.top) return false;
    const auto widen = [](int v, int d) { return PixelToInt16(static_cast<double>(v) + d); };
    frame->top = widen(b.top, -kCropMargin);
    frame->left = widen(b.left, -kCropMargin);
    frame->bottom = widen(b.bottom, kCropMargin);
    frame->right = widen(b.right, kCropMargin + kCropRightRoom);
    return true;
}

} // namespace

void DrawModelElements() {
    DrawFace(0);
    DrawObjt(0);
    DrawSorg(0);
    DrawLine(0);
    DrawPlin(0);
    DrawCamr(0);
}

void myTransform(const Point3D *p, Point3D *out) {
    if (View & kViewResult) {
        Point3D local;
        PtToLocal(&local, p, &World);
        Transform(local.x, local.y, local.z, out);
    } else {
        Transform(p->x, p->y, p->z, out);
    }
}

int32_t PrepareView() {
    Set3DSpace(&thePort3D);
    const float fraction = sectionFraction();

    // Every visible point once: view coordinates, pixel and the depth range.
    float nearest = FLT_MAX, farthest = -FLT_MAX;
    bool anyVisible = false;
    const std::size_t last = std::min({static_cast<std::size_t>(std::max(NPunt, 0)), PtWd.size() - 1,
                                       PtTr.size() - 1, Pt2D.size() - 1, PtON.size() - 1});
    for (std::size_t i = 1; i <= last; ++i) {
        if (!PtON[i]) continue;
        Point3D &v = PtTr[i];
        myTransform(&PtWd[i], &v);
        if (v.z < nearest) nearest = v.z;
        if (v.z > farthest) farthest = v.z;
        ClipPt3D(&v, &Pt2D[i]);
        anyVisible = true;
    }

    // The side of every visible face and of every mini-face of a visible owner that the eye sees.
    for (int32_t k = 1; k <= NFace; ++k) {
        FACE &f = Face[k];
        if (!f.vis) continue;
        const Point3D origin{f.ucs.OX, f.ucs.OY, f.ucs.OZ};
        const Point3D xAxis{f.ucs.XX, f.ucs.XY, f.ucs.XZ}, yAxis{f.ucs.YX, f.ucs.YY, f.ucs.YZ};
        Point3D onX, onY, o, x, y;
        RefPt3D(&onX, &origin, &xAxis, kSideAxisLength);
        RefPt3D(&onY, &origin, &yAxis, kSideAxisLength);
        myTransform(&origin, &o);
        myTransform(&onX, &x);
        myTransform(&onY, &y);
        f.side = eyeSide(o, x, y);
    }
    for (int32_t m = 1; m <= NMini; ++m) {
        MINI &mf = Mini[m];
        if (!ownerVisible(mf)) continue;
        if (!projectedPoint(mf.n1) || !projectedPoint(mf.n2) || !projectedPoint(mf.n3)) continue;
        mf.side = eyeSide(PtTr[mf.n1], PtTr[mf.n2], PtTr[mf.n3]);
    }

    // Without a visible point the range of an empty model (a model whose layers are all hidden
    // would otherwise put the section plane at an infinite depth).
    if (anyVisible) {
        SezMax = farthest + kSezMargin;
        SezMin = nearest - kSezMargin;
    } else {
        SezMax = kEmptySezMax;
        SezMin = kEmptySezMin;
    }
    ClipNear = SezMax - (SezMax - SezMin) * fraction;
    thePort3D.near = ClipNear;
    return 1;
}

int32_t DrawView(int32_t viewFlags, int32_t record) {
    // The drawing begins here: an Esc pressed from now on stops the result view's layers (the
    // preparation below takes a while on a fine grid too).
    ResultEscScope esc;
    // The surface of the result view: the first selected face, else the first selected object.
    const bool faceSelected = ActiveCount(kKindFace) > 0;
    const int32_t kind = faceSelected ? kKindFace : kKindObjt;
    const int32_t element = faceSelected ? actF[1] : (ActiveCount(kKindObjt) > 0 ? actO[1] : 0);

    drawBounds[0] = Point3D{FLT_MAX, FLT_MAX, 0.0f};
    drawBounds[1] = Point3D{-FLT_MAX, -FLT_MAX, 0.0f};
    WPic2Probe.reset();
    // The colour scale of the results at hand, unless the user has fixed it.
    FitSaturationToResults();
    if (EnumElements & kEnumLuminaires) IndexSorg();
    if (viewFlags & kViewResult) viewFlags = adjustToSurface(viewFlags);

    // Park the port shown so far in its mode's port, orient the plan port, take the new mode's.
    if (planOrResult(View))
        thePort3D0 = thePort3D;
    else
        thePort3D3 = thePort3D;
    orientPlanPort(viewFlags);
    thePort3D = planOrResult(viewFlags) ? thePort3D0 : thePort3D3;
    View = viewFlags;

    PrepareView();
    MakeRgns();
    SetViewUCS(&ViewUCS);

    platform::Canvas &window = platform::currentCanvas();
    const Rect view = thePort3D.vRect;
    const RGBColor back = backgroundOf(View);
    // On the window the drawing made over the view so far goes (highlight, rubber bands, prompt),
    // and the paint shows the recorded picture: it is not drawn a second time over itself.
    const bool onWindow = platform::isMainViewFeedback(window);
    if (onWindow) platform::clearMainViewFeedback();
    window.noClip();
    window.penNormal();
    window.backColor(back);
    if (!onWindow || !record) window.eraseRect(view);

    if (record) {
        ViewPicture picture = reusablePicture(pictureOf(View), view);
        {
            platform::CurrentCanvasScope scope(*picture);
            startDrawing(*picture, view, back);
            drawContent(kind, element);
        }
        // Plan and result pictures keep only what they drew, so that printing and exports carry
        // no empty margins.
        Rect frame;
        if (planOrResult(View) && cropFrame(*picture, &frame)) picture->setFrame(frame);
        if (!onWindow) picture->replay(window);
        pictureOf(View) = std::move(picture);
    } else {
        startDrawing(window, view, back);
        drawContent(kind, element);
    }

    DrawControls();
    SetMenus();
    if (DrawViewHighlightsSelection(View)) SelectRgn(0, 0);
    return 0;
}

bool DrawViewHighlightsSelection(int32_t viewFlags) {
    return !planOrResult(viewFlags);
}

namespace {
// What the window shows over its background, in order: the mode's picture (else the 3D view's)
// and, over a result picture, the probe's layer; null where there is none.
std::vector<const platform::DisplayList *> shownPictures() {
    const ViewPicture &own = pictureOf(View);
    return {own ? own.get() : WPic0.get(), (View & kViewResult) ? WPic2Probe.get() : nullptr};
}

// The pixels the window's paint copies the view's pictures from.
platform::PictureCache &viewPixels() {
    static platform::PictureCache cache;
    return cache;
}
} // namespace

int32_t UpdateMainWindow() {
    platform::Canvas &window = platform::currentCanvas();
    if (platform::isMainViewFeedback(window)) {
        // Outside a paint: the view shows its pictures again without what was drawn over them
        // (rubber bands, the prompt), as a redraw leaves it: with the selection highlighted, so
        // that a command given up after a dialog (an import, an export, a scale) leaves the
        // selection shown.
        platform::clearMainViewFeedback();
        window.noClip();
        window.penNormal();
        DrawControls();
        platform::invalidateMainView();
        if (DrawViewHighlightsSelection(View)) SelectRgn(0, 0);
        return kUpdateHandled;
    }
    window.noClip();
    window.penNormal();
    window.backColor(backgroundOf(View));
    window.eraseRect(thePort3D.vRect);
    DrawControls();
    window.clipRect(thePort3D.vRect);
    if (!(View & kViewOpenGL))
        for (const platform::DisplayList *picture : shownPictures())
            if (picture) picture->replay(window);
    return kUpdateHandled;
}

int32_t PaintMainView(platform::RasterCanvas &window) {
    const Rect view = thePort3D.vRect;
    const bool holdsCanvas =
        view.top <= 0 && view.left <= 0 && view.bottom >= window.height() && view.right >= window.width();
    if (!holdsCanvas || (View & kViewOpenGL)) {
        platform::CurrentCanvasScope scope(window);
        return UpdateMainWindow();
    }
    const RGBColor back = backgroundOf(View);
    window.backColor(back);
    window.eraseRect(view);
    DrawControls();
    viewPixels().draw(shownPictures(), window, back);
    return kUpdateHandled;
}

void UpdateOffscreen() {
    auto *raster = dynamic_cast<platform::RasterCanvas *>(&platform::currentCanvas());
    if (!raster) {
        // With no canvas current (a tool outside a paint) what was drawn reached no window: the
        // element a tool added or changed is in the model only. The view's picture is recorded
        // again from the model, and the window shows it, without waiting for a regeneration. A
        // window without pixels of its own leaves the picture alone.
        platform::Canvas *current = platform::setCurrentCanvas(nullptr);
        platform::setCurrentCanvas(current);
        if (current == nullptr) DrawView(View, 1);
        return;
    }
    const Rect view = thePort3D.vRect;
    const int left = std::max<int>(view.left, 0), top = std::max<int>(view.top, 0);
    const int right = std::min<int>(view.right, raster->width());
    const int bottom = std::min<int>(view.bottom, raster->height());
    if (right <= left || bottom <= top) return;

    auto image = std::make_shared<platform::ImagePixels>(
        platform::cropPixels(raster->pixels(), left, top, right, bottom));

    auto picture = std::make_unique<platform::DisplayList>(view);
    picture->clipRect(view);
    picture->drawImage(std::move(image), left, top, right - left, bottom - top);
    pictureOf(View) = std::move(picture);
}

void GrowMainWindow(int32_t height, int32_t width) {
    // Held to the main display from the content's top-left corner.
    const Point corner = MainWindow_Content().topLeft;
    const auto fit = [](int32_t size, float displayEnd, int16_t from) {
        return std::max<int32_t>(0, std::min<int32_t>(size, static_cast<int32_t>(displayEnd) - from));
    };
    height = fit(height, ScrBound[1] + ScrBound[3], corner.v);
    width = fit(width, ScrBound[0] + ScrBound[2], corner.h);
    SizeMainWindow(width, height);
    AssignRects();
    // The bars go along the content's edges as the window now has them, as the view rectangle
    // does: a window that keeps a larger minimum than the display leaves room for (or a window
    // system that sized it otherwise) would else show them inside the view.
    const MainWindowContent content = MainWindow_Content();
    height = content.height;
    width = content.width;

    const auto place = [](ScrollControl &c, int32_t left, int32_t top, int32_t w, int32_t h) {
        c.bounds = Rect{PixelToInt16(top), PixelToInt16(left), PixelToInt16(top + std::max<int32_t>(h, 0)),
                        PixelToInt16(left + std::max<int32_t>(w, 0))};
        c.visible = true;
    };
    const int32_t barTop = height - kScrollBarSize;
    place(Sscr, LeftEdge, barTop, Sscr.bounds.right - Sscr.bounds.left, Sscr.bounds.bottom - Sscr.bounds.top);
    place(Hscr, LeftEdge + kSectionSliderWidth, barTop,
          width - LeftEdge - kScrollBarSize - kSectionSliderWidth, kScrollBarSize);
    place(Vscr, width - kScrollBarSize, 0, kSliderBarSize, height - kScrollBarSize);
}

void ShowModelViewForInput() {
    if (View & kViewPaintedResults)
        DrawView(View & ~kViewPaintedResults, 0);
    else if (View & kViewPlan)
        DrawView(View & ~kViewPlan, 0);
    else
        PrepareView();
}

void View_Reset() {
    View = 0;
    SezMin = kEmptySezMin;
    SezMax = kEmptySezMax;
    ClipNear = kEmptySezMin;
    drawBounds[0] = Point3D{FLT_MAX, FLT_MAX, 0.0f};
    drawBounds[1] = Point3D{-FLT_MAX, -FLT_MAX, 0.0f};
    WPic0.reset();
    WPic1.reset();
    WPic2.reset();
    WPic2Probe.reset();
    viewPixels().clear();
}
