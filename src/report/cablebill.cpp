// The cable bill of quantities and the standard cable table (see cables.h).
#include "report/cables.h"

#include "elementi/lines.h"
#include "elementi/plines.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dUtils.h"
#include "persist/servfiles.h"
#include "photometry/catalogue.h"
#include "report/pricefiles.h"
#include "report/reportrun.h"
#include "report/reportrun_internal.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/units.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

float wirelen[kMaxWires];
float wiretol[kMaxWires];
int32_t wirenum = 0;
std::string wirepic;

namespace {

// Largest standard cable length accepted, metres.
constexpr float kMaxWireLength = 1e6f;
// Palette colours of cable groups: 1..256.
constexpr int32_t kWireColours = 256;

PriceFile wireFile() {
    return ReadServicePriceFile(kServWires);
}

bool isCable(int32_t type) {
    return type == kLineTypeCable;
}

float lineLength(int32_t i) {
    const Point3D a = WorldPointOrOrigin(Lin_[i].n0), b = WorldPointOrOrigin(Lin_[i].n1);
    return DistPt3D(&a, &b) * 0.01f;
}

float plinLength(int32_t j, int32_t *segments) {
    const PLIN &p = Plin[j];
    const int n = std::min<int>(p.vertices[0], kPlinMaxVertices);
    float len = 0;
    for (int k = 2; k <= n; ++k) {
        const Point3D a = WorldPointOrOrigin(p.vertices[k - 1]), b = WorldPointOrOrigin(p.vertices[k]);
        len += DistPt3D(&a, &b) * 0.01f;
    }
    *segments = std::max(n - 1, 0);
    return len;
}

// One row of the table: number/colour (element), colour (group) or nothing (installation).
void wireWrite(ReportRun &run, int32_t number, int32_t colour, int32_t cable, float length,
               const PriceFile &prices) {
    std::string a, b, name, len, one, price, total;
    if (number != 0)
        a = std::to_string(number) + "/" + std::to_string(colour);
    else if (colour != 0)
        b = std::to_string(colour);
    const double p = WirePrize(prices, cable);
    run.S2 += p;
    if (cable >= 0) {
        RTFAppendMacRoman(name, WireName(prices, cable), run.rtf);
        one = "1";
        price = BillAmount(p);
        total = price;
    }
    if (length > 0) len = FormatFixed(m2unit * length, 2);
    const bool element = number != 0;
    const BillCell cells[7] = {
        {element ? 'c' : 'l', a}, {'l', b}, {'l', name}, {'r', len}, {'r', one}, {'r', price}, {'r', total}};
    // Element rows without a cable of their own join their colour group's row below: no bottom.
    const char *border = element && cable < 0 ? "rl" : "rbl";
    const char *const borders[7] = {border, border, border, border, border, border, border};
    WriteBillRow(run, cells, 7, rtfTBLcolW, borders);
}

void header(ReportRun &run) {
    const std::string text = ExpoText(27);
    const std::size_t dash = text.size() > 1 ? text.find('-') : std::string::npos;
    const bool split = dash != std::string::npos && dash + 1 < text.size();
    ReportFile picture;
    if (!wirepic.empty() && Sorg_LibraryNameOK(wirepic.c_str()))
        RTFWritePNG(picture, BillPictureFile(PosixPathInFolder(MainDirC, wirepic.c_str())));
    if (!run.table()) {
        if (split) {
            FSWriteTABcstr(run.f, run.rtf, text.substr(0, dash > 0 ? dash - 1 : 0));
            if (run.rtf) run.f += picture;
            FSWriteTABcstr(run.f, run.rtf, text.substr(dash));
        } else {
            FSWriteTABcstr(run.f, run.rtf, text);
        }
        FSWriteFORMAToff(run.f, run.rtf);
        FSWriteCR(run.f, run.rtf);
        FSWriteNOTUNDERLINE(run.f, run.rtf);
        return;
    }
    int32_t cells = 0;
    if (split) {
        cells += FSWriteTABcstrInTBL(run.f, text.substr(0, dash > 0 ? dash - 1 : 0), "ccccccc") + 1;
        RTFWriteCel0(run.f, 'c');
        run.f += picture;
        run.f += rtfTBLcel1;
        ++cells;
        const std::string rest = dash + 2 < text.size() ? text.substr(dash + 2) : std::string();
        cells += FSWriteTABcstrInTBL(run.f, rest, "ccccccc") + 1;
    } else {
        cells = FSWriteTABcstrInTBL(run.f, text, "ccccccc") + 1;
    }
    ++run.billRow;
    RTFWriteRow0(run.f, 0, 0, kRTFRowHeight);
    for (int32_t k = 0; k < cells; ++k) {
        RTFWriteCelv(run.f, 'b');
        for (const char side : {'r', 'b', 'l'})
            RTFWriteClb1(run.f, side);
        RTFWriteCelx(run.f, rtfTBLcolW[std::min(k, 6)]);
    }
    run.f += rtfTBLrow1;
    run.f += rtfD;
}

} // namespace

void LoadWireTable() {
    wirenum = 0;
    std::fill(std::begin(wirelen), std::end(wirelen), 0.0f);
    std::fill(std::begin(wiretol), std::end(wiretol), 0.0f);
    wirepic.clear();
    const PriceFile file = wireFile();
    if (file.lines.size() > 1 && file.lines[1].size() > 1) wirepic = file.lines[1][1];
    for (std::size_t k = 1; k < file.lines.size() && wirenum < kMaxWires; ++k) {
        const std::optional<double> len = PriceField(file.lines[k], 2), tol = PriceField(file.lines[k], 3);
        if (!len || !tol || *len > kMaxWireLength || *tol > *len) break;
        wirelen[wirenum] = static_cast<float>(*len);
        wiretol[wirenum] = static_cast<float>(*tol);
        ++wirenum;
    }
}

