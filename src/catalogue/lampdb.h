// The lamp database of the catalogue manager: a tab-separated text file of lamps (service file 9,
// preference "F_bulbs") read into a table of texts, and the choice of one lamp, which copies its
// designation, power, flux, colour temperature, socket, length and family into a luminaire; and
// the manager window's list of the lamps.
//
// The file: line 1 names the columns, every further line is one lamp with a cell per column,
// cells separated by TABs. A line ends with CR, LF or the pair CR LF; a last line without a line
// end still counts, and empty lines are passed over. A cell holds at most 255 characters. The
// columns named "LBS", "Watt", "Lumen", "K", "Plug", "L(mm)" and "Type" (any case, not the first
// column's name) are the ones a choice reads; the designation is the first column when no column
// is named "LBS". The file is hostile input: a lamp line with too few cells, a cell too long, a
// control character inside a line, or a cell of the power, flux, colour temperature or length
// columns that is not a finite, possible number refuses the whole file, and nothing is kept.
#pragma once

#include "photometry/sorg.h"
#include "platform/qdtypes.h"
#include "platform/windows.h"
#include "support/readerror.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Longest cell, in characters.
inline constexpr std::size_t kLampCellMax = 255;
// Largest database read (bytes); a larger file is refused.
inline constexpr std::size_t kLampDBMaxBytes = 16u << 20;
// Lamp_CFstrBuild's result for a file whose contents are refused (the reason in its ReadError).
inline constexpr uint32_t kLampDBDamaged = 2;

// The table: row 0 the column names, rows 1 .. LampDB_items - 1 the lamps, each row
// LampDB_columns texts (the file's bytes, Mac OS Roman).
extern std::vector<std::vector<std::string>> LampDB_name;
extern int32_t LampDB_items;   // rows of the table, the names row included (0: no table)
extern int32_t LampDB_columns; // columns of the table
extern int32_t LampDB_active;  // the lamp row last chosen or scrolled to; 1 after every reading
// Column indexes of the named columns; -1 when the database has no such column (kcol_LBS: 0).
extern int16_t kcol_LBS, kcolWatt, kcolLumn, kcolKelv, kcolPlug, kcolLeng, kcolType;

// Reads the lamp database (OpenServFile kind 9) into the table. 0; 1 when memory runs out;
// kLampDBDamaged when the file is refused (error, when given, says why); the open or read error
// when the file cannot be had (kServFileCancelled when the user did not locate it). On every
// result but 0 the table is empty.
uint32_t Lamp_CFstrBuild(ReadError *error = nullptr);
// The same for an open file named name in error messages (the file is read from its position and
// left open).
uint32_t Lamp_ReadDB(std::FILE *file, const std::string &name, ReadError *error = nullptr);
// Empties the table (the window closes); the column indexes keep their values.
void Lamp_ReleaseDB();

// The lamp family code of a "Type" cell, compared without regard to case: "HALO" 1, "FCOM" 2,
// "FLIN" 3, "INCA" 4, "HGVA" 5, "NAHP" 6, "NALP" 7, "JMET" 8, "LED_" 9, "XENO" 10; anything else 11.
int32_t Lamp_SpetCode(const char *type);
// The code's "Type" text ("HALO" for 1 ... "XENO" for 10); "" for any other code.
const char *Lamp_SpetType(int32_t code);

// Chooses lamp row (1 .. LampDB_items - 1) for the luminaire s: LampDB_active = row; Lmodel the
// designation and Lplug the socket (at most 63 characters each), Ewatt the power, lumen the flux,
// Ltcol the whole colour temperature with the lamp colour from it, Llen the shown length
// turned back into the database's unit and rounded to a whole number, Lspet the family code. A field whose
// column the database lacks is left as it is. noErr; paramErr, with nothing changed, for a row outside the
// table, a flux that would make the luminaire's total lamp flux (Lnum x lumen) impossible or a
// power below 0 W.
OSErr Lamp_ChooseLamp(int32_t row, SORG *s);

// The first table row whose "Type" column equals code (without regard to case), which becomes
// LampDB_active; 0 when no row matches (LampDB_active unchanged).
int32_t Lamp_FindType(const char *code);

// The catalogue manager's lamp list 'lamp' 20: one row per lamp, one column per database column.
// noErr.
OSErr Lamp_InitDBControl(platform::WindowRef w);
// The lamp list's notification: a double click on a lamp chooses it for the working luminaire
// (Lamp_ChooseLamp on smSorg, a beep when refused) and refreshes the window's fields.
void Lamp_ItemNotification(platform::WindowRef w, int32_t row, platform::ListMessage message);
// Reveals in the open manager's lamp list, without selecting it, the first lamp of the type code
// ("NAHP" ...), which becomes LampDB_active; nothing when no lamp has that type.
void ScrolLamp2Spet(const char *type);

// Back to the start of the run: no table, the column indexes as before any reading.
void LampDB_Reset();
