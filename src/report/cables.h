// The cable bill of quantities: the standard cables of the cable price file and the choice of a
// standard cable for the cable elements (lines and polylines of type 1) of the model, at three
// levels: one cable for the whole installation, else one per colour group, else one per element.
#pragma once

#include "report/pricefiles.h"

#include <cstdint>
#include <string>

// The standard cables loaded from the cable price file (service file 1): lengths and tolerances
// in metres, their count, and the picture of the column header (the second field of cable 0).
inline constexpr int kMaxWires = 256;
extern float wirelen[kMaxWires];
extern float wiretol[kMaxWires];
extern int32_t wirenum;
extern std::string wirepic;

// Loads the table (empty when the file cannot be opened). Lines: name, picture, length,
// tolerance, then the prices per currency column; the first line is a header.
void LoadWireTable();

// Cable allowance per segment, metres.
inline constexpr float kWireAllowance = 0.5f;
// The length in metres of the cable elements a selector names, and their allowance: 0 every
// visible cable element; c > 0 the visible ones of colour c; -i (1 <= i <= NLin_) line i;
// -(NLin_ + j) polyline j (the last two whether visible or not, when they are cable elements).
float WireLength(int32_t selector, float *allowance);
// The standard cable for a length x (metres): x > 0 one whose length less its tolerance is below x
// and whose length reaches x (fitting); x < 0 the shortest one covering |x|; -1 when none (or no
// table, or x 0).
int32_t WireChoose(float x);
// The name of cable k of the cable price file (first field of its line), empty when there is none.
// The table reads the file once and asks these for every row.
std::string WireName(const PriceFile &wires, int32_t k);
// The price of cable k in currency column expCurrency; 0 without such a cable or price.
double WirePrize(const PriceFile &wires, int32_t k);
