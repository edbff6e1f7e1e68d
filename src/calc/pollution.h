// Light pollution: the share of the luminaires' light that leaves the scene upwards without being
// intercepted by the model. Each luminaire that is switched on and visible is sampled over the
// sphere in steps of 15 degrees of azimuth and elevation (24 x 10 ring samples, the zenith and the
// nadir); each sample's intensity is weighted by the solid angle it stands for, and every upward
// sample, the zenith and the nadir are tested for escape with the occlusion test. It needs no
// calculation and changes no result. The command handler starts it ('IPOL'). The sample targets
// lie at Infinity3D along their directions.
#pragma once

#include <cstdint>
#include <string>

class Progress;

// Samples of one luminaire: 24 azimuths x (5 upward + 5 downward elevations), zenith and nadir.
inline constexpr int32_t kPollutionSamples = 242;

struct PollutionSums {
    double total = 0.0;   // weighted intensity of every sample
    double escaped = 0.0; // weighted intensity that leaves the scene
    int32_t count = 0;    // samples taken
    bool cancelled = false;
};

// Samples every luminaire taking part, reporting and polling progress after every sample. The
// result: escaped / count, at most total / count; 0 when nothing emits or the user cancelled.
float CalPollutionSums(Progress &progress, PollutionSums *sums);

// The escaped share in percent of sums (0 when nothing was emitted).
double PollutionShare(const PollutionSums &sums);

// The closing text: the localized "Message52", a blank and the share with two decimals and '%'
// (the locale's decimal separator); "" when nothing was emitted or the user cancelled.
std::string PollutionText(const PollutionSums &sums);

// The command: the progress window titled "Message51" (palettes hidden, menus disabled), the
// closing text shown (waiting for a click when confirmations are on). Returns the escaped weighted
// intensity per sample, or 0 when the user cancels.
float CalPollution();
