// What the catalogue outputs (export, pictures, data sheets) read of the catalogue manager window:
// the rows selected in its catalogue list, its diagram scale, its spectrum pop-up, and the refresh
// of its fields after the working luminaire changed.
#pragma once

#include "catalogue/sorgmgr.h"
#include "platform/windows.h"

#include <cstdint>
#include <string>
#include <vector>

// The open manager window, or nullptr.
platform::WindowRef SorgMgr_Window();
// The window's title, or "" without the window.
std::string SorgMgr_WindowTitle();
// The text (UTF-8) of item `item` (from 1) of the spectrum pop-up, or "" when there is none.
std::string SorgMgr_SpectrumText(int32_t item);
// Refills the window's fields from smSorg and redraws its picture, lamp colour and diagram panes.
void SorgMgr_RefreshShown();
// The name a row of a list of `count` rows gives a file when several rows are written: the row
// formatted "%03d" goes before a final ".pct" of name (when name is longer than 4 characters),
// else at its end.
std::string SorgMgr_RowFileName(const std::string &name, int32_t row);
