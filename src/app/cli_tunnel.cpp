// quorvel-cli tunnel DEF: reads a tunnel definition file over the default tunnel, runs the tunnel
// luminance calculation and prints "key: value" lines: the file, the stopping distance and the
// luminances, the zones, the sections and the required luminance curve.
#include "app/cli.h"

#include "tunnel/tdef.h"
#include "tunnel/tdeffile.h"

#include <cstdio>
#include <string>

int cliTunnel(const CliArgs &args) {
    std::string def;
    for (const std::string &a : args) {
        if (!a.empty() && a[0] == '-') return cliUnknownOption("tunnel", a);
        if (!def.empty()) return cliCommandUsage("tunnel", stderr);
        def = a;
    }
    if (def.empty()) return cliCommandUsage("tunnel", stderr);
    std::printf("file: %s\n", def.c_str());
    WizardParams p;
    std::string error;
    TunnelDef t = TDEF;
    if (!WizardParams_Read(def, &p, &error) || !TunnelDef_ReadParams(p, &t, &error)) {
        std::printf("error: %s\n", error.c_str());
        return 1;
    }
    TDEF = t;
    std::fputs(TunnelDef_Summary(t).c_str(), stdout);
    return 0;
}
