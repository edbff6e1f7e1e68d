// The dialog frame (see dialogframe.h).
#include "dialogs/dialogframe.h"

int32_t dlg_Exit = 2;
