// Stand-in document state of the shell.
#include "shell/document.h"
#include "shell/document_testhooks.h"

#include <cstdio>
#include <cstring>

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

void Document_Reset() {
    OpnFileRef.clear();
    window = MainWindowContent{600, 800, Point{60, 40}};
    title.clear();
}
