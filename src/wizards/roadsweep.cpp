// The road optimisation sweep and its result list (see roadsweep.h).
#include "wizards/roadsweep.h"

#include "calc/calcclose.h"
#include "calc/callight.h"
#include "calc/calcsettings.h"
#include "dialogs/dialogframe.h"
#include "elementi/maincam.h"
#include "elementi/sources.h"
#include "persist/undo.h"
#include "platform/locale.h"
#include "results/road.h"
#include "support/savefile.h"
#include "support/strings.h"
#include "support/units.h"
#include "wizards/roadbuild.h"
#include "wizards/room.h"
#include "wizards/wizardmodel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

int32_t evaluateDirect(RoadOptimRecord *rec) {
    // One combination reports nothing and is never stopped from inside: the sweep is stopped
    // between combinations.
    CalcRunOptions options;
    options.passes = 0;
    options.allowSave = false;
    if (CalLight(SilentCalcMonitor(), options).status != CalcRunStatus::kDone) return 1;
    return ResultValue_RoadCalc(1, rec->Em, nullptr, nullptr, rec->Lm, nullptr, nullptr, rec->Uo, rec->Ul,
                                rec->TI);
}

int32_t selectedRows(const uint8_t *sel, int32_t selN) {
    int32_t n = 0;
    for (int32_t i = 0; i < selN; ++i)
        n += sel[i] != 0;
    return n;
}

int32_t clampedSelN(int32_t selN) {
    return std::clamp<int32_t>(selN, 0, static_cast<int32_t>(sizeof dlg_listSel));
}

// The figure a list column shows, for sorting; false for the text and unknown columns.
bool columnValue(const RoadOptimRecord &r, std::string_view p, float *v) {
    struct Fixed {
        const char *name;
        float RoadOptimRecord::*field;
    };
    static const Fixed fixed[] = {{"watt", &RoadOptimRecord::kWkm},
                                  {"delt", &RoadOptimRecord::dist},
                                  {"heig", &RoadOptimRecord::height},
                                  {"shlf", &RoadOptimRecord::shelf},
                                  {"tilt", &RoadOptimRecord::tilt}};
    if (p == "nume") return *v = r.index, true;
    if (p == "ncat") return *v = r.row, true;
    for (const Fixed &f : fixed)
        if (p == f.name) return *v = r.*(f.field), true;
    if (p == "illu") return *v = r.Em[0], true;
    if (p == "lumi") return *v = r.Lm[0], true;
    if (p == "uori") return *v = r.Uo[0], true;
    if (p == "ulon") return *v = r.Ul[0], true;
    if (p.size() == 4 && p[2] == '_' && p[3] >= '1' && p[3] <= '6') {
        const int c = p[3] - '0';
        const std::string_view k = p.substr(0, 2);
        if (k == "lm") return *v = r.Lm[c], true;
        if (k == "uo") return *v = r.Uo[c], true;
        if (k == "ul") return *v = r.Ul[c], true;
        if (k == "ti") return *v = r.TI[c], true;
    }
    return false;
}

// A number of a record line: fixed decimals, the decimal separator given.
std::string number(double v, int decimals, char decimalSep) {
    std::string s = FormatFixed(v, decimals);
    if (decimalSep != '.' && decimalSep != '\0') std::replace(s.begin(), s.end(), '.', decimalSep);
    return s;
}

} // namespace

int32_t RoadOptim_Steps(float a, float b, float s) {
    if (!(s > 0)) return 0;
    const float diff = std::fabs(b - a);
    const double n = static_cast<double>(diff) / static_cast<double>(s);
    if (!(n < 1.0e6)) return 0; // not a number, or more steps than any sweep can run
    return static_cast<int32_t>(n);
}

double RoadOptim_kWkm(int32_t layout, float distCm, int32_t lamps, float watt) {
    const double perKm = 1000.0 / (0.01 * static_cast<double>(distCm));
    const double p = std::isfinite(perKm) ? std::trunc(perKm) : 0.0;
    const double w = static_cast<double>(lamps) * static_cast<double>(watt);
    switch (layout) {
    case 0:
    case 1:
        return (p + 1) * w * 0.001;
    case 2:
        return (2 * p + 1) * w * 0.001;
    case 3:
    case 4:
        return (p + 1) * w * 0.002;
    default:
        return 0;
    }
}

