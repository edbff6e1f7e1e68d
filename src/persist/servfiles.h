// Service data files and library folders. The service files (cable prices, products, places,
// lamp database, report templates) are found through preference paths relative to the
// application folder (report templates: relative to the report folder "F_rtfdr"). OpenServFile
// looks for a kind's file in the user's application folder first, then among the copies shipped
// with the program, and last asks the user to locate it; a user's file is only ever opened for
// reading. For the places file it also indexes the city records (NCity, cityOff). AssignDIR asks
// for one of the luminaire library folders and stores it relative to its base folder.
#pragma once

#include "platform/qdtypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Kinds of service file.
enum ServFileKind : int32_t {
    kServWires = 1,           // cable price list ("F_wires")
    kServProducts = 2,        // product list ("F_produ")
    kServPlaces = 6,          // places (climate) file ("F_place")
    kServBulbs = 9,           // lamp database ("F_bulbs")
    kServReportTemplate = 20, // 20 + n: report template of report language n = 0 .. 14
};
inline constexpr int32_t kReportLanguages = 15;

// Kinds of library folder.
enum ServDirKind : int32_t {
    kDirSorg3D = 2,      // luminaire 3D body models, below the luminaire folder ("F_sg3dm")
    kDirSorg = 3,        // luminaire catalogue folder, below the application folder ("F_sgdir")
    kDirSorgPictures = 4 // luminaire pictures, below the luminaire folder ("F_sgpic")
};

// Status of a locate dialog the user cancelled.
inline constexpr OSErr kServFileCancelled = -39;

// Places index: the city records of the places file. NCity is 0 until the file is first opened;
// slot n of cityOff (1 .. NCity) is the byte offset of record n, slot NCity + 1 the end of the last
// indexed record, slot 0 holds 0. At most kMaxCities records are indexed.
inline constexpr int32_t kMaxCities = 254;
extern int32_t NCity;
extern int32_t cityOff[256];

// Opens the service file of kind for reading at position 0 into *fork (the caller reads and
// closes it). noErr; kServFileCancelled when the file is nowhere and the user cancelled the
// locate dialog; paramErr for an unknown kind; ioErr when a file chosen by the user cannot be
// opened. A file the user locates is remembered under the kind's preference when it lies inside
// the folder its path is relative to. For the places file the index is built on the first opening
// and again whenever a different file (or the same file changed) is opened.
OSErr OpenServFile(int32_t kind, std::FILE **fork);
// The file that the last successful OpenServFile opened: its UTF-8 path, or "shipped:" and its
// path below the resources for a shipped copy. Readers name it in their error messages.
const std::string &ServFile_OpenedName();
// The preference key and the locate dialog's prompt key of a kind (nullptr for unknown kinds).
const char *ServFilePrefKey(int32_t kind);
const char *ServFilePromptKey(int32_t kind);

// Asks for the library folder of kind and stores its path relative to the base folder, with a
// final '/', under the kind's preference and in its global (SorgDirC, QD3D_SorgLibC,
// PICT_SorgLibC). A folder that is not strictly inside the base folder is refused and asked for
// again with the prompt "Message41". 1 when stored; 0 when the user cancelled (nothing changed).
int32_t AssignDIR(int32_t kind);

// Reads one line of a service text file: CR, LF and CR LF each end a line. Keeps at most max
// characters of it in line (the rest of the line is read and dropped) and sets *length, when given,
// to the line's full length. noErr when a line was read (the last one may lack its line end);
// eofErr at the end of the file.
OSErr ServFile_ReadLine(std::FILE *fork, std::string &line, std::size_t max, std::size_t *length = nullptr);

// Indexes the city records of an open places file into offsets (laid out as cityOff): records of
// kPlacesRecordLines lines, the first at byte 0, up to kMaxCities. Blank lines after the last
// record end the index; a last record cut short is indexed all the same, so that reading it
// reports the damage instead of giving another city's data. The number of records (the file is
// left at its start), or -1 when the file cannot be positioned. The lines the last record indexed
// holds go to *lastLines when given (fewer than kPlacesRecordLines: it is cut short).
int32_t ServFile_IndexPlaces(std::FILE *f, int32_t offsets[kMaxCities + 2], int32_t *lastLines = nullptr);

// Forgets the places index (tests; a new run).
void ServFiles_Reset();
