// The undo snapshot, its private file and the document-changed flag.
#include "persist/undo.h"
#include "support/savefile.h"

#include "calc/site.h"
#include "elementi/grup.h"
#include "elementi/maincam.h"
#include "elementi/sources.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "input/visibility.h"
#include "persist/elemio.h"
#include "persist/endian.h"
#include "shell/alerts.h"
#include "shell/document.h"
#include "shell/globals.h"
#include "shell/layers.h"
#include "shell/menus.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "support/textfile.h"
#include "view/view.h"
#include "view/viewsettings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

int32_t Changed = 0;
int16_t undofile_refN = 0;
char UndoFNameC[1024] = "";

namespace {

int snapshots = 0;
int failWrites = 0;
bool snapshotOk = false; // the undo file holds the snapshot of the last edit
std::string folder;      // the private folder of the undo file
std::string tempName;    // this program's temporary file in that folder
int lockFd = -1;         // held while this process uses its undo file name

inline constexpr const char *kTempName = "__QRVLTempUndoFile__";

// Offsets of the snapshot's leading part: ten counts, three section floats, the layer state,
// the site and the sun; the element tables follow.
inline constexpr std::size_t kSnapLayers = 52;
inline constexpr std::size_t kSnapLyerName = 92;
inline constexpr std::size_t kSnapSun = 16476;
inline constexpr std::size_t kSnapPlace = 17224;
inline constexpr std::size_t kSnapTables = 17500;
static_assert(kSnapPlace + sizeof(PlaceRecord) == kSnapTables && kSnapSun + sizeof(SunRecord) == kSnapPlace);
static_assert(kSnapLyerName + sizeof(LyerName) == kSnapSun);

std::string tempPath() {
    return folder + "/" + tempName;
}

// Gives the written temporary file the undo file's name: only a regular file (or no file) under
// that name is replaced, never a folder, a device or a pipe. The temporary file goes on failure.
bool renameTempToUndoFile() {
    std::string target;
    if (SaveFile_Target(UndoFNameC, &target) != noErr || std::rename(tempPath().c_str(), UndoFNameC) != 0) {
        unlink(tempPath().c_str());
        return false;
    }
    return true;
}

// Creates the file exclusively (a stale one of ours is removed first), never through a link.
std::FILE *createExclusive(const std::string &path) {
    unlink(path.c_str());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    std::FILE *f = fdopen(fd, "wb");
    if (!f) close(fd);
    return f;
}

void writeSnapshot(ByteWriter &w) {
    const int32_t counts[10] = {NPunt, NFace, NHole, NSorg, NObjt, NMini, NLin_, NPlin, NCamr, NGrup};
    w.put(counts, sizeof counts);
    w.value(ClipNear);
    w.value(SezMax);
    w.value(SezMin);
    w.value(NLyer);
    w.value(ALyer);
    w.put(MLyer, sizeof MLyer);
    w.put(LyerName, sizeof LyerName);
    w.value(Sun);
    w.value(Place);
    WriteElements(w, TableOrder::Snapshot);
    w.value(thePort3D3);
}

// Writes the current model (or, given, a snapshot's bytes) into the temporary file of the undo
// folder; noErr or the failure.
OSErr writeTemp(const std::vector<uint8_t> *bytes = nullptr) {
    std::FILE *f = createExclusive(tempPath());
    if (!f) return ioErr;
    OSErr status = noErr;
    if (bytes) {
        if (std::fwrite(bytes->data(), 1, bytes->size(), f) != bytes->size()) status = ioErr;
    } else {
        ByteWriter w(f);
        writeSnapshot(w);
        status = w.status();
    }
    if (std::fclose(f) != 0 && status == noErr) status = ioErr;
    if (failWrites > 0) {
        --failWrites;
        status = dskFulErr;
    }
    if (status != noErr) unlink(tempPath().c_str());
    return status;
}

bool readFile(const std::string &path, std::vector<uint8_t> *bytes) {
    std::FILE *f = OpenRegularFile(path.c_str());
    if (!f) return false;
    bytes->clear();
    uint8_t block[1 << 16];
    std::size_t got;
    bool ok = true;
    try {
        while ((got = std::fread(block, 1, sizeof block, f)) > 0)
            bytes->insert(bytes->end(), block, block + got);
    } catch (const std::bad_alloc &) {
        ok = false;
    }
    ok = ok && !std::ferror(f);
    std::fclose(f);
    return ok;
}

template <class T> T at(const std::vector<uint8_t> &b, std::size_t offset) {
    T v;
    std::memcpy(&v, b.data() + offset, sizeof v);
    return v;
}

// Where the snapshot's tables lie, every count and record checked; false for a damaged snapshot.
bool scanSnapshot(const std::vector<uint8_t> &b, ElementSpan *span) {
    if (b.size() < kSnapTables) return false;
    ModelCounts n;
    int32_t *fields[] = {&n.NPunt, &n.NFace, &n.NHole, &n.NSorg, &n.NObjt,
                         &n.NMini, &n.NLin_, &n.NPlin, &n.NCamr, &n.NGrup};
    for (int k = 0; k < 10; ++k)
        *fields[k] = at<int32_t>(b, 4 * std::size_t(k));
    const int32_t nLyer = at<int32_t>(b, kSnapLayers);
    const int32_t aLyer = at<int32_t>(b, kSnapLayers + 4);
    if (n.NCamr < 0 || n.NCamr > kCamrMax || nLyer < 0 || nLyer > 256 || aLyer < 0 || aLyer > 255)
        return false;
    std::string why;
    if (!LayoutElements(b.data(), b.size(), kSnapTables, n, 29, TableOrder::Snapshot, span, &why))
        return false;
    span->corrections = false;
    if (b.size() - span->end != sizeof(Port3D)) return false;
    return CheckElements(b.data(), *span, CheckContext{}, &why);
}

// Enables undo when a snapshot is there, and never redo.
void snapshotTaken(bool ok) {
    snapshotOk = ok;
    EnableCommand(FourCharCode("undo"), ok);
    EnableCommand(FourCharCode("redo"), false);
}

} // namespace

