// Printing of the view (see print.h).
#include "shell/print.h"

#include "dialogs/dialogframe.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/print.h"
#include "shell/document.h"
#include "shell/globals.h"
#include "support/unicode.h"
#include "view/view.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

int32_t PrAdjust = 0;
int32_t PrCenter = 1;
Rect PrintPrefDlgR = kRectNeverPlaced;

namespace {

using platform::controlID;
using platform::ControlID;

const ControlID kHeader = controlID("head", 3);
const ControlID kFooter = controlID("foot", 4);
const ControlID kFit = controlID("adpt", 5);
const ControlID kCentre = controlID("cent", 6);

// The frame inside the page, pixels from its left and right and from its top and bottom.
constexpr int kFrameInsetH = 15;
constexpr int kFrameInsetV = 30;
// The header's baseline above the frame, the footer's below it; the picture's clip lost at the
// bottom when it is fitted.
constexpr int kHeaderRise = 2;
constexpr int kFooterDrop = 14;
constexpr int kFitClipBottom = 30;
constexpr int16_t kTextSize = 12;
// The largest picture side rasterised for the page, pixels.
constexpr int kMaxPictureSide = 8192;

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

int32_t handler(platform::WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command || e.command != platform::fourCharCode("ok  "))
        return platform::eventNotHandledErr;
    DlgGetText(w, kHeader, PrHeader, sizeof PrHeader);
    DlgGetText(w, kFooter, PrFooter, sizeof PrFooter);
    PrAdjust = platform::controlValue(w, kFit) != 0 ? 1 : 0;
    PrCenter = platform::controlValue(w, kCentre) != 0 ? 1 : 0;
    DlgQuit(w, 1);
    return noErr;
}

// The file name of the project, empty without one.
std::string projectFileName() {
    const std::size_t slash = OpnFileRef.find_last_of('/');
    return slash == std::string::npos ? OpnFileRef : OpnFileRef.substr(slash + 1);
}

// The parts of a header or footer cut at "@": left, centre and (two or more "@") right.
std::vector<std::string> parts(const char *text) {
    std::vector<std::string> out;
    std::string s(text);
    std::size_t from = 0;
    for (std::size_t at = s.find('@'); at != std::string::npos; at = s.find('@', from)) {
        out.push_back(s.substr(from, at - from));
        from = at + 1;
        if (out.size() == 2) {
            // The right part is what follows the last "@".
            out.push_back(s.substr(s.find_last_of('@') + 1));
            return out;
        }
    }
    out.push_back(s.substr(from));
    return out;
}

// The cached picture of the view shown: the plan's or the result view's when shown and made,
// else the 3D view's.
const platform::DisplayList *shownPicture() {
    if ((View & kViewPlan) && WPic1) return WPic1.get();
    if ((View & kViewResult) && WPic2) return WPic2.get();
    return WPic0.get();
}

// The picture's pixels inside its frame (the part at non-negative coordinates); null when there
// are none.
std::shared_ptr<platform::ImagePixels> pictureImage(const platform::DisplayList &picture) {
    const Rect f = picture.portRect();
    const int left = std::max<int>(f.left, 0), top = std::max<int>(f.top, 0);
    const int right = std::min<int>(f.right, kMaxPictureSide),
              bottom = std::min<int>(f.bottom, kMaxPictureSide);
    if (right <= left || bottom <= top) return nullptr;
    platform::RasterCanvas raster(right, bottom);
    picture.replay(raster);
    return std::make_shared<platform::ImagePixels>(
        platform::cropPixels(raster.pixels(), left, top, right, bottom));
}

void drawAt(platform::Canvas &c, int h, int v, const std::string &macRoman) {
    const std::string text = MacRomanToUtf8(TranslateCtrlChars(macRoman));
    c.moveTo(h, v);
    c.drawText(text);
}

int width(platform::Canvas &c, const std::string &macRoman) {
    return c.textWidth(MacRomanToUtf8(TranslateCtrlChars(macRoman)).c_str());
}

} // namespace

int32_t DoPageSetup() {
    return platform::runPageSetup() ? 1 : 0;
}

int32_t PrintPrefDlg() {
    DialogSpec spec;
    spec.windowName = "printPref";
    spec.remembered = &PrintPrefDlgR;
    spec.handler = handler;
    spec.fill = [](platform::WindowRef w) {
        DlgSetText(w, kHeader, PrHeader);
        DlgSetText(w, kFooter, PrFooter);
        platform::setControlValue(w, kFit, PrAdjust != 0 ? 1 : 0);
        platform::setControlValue(w, kCentre, PrCenter != 0 ? 1 : 0);
    };
    spec.focus = kHeader;
    return DlgRun(spec) == 1 ? 0 : 1;
}

