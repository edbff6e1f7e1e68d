// Font numbers and names mapped onto the DejaVu families, which are loaded from their files so
// that the metrics do not depend on fontconfig's choice. Sizes are points on a 72-dpi device, so
// one point is one pixel of the canvas.
#include "platform/fonts.h"

#include "platform/application.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QString>

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

namespace platform {
namespace {
const char *const kFontFolder = "/usr/share/fonts/truetype/dejavu/";
const char *const kFontFiles[] = {
    "DejaVuSans.ttf",
    "DejaVuSans-Bold.ttf",
    "DejaVuSans-Oblique.ttf",
    "DejaVuSans-BoldOblique.ttf",
    "DejaVuSansMono.ttf",
    "DejaVuSansMono-Bold.ttf",
    "DejaVuSansMono-Oblique.ttf",
    "DejaVuSansMono-BoldOblique.ttf",
    "DejaVuSerif.ttf",
    "DejaVuSerif-Bold.ttf",
    "DejaVuSerif-Italic.ttf",
    "DejaVuSerif-BoldItalic.ttf",
};
constexpr double kDotsPerMetreAt72Dpi = 72.0 / 0.0254;

struct NamedFont {
    const char *name;
    int16_t number;
};
const NamedFont kFontNames[] = {
    {"system", kSystemFont},        {"application", kApplicationFont}, {"new york", kNewYorkFont},
    {"geneva", kGenevaFont},        {"monaco", kMonacoFont},           {"times", kTimesFont},
    {"helvetica", kHelveticaFont},  {"courier", kCourierFont},         {"arial", kArialFont},
    {"lucida grande", kSystemFont},
};

bool theFontsLoaded = false;
bool theFontsComplete = false;
} // namespace

bool loadFonts() {
    if (theFontsLoaded) return theFontsComplete;
    if (!applicationStarted()) return false;
    theFontsLoaded = true;
    theFontsComplete = true;
    for (const char *file : kFontFiles) {
        const QString path = QString::fromUtf8(kFontFolder) + QString::fromUtf8(file);
        if (QFontDatabase::addApplicationFont(path) < 0) {
            // Only the three upright regular faces are needed; the others are synthesised.
            if (std::strchr(file, '-') == nullptr) theFontsComplete = false;
        }
    }
    return theFontsComplete;
}

int16_t fontNumber(const char *name) {
    if (name == nullptr) return kApplicationFont;
    std::string lower;
    for (const char *p = name; *p != '\0'; ++p)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    for (const NamedFont &f : kFontNames)
        if (lower == f.name) return f.number;
    return kApplicationFont;
}

const char *fontFamily(int16_t font) {
    switch (font) {
    case kMonacoFont:
    case kCourierFont:
        return "DejaVu Sans Mono";
    case kNewYorkFont:
    case kTimesFont:
        return "DejaVu Serif";
    default:
        return "DejaVu Sans";
    }
}

// The Qt font of a face at `size` points (fractional sizes for the path model). Used by the
// drawing back ends of this layer.
QFont qFontFor(int16_t font, double size, uint8_t style) {
    loadFonts();
    QFont f(QString::fromUtf8(fontFamily(font)));
    f.setPointSizeF(size > 0 ? size : 1.0);
    f.setBold((style & kBold) != 0);
    f.setItalic((style & kItalic) != 0);
    f.setUnderline((style & kUnderline) != 0);
    // Condensed and extended text are spaced by the drawing code (letterSpacingFor): Qt drops a
    // font's letter spacing on devices of their own resolution, such as our 72-dpi images.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::NoSubpixelAntialias);
    return f;
}
// Pixels added after every character: condensed text is one pixel tighter, extended one wider.
double letterSpacingFor(uint8_t style) {
    double spacing = 0.0;
    if (style & kCondense) spacing -= 1.0;
    if (style & kExtend) spacing += 1.0;
    return spacing;
}

QFont qFontFor(const FontSpec &face) {
    return qFontFor(face.font, face.size, face.style);
}

// A 72-dpi paint device, so that font metrics come out in canvas pixels.
const QPaintDevice *metricsDevice() {
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(static_cast<int>(std::lround(kDotsPerMetreAt72Dpi)));
        img.setDotsPerMeterY(static_cast<int>(std::lround(kDotsPerMetreAt72Dpi)));
        return img;
    }();
    return &device;
}

double textWidthF(const FontSpec &face, const char *utf8) {
    if (utf8 == nullptr || *utf8 == '\0') return 0.0;
    if (!applicationStarted()) return 0.6 * face.size * static_cast<double>(std::strlen(utf8));
    const QString text = QString::fromUtf8(utf8);
    QFontMetricsF fm(qFontFor(face), const_cast<QPaintDevice *>(metricsDevice()));
    double spacing = 0.0;
    if (const double perCharacter = letterSpacingFor(face.style); perCharacter != 0.0) {
        qsizetype characters = 0;
        for (QChar c : text)
            characters += c.isLowSurrogate() ? 0 : 1;
        spacing = perCharacter * static_cast<double>(characters);
    }
    return fm.horizontalAdvance(text) + spacing;
}

int textWidth(const FontSpec &face, const char *utf8) {
    return static_cast<int>(std::lround(textWidthF(face, utf8)));
}

FontMetrics fontMetrics(const FontSpec &face) {
    if (!applicationStarted()) {
        const int s = face.size;
        return FontMetrics{(s * 3 + 3) / 4, (s + 3) / 4, 0, s};
    }
    QFontMetricsF fm(qFontFor(face), const_cast<QPaintDevice *>(metricsDevice()));
    return FontMetrics{static_cast<int>(std::ceil(fm.ascent())), static_cast<int>(std::ceil(fm.descent())),
                       static_cast<int>(std::lround(std::max(0.0, fm.leading()))),
                       static_cast<int>(std::ceil(fm.maxWidth()))};
}

} // namespace platform
