// The calculate command. It checks the faces against their planes, prepares sun and sky for the
// site, date and hour, takes the settings from the document, builds the result grids when the
// calculation starts afresh, brings the model to the graphic scale, builds the occlusion boxes,
// computes the direct component when no result exists, and then runs reflection passes until the
// requested number of passes is reached. Each pass lets every surface cell and mini-face whose
// unshot light is above the threshold Lmin shoot that light (shoot.h) and folds the pass
// (refill.h). At the end it scales the model back, saves the project when the settings ask for it,
// beeps, and reports the elapsed time. The user can stop at any time and keep or discard the
// unfinished pass (calcclose.h).
//
// Settings, from the document (the desktop command sets them with its dialog first):
//   MaxNReflex   reflection passes to run now (CalcRunOptions::passes replaces it); it becomes
//                the pass number at which the loop stops, so a second run with results present
//                adds that many passes to those done
//   SorgON       the source groups; while no result exists, a group the document marks absent is
//                made present as the settings dialog would: the luminaires on when there are any,
//                the sky, the sun and daylight present but off
//   Calc_ottimizzaLuminanza  when set, Lmin is derived before every pass from the knee of the
//                histogram of the unshot light: LuminX x 10000 x (64 - knee) / 64 (luminthreshold.h)
//   Lmin, precSkyStep, SkyModel, Prec4Sorg, Rmax, NoShadows, Calc_controllaDimensioni,
//   Calc_conservaRisultati, GScale as they stand.
#pragma once

#include "calc/calcclose.h"

#include <cstdint>
#include <string>

struct CalcRunOptions {
    int32_t passes = -1;     // reflection passes to run; below 0: the document's MaxNReflex
    bool allowSave = true;   // save the project at the end when Calc_conservaRisultati asks for it
    bool checkPlanes = true; // check the faces' points against their planes first (CheckElementsUCS)
    // Every face and object receives light, whatever is selected. Otherwise, while faces or
    // objects are selected, only they receive light, and the results are marked partial
    // (CalcResults_Partial); a run for the whole model on partial results starts again from the
    // direct component.
    bool wholeModel = false;
    // The file the results are to be saved in after the run (empty: none). Once the result grids
    // stand, before the direct component and the passes, its disk must have room for the project
    // with them (ProjectFile_CheckRoom): else the run ends at once (kNoRoom) rather than finding
    // the disk full when the results are saved.
    std::string roomFor;
};

// What a run did.
enum class CalcRunStatus {
    kDone,     // every pass ran
    kStopped,  // the user stopped it (the unfinished pass kept or discarded as chosen)
    kDeclined, // the user declined a question before it started (stray points, discarding results)
    kNoGrids,  // the result grids could not be built (memory, or a face too large for its grid)
    kRefused,  // a setting is out of its range (message says which); nothing was changed
    kNoMemory, // memory ran out while it ran: the memory alert, the running pass discarded (the
               // direct component leaves no results), the model as it was, nothing saved
    kNoRoom,   // the disk of CalcRunOptions::roomFor cannot hold the project with its result grids
               // (message says how much it needs and has): nothing was calculated
};
struct CalcRunResult {
    CalcRunStatus status = CalcRunStatus::kDone;
    double seconds = 0.0; // from the start of the direct component to the end
    std::string message;  // the closing message, or why it was refused (UTF-8)
    bool noLight = false; // completed, but no light reached any cell (after the note "CalcNoLight")
    // The faces, objects and luminaires on hidden layers that a fresh calculation left out (after
    // the note "CalcHiddenLeftOut" when any); 0 when the run continued earlier results.
    int32_t hiddenFaces = 0, hiddenObjects = 0, hiddenLuminaires = 0;
    // The selected faces and objects that alone received light (the progress text and the closing
    // message say so); 0 when the whole model did.
    int32_t selectedReceivers = 0;
};

// The calculate command of the desktop program: the stray-point check (declining it ends the
// command with nothing changed), the settings dialog (CalLightDlg; Cancel ends the command), then the
// calculation with the settings it leaves (the whole model when the dialog says so), in the progress
// window with its questions. Returns 0.
int32_t CalLight();
// The same reporting through monitor, with options.
CalcRunResult CalLight(CalcMonitor &monitor, const CalcRunOptions &options);

// The closing message: the text of "Message8" followed by the time as " %ldh %ld' %.1f\"" (hours,
// minutes, seconds with one decimal, a '.' as decimal point).
std::string CalcElapsedMessage(double seconds);
