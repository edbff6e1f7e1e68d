// The parameter files of the headless wizards: a few "key = value" lines ('#' starts a comment,
// blank lines are skipped), numbers with a decimal point or comma whatever the locale, every key
// known and given once, every value checked. Wizard_BuildFromParams builds the project a file
// describes on an empty model, as the wizard's dialog would on OK.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct WizardParams {
    std::string file;                          // for messages
    std::map<std::string, std::string> values; // key -> value as written
    std::map<std::string, int> lines;          // key -> its line
};

// Reads the file at path. false with the reason (naming the file and the line) in *error.
bool WizardParams_Read(const std::string &path, WizardParams *out, std::string *error);
// The same from text (tests); `name` names it in messages.
bool WizardParams_Parse(const std::string &text, const std::string &name, WizardParams *out,
                        std::string *error);

// The number given for key, checked: a whole number when whole, from lo (above lo when loOpen) to
// hi. A key not given leaves *out as it is. false with the reason (file, line, key) in *error.
bool WizardParams_Number(const WizardParams &p, const std::string &key, double lo, double hi, bool loOpen,
                         bool whole, double *out, std::string *error);
// Whether v, stored as a 32-bit float, keeps its value: a value that is not 0 but would be held as
// 0 or below the float's normal range (1e-40, 1e-300) has lost it. false with the reason (file,
// line, key: "is too close to 0 to be stored") in *error.
bool WizardParams_Storable(const WizardParams &p, const std::string &key, double v, std::string *error);
// Puts "<file>, line N: <key> <what>" in *error and returns false.
bool WizardParams_Fail(const WizardParams &p, const std::string &key, const std::string &what,
                       std::string *error);

struct SORG;
// Loads the luminaire of a photometric file (IES, TM14, EULUMDAT) or of row `row` (from 1) of a
// binary catalogue into s, initialised when it has no candela table. false with the reason.
bool Wizard_LoadLuminaire(const std::string &path, int32_t row, SORG *s, std::string *error);

// The wizards a parameter file can drive.
enum class WizardKind { Room, Road, Area, CIE };
std::optional<WizardKind> WizardKindNamed(const std::string &name);

// What a build made, as "key: value" lines for the command line.
using WizardReport = std::vector<std::pair<std::string, std::string>>;

// Builds the project of kind from the parameters on a cleared model; the wizard's globals (RDEF,
// ADEF, the room globals, the project texts) take the parameters as the dialog's OK stores them.
// false with the reason in *error when a parameter is unknown, missing, not a number or out of
// its range, the luminaire cannot be read, or the builder refuses (nothing is then built).
bool Wizard_BuildFromParams(WizardKind kind, const WizardParams &params, WizardReport *report,
                            std::string *error);
