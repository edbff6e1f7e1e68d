// The reinforcement optimisation: finds, for one lighting section of TDEF, the spacing of its
// luminaires that gives the section's required road luminance within +1 %. Each trial lights a
// one-face test road one spacing long with seven luminaires per row used, computes the direct
// light and reads the road face's mean luminance and uniformities; the spacing moves by a step
// that reverses and halves whenever the target is overshot, for at most 20 trials.
//
// The trials run on a copy: the user's project is put back when the search ends, so the model
// itself never changes. Only an accepted spacing changes TDEF (the section's previous values are
// handed back for the caller to restore). A trial that comes back to the starting spacing is one
// more trial of the search: neither accepted with another spacing's figures nor an end.
//
// The answer depends only on the definition, the section's luminaire and the body precision of
// the calculation: the trials light the test road with its luminaires alone (daylight, sky and
// sun off), at graphic scale 1 and without an influence limit, whatever the open project sets;
// its settings are put back afterwards. The desktop and `quorvel-cli tunnel --optimise` call it
// with the same inputs and get the same spacing.
#pragma once

#include "tunnel/tdef.h"

#include <cstdint>
#include <functional>
#include <string>

inline constexpr int32_t kTunnelOptimMaxIterations = 20;

enum class TunnelOptimStatus {
    kAccepted,  // the section's spacing, luminance and uniformities were stored
    kNoRoad,    // the test face gave no road figures
    kCancelled, // the user stopped the search
    kExhausted, // 20 trials without meeting the target
    kRefused,   // the section cannot be optimised (no rows, no spacing, no required luminance...)
    kNoMemory,  // the test model could not be built
};

struct TunnelOptimHooks {
    // Computes the test model just built and gives the road face's mean luminance (cd/m2) and
    // uniformities (percent); non-zero when the face gives no road figures. The default runs the
    // direct-light calculation and the road evaluation.
    std::function<int32_t(float *Lm, float *Uo, float *Ul)> evaluate;
    // Shows trial `iteration` at spacing (cm) with its progress text; true stops the search.
    std::function<bool(int32_t iteration, float spacing, const char *text)> poll;
};

struct TunnelOptimResult {
    TunnelOptimStatus status = TunnelOptimStatus::kRefused;
    int32_t iterations = 0;
    float spacing = 0;   // the last trial spacing, cm
    TunnelStep before{}; // the section as it was before the search
};

// Optimises section s (0 the permanent lighting, 1..stepCount a reinforcement section) with the
// luminaire tunnel::tSorg holds (the caller loads the section's own, as the builder does). For a
// reinforcement section the computed luminance of section 0 is added to every trial's.
TunnelOptimResult Tunnel_RinfOptimize(int16_t section, const TunnelOptimHooks &hooks = {});

// The progress text of a trial: the spacing in metres ("%3.2fm " below 1 m, else "%3.0fm ")
// followed by one '|' per row used.
std::string Tunnel_OptimProgressText(float spacingCm, int32_t rows);

// Steps the rows of section s with the symmetric row patterns (1 row: the middle row 4; 2: rows 3
// and 5; ... 9: all). A spacing (cm) of at least 100 x minSpacing with ratio (computed over
// required luminance) above 1.5 takes one row away (-1); a spacing below 100 x minSpacing adds one
// (+1); otherwise nothing is done (0, status untouched). A step is made only when status, first set
// to 0, stays 0: the nine row flags become the new count's pattern and rowsUsed changes by the
// result. A step beyond 1..9 rows changes nothing: a beep, status 21 and -2 or +2. The search of
// Tunnel_RinfOptimize does not call it.
int16_t Tunnel_RinfCheckStep(int16_t section, float ratio, const float *spacing, int16_t *status);
