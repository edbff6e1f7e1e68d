// The per-user application folder: the preferences file "QRVLpref.txt" and the service data
// (data/) live there. It is the XDG data folder of the program, or the folder named by the
// environment variable QUORVEL_APP_DIR (tests, CI, portable set-ups). On first run it is seeded
// from the copies compiled into the program; a file the user already has is never overwritten.
#pragma once

#include <string>

namespace platform {

// Name of the environment variable that overrides the folder.
inline constexpr const char *kAppFolderVariable = "QUORVEL_APP_DIR";
// Name of the preferences file in the folder.
inline constexpr const char *kPreferencesFileName = "QRVLpref.txt";
// Root of the program's compiled-in resources.
inline constexpr const char *kResourceRoot = ":/quorvel/";

// The application folder as an absolute path ending in '/'. Not created here.
std::string applicationFolder();

// Creates the application folder when missing and copies into it the preferences file and every
// file under data/ of the resources that the folder does not hold yet (an entry of the user's
// in a file's place, be it a link, even a dangling one, or a folder, is kept). Returns the number of
// files copied (0 when everything was there), or a negative status: ioErr when the folder or a
// file cannot be written (files copied before the failure stay).
int seedApplicationFolder();

// The same from any source folder (with its "QRVLpref.txt" and "data/") into any target folder
// (both ending in '/' or not); the source may be a resource path such as ":/quorvel/".
int seedFolder(const std::string &sourceRoot, const std::string &targetFolder);

// The bytes of a file shipped with the program, by its path below the resources' root ("data/
// places.txt"). false, with bytes empty, when no such file ships or the path is absolute or climbs
// out of the root with "..".
bool readShippedFile(const std::string &relative, std::string &bytes);

} // namespace platform