int32_t FileToSave(int32_t flag) {
    Changed = flag ? 1 : 0;
    EnableCommand(FourCharCode("save"), Changed != 0);
    EnableCommand(FourCharCode("rvrt"), Changed != 0);
    if (!Changed) {
        EnableCommand(FourCharCode("undo"), false);
        EnableCommand(FourCharCode("redo"), false);
    }
    return Changed;
}

OSErr Undo_WriteSnapshot(std::vector<uint8_t> *bytes) {
    bytes->clear();
    ByteWriter w(bytes);
    writeSnapshot(w);
    return w.status();
}

OSErr SaveUndoFile() {
    ++snapshots;
    if (undofile_refN == 0) return noErr;
    OSErr status = writeTemp();
    if (status == noErr && !renameTempToUndoFile()) status = ioErr;
    snapshotTaken(status == noErr);
    return noErr;
}

OSErr SaveUndoSnapshot(const std::vector<uint8_t> &bytes) {
    ++snapshots;
    if (undofile_refN == 0) return noErr;
    OSErr status = writeTemp(&bytes);
    if (status == noErr && !renameTempToUndoFile()) status = ioErr;
    snapshotTaken(status == noErr);
    return noErr;
}

OSErr UndoRedo_Load(const std::vector<uint8_t> &b) {
    // The snapshot is this machine's own image: no value is converted.
    const int32_t fileOrder = ByteOrderOpnfile;
    ByteOrderOpnfile = ByteOrderCurrent;
    ElementSpan span;
    const bool whole = scanSnapshot(b, &span);
    OSErr status = paramErr;
    if (whole) {
        ReleaseModelResources();
        ClipNear = at<float>(b, 40);
        SezMax = at<float>(b, 44);
        SezMin = at<float>(b, 48);
        NLyer = at<int32_t>(b, kSnapLayers);
        ALyer = at<int32_t>(b, kSnapLayers + 4);
        std::memcpy(MLyer, b.data() + kSnapLayers + 8, sizeof MLyer);
        std::memcpy(LyerName, b.data() + kSnapLyerName, sizeof LyerName);
        std::memcpy(&Sun, b.data() + kSnapSun, sizeof Sun);
        std::memcpy(&Place, b.data() + kSnapPlace, sizeof Place);
        status = LoadElements(b.data(), span);
        if (status == noErr) {
            std::memcpy(&thePort3D3, b.data() + span.end, sizeof thePort3D3);
        } else {
            // Out of memory part-way: an empty model rather than one with records not read.
            SysBeep();
            ReleaseModelResources();
            NGrup = NCamr = NPlin = NLin_ = NMini = NObjt = NSorg = NHole = NFace = NPunt = 0;
        }
    }
    ByteOrderOpnfile = fileOrder;
    return status;
}

