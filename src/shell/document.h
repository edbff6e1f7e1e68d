// The document state that the shell keeps and that projects store: the current document's file,
// the main window's geometry on the display and the window title.
#pragma once

#include "platform/qdtypes.h"
#include "shell/globals.h"
#include "shell/layers.h"

#include <cstdint>
#include <string>

inline constexpr int kMaxViews = 256;
inline constexpr int kNameSize = 64;

// The saved views (NView, ViewName) and FloatSnap are the shell's (shell/globals.h), the layer
// names its layer state (shell/layers.h).

// The current document's file (a UTF-8 POSIX path); empty for a document tied to no file.
extern std::string OpnFileRef;
// The text project the document was imported from (the document itself is tied to no file);
// emptied wherever OpnFileRef is. Only messages about the document and the name the report gives
// the project use it.
extern std::string ImportedFileRef;
// The name (without its folder) of the file the document came from, for messages that must say
// which project they are about and for the report's project name: its project file, else the
// text project it was imported from;
// empty for a new document.
std::string Document_SourceName();

// Smallest main-window content height and width accepted when a stored size is restored, pixels.
inline constexpr int32_t wind_Vmin = 480;
inline constexpr int32_t wind_Hmin = 300;
// The main display: x, y, width, height in pixels.
extern float ScrBound[4];
// Height of the menu bar, pixels.
int16_t GetMBarHeight();

// The main window's content: height, width and top-left corner in global coordinates.
struct MainWindowContent {
    int32_t height;
    int32_t width;
    Point topLeft;
};
MainWindowContent MainWindow_Content();
// Moves the main window's content to topLeft (in front) and sizes it (GrowMainWindow); the
// palettes follow the displacement of the window when their new corner stays on the display.
void MainWindow_Place(Point topLeft, int32_t height, int32_t width);

// Titles the main window with the name, "-" and the active layer's name (Mac OS Roman).
void SetWindTitle(const char *name);
// The title last set.
const char *WindTitle();

// The main window's geometry and title are kept by the main window (shell/mainwindow.h,
// MainWindow_Reset).

// A document tied to no file.
void Document_Reset();

// ---- New, open and revert ----

// A new project: with unsaved changes the user is asked to save them first (NavRevert 1); 0 when
// the user stays with the changed project (nothing changed). Otherwise the results, the elements
// and the selections go (templates, layers, saved views, site, road, area and tunnel definitions
// and the settings stay), the document is unchanged and tied to no file, and 1 is returned. With
// showTitle the window is titled "NewProject", the world coordinate system is taken, the view
// drawn and the menus set; without it (the optimisation runs that rebuild the model) the caller
// does that.
int32_t New(int16_t showTitle);

// Opens the project at path, a binary or plain-text project told apart by its content. A binary
// project becomes the document's file; a plain-text one is imported into a document tied to no
// file (saving it asks for a name, so the text file is never overwritten by a binary project).
// The undo snapshot is the opened model, so undo cannot bring the previous document back into
// it. 1 when opened; 0 after one alert (ProjectOpen_Refused: the readers' "ProjDamaged",
// "TextRead" or "Message16" with the reason the command line gives, "OpenUnreadable" for a file
// that is not there or not a regular file, "Message16" for a file that is no project), the
// document unchanged.
int32_t Document_Open(const std::string &path);
// The reason of the last refused open (Document_Open, DoOpenDoc), in English; empty after a
// success.
const std::string &Document_LastOpenFailure();

// Before another project replaces a changed document (a file named by the desktop, dropped on the
// window, chosen in the recent projects): the question with the buttons "Save" (save first),
// "Cancel" (also Esc) and "Don't Save" (SaveChangesAlert). true to go on: not changed, "Don't Save",
// or saved; false for Cancel or a save that was cancelled or failed.
bool Document_AskBeforeOpening();

// A project given by the desktop (on the command line, or to the running program): with unsaved
// changes the question above, then Document_Open. A luminaire catalogue (".srg") is not a
// project: when it lies inside the luminaire folder it becomes the current catalogue and the
// catalogue manager opens on it. 1 when a project was opened, 0 otherwise.
int32_t DoOpenDoc(const std::string &path);

// The File menu: open a project (the open dialog, then Document_Open); revert a changed document
// to its saved file after the question (NavRevert 0). 1 when done.
int32_t Document_OpenCommand();
int32_t Document_Revert();
// The key of the recent projects' list and the most items its submenu shows.
inline constexpr const char *kRecentDocs = "Recent Docs";
inline constexpr int16_t kRecentDocsMax = 10;
// The recent projects' submenu at start-up: the list read from the store file at storePath (empty:
// kept in memory only), the maximum set, the items filled.
void Document_SetUpRecent(const std::string &storePath);
// Opens the project of item of the recent projects' submenu menu, after the question about unsaved
// changes (Document_AskBeforeOpening). 1 when opened.
int32_t Document_OpenRecent(int32_t menu, int32_t item);

// Save: into the document's file, or through the save dialog when it has none. 0 when saved.
int32_t Document_SaveCommand();
