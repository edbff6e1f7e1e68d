// Fuzz entry point of the PDF path import: the bytes as a PDF file read through the PDF library
// and the path interpreter, and the same bytes as a content stream fed to the interpreter token by
// token. Every stroke must hold finite points within the model's range. The model is emptied after
// each input.
#include "fuzz.h"
#include "fuzz_support.h"

#include "elementi/tables.h"
#include "exchange/pdfimport.h"
#include "persist/elemio.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

int Fuzz_PdfImport(const uint8_t *data, std::size_t size) {
    const std::string path = FuzzWriteFile("fuzz.pdf", data, size);
    PdfImportSummary summary;
    PDF_Import(path, &summary);
    Model_Reset();

    PdfPathInterpreter in;
    std::istringstream words(std::string(reinterpret_cast<const char *>(data), size));
    for (std::string w; words >> w;) {
        char *end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        if (end && *end == '\0')
            in.operand(v);
        else
            in.op(w);
    }
    for (const PdfStroke &s : in.strokes()) {
        FUZZ_REQUIRE(s.points.size() >= 2);
        for (const Point2Df &p : s.points)
            FUZZ_REQUIRE(std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
                         std::fabs(p.y) <= kMaxCoordinate);
    }
    return 0;
}

QRV_FUZZER(Fuzz_PdfImport)
