// Saving a file the user named: the one safe way of replacing a file, which the platform layer's
// picture and page writers take as well (see platform/savefile.h).
#pragma once

#include "platform/savefile.h"