int32_t UndoRedo() {
    if (undofile_refN == 0 || !snapshotOk) return 0;
    std::vector<uint8_t> snapshot;
    if (!readFile(UndoFNameC, &snapshot)) return 0;
    {
        const int32_t fileOrder = ByteOrderOpnfile;
        ByteOrderOpnfile = ByteOrderCurrent;
        ElementSpan span;
        const bool whole = scanSnapshot(snapshot, &span);
        ByteOrderOpnfile = fileOrder;
        if (!whole) {
            snapshotTaken(false);
            return 0;
        }
    }
    // The model as it is goes into the temporary file, which becomes the undo file afterwards.
    if (writeTemp() != noErr) return 0;
    UndoRedo_Load(snapshot);
    if (!renameTempToUndoFile()) undofile_refN = 0;
    View &= ~kViewResult;
    Update4Layer(ALyer);
    MaskLayerZone();
    SetMenus();
    return -6;
}

// ---- Life of the undo file ----

std::string Undo_DefaultFolder() {
    std::string base;
    struct stat st {};
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && runtime[0] == '/' && lstat(runtime, &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == geteuid() && (st.st_mode & 077) == 0)
        base = runtime;
    else if (MainDirC[0] != '\0')
        base = PosixPathFromPathC(MainDirC);
    if (base.empty()) return "";
    if (base.back() == '/') base.pop_back();
    return base + "/quorvel-undo";
}

OSErr Undo_Startup(const std::string &dir) {
    Undo_Quit();
    if (dir.empty()) return fnfErr;
    // The folder is the user's alone: created private, refused when it is a link, another user's,
    // or open to others and cannot be closed.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return ioErr;
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return ioErr;
    if ((st.st_mode & 077) != 0 && chmod(dir.c_str(), 0700) != 0) return ioErr;
    folder = dir;

    // One undo file per running program: a second instance takes a name of its own.
    // Its temporary file is its own too, so that neither removes or renames the other's.
    const char *name = program_invocation_short_name ? program_invocation_short_name : "quorvel";
    std::string path = folder + "/_" + name + "_UNDO";
    tempName = kTempName;
    lockFd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lockFd >= 0 && flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        close(lockFd);
        path = folder + "/_" + name + "_" + std::to_string(getpid()) + "_UNDO";
        tempName = std::string(kTempName) + "_" + std::to_string(getpid());
        lockFd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (lockFd >= 0) flock(lockFd, LOCK_EX | LOCK_NB);
    }
    if (path.size() >= sizeof UndoFNameC) return paramErr;
    std::strcpy(UndoFNameC, path.c_str());

    // A snapshot left by a run that ended abnormally.
    if (lstat(UndoFNameC, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        CautionAlertKey("Message11", "No") == 1) {
        std::vector<uint8_t> snapshot;
        if (readFile(UndoFNameC, &snapshot) && UndoRedo_Load(snapshot) == noErr) {
            OpnFileRef.clear();
            ImportedFileRef.clear();
            FileToSave(1);
        }
    }
    std::FILE *fresh = createExclusive(UndoFNameC);
    if (!fresh) return ioErr;
    std::fclose(fresh);
    undofile_refN = 1;
    snapshotOk = false;
    return noErr;
}

void Undo_Quit() {
    if (undofile_refN != 0 || UndoFNameC[0] != '\0') {
        unlink(UndoFNameC);
        if (!folder.empty()) unlink(tempPath().c_str());
    }
    if (lockFd >= 0) {
        unlink((std::string(UndoFNameC) + ".lock").c_str());
        close(lockFd);
        lockFd = -1;
    }
    undofile_refN = 0;
    UndoFNameC[0] = '\0';
    snapshotOk = false;
}

int UndoSnapshotCount() {
    return snapshots;
}

void Undo_FailWrites(int n) {
    failWrites = n;
}

void Undo_Reset() {
    if (undofile_refN != 0 || lockFd >= 0) Undo_Quit();
    Changed = 0;
    snapshots = 0;
    failWrites = 0;
    snapshotOk = false;
}
