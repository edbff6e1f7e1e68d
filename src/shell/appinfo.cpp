#include "shell/appinfo.h"

const char* QuorvelVersionString() { return "0.1.0.0"; }
