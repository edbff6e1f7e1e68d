// Digitising of drawn photometric diagrams: the scale shared with the catalogue manager's scale
// command.
#pragma once

// For a digitised diagram, the value in candela per 1000 lamp lumens the highest point of the
// curves gets (a number written in the drawing sets it); for the scale command, a factor.
// Always finite.
extern float photoScale;

// photoScale back to 1.
void Digitise_Reset();
