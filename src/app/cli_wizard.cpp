// quorvel-cli wizard room|road|area|cie PARAMS --save OUT.qrv: builds the project a parameter
// file describes, as the wizard's dialog builds it on OK, and saves it as a project file. Prints
// "key: value" lines: the file, what the estimate gives (CIE room, area) and the elements built.
#include "app/cli.h"

#include "persist/projectfile.h"
#include "shell/document.h"
#include "wizards/wizardparams.h"

#include <cstdio>
#include <string>

namespace {

const char *const kUsage = "usage: quorvel-cli wizard room|road|area|cie PARAMS --save FILE\n";

} // namespace

int cliWizard(const CliArgs &args) {
    std::string kindName, params, saveTo;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--save" && i + 1 < args.size()) {
            saveTo = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            return cliUnknownOption("wizard", a);
        } else if (kindName.empty()) {
            kindName = a;
        } else if (params.empty()) {
            params = a;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    const std::optional<WizardKind> kind = WizardKindNamed(kindName);
    if (!kind || params.empty() || saveTo.empty()) {
        if (!kindName.empty() && !kind)
            std::fprintf(stderr, "quorvel-cli wizard: unknown wizard '%s'\n", kindName.c_str());
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::printf("file: %s\n", saveTo.c_str());
    WizardParams p;
    WizardReport report;
    std::string error;
    if (!WizardParams_Read(params, &p, &error) || !Wizard_BuildFromParams(*kind, p, &report, &error)) {
        std::printf("error: %s\n", error.c_str());
        return 1;
    }
    OpnFileRef = saveTo;
    if (Save() != 0) {
        const std::string &why = ProjectFile_LastError();
        std::printf("error: %s\n", why.empty() ? "the project could not be saved" : why.c_str());
        return 1;
    }
    for (const auto &[key, value] : report)
        std::printf("%s: %s\n", key.c_str(), value.c_str());
    return 0;
}
