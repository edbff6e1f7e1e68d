#include "shell/appinfo.h"

#include "persist/endian.h"
#include "support/numeric.h"

#include <cstdio>
#include <string>

const char *QuorvelVersionString() {
    // The fourth part is the format level, as the files' headers record it.
    static const std::string text = "0.1.0." + std::to_string(kFormatLevel);
    return text.c_str();
}

uint8_t VERSION[5] = {0, 1, 0, kFormatLevel, static_cast<uint8_t>(EndianCheck_HostOrder())};
uint32_t lVERSION = Vers2UInt32(VERSION[0], VERSION[1], VERSION[2], VERSION[3]);
char SorgDirC[256] = "";
char QD3D_SorgLibC[256] = "";
char PICT_SorgLibC[256] = "";
char URLsite[256] = "";

void AppInfo_InitVersion() {
    int a = 0, b = 0, c = 0, d = 0;
    std::sscanf(QuorvelVersionString(), "%d.%d.%d.%d", &a, &b, &c, &d);
    VERSION[0] = static_cast<uint8_t>(a);
    VERSION[1] = static_cast<uint8_t>(b);
    VERSION[2] = static_cast<uint8_t>(c);
    VERSION[3] = kFormatLevel;
    VERSION[4] = static_cast<uint8_t>(EndianCheck_HostOrder());
    lVERSION = Vers2UInt32(VERSION[0], VERSION[1], VERSION[2], VERSION[3]);
}
