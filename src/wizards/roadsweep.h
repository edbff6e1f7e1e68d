// The road optimisation sweep: every chosen catalogue luminaire with every spacing, mounting
// height, tilt and overhang that the road definition RDEF steps through. Each combination
// rebuilds the one global model from RDEF, runs the direct calculation and keeps the road figures
// and the installed power in one RoadOptimRecord. The sweep works on a copy of the user's project:
// the model it started from is put back byte for byte when it ends, and only the combination the
// user picks from the result list replaces it, as one undo step.
//
// The result list: sorting by any column, the threshold filter, deleting the filtered-out
// records and the tab-separated export for a spreadsheet.
#pragma once

#include "platform/qdtypes.h"
#include "wizards/lattice.h"
#include "wizards/rdef.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One evaluated combination. Index 0 of the figure arrays is the whole road face, 1..6 the
// observer cameras.
struct RoadOptimRecord {
    int16_t index = 0; // 1-based, in the order of evaluation (renumbered by a delete)
    int16_t row = 0;   // 0-based catalogue row of the luminaire
    std::string name;  // the luminaire's model name (application text encoding)
    float kWkm = 0;    // installed power, kW per km
    float dist = 0;    // spacing, m
    float height = 0;  // mounting height, m
    float shelf = 0;   // overhang, m
    float tilt = 0;    // degrees
    // The combination as the sweep built it, cm: what picking the record builds again (the metres
    // above, for the list and the export, do not always give the same centimetres back).
    float distCm = 0, heightCm = 0, shelfCm = 0;
    float Em[7] = {};  // mean illuminance, lx
    float Lm[7] = {};  // mean luminance, cd/m2
    float Uo[7] = {};  // overall uniformity, %
    float Ul[7] = {};  // longitudinal uniformity, %
    float TI[7] = {};  // threshold increment, %
    int16_t shown = 1; // 1 when the record passes the list filter
};

// Steps of one swept parameter from a to b by s: |b - a| / s truncated, 0 when s is not above 0.
// The parameter takes a + i s for i = 0..n, always upward from a.
int32_t RoadOptim_Steps(float a, float b, float s);

// Installed power per km of a road whose luminaires stand distCm apart in the given layout, each
// with lamps lamps of watt W: (p + 1), (2p + 1) staggered or 2 (p + 1) in pairs luminaires, p the
// whole spacings in one kilometre; 0 for an unknown layout.
double RoadOptim_kWkm(int32_t layout, float distCm, int32_t lamps, float watt);

// The number of combinations the definition and the luminaire choice give (the flags beyond the
// 1024 the choice can hold are not read), at most INT32_MAX.
int32_t RoadOptim_Total(const RoadDef &d, const uint8_t *sel, int32_t selN);
// The same without bound.
double RoadOptim_Count(const RoadDef &d, const uint8_t *sel, int32_t selN);
// The most combinations one sweep runs: the records number them in 16 bits, and beyond it a sweep
// would run for days. A definition that gives more is refused before anything is built.
inline constexpr int32_t kRoadSweepMaxCombinations = 32767;
// Why a sweep of `count` combinations is refused: "the sweep would take N combinations; at most
// 32767 can be swept".
std::string RoadOptim_TooManyText(double count);

// Whether every road the sweep of d builds fits the model's limits with luminaires of pointsEach
// points (Road_CheckSize): each spacing the sweep steps through is counted (the height, tilt and
// overhang move luminaires, never add them). false with the refusal of the first spacing that
// does not fit in *why.
bool RoadOptim_CheckSize(const RoadDef &d, int32_t pointsEach, std::string *why);

// The luminaire choice of the road dialog (dlg_listSel, dlg_listSelN) copied into sel (room for
// 1024 flags); returns the count of meaningful flags. A count of 0, which a new project and many
// files hold, is taken as the first catalogue row chosen.
int32_t RoadOptim_Choice(uint8_t *sel);

// What the sweep calls; any left empty takes the program's own.
struct RoadSweepHooks {
    // Builds the road of *d on the cleared model; 0 when built (default BuildRoad).
    std::function<int32_t(RoadDef *d)> build;
    // Calculates the built road and fills the figures of *rec; 0 when it has them (default: the
    // direct component with the luminaires alone, then the road figures of face 1).
    std::function<int32_t(RoadOptimRecord *rec)> evaluate;
    // Asked after every combination with the combinations done and the total; true stops the
    // sweep (Esc or the close box of the progress window).
    std::function<bool(int32_t done, int32_t total)> poll;
    // Points one placement of the swept luminaires takes (SorgBuildPoints): the most any takes
    // unless the caller knows its luminaire.
    int32_t pointsEach = kPlacementMostPoints;
};