float WireLength(int32_t selector, float *allowance) {
    float len = 0, allow = 0;
    auto line = [&](int32_t i) {
        len += lineLength(i);
        allow += kWireAllowance;
    };
    auto plin = [&](int32_t j) {
        int32_t segments = 0;
        len += plinLength(j, &segments);
        allow += kWireAllowance * static_cast<float>(segments);
    };
    if (selector >= 0) {
        for (int32_t i = 1; i <= NLin_; ++i)
            if (isCable(Lin_[i].type) && Lin_[i].vis && (selector == 0 || Lin_[i].col == selector)) line(i);
        for (int32_t j = 1; j <= NPlin; ++j)
            if (isCable(Plin[j].type) && Plin[j].vis && (selector == 0 || Plin[j].col == selector)) plin(j);
    } else if (-selector <= NLin_) {
        if (isCable(Lin_[-selector].type)) line(-selector);
    } else if (-selector - NLin_ <= NPlin) {
        if (isCable(Plin[-selector - NLin_].type)) plin(-selector - NLin_);
    }
    if (allowance) *allowance = allow;
    return len;
}

int32_t WireChoose(float x) {
    if (wirenum == 0 || x == 0) return -1;
    if (wirelen[0] >= std::fabs(x)) return 0;
    for (int32_t k = 1; k < wirenum; ++k) {
        if (x > 0 && wirelen[k] - wiretol[k] < x && x <= wirelen[k]) return k;
        if (x < 0 && wirelen[k - 1] <= -x && -x <= wirelen[k]) return k;
    }
    return -1;
}

std::string WireName(const PriceFile &file, int32_t k) {
    if (k < 0) return {};
    const std::size_t line = static_cast<std::size_t>(k) + 1;
    return line < file.lines.size() && !file.lines[line].empty() ? file.lines[line][0] : std::string();
}

double WirePrize(const PriceFile &file, int32_t k) {
    if (k < 0) return 0;
    const std::size_t line = static_cast<std::size_t>(k) + 1;
    if (line >= file.lines.size()) return 0;
    return PriceField(file.lines[line], static_cast<std::size_t>(expCurrency) + 4).value_or(0.0);
}

void WriteCableBill(ReportRun &run) {
    int32_t L = 0, P = 0;
    for (int32_t i = 1; i <= NLin_; ++i)
        L += isCable(Lin_[i].type) ? 1 : 0;
    for (int32_t j = 1; j <= NPlin; ++j)
        P += isCable(Plin[j].type) ? 1 : 0;
    if (L + P == 0) return;
    const bool table = run.table();
    WriteBillTitle(run, ExpoText(26));
    header(run);
    const PriceFile prices = wireFile();
    float a0 = 0;
    const float T = WireLength(0, &a0);
    const int32_t wTotal = WireChoose(T + a0);
    int32_t RL = L, RP = P;
    auto elements = [&](bool lines, int32_t c, int32_t wColour, int32_t &remaining) {
        const int32_t count = lines ? NLin_ : NPlin;
        for (int32_t i = 1; i <= count; ++i) {
            const int32_t type = lines ? Lin_[i].type : Plin[i].type;
            const int32_t vis = lines ? Lin_[i].vis : Plin[i].vis;
            const int32_t col = lines ? Lin_[i].col : Plin[i].col;
            if (!isCable(type) || !vis || col != c) continue;
            --remaining;
            if (!table && remaining == 0 && wColour < 0) {
                FSWriteFORMAToff(run.f, run.rtf);
                FSWriteUNDERLINE(run.f, run.rtf);
            }
            const int32_t number = lines ? i : NLin_ + i;
            float a = 0;
            const float len = WireLength(-number, &a);
            const int32_t wLine = wTotal < 0 && wColour < 0 ? WireChoose(-(len + a)) : -1;
            wireWrite(run, number, c, wLine, len, prices);
            if (!table) FSWriteCR(run.f, run.rtf);
        }
        if (remaining == 0 && wColour < 0) {
            remaining = -1;
            if (!table) {
                FSWriteFORMAToff(run.f, run.rtf);
                FSWriteNOTUNDERLINE(run.f, run.rtf);
            }
        }
    };
    for (int32_t c = 1; c <= kWireColours; ++c) {
        int32_t wColour = -1;
        if (wTotal < 0) {
            float ac = 0;
            const float lc = WireLength(c, &ac);
            wColour = WireChoose(lc + ac);
        }
        elements(true, c, wColour, RL);
        elements(false, c, wColour, RP);
        if (wColour >= 0) {
            if (!table) FSWriteUNDERLINE(run.f, run.rtf);
            wireWrite(run, 0, c, wColour, 0, prices);
            if (!table) {
                FSWriteFORMAToff(run.f, run.rtf);
                FSWriteCR(run.f, run.rtf);
            }
        }
    }
    if (wTotal >= 0) {
        wireWrite(run, 0, 0, wTotal, T, prices);
        if (!table) FSWriteCR(run.f, run.rtf);
    }
    run.G += run.S2;
    if (!table) FSWriteFORMAToff(run.f, run.rtf);
}
