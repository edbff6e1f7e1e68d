// The binary project file (".qrv"): one whole document as the writing host's memory image, in
// that host's byte order, which the header records. In order and without padding:
//
//   header (256)  '*', the byte order twice, the version a.b.c.d, then '-'
//   counts (40)   NPunt NFace NHole NSorg NObjt NMini (reserved) NLin_ NPlin NGrup
//   settings      93620 bytes of document settings (persist/docsettings.h)
//   elements      the element tables from record 0, luminaires with their candela rows, the
//                 reserved record, groups as count and members (persist/elemio.h)
//   trailer (80)  calculation state; its last word FaceMaskDim, -1 when no results follow
//   results       only when FaceMaskDim >= 0: masks and the result grids, each after a marker
//   tunnel        "\r--tunl--\r" and the tunnel definition (older files may lack it)
//   optic         "\r--optc--\r" and the traced rays, only when the optic simulation exists
//
// Save writes a temporary file beside the project and puts it in the project's place only when
// every byte was written, so a failed save leaves the project as it was. DoOpen reads the whole
// file and checks its header, every count and every record before it discards anything of the
// open document. DoOpenMerge appends another project's geometry to the model.
#pragma once

#include "persist/bytestream.h"
#include "platform/qdtypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::size_t kProjectHeaderSize = 256;
inline constexpr std::size_t kCountRegionOffset = 256;
inline constexpr std::size_t kCountRegionSize = 40;
inline constexpr std::size_t kElementRegionOffset = 93916;
inline constexpr std::size_t kMarkerSize = 10;
inline constexpr std::size_t kTunnelBlockSize = 7658;
inline constexpr std::size_t kOpticBlockSize = 3753226;
inline constexpr uint8_t kProjectMark = '*';
// The oldest format level this program reads.
inline constexpr int32_t kOldestFormatLevel = 25;

// Block markers: a carriage return, "--", four characters, "--", a carriage return.
inline constexpr const char *kMarkMask = "\r--mask--\r";
inline constexpr const char *kMarkLux0 = "\r--Lux0--\r";
inline constexpr const char *kMarkLux1 = "\r--Lux1--\r";
inline constexpr const char *kMarkLux2 = "\r--Lux2--\r";
inline constexpr const char *kMarkLuxU = "\r--LuxU--\r";
inline constexpr const char *kMarkTunnel = "\r--tunl--\r";
inline constexpr const char *kMarkOptic = "\r--optc--\r";

// ---- Writing ----

// Writes the current document into its file OpnFileRef. 0 when the file was written (the document
// is then unchanged, the file heads the recent documents); otherwise the status of the failure
// after the "Message15" alert, or fnfErr after "Message44" when the document has no file, and the
// document stays changed. The project file is replaced only by a completely written copy.
OSErr Save();
// The parts of the file, written at the writer's position in this order; each returns the status
// of its last write (0 written).
OSErr SaveGlobals(ByteWriter &w);    // header, counts, settings, elements, trailer
OSErr SaveSimulation(ByteWriter &w); // results, when FaceMaskDim >= 0
OSErr SaveTunnel(ByteWriter &w);     // tunnel block
OSErr SaveOptic(ByteWriter &w);      // optic block, when traced rays exist
// The whole file of the current document in memory (tests, benchmarks).
OSErr ProjectFile_WriteBytes(std::vector<uint8_t> *bytes);
// The size in bytes of the project file the document gives as it stands now (its result grids
// included once they are built), counted without writing it; 0 when it cannot be told.
uint64_t ProjectFile_Size();
// Whether saving the document to path would find room on its disk, checked before long work (a
// calculation) rather than found when the save fails after it: the document as it stands now,
// written as the project file, is the least the save will write (a calculation checks again once
// its result grids stand, CalcRunOptions::roomFor). noErr (also when the free space cannot be
// told); the status of SaveFile_Target when path cannot be written; dskFulErr with the bytes needed
// and free in *why when the disk has too little room.
OSErr ProjectFile_CheckRoom(const std::string &path, std::string *why);

// ---- The header ----

// Checks the header of the project file at path: version receives a, b, c, d and 0; the sizes
// receive the stored record sizes of faces (884), objects (984) and luminaires (1200). 1 when the
// file is readable (ByteOrderOpnfile then holds its byte order); 0 after the "Message16" alert
// when it is not a project file of a readable version, 0 without alert when it cannot be read.
int32_t GetMyVersion(const std::string &path, uint8_t version[5], int32_t *faceSize, int32_t *objtSize,
                     int32_t *sorgSize);
// The same for header bytes already in memory (size may be below 256 for a short file).
int32_t GetMyVersionBytes(const uint8_t *header, std::size_t size, const std::string &name,
                          uint8_t version[5]);

// ---- Reading ----

// Replaces the current document by the project at path. 1 when loaded; 0 when the file was
// refused (its header, a count or a record; the document is then untouched) or the load stopped
// for lack of memory (the document is then empty and tied to no file).
int32_t DoOpen(const std::string &path);
// DoOpen's work on the bytes of a file already in memory; path names the document.
int32_t DoOpenBytes(const std::vector<uint8_t> &bytes, const std::string &path);

// The optional blocks at the reader's position, as DoOpen reads them after the trailer (the
// caller has checked them). LoadSimulation: the status of its last read, 0 when nothing was
// read. LoadTunnel and LoadOptic: 0 read, 1 no such block follows (the position unchanged), eofErr
// at the end of the bytes.
OSErr LoadSimulation(ByteReader &r, int32_t formatLevel);
OSErr LoadTunnel(ByteReader &r);
OSErr LoadOptic(ByteReader &r);

// Merges the geometry of the project at path into the model: points, faces, holes, luminaires,
// objects, mini-faces, lines and polylines appended and renumbered, the file's layers appended.
// 1 when the user refused to discard the current results (nothing changed), otherwise 0, also
// after a failure (the model then keeps exactly its elements).
int32_t DoOpenMerge(const std::string &path);

// The message of the last refusal or failure of the project file's reader, writer or merge, in
// English (for the command line and the alert's details); empty after a success.
const std::string &ProjectFile_LastError();