void PrintStuff() {
    if (PrintPrefDlg() != 0) return;
    if (!platform::pageFormatExists() && DoPageSetup() == 0) return;
    int first = 1, last = 1;
    if (!platform::runPrintDialog(MacRomanToUtf8(WindTitle()), &first, &last)) return;
    // Exactly one page is printed, whatever range was chosen.
    platform::printPage(MacRomanToUtf8(WindTitle()), [](platform::Canvas &canvas, const Rect &page) {
        platform::CurrentCanvasScope scope(canvas);
        PrintStuff_Do(page);
    });
}

void PrintStuff_Do(const Rect &page) {
    platform::Canvas &c = platform::currentCanvas();
    // 1. The frame.
    const Rect frame{
        static_cast<int16_t>(page.top + kFrameInsetV), static_cast<int16_t>(page.left + kFrameInsetH),
        static_cast<int16_t>(page.bottom - kFrameInsetV), static_cast<int16_t>(page.right - kFrameInsetH)};
    const int fw = frame.right - frame.left, fh = frame.bottom - frame.top;

    // 2. The picture's rectangle, its top-left corner at the frame's.
    const platform::DisplayList *picture = shownPicture();
    Rect pr = frame;
    if (picture != nullptr) {
        const Rect b = picture->portRect();
        int pw = b.right - b.left, ph = b.bottom - b.top;
        // 3. Scaled to the frame: up or down when fitting, else only down.
        if (fw > 0 && fh > 0 && pw > 0 && ph > 0 && (PrAdjust != 0 || pw > fw || ph > fh)) {
            const double s = std::max(static_cast<double>(pw) / fw, static_cast<double>(ph) / fh);
            pw = static_cast<int>(pw / s);
            ph = static_cast<int>(ph / s);
        }
        // 4. Centred.
        int left = frame.left, top = frame.top;
        if (PrCenter != 0) {
            left += (fw - pw) / 2;
            top += (fh - ph) / 2;
        }
        pr = Rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + ph),
                  static_cast<int16_t>(left + pw)};
    }

    // 5. Black on white, Helvetica 12 plain.
    c.penNormal();
    c.foreColor(kBlack);
    c.backColor(kWhite);
    c.textFont(platform::kHelveticaFont);
    c.textSize(kTextSize);
    c.textFace(0);

    // 6, 7. The picture, unless the OpenGL viewer is open.
    if (picture != nullptr && !(View & kViewOpenGL)) {
        if (auto image = pictureImage(*picture)) {
            Rect clip = page;
            if (PrAdjust != 0) {
                clip = pr;
                clip.bottom = static_cast<int16_t>(std::max<int>(clip.top, clip.bottom - kFitClipBottom));
            }
            c.clipRect(clip);
            c.drawImage(std::move(image), pr.left, pr.top, pr.right - pr.left, pr.bottom - pr.top);
            c.clipRect(page);
        }
    }

    // 8. The picture framed, the lines at the frame's top and bottom.
    if (picture != nullptr) c.frameRect(pr);
    c.moveTo(frame.left, frame.top);
    c.lineTo(frame.right, frame.top);
    c.moveTo(frame.left, frame.bottom);
    c.lineTo(frame.right, frame.bottom);

    // 9. The header: left, centre and right parts above the frame.
    const std::vector<std::string> header = parts(PrHeader);
    const int headerLine = frame.top - kHeaderRise;
    drawAt(c, frame.left, headerLine, header[0]);
    if (header.size() > 1) drawAt(c, (fw - width(c, header[1])) / 2, headerLine, header[1]);
    if (header.size() > 2) drawAt(c, frame.right - width(c, header[2]), headerLine, header[2]);
    // 10. The footer: left and centre parts below it.
    const std::vector<std::string> footer = parts(PrFooter);
    const int footerLine = frame.bottom + kFooterDrop;
    drawAt(c, frame.left, footerLine, footer[0]);
    if (footer.size() > 1) drawAt(c, (fw - width(c, footer[1])) / 2, footerLine, footer[1]);
}

std::string TranslateCtrlChars(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '#') {
            out += text[k];
            continue;
        }
        out += ' ';
        if (k + 1 >= text.size()) break;
        switch (text[++k]) {
        case 'D':
        case 'd':
            out += Utf8ToMacRoman(platform::shortDateText());
            break;
        case 'h':
            out += Utf8ToMacRoman(platform::shortTimeText());
            break;
        case 'N':
        case 'n':
            out += Utf8ToMacRoman(projectFileName());
            break;
        default:
            break;
        }
    }
    return out;
}

int32_t CheckPrintBreak() {
    return 0;
}

void Print_Reset() {
    PrAdjust = 0;
    PrCenter = 1;
    PrintPrefDlgR = kRectNeverPlaced;
}
