// Test hooks of the stand-in document state (document_standin.cpp). Only tests include this
// header.
#pragma once

#include "shell/document.h"

// The last title set.
const char *WindTitle();
