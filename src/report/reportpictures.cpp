// Pictures of the report and the report command (see reportpictures.h).
#include "report/reportpictures.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/tables.h"
#include "fGraf3D/3d.h"
#include "input/selection.h"
#include "platform/canvas.h"
#include "report/reportrun.h"
#include "report/reportrun_internal.h"
#include "report/reportsettings.h"
#include "report/reportview.h"
#include "results/modemap.h"
#include "results/resultpicture.h"
#include "results/surfaceview.h"
#include "shell/alerts.h"
#include "shell/document.h"
#include "shell/globals.h"
#include "support/prefs.h"
#include "support/unicode.h"
#include "view/view.h"
#include "view/viewexport.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <unistd.h>

void SelectEverythingForPlan() {
    const struct {
        int32_t kind, count;
    } kinds[] = {{kKindFace, NFace}, {kKindObjt, NObjt}, {kKindSorg, NSorg},
                 {kKindLine, NLin_}, {kKindPlin, NPlin}, {kKindCamr, NCamr}};
    ClearSelection();
    for (const auto &k : kinds) {
        if (ResizeActiveH(k.kind, k.count) != 0) continue;
        ActiveList &list = *ActiveListOf(k.kind);
        for (int32_t n = 1; n <= k.count; ++n)
            list[static_cast<std::size_t>(n)] = n;
    }
    std::stable_partition(actF.begin() + 1, actF.end(),
                          [](int32_t f) { return IsCalcGridUse(Face[f].user); });
}

