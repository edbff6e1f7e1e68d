// Program identity: name and version as the about box, reports and files state them.
#pragma once

// Application version in the "%d.%d.%d.%d" form.
const char *QuorvelVersionString();

#include <cstdint>

// Format level of the files this program writes and the newest it reads (project files,
// luminaire catalogues, plain-text formats); older levels are upgraded on reading.
inline constexpr uint8_t kFormatLevel = 29;

// The running version as files record it: a, b, c from the version string, then the format
// level, then the host's byte order (1 little-endian, 2 big-endian).
extern uint8_t VERSION[5];
// Vers2UInt32 of VERSION bytes 0..3.
extern uint32_t lVERSION;
// Sets VERSION and lVERSION (start-up; tests).
void AppInfo_InitVersion();

// The luminaire library folder relative to the application folder (`MainDirC`, support/prefs.h),
// ending in '/', as start-up sets it from the preference "F_sgdir".
extern char SorgDirC[256];
// The luminaire 3D body model folder ("F_sg3dm") and the luminaire picture folder ("F_sgpic"),
// relative to the luminaire library folder, ending in '/'.
extern char QD3D_SorgLibC[256];
extern char PICT_SorgLibC[256];
// The address of the maker's web site (preference "G_urlst").
extern char URLsite[256];
