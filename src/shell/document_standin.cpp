// Stand-in document state of the shell.
#include "shell/document_standin.h"

#include <cstdio>
#include <cstring>

int32_t NView = 0;
char ViewName[kMaxViews][kNameSize] = {};
char LyerName[256][kNameSize] = {};
int32_t FloatSnap = 1;
std::string OpnFileRef;
float ScrBound[4] = {0, 0, 1920, 1080};

namespace {
MainWindowContent window = {600, 800, Point{60, 40}};
std::string title;
} // namespace

int16_t GetMBarHeight() {
    return 22;
}

MainWindowContent MainWindow_Content() {
    return window;
}

void MainWindow_Place(Point topLeft, int32_t height, int32_t width) {
    window.topLeft = topLeft;
    window.height = height;
    window.width = width;
}

void SetWindTitle(const char *name) {
    title = name ? name : "";
}

const char *WindTitle() {
    return title.c_str();
}

void DocumentStandin_Reset() {
    NView = 0;
    std::memset(ViewName, 0, sizeof ViewName);
    std::memset(LyerName, 0, sizeof LyerName);
    for (int n = 0; n < 6; ++n)
        std::snprintf(LyerName[n], kNameSize, "%d", n);
    FloatSnap = 1;
    OpnFileRef.clear();
    window = MainWindowContent{600, 800, Point{60, 40}};
    title.clear();
}
