// Stand-in of the catalogue row loader: the record alone, read from the current catalogue.
#include "catalogue/multisel.h"

#include "photometry/catalogue.h"
#include "photometry/catalogue_store.h"
#include "shell/appinfo.h"
#include "support/paths.h"
#include "support/prefs.h"

#include <string>

OSErr SorgMgr_GetSorg(int32_t index) {
    char relative[kPathSize] = "";
    PathAfterMainDirC((std::string(MainDirC) + SorgDirC).c_str(), FileIllum, relative);
    return Sorg_LoadFile(FileIllum, relative, index, &smSorg);
}