int32_t RoadOptim_Total(const RoadDef &d, const uint8_t *sel, int32_t selN) {
    const int64_t total = int64_t{RoadOptim_Steps(d.distMin, d.distMax, d.distStep) + 1} *
                          selectedRows(sel, clampedSelN(selN)) *
                          (RoadOptim_Steps(d.heightMin, d.heightMax, d.heightStep) + 1) *
                          (RoadOptim_Steps(d.tiltMin, d.tiltMax, d.tiltStep) + 1) *
                          (RoadOptim_Steps(d.shelfMin, d.shelfMax, d.shelfStep) + 1);
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

double RoadOptim_Count(const RoadDef &d, const uint8_t *sel, int32_t selN) {
    return (double(RoadOptim_Steps(d.distMin, d.distMax, d.distStep)) + 1.0) *
           double(selectedRows(sel, clampedSelN(selN))) *
           (double(RoadOptim_Steps(d.heightMin, d.heightMax, d.heightStep)) + 1.0) *
           (double(RoadOptim_Steps(d.tiltMin, d.tiltMax, d.tiltStep)) + 1.0) *
           (double(RoadOptim_Steps(d.shelfMin, d.shelfMax, d.shelfStep)) + 1.0);
}

std::string RoadOptim_TooManyText(double count) {
    return "the sweep would take " + FormatFixed(count, 0) + " combinations; at most " +
           std::to_string(kRoadSweepMaxCombinations) + " can be swept";
}

bool RoadOptim_CheckSize(const RoadDef &d, int32_t pointsEach, std::string *why) {
    RoadDef one = d;
    const int32_t nD = RoadOptim_Steps(d.distMin, d.distMax, d.distStep);
    for (int32_t j = 0; j <= nD; ++j) {
        // The spacing exactly as the sweep computes it.
        one.dist = d.distMin + static_cast<float>(j) * d.distStep;
        if (Road_CheckSize(one, pointsEach, why)) continue;
        if (why && j > 0) *why = "at the sweep's spacing of " + FormatGeneral(one.dist, 7) + " cm, " + *why;
        return false;
    }
    return true;
}

RoadSweepResult RoadOptim_Sweep(RoadDef *d, const uint8_t *sel, int32_t selN, const RoadSweepHooks &hooks) {
    RoadSweepResult out;
    selN = clampedSelN(selN);
    out.count = RoadOptim_Count(*d, sel, selN);
    if (out.count > kRoadSweepMaxCombinations) {
        out.total = RoadOptim_Total(*d, sel, selN);
        out.refused = true;
        return out;
    }
    if (!RoadOptim_CheckSize(*d, hooks.pointsEach, &out.tooLarge)) {
        out.total = RoadOptim_Total(*d, sel, selN);
        out.refused = true;
        return out;
    }
    const auto build = hooks.build ? hooks.build : [](RoadDef *rd) { return BuildRoad(rd); };
    const auto evaluate = hooks.evaluate ? hooks.evaluate : evaluateDirect;
    const int32_t nD = RoadOptim_Steps(d->distMin, d->distMax, d->distStep);
    const int32_t nH = RoadOptim_Steps(d->heightMin, d->heightMax, d->heightStep);
    const int32_t nT = RoadOptim_Steps(d->tiltMin, d->tiltMax, d->tiltStep);
    const int32_t nS = RoadOptim_Steps(d->shelfMin, d->shelfMax, d->shelfStep);
    out.total = RoadOptim_Total(*d, sel, selN);
    if (out.total > 1) out.records.reserve(static_cast<std::size_t>(std::min(out.total, 100000)));
    SorgON[0] = SorgON[1] = SorgON[2] = 1;
    SorgON[3] = 2;
    for (int32_t i = 0; i < selN && !out.stopped; ++i) {
        if (sel[i] == 0) continue;
        d->catRow = i;
        for (int32_t j = 0; j <= nD && !out.stopped; ++j) {
            d->dist = d->distMin + static_cast<float>(j) * d->distStep;
            for (int32_t k = 0; k <= nH && !out.stopped; ++k) {
                d->height = d->heightMin + static_cast<float>(k) * d->heightStep;
                for (int32_t l = 0; l <= nT && !out.stopped; ++l) {
                    d->tilt = d->tiltMin + static_cast<float>(l) * d->tiltStep;
                    for (int32_t m = 0; m <= nS && !out.stopped; ++m) {
                        d->shelf = d->shelfMin + static_cast<float>(m) * d->shelfStep;
                        Wizard_ClearModel();
                        Road_PrepareFaceTemplate(*d);
                        if (build(d) != kRoadBuilt) {
                            ++out.notBuilt;
                        } else if (out.total > 1) {
                            RoadOptimRecord rec;
                            if (NSorg >= 1 && evaluate(&rec) == 0) {
                                rec.index = static_cast<int16_t>(
                                    std::min<std::size_t>(out.records.size() + 1, INT16_MAX));
                                rec.row = static_cast<int16_t>(i);
                                rec.name.assign(Sorg[1].model, strnlen(Sorg[1].model, sizeof Sorg[1].model));
                                rec.kWkm = static_cast<float>(
                                    RoadOptim_kWkm(d->layout, d->dist, Sorg[1].Lnum, Sorg[1].Ewatt));
                                rec.dist = d->dist / 100;
                                rec.height = d->height / 100;
                                rec.shelf = d->shelf / 100;
                                rec.distCm = d->dist;
                                rec.heightCm = d->height;
                                rec.shelfCm = d->shelf;
                                rec.tilt = d->tilt;
                                rec.shown = 1;
                                out.records.push_back(std::move(rec));
                            } else {
                                ++out.noFigures;
                            }
                        }
                        ++out.done;
                        if (hooks.poll && hooks.poll(out.done, out.total) && out.done < out.total)
                            out.stopped = true;
                    }
                }
            }
        }
    }
    return out;
}

void RoadOptim_Filter(std::vector<RoadOptimRecord> &records, bool on, const RoadOptimThresholds &t,
                      int32_t nCamr) {
    nCamr = std::clamp(nCamr, 0, kRoadObserversMax);
    for (RoadOptimRecord &r : records) {
        r.shown = 1;
        if (!on) continue;
        for (int32_t c = 0; c <= nCamr; ++c) {
            if (t.Em > r.Em[c] || t.Lm > r.Lm[c] || t.Uo > r.Uo[c] || t.Ul > r.Ul[c]) r.shown = 0;
            if (c >= 1 && r.TI[c] > t.TImax) r.shown = 0;
        }
    }
}

void RoadOptim_DeleteFiltered(std::vector<RoadOptimRecord> &records, int32_t *active) {
    std::size_t i = 0;
    while (i < records.size()) {
        if (records[i].shown == 0) {
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
            if (*active > static_cast<int32_t>(i)) --*active;
        } else {
            ++i;
        }
    }
    for (std::size_t k = 0; k < records.size(); ++k) {
        records[k].index = static_cast<int16_t>(std::min<std::size_t>(k + 1, INT16_MAX));
        records[k].shown = 1;
    }
}

bool RoadOptim_ItemComparison(const RoadOptimRecord &a, const RoadOptimRecord &b, std::string_view property) {
    if (property == "sorg") return a.name < b.name;
    float va = 0, vb = 0;
    if (!columnValue(a, property, &va) || !columnValue(b, property, &vb)) return false;
    return va < vb;
}

std::string RoadOptim_ExportText(const std::vector<RoadOptimRecord> &records, int32_t nCamr, bool imperial,
                                 float areaFactor, char decimalSep) {
    nCamr = std::clamp(nCamr, 0, kRoadObserversMax);
    const char *lum = imperial ? "cd/ft2" : "cd/m2";
    const double div = imperial && areaFactor > 0 ? static_cast<double>(areaFactor) : 1.0;
    std::string t =
        std::string("n.\tcat.\tSource\tkW/km\tD m\tH m\tF m\tT d\tEm lux\tLm ") + lum + "\tUo%\tUl%";
    for (int32_t c = 1; c <= nCamr; ++c) {
        const std::string n = std::to_string(c);
        t += "\tLm(" + n + ") " + lum + "\tUo(" + n + ")%\tUl(" + n + ")%\tTI(" + n + ")";
    }
    for (const RoadOptimRecord &r : records) {
        if (r.shown == 0) continue;
        t += "\r" + std::to_string(r.index) + "\t" + std::to_string(r.row) + "\t";
        t += r.name.substr(0, 255);
        const std::pair<double, int> figures[] = {{r.kWkm, 2},        {r.dist, 2},  {r.height, 2},
                                                  {r.shelf, 2},       {r.tilt, 0},  {r.Em[0], 1},
                                                  {r.Lm[0] / div, 2}, {r.Uo[0], 2}, {r.Ul[0], 2}};
        for (const auto &[v, dec] : figures)
            t += "\t" + number(v, dec, decimalSep);
        for (int32_t c = 1; c <= nCamr; ++c)
            for (const double v : {r.Lm[c] / div, double{r.Uo[c]}, double{r.Ul[c]}, double{r.TI[c]}})
                t += "\t" + number(v, 2, decimalSep);
    }
    return t;
}

OSErr RoadOptim_Export(const std::string &path, const std::vector<RoadOptimRecord> &records, int32_t nCamr) {
    const std::string text =
        RoadOptim_ExportText(records, nCamr, unitActive != 0, mq2unit, platform::localeDecimalPoint());
    return SaveFile_WriteBytes(path, text.data(), text.size());
}

int32_t RoadOptim_Choice(uint8_t *sel) {
    std::memcpy(sel, dlg_listSel, sizeof dlg_listSel);
    if (dlg_listSelN > 0) return clampedSelN(dlg_listSelN);
    std::memset(sel, 0, sizeof dlg_listSel);
    sel[0] = 1;
    return 1;
}

RoadSweepResult RoadOptim(const RoadOptimUI &ui, std::string *why) {
    return RoadOptim_Run(ui, RoadSweepHooks{}, why);
}

RoadSweepResult RoadOptim_Run(const RoadOptimUI &ui, const RoadSweepHooks &given, std::string *why) {
    // The user's project, put back when the sweep ends: every combination rebuilds the one model.
    std::vector<uint8_t> project;
    const int32_t changed = Changed;
    const bool kept = Undo_WriteSnapshot(&project) == noErr;
    RoadDef d = RDEF;
    RoadSweepHooks hooks = given;
    hooks.poll = ui.poll;
    if (!hooks.build) hooks.build = [](RoadDef *rd) { return BuildRoad(rd); };
    uint8_t sel[sizeof dlg_listSel];
    const int32_t selN = RoadOptim_Choice(sel);
    RoadSweepResult result = RoadOptim_Sweep(&d, sel, selN, hooks);
    if (result.refused) {
        if (why) *why = result.tooLarge.empty() ? RoadOptim_TooManyText(result.count) : result.tooLarge;
        return result;
    }
    int32_t picked = 0;
    int32_t nCamr = NCamr;
    if (result.total > 1 && !result.records.empty() && ui.pick) picked = ui.pick(result.records, nCamr);
    if (kept) {
        UndoRedo_Load(project);
        Changed = changed;
    }
    const bool single = result.total == 1 && result.notBuilt == 0;
    if (single || (picked > 0 && picked <= static_cast<int32_t>(result.records.size()))) {
        if (!single) {
            const RoadOptimRecord &r = result.records[static_cast<std::size_t>(picked - 1)];
            d.catRow = r.row;
            d.dist = r.distCm;
            d.height = r.heightCm;
            d.shelf = r.shelfCm;
            d.tilt = r.tilt;
        }
        SaveUndoFile();
        Wizard_ClearModel();
        RDEF = d;
        Road_PrepareFaceTemplate(RDEF);
        if (hooks.build(&RDEF) == kRoadBuilt) {
            Wizard_FinishModel();
        } else if (why) {
            *why = "the road cannot be built with the chosen luminaire";
        }
    } else if (why && result.total > 0 && result.records.empty()) {
        *why = result.notBuilt == result.done ? "no combination could be built"
                                              : "no combination gave road figures";
    }
    return result;
}
