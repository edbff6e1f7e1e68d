// The printed tunnel report: the print job and the pages of the geometry, of the parameters and
// luminances, and of the layout with the installed luminaires and the section table. The pages
// show the rows of the text report (tunnelreport.h) in their own order and formats, in Arial 9 on
// a page measured in points with y growing upwards from the page's lower edge.
//
// The diagram pages (the entrance with its veiling-luminance diagram, and the luminance profile)
// belong to the tunnel diagrams; until they are drawn there the job prints the three pages here.
#pragma once

#include "platform/windows.h"

#include <cstdint>

namespace platform {
class Canvas;
}

// Margin of every page, points.
inline constexpr float kTunnelPageMargin = 10;

// The tunnel dialog's print command: page set-up, print dialog (pages 1 to 5; a last page above 5
// prints up to 5), then the pages chosen, in order. Nothing is printed when a dialog is cancelled;
// a page that fails ends the job. Always 0.
int16_t Tunnel_PrintStuff(platform::WindowRef window);

// The pages, drawn into a page canvas whose rectangle is (x, y, W, H) points with margin m. 0.
int16_t Tunnel_PageGeom(platform::Canvas &context, float x, float y, float W, float H, float m);
int16_t Tunnel_PageParm(platform::Canvas &context, float x, float y, float W, float H, float m);
int16_t Tunnel_PageSorg(platform::Canvas &context, float x, float y, float W, float H, float m);
