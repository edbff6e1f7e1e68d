// The OpenGL view's bitmap font and its two overlays: the info line with a fading message, and
// the colour scale of the false-colour spectrum.
#include "glview/gldraw.h"

#include "glview/glparams.h"
#include "glview/glwindow.h"
#include "platform/fonts.h"
#include "results/cellcolour.h"
#include "results/legend.h"
#include "results/modemap.h"
#include "shell/globals.h"
#include "support/colour.h"
#include "support/paths.h"
#include "support/unicode.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

float msgPresistance = 10.0f;

namespace {

void reportGLError(const char *where) {
    const GLenum e = glGetError();
    if (e != GL_NO_ERROR)
        std::fprintf(stderr, "OpenGL error 0x%04x after %s\n", static_cast<unsigned>(e), where);
}

// printf-style text with '.' as the decimal point whatever the locale.
std::string formatted(const char *format, double a, double b = 0.0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

// The overlays' pixel frame: window pixels, origin top left, y downwards.
struct OverlayFrame {
    GLboolean depth = GL_FALSE;
    int32_t matrixMode = GL_MODELVIEW;
    explicit OverlayFrame(const GLWindowInfo &record) {
        depth = glIsEnabled(GL_DEPTH_TEST);
        // Boxes and panels are filled whatever the scene's polygon mode, and seen from either side.
        glPushAttrib(GL_POLYGON_BIT);
        glDisable(GL_CULL_FACE);
        glDisable(GL_POLYGON_SMOOTH);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        glDisable(GL_NORMALIZE);
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_FOG);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const double w = std::max(1, record.camera.viewWidth), h = std::max(1, record.camera.viewHeight);
        matrixMode = glPushIdentityMatrices();
        glScaled(2.0 / w, -2.0 / h, 1.0);
        glTranslated(-w / 2.0, -h / 2.0, 0.0);
    }
    ~OverlayFrame() {
        glPopBothMatrices(matrixMode);
        glPopAttrib();
        if (depth) glEnable(GL_DEPTH_TEST);
        reportGLError("an overlay");
    }
};

// The rows of the overlays' boxes and panels round a line of text at baseline 12, window pixels.
constexpr int32_t kBoxTop = 1;
constexpr int32_t kBoxBottom = 16;

// A rectangle (window pixels, y downwards) filled with `fill` and framed in `frame`.
void fillBox(int32_t left, int32_t top, int32_t right, int32_t bottom, const CGDC &fill, const CGDC &frame,
             float alpha = 1.0f) {
    glColor4f(fill.r, fill.g, fill.b, alpha);
    glBegin(GL_QUADS);
    glVertex2d(left, top);
    glVertex2d(right, top);
    glVertex2d(right, bottom);
    glVertex2d(left, bottom);
    glEnd();
    glColor4f(frame.r, frame.g, frame.b, alpha);
    glBegin(GL_LINE_LOOP);
    glVertex2d(left + 0.5, top + 0.5);
    glVertex2d(right - 0.5, top + 0.5);
    glVertex2d(right - 0.5, bottom - 0.5);
    glVertex2d(left + 0.5, bottom - 0.5);
    glEnd();
}

// The panel behind a line of text of `width` pixels whose baseline starts at (x, baseline).
void fillPanel(int32_t x, int32_t baseline, int32_t width, const CGDC &colour, float alpha) {
    fillBox(x - 3, baseline - 11, x + width + 3, baseline + 4, colour, colour, alpha);
}

} // namespace

int32_t glOverlayTextWidth(const std::string &macRoman) {
    platform::FontSpec face;
    face.font = platform::kGenevaFont;
    face.size = 9;
    face.style = platform::kBold;
    return platform::textWidth(face, MacRomanToUtf8(macRoman).c_str());
}

