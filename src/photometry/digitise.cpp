#include "photometry/digitise.h"

float photoScale = 1.0f;

void Digitise_Reset() {
    photoScale = 1.0f;
}
