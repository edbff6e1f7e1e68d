// Test hooks of the stand-in main window (mainwindow_standin.cpp). Only tests include this
// header.
#pragma once

#include "shell/mainwindow.h"

#include <cstdint>

// The value last set for the options palette's toggle number (0 when never set).
int16_t PaletteToggle(int32_t number);
