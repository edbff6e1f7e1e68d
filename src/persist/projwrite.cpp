// Writing the project file, and checking a project file's header.
#include "persist/projectfile.h"

#include "calc/calcsettings.h"
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "input/inputsettings.h"
#include "persist/docsettings.h"
#include "persist/endian.h"
#include "persist/projectfile_internal.h"
#include "persist/projectopen.h"
#include "persist/undo.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "shell/appinfo.h"
#include "shell/document.h"
#include "shell/globals.h"
#include "support/numeric.h"
#include "support/paths.h"
#include "support/recentitems.h"
#include "support/savefile.h"
#include "support/textfile.h"
#include "tunnel/tdef.h"
#include "view/view.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <sys/stat.h>

namespace {

std::string lastError;

// Writes count entries of a grid, padding with zero entries when the grid holds fewer.
template <class T> void writeGrid(ByteWriter &w, const std::vector<T> &grid, std::size_t count) {
    const std::size_t have = std::min(grid.size(), count);
    w.put(grid.data(), sizeof(T) * have);
    w.fill(0, sizeof(T) * (count - have));
}

void markRecent(const std::string &path) {
    RecentItems_Update("Recent Docs", path, 1);
    RecentItems_PopulateMenu(FourCharCode("RecD"), "Recent Docs", FourCharCode("RecD"));
}

// Why the last written file would not read back ("" when it did).
std::string unreadableWhy;

// Reads the temporary file just written back whole and checks it as the reader checks a file it
// opens: noErr when it would open, kSaveUnreadable with the reason in unreadableWhy when it would
// be refused, the status of the failure when it cannot be read again: memFullErr when memory runs
// out on the way (the file may be whole, but it could not be checked, and the save says so rather
// than blaming the disk).
OSErr checkWrittenFile(std::FILE *file, const std::string &temp) {
    if (std::fflush(file) != 0) return SaveFile_StatusOfErrno(errno);
    std::FILE *in = std::fopen(temp.c_str(), "rb");
    if (!in) return errno == ENOMEM ? memFullErr : ioErr;
    std::vector<uint8_t> bytes;
    OSErr read = noErr;
    try {
        // The copy read back is a growth like any other: the memory faults of the tests reach it.
        if (Mem_TakeResizeFault()) throw std::bad_alloc();
        uint8_t chunk[1 << 16];
        std::size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + got);
        if (std::ferror(in)) read = errno == ENOMEM ? memFullErr : ioErr;
    } catch (const std::bad_alloc &) {
        read = memFullErr;
    }
    std::fclose(in);
    if (read != noErr) return read;
    std::string why;
    uint64_t offset = 0;
    try {
        if (ProjectFile_CheckWritten(bytes, &why, &offset)) return noErr;
    } catch (const std::bad_alloc &) {
        return memFullErr;
    }
    unreadableWhy = why + " (byte " + std::to_string(offset) + ")";
    return kSaveUnreadable;
}

// Writes the document into a new temporary file in the target's folder, reads it back, and
// renames it over the target once every byte is written, on disk and readable.
OSErr writeProjectFile(const std::string &target) {
    unreadableWhy.clear();
    // Taken before the temporary file is made, and so freed after it is closed: the stream's
    // buffer outlives the stream, on every way out.
    std::unique_ptr<char[]> buffer(new char[1 << 20]);
    SaveFileScope save(target);
    std::FILE *file = save.file();
    if (!file) return save.status();
    std::setvbuf(file, buffer.get(), _IOFBF, 1 << 20);

    ByteWriter w(file);
    OSErr status = SaveGlobals(w);
    if (status == noErr) status = SaveSimulation(w);
    if (status == noErr) status = SaveTunnel(w);
    if (status == noErr) status = SaveOptic(w);
    if (status == noErr) status = checkWrittenFile(file, save.temp());
    return save.commit(status);
}

} // namespace

void ProjectFile_SetError(const std::string &message) {
    lastError = message;
}

const std::string &ProjectFile_LastError() {
    return lastError;
}