uint32_t glBuildFont(const platform::FontSpec &face) {
    std::vector<char32_t> characters(256);
    for (int c = 0; c < 256; ++c)
        characters[static_cast<std::size_t>(c)] =
            c < 32 ? char32_t(c) : MacRomanToUnicode(static_cast<unsigned char>(c));
    std::vector<platform::GlyphBitmap> glyphs;
    const GLuint first = glGenLists(256);
    if (first == 0) return 0;
    if (!platform::renderGlyphBitmaps(face, characters, &glyphs) || glyphs.size() != 256) {
        std::fprintf(stderr, "the viewer's font could not be drawn\n");
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glDeleteLists(first, 256);
        return 0;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A glyph without pixels (a space, a control code) only moves the raster position; it is
    // still given a pixel buffer, since a display list that records a bitmap without one reports
    // running out of memory on some drivers.
    static const GLubyte kNoPixels[1] = {0};
    for (GLuint c = 0; c < 256; ++c) {
        const platform::GlyphBitmap &g = glyphs[c];
        const bool empty = g.width <= 0 || g.height <= 0 || g.bits.empty();
        glNewList(first + c, GL_COMPILE);
        if (empty)
            glBitmap(0, 0, 0.0f, 0.0f, g.advance, 0.0f, kNoPixels);
        else
            glBitmap(g.width, g.height, g.xorig, g.yorig, g.advance, 0.0f, g.bits.data());
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    reportGLError("the font");
    return first;
}

void glDeleteFont(uint32_t first) {
    if (first != 0) glDeleteLists(first, 256);
}

void glDrawCString(const char *text, uint32_t first) {
    if (first == 0) return;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p != 0; ++p)
        glCallList(first + *p);
}

std::string glInfoText(const GLWindowInfo &record) {
    const uint32_t t = glACTIVE_COMMAND;
    auto is = [t](const char(&code)[5]) { return t == FourCharCode(code); };
    if (is("glam")) return formatted("0amb %f", myGLdiffLight);
    if (is("glsp")) return formatted("1spt %f", myGLdirLight);
    if (is("glco")) return formatted("2cof %f", 89.0f * myGLptLight + 0.0000001f);
    if (is("glat")) return formatted("3att %f", 0.9999f * myGLspotLight + 0.0000001f);
    if (is("glde")) return formatted("4dcy %f", 127.0f * myGLdecayLight);
    if (is("glfd")) return formatted("fog density %f", myGLfogDensity);
    if (is("glfs")) return formatted("fog start %f", myGLfogStart);
    if (is("glcn")) return formatted("near clip %f", record.nearClip);
    if (is("glcf")) return formatted("far clip %f", record.farClip);
    if (is("glap")) return formatted("aperture %f", record.worldScale);
    if (is("glzo")) return formatted("zoom %f", record.camera.aperture);
    if (is("glsa")) return formatted("saturation %f", Saturation);
    if (is("gltr")) return formatted("threshold %f", Treshold);
    return std::string();
}

void glDrawInfo(GLWindowInfo *record) {
    OverlayFrame frame(*record);
    // The lines stand on panels of the view's background, whose brightness chooses the ink, so
    // that they read the same over any part of the scene.
    CGDC panel{1.0f, 1.0f, 1.0f};
    float ink = 0.0f;
    if (BWdrawing < 1) {
        panel = PaletteColourf(BckgColor);
        ink = CGDCLuminance(panel.r, panel.g, panel.b) > 0.5f ? 0.0f : 1.0f;
    }
    const std::string info = glInfoText(*record);
    fillPanel(10, 12, glOverlayTextWidth(info), panel, 1.0f);
    glColor4f(ink, ink, ink, 1.0f);
    glRasterPos2d(10.0, 12.0);
    glDrawCString(info.c_str(), record->fontList);
    if (record->message[0] != 0) {
        const float age = getElapsedTime() - record->messageTime;
        const float alpha = std::clamp(0.1f * (msgPresistance - age), 0.0f, 1.0f);
        fillPanel(10, 24, glOverlayTextWidth(record->message), panel, alpha);
        glColor4f(ink, ink, ink, alpha);
        glRasterPos2d(10.0, 24.0);
        glDrawCString(record->message, record->fontList);
        if (age > msgPresistance) record->message[0] = 0;
    }
}

std::vector<GLScaleLabel> glColorScaleLabels(int32_t (*columnWidth)(const std::string &)) {
    const int32_t n = spectreMap == 22 ? 5 : 6;
    const int32_t k = spectreMap == 22 ? 4 : 3;
    const float step = (Saturation - Treshold) / static_cast<float>(n);
    // Whole numbers, or for a scale narrower than one unit a box the decimals its step needs, each
    // range starting one unit of the last decimal above the one before.
    const int32_t decimals = LegendDecimals(n);
    const float unit = decimals > 0 ? static_cast<float>(std::pow(10.0, -decimals)) : 1.0f;
    const auto number = [decimals](float v) {
        return decimals > 0 ? LegendNumber(v, decimals) : formatted("%.0f", v);
    };
    const auto range = [&](int32_t i) {
        return number(Treshold + static_cast<float>(i - 1) * step + unit) + "-" +
               number(Treshold + static_cast<float>(i) * step) + " |";
    };
    const int32_t c = columnWidth(range(n)) + 1;
    std::vector<GLScaleLabel> labels;
    labels.push_back({"\xB2" + number(Treshold) + " |", 200 + c, spectreMap});
    for (int32_t i = 1; i <= n; ++i)
        labels.push_back({range(i), 200 + (i + 1) * c, spectreMap + i * k});
    labels.push_back({">" + number(Saturation) + " lux", 200 + (n + 2) * c, spectreMap + 21});
    return labels;
}

void glDrawColorScale(GLWindowInfo *record) {
    OverlayFrame frame(*record);
    const std::vector<GLScaleLabel> labels = glColorScaleLabels(glOverlayTextWidth);
    // Each range is a box filled with the colour the surfaces of that range show, framed and
    // labelled in black or white, whichever stands out on it; the boxes stand side by side, so
    // the bars that part the ranges of the text are left out.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const GLScaleLabel &l = labels[i];
        const RGBColor &c =
            spectreC[static_cast<std::size_t>(std::clamp(l.colourEntry, 0, int32_t(spectreC.size()) - 1))];
        const CGDC fill{c.red / 65535.0f, c.green / 65535.0f, c.blue / 65535.0f};
        const float ink = CGDCLuminance(fill.r, fill.g, fill.b) > 0.5f ? 0.0f : 1.0f;
        std::string text = l.text;
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, " |") == 0) text.resize(text.size() - 2);
        const int32_t next = i + 1 < labels.size() ? labels[i + 1].x : l.x + glOverlayTextWidth(text) + 6;
        const int32_t width = std::max(next - l.x - 1, glOverlayTextWidth(text) + 2);
        fillBox(l.x - 2, kBoxTop, l.x - 2 + width, kBoxBottom, fill, CGDC{ink, ink, ink});
        glColor4f(ink, ink, ink, 1.0f);
        glRasterPos2d(l.x, 12.0);
        glDrawCString(text.c_str(), record->fontList);
    }
}
