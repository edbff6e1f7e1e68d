// The menu bar: built from its description in the interface files (resources/ui/<name>.xml),
// addressed by four-character command codes and by menu and item number. The bar is a plain model
// that works without a display (the headless command and engine tests switch commands that nobody
// sees); when the main window asks for it, Qt menus mirror the model and follow every change.
//
// Description: <menubar> holds <menu id="N" title="@Key"> elements; a menu holds <item> and
// <separator/> elements; an item has an optional command code (code="ESUR", four characters), a
// text ("@Key" is a strings-table key, other text is shown as it is), an optional key equivalent
// (key="Ctrl+N", heard while the main window or a palette that shares the menus' keys is active;
// with keyEverywhere="true" it works whichever of the program's windows is active, the 3D view's
// included) and optionally one nested <menu>
// (its submenu, possibly empty, for items the program fills).
//
// Menus are numbered in the order the description lists them (top-level menus and submenus
// alike), from 1; items from 1, separators included. A menu's command or check applies to every
// item that carries its code.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Receives every choice of an enabled item: its command code, its menu and its item number.
using MenuCommandHandler = std::function<void(uint32_t command, int32_t menu, int32_t item)>;

// Replaces the menu bar by the description named `name` ("MainMenuBar"). noErr; fnfErr when there
// is no such description, ioErr when it cannot be read or parsed (the bar is then empty).
OSErr loadMenuBar(const char *name);
// Removes every menu (and the shown bar when no window has taken it).
void clearMenuBar();
// Runs `opening` each time the menu is about to be shown, before its items are: a menu listing
// files reads its folder then, not only when the bar was built. An empty function removes it.
void setMenuOpening(int32_t menu, std::function<void()> opening);
// What showing the menu runs first (the function above); tests call it in place of a click.
void menuOpening(int32_t menu);
// The number of top-level menus.
int32_t menuBarMenus();
// The menu number of the n-th top-level menu (from 1), its description id and its title.
int32_t menuBarMenu(int32_t n);
int32_t menuDescriptionID(int32_t menu);
std::string menuTitle(int32_t menu);

// ---- by command code (every item that carries it) ----

// Whether the code appears in the bar at all.
bool hasMenuCommand(uint32_t command);
void enableMenuCommand(uint32_t command, bool on);
void checkMenuCommand(uint32_t command, bool on);
// Sets the key equivalent: 'I' gives Ctrl+I; 0 removes it.
void setMenuCommandKey(uint32_t command, char key);
// The state of the first item that carries the code (false, false, "" when none does).
bool menuCommandEnabled(uint32_t command);
bool menuCommandChecked(uint32_t command);
std::string menuCommandKey(uint32_t command);
// The first item with the code, in the order of the description, and its menu; false when none.
bool findMenuCommand(uint32_t command, int32_t *menu, int32_t *item);
// The submenu of the first item with the code; 0 when there is none.
int32_t submenuOfCommand(uint32_t command);
// Every code the bar carries, in the order of the description, each once.
std::vector<uint32_t> menuCommands();

// ---- by menu and item ----

int32_t countMenuItems(int32_t menu);
// Appends an item with a UTF-8 text and a command; returns its number (0 when the menu is unknown).
int32_t appendMenuItem(int32_t menu, const std::string &utf8, uint32_t command);
// Deletes item `item`; the items after it move up.
void deleteMenuItem(int32_t menu, int32_t item);
void setMenuItemText(int32_t menu, int32_t item, const std::string &utf8);
std::string menuItemText(int32_t menu, int32_t item);
void setMenuItemCommand(int32_t menu, int32_t item, uint32_t command);
uint32_t menuItemCommand(int32_t menu, int32_t item);
void enableMenuItem(int32_t menu, int32_t item, bool on);
bool menuItemEnabled(int32_t menu, int32_t item);
void checkMenuItem(int32_t menu, int32_t item, bool on);
bool menuItemChecked(int32_t menu, int32_t item);
bool menuItemIsSeparator(int32_t menu, int32_t item);
// Shows the item as a swatch of the colour (palette menus).
void setMenuItemSwatch(int32_t menu, int32_t item, RGBColor colour);
// Enables or disables every item of the menu.
void enableAllMenuItems(int32_t menu, bool on);

// ---- grid menus ----

// A menu shown as one drawing instead of a list of items (the palette colours): the drawing is
// width x height pixels; draw paints it into bounds with item `hot` highlighted (0 none), choose
// gives the item under a point of the drawing (0 none; current is the highlighted one), and place
// gives the menu's rectangle when it pops up with its top-left corner at `where` on a screen whose
// free area is `screen` (an empty function leaves the placement to the window system). Choosing
// item n sends the command of item n of the menu, as a click on the item would; its check is the
// item's mark.
class Canvas;
struct MenuGrid {
    int32_t width = 0;
    int32_t height = 0;
    std::function<void(Canvas &canvas, const Rect &bounds, int32_t hot)> draw;
    std::function<int32_t(const Rect &bounds, Point where, int32_t current)> choose;
    std::function<Rect(Point where, const Rect &screen)> place;
};
// Makes the menu a grid menu; its items stay in the model (commands, enabling, checks).
void setMenuGrid(int32_t menu, MenuGrid grid);
bool menuIsGrid(int32_t menu);
// The shown grid of a menu, as a person uses it: the mouse moved to a point of the drawing (the
// highlighted item afterwards), a click there (true when an item was chosen), and what it shows.
// Nothing happens (0, false) while the menus are not shown.
int32_t userMoveInMenuGrid(int32_t menu, Point where);
bool userClickInMenuGrid(int32_t menu, Point where);
bool drawShownMenuGrid(int32_t menu, Canvas &canvas);
// Where the shown grid menu would pop up with its top-left corner at where on a screen whose free
// area is screen (the grid's place, or where itself without one).
Rect menuGridPopUpRect(int32_t menu, Point where, const Rect &screen);

// ---- choices ----

// Installs the handler of every choice (replacing any earlier one; an empty one removes it).
void setMenuCommandHandler(MenuCommandHandler handler);
// Chooses the first item that carries the code as the user would: nothing happens when the item,
// a menu above it or the menu bar as a whole is disabled, or when no item carries the code.
// True when the handler was called.
bool injectMenuCommand(uint32_t command);
// The same for item `item` of menu `menu`.
bool injectMenuItem(int32_t menu, int32_t item);

// ---- the shown menus ----

// Makes the Qt menus that mirror the model (the main window does this when it takes the bar);
// false when no widget application exists.
bool showMenuBar();
// What the shown menus show for the first item with the code: enabled, checked and its key as
// portable text. False when the menus are not shown or no item carries the code.
bool shownMenuCommand(uint32_t command, bool *enabled, bool *checked, std::string *key);
// True when the shown item with the code has a key that works whichever of the program's windows
// is active (a palette included), false for a key of the main window alone or none.
bool shownMenuKeyEverywhere(uint32_t command);
// Chooses the shown item with the code as a click would (nothing when it is disabled there).
bool triggerShownMenuCommand(uint32_t command);
// Prepares the shown menu holding the first item with the code as its opening does (the program's
// hook runs, its items get their letters), without popping it up; false when nothing shows the item.
bool prepareShownMenuOf(uint32_t command);
// The shown text of the first item with the code: its letter marked by a '&' before it, "&&" for a
// shown '&'; empty when nothing shows the item.
std::string shownMenuCommandText(uint32_t command);

} // namespace platform
