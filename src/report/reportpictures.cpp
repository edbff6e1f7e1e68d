// Pictures of the report and the report command (see reportpictures.h).
#include "report/reportpictures.h"

#include "platform/canvas.h"
#include "report/reportrun.h"
#include "shell/alerts.h"
#include "shell/document.h"
#include "support/prefs.h"
#include "support/unicode.h"
#include "view/view.h"

#include <algorithm>
#include <filesystem>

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

int32_t ExportReportTo(const std::string &path) {
    ReportOptions options;
    options.view = PictureOfDisplayList(WPic0.get());
    options.plan = PictureOfDisplayList(WPic1.get());
    options.result = PictureOfDisplayList(WPic2.get());
    const int32_t status = ExportAllTEXT(path, options);
    if (status != 0 && status != 1) NoteAlertKeyParam("ReportFailed", path);
    return status;
}