namespace {

// Everything the drawing of a picture changes that the program shows or keeps: the view mode and
// its ports, the selection, the display mode, the result view's surface and the cached pictures.
// Put back on destruction, and the current mode prepared again (points, regions, section plane)
// without recording a picture.
class ViewStateKeeper {
public:
    ViewStateKeeper()
        : view_(View), port_(thePort3D), port0_(thePort3D0), port3_(thePort3D3), pic0_(std::move(WPic0)),
          pic1_(std::move(WPic1)), pic2_(std::move(WPic2)), probe_(std::move(WPic2Probe)) {
        std::memcpy(modeMap_, ModeMap, sizeof modeMap_);
        std::memcpy(resultE_, resultE, sizeof resultE_);
        std::memcpy(resultR_, resultR, sizeof resultR_);
    }
    ~ViewStateKeeper() {
        selection_.Restore();
        std::memcpy(ModeMap, modeMap_, sizeof modeMap_);
        std::memcpy(resultE, resultE_, sizeof resultE_);
        std::memcpy(resultR, resultR_, sizeof resultR_);
        thePort3D0 = port0_;
        thePort3D3 = port3_;
        thePort3D = port_;
        View = view_;
        {
            platform::DisplayList scratch(thePort3D.vRect);
            platform::CurrentCanvasScope scope(scratch);
            DrawView(view_, 0);
        }
        thePort3D0 = port0_;
        thePort3D3 = port3_;
        thePort3D = port_;
        WPic0 = std::move(pic0_);
        WPic1 = std::move(pic1_);
        WPic2 = std::move(pic2_);
        WPic2Probe = std::move(probe_);
    }
    ViewStateKeeper(const ViewStateKeeper &) = delete;
    ViewStateKeeper &operator=(const ViewStateKeeper &) = delete;

private:
    int32_t view_;
    Port3D port_, port0_, port3_;
    ViewPicture pic0_, pic1_, pic2_, probe_;
    SavedSelection selection_;
    uint32_t modeMap_[3];
    int32_t resultE_[3];
    int16_t resultR_[4];
};

// A temporary picture file in folder, removed when it goes.
class TempPicture {
public:
    explicit TempPicture(const std::string &folder) {
        static std::atomic<int> serial{0};
        path_ = (std::filesystem::path(folder) /
                 (".report-drawing-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".png"))
                    .string();
    }
    ~TempPicture() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    TempPicture(const TempPicture &) = delete;
    TempPicture &operator=(const TempPicture &) = delete;
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

ReportPicture planPicture(const std::string &folder) {
    const int32_t flags = kViewPlan | kViewOutlined | (View & (kViewOtherSide | kViewQuarterTurn));
    SelectEverythingForPlan();
    Port3D port = (View & (kViewPlan | kViewResult)) ? thePort3D : thePort3D0;
    const Rect frame{0, 0, static_cast<int16_t>(kReportDrawnHeight), static_cast<int16_t>(kReportDrawnWidth)};
    if (!ViewPortUsable(port)) InitGraf3D(&port, &frame);
    ViewPort(&port, &frame);
    Set3DSpace(&port);
    FitPlanToDrawing(&port, flags);
    const TempPicture temp(folder);
    std::string error;
    if (!WriteViewPicture(temp.path(), port, kReportDrawnWidth, kReportDrawnHeight, flags, &error)) return {};
    return ReadReportPicture(temp.path());
}

ReportPicture resultPicture(const std::string &folder) {
    const int32_t face = QualityReferenceFace().face;
    if (NReflex < 1 || face < 1) return {};
    const TempPicture temp(folder);
    std::string error;
    if (!WriteResultPicture(temp.path(), face, kReportDrawnWidth, kReportDrawnHeight, &error)) return {};
    return ReadReportPicture(temp.path());
}

} // namespace

ReportPicture PictureOfDisplayList(const platform::DisplayList *picture) {
    ReportPicture out;
    if (!picture) return out;
    const Rect r = picture->bounds();
    // The picture is drawn from the origin of its frame, as the view drew it.
    const int w = std::min<int>(r.right, kReportPictureMaxSide);
    const int h = std::min<int>(r.bottom, kReportPictureMaxSide);
    if (r.right <= r.left || r.bottom <= r.top || w <= 0 || h <= 0) return out;
    platform::RasterCanvas canvas(w, h);
    picture->replay(canvas);
    if (!canvas.encodePng(&out.png)) return ReportPicture{};
    out.width = w;
    out.height = h;
    return out;
}

void DrawMissingReportPictures(ReportOptions *options, const std::string &folder) {
    // The captions and legends drawn into the pictures in the report's language.
    const ReportLanguageScope language;
    // The template's picture of the 3D view, with the results once there are results, and
    // without the selection, whose inverted colours would not be those of the legend.
    if (options->view.empty() && options->rtf) {
        const ViewStateKeeper keep;
        const SelectionSetAside withoutSelection;
        options->view = ReportViewPicture(folder);
    }
    // Only the pictures of the sections the report writes: the plan in the luminaire section, the
    // result view in the quality section.
    if (options->plan.empty() && FilterExpo[kExpoSorg] && NSorg > 0) {
        const ViewStateKeeper keep;
        options->plan = planPicture(folder);
    }
    if (options->result.empty() && FilterExpo[kExpoQuality] && NReflex > 0) {
        const ViewStateKeeper keep;
        options->result = resultPicture(folder);
    }
}

int32_t ExportReportTo(const std::string &path) {
    ReportOptions options;
    // The plan is never the plan view's cached picture: that shows the model as it was when the
    // plan view was last drawn (an empty model, before the room was drawn or the project opened).
    // It is drawn for the report from the model the report lists.
    options.result = PictureOfDisplayList(WPic2.get());
    const int32_t status = ExportAllTEXT(path, options, [&path](ReportOptions *o) {
        // The result view as the designer sees it speaks the language of the windows: a report in
        // another language draws its own.
        if ((expLanguage == 1 ? 1 : 0) != ProgramReportLanguage()) o->result = ReportPicture{};
        DrawMissingReportPictures(
            o, std::filesystem::absolute(std::filesystem::path(path)).parent_path().string());
    });
    if (status != 0 && status != 1) NoteAlertKeyParam("ReportFailed", path);
    return status;
}
