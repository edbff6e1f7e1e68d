// Stand-in for what the tunnel dialog shares with the tunnel's pictures: no dialog window is open
// and no reference photograph is loaded, so the approach-view diagram has no cell letters and no
// photograph and the printed entrance page uses its default pane size and label.
#include "tunnel/tunnelplot.h"

platform::WindowRef tunnelWindow = nullptr;
std::shared_ptr<const platform::ImagePixels> TREF;
