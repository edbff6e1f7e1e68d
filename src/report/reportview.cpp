// The report's picture of the 3D view (see reportview.h).
#include "report/reportview.h"

#include "calc/resultgrids.h"
#include "fGraf3D/3d.h"
#include "report/reportrun.h"
#include "shell/globals.h"
#include "view/view.h"
#include "view/viewexport.h"

#include <atomic>
#include <filesystem>
#include <system_error>
#include <unistd.h>

int32_t ReportViewFlags() {
    int32_t flags = View & ~(kViewPlan | kViewResult | kViewOpenGL | kViewPaintedResults | kViewOutlined);
    if (NReflex > 0) flags |= kViewPaintedResults;
    return flags;
}

ReportPicture ReportViewPicture(const std::string &folder) {
    Port3D port = (View & (kViewPlan | kViewResult)) ? thePort3D3 : thePort3D;
    if (!ViewPortUsable(port)) {
        port = thePort3D3;
        port.sys = ViewSet[0].sys;
        port.eyeIN = ViewSet[0].eyeIN;
        port.eye = ViewSet[0].eye;
        port.zoom = ViewSet[0].zoom;
    }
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
