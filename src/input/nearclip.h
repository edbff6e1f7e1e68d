// The nearest depth the 3D drawings show: the section plane, and in perspective never at or
// behind the eye.
#pragma once

// In a perspective view, the depth in front of the eye (eye units, cm) below which nothing is drawn:
// what lies at or behind the eye has no picture, and an edge running past the eye is cut there
// instead of being drawn through it.
inline constexpr float kEyeNearDepth = 1.0f;

// The nearest depth a drawing of thePort3D shows: the section depth, in a perspective view never
// closer than kEyeNearDepth.
float VisibleNearDepth(float section);
