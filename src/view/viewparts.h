// Parts of the view rendering beside the redraw pipeline: the painted 3D view, the plan drawing of
// the selected elements, their centroid markers, the ruler and the scale text.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>

// Paints the 3D view with result patches; 1 when it painted, 0 when the line drawing must follow.
int32_t ViewAll();
// Plan drawing: markers at the centroids of the selected elements.
void DrawCentroids();
// Plan drawing of the selected elements; widens bounds (minimum and maximum corner) by every point
// it draws.
void ProjectElements(Point3D *bounds);
// Ruler under the plan drawing.
void DrawRuler(int32_t mirrored, const Point3D *bounds);
// Scale text under the plan drawing.
void DrawScale(int32_t mirrored, int32_t turned, const Point3D *bounds, float enlargement);
