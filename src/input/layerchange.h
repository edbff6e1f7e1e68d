// What a layer's visibility means for a calculation: the faces, objects and luminaires of hidden
// layers take no part, so a calculation counts them, and showing or hiding a layer that holds any
// discards the results computed without (or with) them.
#pragma once

#include <cstdint>

// The faces, objects and luminaires on hidden layers: the elements a calculation leaves out.
struct HiddenCalcElements {
    int32_t faces = 0, objects = 0, luminaires = 0;
    int32_t Total() const { return faces + objects + luminaires; }
};
HiddenCalcElements CountHiddenCalcElements();

// True when a face, object or luminaire lies on layer n: showing or hiding it changes what a
// calculation takes in.
bool LayerHoldsCalcElements(int32_t n);

// Before layer n is shown or hidden: results computed with its faces, objects and luminaires in
// (or out) no longer describe the model, so they are discarded with the question of every edit that
// discards them (EraseVectors). False when the user keeps them: the caller abandons the change.
// True at once when the layer holds none of those elements.
bool DiscardResultsForLayerChange(int32_t n);
