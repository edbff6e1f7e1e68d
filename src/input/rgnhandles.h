// Screen-region handles of the elements. Each element record keeps its region as a 32-bit handle
// of ours (0 = none) into the platform layer's region table, so that the records keep their file
// layout and stay trivially copyable. A handle is made when an element is created and disposed
// when its record leaves the table; a region's contents are rebuilt after every view change
// (input/regions.h) and mean nothing in files.
#pragma once

#include <cstddef>
#include <cstdint>

using RgnHandle = uint32_t;

// A new empty region; 0 when the region table is full.
RgnHandle NewRgnHandle();
// Releases the region; 0 and handles that are not live are ignored.
void DisposeRgnHandle(RgnHandle h);
// True when h names a live region.
bool RgnHandleLive(RgnHandle h);
// Copies the shape of region src into region dst (both live; otherwise nothing happens).
void CopyRgnHandle(RgnHandle src, RgnHandle dst);
// Empties a live region.
void SetEmptyRgnHandle(RgnHandle h);

// Number of live regions (tests check that deletions release what creations made).
std::size_t LiveRgnCount();

// Releases every region (new project, test fixtures).
void Regions_Reset();
