// Stand-in curve colours of the photometric diagrams.
#include "catalogue/photoviews.h"

// Supplies the colour table by itself, for use without the catalogue manager's drawing code; its
// values must match the table there, or legend and curves change colour.
CGDC PrintCol[20] = {
    {1.0f, 0.0f, 0.0f},  {0.8f, 0.2f, 0.2f},  {0.6f, 0.4f, 0.4f},  {0.4f, 0.6f, 0.6f},  {0.2f, 0.8f, 0.8f},
    {0.0f, 1.0f, 1.0f},  {0.0f, 0.75f, 1.0f}, {0.0f, 0.5f, 1.0f},  {0.0f, 0.25f, 1.0f}, {0.0f, 0.0f, 1.0f},
    {0.2f, 0.2f, 0.8f},  {0.4f, 0.4f, 0.6f},  {0.6f, 0.6f, 0.4f},  {0.8f, 0.8f, 0.2f},  {1.0f, 1.0f, 0.0f},
    {0.75f, 1.0f, 0.0f}, {0.5f, 1.0f, 0.0f},  {0.25f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f},  {0.7f, 0.7f, 0.7f},
};
