// Stand-in for the catalogue manager window: the luminaire template stays as it was handed over.
#include "catalogue/sorgmgr.h"

void SorgMgr() {}