std::string ProjectFile_Name(const std::string &path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ProjectFile_ProgressTitle(const std::string &path, const uint8_t version[5]) {
    std::string title = platform::localizedString("Message24");
    title.append(" '").append(ProjectFile_Name(path)).append("' (");
    for (int k = 0; k < 4; ++k)
        title.append(std::to_string(version[k])).append(k < 3 ? "." : ")\u2026");
    return title;
}

void ProjectFile_Damaged(const std::string &path, const std::string &why, uint64_t offset) {
    const std::string reason = ReadError{ProjectFile_Name(path), 0, offset, why}.message();
    lastError = "The project file cannot be opened: " + reason + ".";
    ProjectOpen_Refused("ProjDamaged", reason);
}

ModelCounts ProjectFile_Counts(const uint8_t *c) {
    auto word = [c](int k) {
        int32_t v;
        std::memcpy(&v, c + 4 * k, 4);
        return EndianCheck_INT(v);
    };
    ModelCounts n;
    n.NPunt = word(0);
    n.NFace = word(1);
    n.NHole = word(2);
    n.NSorg = word(3);
    n.NObjt = word(4);
    n.NMini = word(5);
    n.NLin_ = word(7);
    n.NPlin = word(8);
    n.NGrup = word(9);
    return n;
}

// ---- Writing ----

OSErr SaveGlobals(ByteWriter &w) {
    // The port being shown is kept in the port of its kind of view.
    if (View & kViewResult)
        thePort3D0 = thePort3D;
    else
        thePort3D3 = thePort3D;

    uint8_t header[kProjectHeaderSize];
    std::memset(header, '-', sizeof header);
    header[0] = kProjectMark;
    header[1] = VERSION[4];
    header[2] = static_cast<uint8_t>(ByteOrderCurrent);
    std::memcpy(header + 3, VERSION, 4);
    w.put(header, sizeof header);

    const int32_t counts[10] = {NPunt, NFace, NHole, NSorg, NObjt, NMini, 0, NLin_, NPlin, NGrup};
    w.put(counts, sizeof counts);
    Settings_Write(w);
    WriteElements(w, TableOrder::Project);
    Trailer_Write(w);
    return w.status();
}

OSErr SaveSimulation(ByteWriter &w) {
    if (FaceMaskDim < 0) return noErr;
    const std::size_t lux = 2 * (std::size_t(FaceMaskDim) + std::size_t(NMini)) + 1;
    w.put(MLyer4calc, sizeof MLyer4calc);
    w.put(MZone, sizeof MZone);
    w.put(kMarkMask, kMarkerSize);
    writeGrid(w, FaceMask, std::size_t(FaceMaskDim) + 1);
    w.put(kMarkLux0, kMarkerSize);
    writeGrid(w, Lux0, lux);
    w.put(kMarkLux1, kMarkerSize);
    writeGrid(w, Lux1, lux);
    w.put(kMarkLux2, kMarkerSize);
    writeGrid(w, Lux2, lux);
    w.put(kMarkLuxU, kMarkerSize);
    writeGrid(w, LuxU, lux);
    return w.status();
}

OSErr SaveTunnel(ByteWriter &w) {
    w.put(kMarkTunnel, kMarkerSize);
    w.put(&TDEF, sizeof TDEF);
    return w.status();
}

OSErr SaveOptic(ByteWriter &w) {
    if (!bpath) return noErr;
    w.put(kMarkOptic, kMarkerSize);
    for (int c = 0; c < kRayPlanes; ++c)
        w.put(bpath[c], sizeof(TracedRay) * kRayGammas);
    return w.status();
}

OSErr ProjectFile_WriteBytes(std::vector<uint8_t> *bytes) {
    bytes->clear();
    ByteWriter w(bytes);
    OSErr status = SaveGlobals(w);
    if (status == noErr) status = SaveSimulation(w);
    if (status == noErr) status = SaveTunnel(w);
    if (status == noErr) status = SaveOptic(w);
    return status;
}

uint64_t ProjectFile_Size() {
    // Counted, not written: with its results a project can be large, and a copy in memory only to
    // learn its size would double what the document holds.
    ByteWriter w;
    OSErr status = SaveGlobals(w);
    if (status == noErr) status = SaveSimulation(w);
    if (status == noErr) status = SaveTunnel(w);
    if (status == noErr) status = SaveOptic(w);
    return status == noErr ? w.position() : 0;
}

OSErr ProjectFile_CheckRoom(const std::string &path, std::string *why) {
    std::string target;
    if (const OSErr status = SaveFile_Target(path, &target); status != noErr) return status;
    const uint64_t bytes = ProjectFile_Size();
    if (bytes == 0) return noErr; // the save itself will tell
    int64_t free = -1;
    const OSErr status = SaveFile_CheckSpace(target, bytes, &free);
    if (status != noErr && why)
        *why = "the project needs at least " + std::to_string(bytes) + " bytes and " + std::to_string(free) +
               " are free";
    return status;
}

OSErr Save() {
    lastError.clear();
    if (OpnFileRef.empty()) {
        lastError = "The document has no file to be saved in.";
        StopAlertKey("Message44");
        return fnfErr;
    }
    std::string target;
    OSErr status = noErr;
    // Memory that runs out while the file is written is a failure of this save like any other:
    // the temporary file is gone, the file on disk unchanged, and the alert says why.
    try {
        status = SaveFile_Target(OpnFileRef, &target);
        if (status == noErr) status = writeProjectFile(target);
    } catch (const std::bad_alloc &) {
        status = memFullErr;
    }
    if (status == kSaveUnreadable) {
        // The model is out of step with itself: the file it gives would be refused when opened.
        lastError = "The project \"" + ProjectFile_Name(OpnFileRef) +
                    "\" could not be saved: the file written would not open again (" + unreadableWhy +
                    "); the file on disk is unchanged.";
        StopAlertKeyDetail("Message15", platform::localizedString("SaveUnreadable") + " (" + unreadableWhy + ")");
        return status;
    }
    if (status != noErr) {
        lastError = "The project \"" + ProjectFile_Name(OpnFileRef) +
                    "\" could not be saved: " + SaveFile_CauseEnglish(status) + ".";
        StopAlertKeyDetail("Message15", SaveFile_Cause(status));
        return status;
    }
    FileToSave(0);
    markRecent(OpnFileRef);
    return noErr;
}

// ---- The header ----

int32_t GetMyVersionBytes(const uint8_t *h, std::size_t size, const std::string &name, uint8_t version[5]) {
    std::memset(version, 0, 5);
    const int byte1 = size > 1 ? static_cast<int8_t>(h[1]) : 0;
    const int byte2 = size > 2 ? static_cast<int8_t>(h[2]) : 0;
    int32_t order = kByteOrderUnknown;
    if (size >= kProjectHeaderSize && h[0] == kProjectMark) {
        version[3] = h[1];
        order = byte2;
        std::memcpy(version, h + 3, 3);
        if (h[3] == '-' || h[4] == '-' || h[5] == '-') {
            // The older form: the format level in byte 1, the byte order in byte 2; level 25 files
            // are big-endian whatever byte 2 says.
            version[0] = version[1] = version[2] = 0;
            if (version[3] == 25) order = kByteOrderBig;
        } else {
            version[3] = h[6];
        }
    }
    const uint32_t v = Vers2UInt32(static_cast<int8_t>(version[0]), static_cast<int8_t>(version[1]),
                                   static_cast<int8_t>(version[2]), static_cast<int8_t>(version[3]));
    // A file whose byte order is not one of the two known ones cannot be read either.
    if (v < uint32_t(kOldestFormatLevel) || v > lVERSION ||
        (order != kByteOrderLittle && order != kByteOrderBig)) {
        lastError = "\"" + name + "\" is not a project file this version can read (vers. " +
                    std::to_string(byte1) + ", ord. " + std::to_string(byte2) + ").";
        ProjectOpen_Refused("Message16", name + " (vers. " + std::to_string(byte1) + ", ord. " +
                                             std::to_string(byte2) + ")");
        return 0;
    }
    ByteOrderOpnfile = order;
    return 1;
}

int32_t GetMyVersion(const std::string &path, uint8_t version[5], int32_t *faceSize, int32_t *objtSize,
                     int32_t *sorgSize) {
    std::memset(version, 0, 5);
    std::FILE *file = OpenRegularFile(path.c_str());
    if (!file) return 0;
    uint8_t header[kProjectHeaderSize];
    const std::size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    if (!GetMyVersionBytes(header, got, ProjectFile_Name(path), version)) return 0;
    *faceSize = sizeof(FACE);
    *objtSize = sizeof(OBJT);
    *sorgSize = sizeof(SORG);
    return 1;
}
