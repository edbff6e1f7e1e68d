// Fuzz entry point of the headless wizards' parameter files: the bytes as a parameter file, read;
// a file it accepts is built by every wizard (its luminaire key left out, so that no other file is
// read). A refusal says why; the model is emptied after each input.
#include "fuzz.h"
#include "fuzz_support.h"

#include "calc/resultgrids.h"
#include "elementi/tables.h"
#include "wizards/wizardparams.h"

#include <string>

int Fuzz_WizardParams(const uint8_t *data, std::size_t size) {
    const std::string path = FuzzWriteFile("fuzz.par", data, size);
    WizardParams p;
    std::string error;
    if (!WizardParams_Read(path, &p, &error)) {
        FUZZ_REQUIRE(!error.empty());
        return 0;
    }
    FUZZ_REQUIRE(p.values.size() == p.lines.size());
    p.values.erase("luminaire");
    p.lines.erase("luminaire");
    for (const WizardKind kind : {WizardKind::Room, WizardKind::Road, WizardKind::Area, WizardKind::CIE}) {
        WizardReport report;
        error.clear();
        if (!Wizard_BuildFromParams(kind, p, &report, &error)) FUZZ_REQUIRE(!error.empty());
        Model_Reset();
        ResultGrids_Reset();
    }
    return 0;
}

QRV_FUZZER(Fuzz_WizardParams)