struct RoadSweepResult {
    int32_t total = 0;                    // combinations the definition gives
    int32_t done = 0;                     // combinations tried
    int32_t notBuilt = 0;                 // combinations the builder refused
    int32_t noFigures = 0;                // combinations built without road figures
    bool stopped = false;                 // ended by the user before the last combination
    bool refused = false;                 // more combinations than a sweep runs, or a road past the
                                          // model's limits (tooLarge): nothing was built
    std::string tooLarge;                 // why a road of the sweep does not fit (RoadOptim_CheckSize)
    double count = 0;                     // combinations the definition gives, without bound
    std::vector<RoadOptimRecord> records; // one per combination with figures, in order
};

// Runs the sweep over definition d (the current values it leaves are those of the last build) and
// the luminaire rows flagged among the first selN of sel; refuses (refused set, nothing built or
// polled) a definition of more than kRoadSweepMaxCombinations, or one whose roads do not all fit
// the model's limits (RoadOptim_CheckSize with hooks.pointsEach; the reason in tooLarge). Records
// only the combinations that were built and gave figures, so the list holds exactly the records
// filled, also after a stop. The model ends as the last combination built: callers that keep the
// user's project use RoadOptim.
RoadSweepResult RoadOptim_Sweep(RoadDef *d, const uint8_t *sel, int32_t selN, const RoadSweepHooks &hooks);

// Threshold filter of the list: records below a minimum or above the TI maximum are greyed out.
struct RoadOptimThresholds {
    float Em = 0, Lm = 0, Uo = 0, Ul = 0, TImax = 0;
};
// Sets every record's shown flag: 1, or with the filter on 0 when, for the road or any of the
// nCamr observers, Em, Lm, Uo or Ul is below its minimum, or an observer's TI above the maximum.
void RoadOptim_Filter(std::vector<RoadOptimRecord> &records, bool on, const RoadOptimThresholds &t,
                      int32_t nCamr);
// Removes the records whose shown flag is 0 and renumbers the rest 1..n, all shown. *active (the
// picked item, 1-based, 0 none) follows its record, or moves to the record before it when that
// one is removed.
void RoadOptim_DeleteFiltered(std::vector<RoadOptimRecord> &records, int32_t *active);
// Whether a sorts before b in the list column `property` ("nume", "ncat", "sorg", "watt", "delt",
// "heig", "shlf", "tilt", "illu", "lumi", "uori", "ulon", "lm_c", "uo_c", "ul_c", "ti_c" for
// observer c). False for any other column.
bool RoadOptim_ItemComparison(const RoadOptimRecord &a, const RoadOptimRecord &b, std::string_view property);

// The export text: the header (luminances in cd/ft2, divided by areaFactor, when imperial), then
// one line per shown record in record order, each starting with a carriage return, every '.' of
// its numbers replaced by decimalSep. No line end after the last record.
std::string RoadOptim_ExportText(const std::vector<RoadOptimRecord> &records, int32_t nCamr, bool imperial,
                                 float areaFactor, char decimalSep);
// Writes the export text of the current units and locale to path through a temporary file.
OSErr RoadOptim_Export(const std::string &path, const std::vector<RoadOptimRecord> &records, int32_t nCamr);

// What the road dialog gives the sweep.
struct RoadOptimUI {
    // Progress and stop, as RoadSweepHooks::poll.
    std::function<bool(int32_t done, int32_t total)> poll;
    // Shows the result list (records, observers) and answers the picked item (1-based), 0 for none.
    std::function<int32_t(std::vector<RoadOptimRecord> &records, int32_t nCamr)> pick;
};

// The road dialog's entry: sweeps RDEF over the luminaires flagged in dlg_listSel and puts the
// user's project back as it was. A single combination is built without calculation; otherwise
// the record picked from the list is built. Building either is one undo step. Returns the sweep's
// account; *why (when given) says in words when no combination could be built.
RoadSweepResult RoadOptim(const RoadOptimUI &ui, std::string *why = nullptr);
// The same with the builder and the evaluation of hooks (tests, the command line); its poll is
// that of ui.
RoadSweepResult RoadOptim_Run(const RoadOptimUI &ui, const RoadSweepHooks &hooks, std::string *why = nullptr);
