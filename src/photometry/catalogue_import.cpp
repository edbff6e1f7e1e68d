// Photometric files into the catalogue manager (see catalogue_import.h).
#include "photometry/catalogue_import.h"

#include "elementi/sources.h"
#include "photometry/candedit.h"
#include "photometry/catalogue_store.h"
#include "photometry/digitise.h"
#include "photometry/eulumdat.h"
#include "photometry/ies.h"
#include "photometry/photalert.h"
#include "photometry/photconv.h"
#include "photometry/photfile.h"
#include "shell/navdialogs.h"
#include "support/strings.h"
#include "support/unicode.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

int32_t ImportDir_flag = kNameMaker | kNameNumber | kNameLabel | kNameLamp;
float ImportDir_rot = 0.0f;

namespace {

constexpr int kAllNames = kNameMaker | kNameNumber | kNameLabel | kNameLamp;
constexpr int kLdtNames = kNameMaker | kNameNumber | kNameLabel; // lamp type not in the name
constexpr int kRotationSteps = 18;                               // 180 degrees either way
// The alert arguments that keep the readers silent: the failure is recorded (PhotLastAlert), and
// the caller says it once, in its own words or in its list of files passed over.
constexpr int kSilentIes = -1;
constexpr int kSilentLdt = 0;

bool endsWith(const std::string &s, const char *suffix) {
    const std::size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// A converted luminaire reaches its destination only with possible numbers; why says otherwise.
bool possible(const SORG *s, const char *path, std::string *why) {
    std::string fault;
    if (Sorg_CheckPhotometry(s, &fault)) return true;
    if (why) *why = std::string("numbers no luminaire can have (") + fault + "): " + path;
    return false;
}

// The reason the last reader gave, or the general one.
std::string readerFault() {
    return PhotLastAlert.text.empty() ? std::string("not a readable IES, TM14 or EULUMDAT file")
                                      : PhotLastAlert.text;
}

// Why each of the three readers refused a file, for a file they were all tried on.
struct ReaderFaults {
    std::string ies, tm14, ldt;
};

// The reason to give for a file every reader refused: the reason of the reader its name calls
// for (an IES file refused for its photometry is not reported as a damaged EULUMDAT file), or all
// three when the name calls for none.
std::string refusal(const std::string &path, const ReaderFaults &f) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    switch (PhotFile_KindOfName(lower.c_str())) {
    case kPhotFileIES:
        return f.ies;
    case kPhotFileTM14:
        return f.tm14;
    case kPhotFileLDT:
        return f.ldt;
    default:
        return "not a readable IES, TM14 or EULUMDAT file (IES: " + f.ies + "; TM14: " + f.tm14 +
               "; EULUMDAT: " + f.ldt + ")";
    }
}

// A luminaire made from a photometric file takes the body and group colours new luminaires are
// given (the luminaire template's, from the preferences): the converter leaves palette 0, white,
// which the plan and the 3D view draw white on white.
void takeDefaultColours(SORG *s) {
    if (Sorg.Records() < 1) return;
    s->Bc0 = Sorg[0].Bc0;
    s->Bc1 = Sorg[0].Bc1;
}

// The folder import's common tail for one converted luminaire: its name, colours, rotation and
// catalogue name, then the store.
OSErr storeConverted(SORG *s, const fs::path &file, const char *catName, float rotation,
                     SorgCatBatch *batch) {
    if (s->model[0] == '\0') Utf8ToMacRomanC(file.filename().string(), s->model, sizeof s->model);
    takeDefaultColours(s);
    CycleSorgRotation(s, rotation);
    CopyTextField(s->CATname, catName ? catName : "", sizeof s->CATname);
    return batch->Add(s, 1);
}

} // namespace

uint32_t SorgMgr_ImportKind(const char *path, uint32_t typeCode) {
    std::string name(path ? path : "");
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    uint32_t kind = kLoadUnknown;
    switch (PhotFile_KindOfName(name.c_str())) {
    case kPhotFileIES:
        kind = kLoadIES;
        break;
    case kPhotFileTM14:
        kind = kLoadTM14;
        break;
    case kPhotFileLDT:
        kind = kLoadLDT;
        break;
    default:
        if (endsWith(name, ".pct") || endsWith(name, ".pict") || endsWith(name, ".pic"))
            kind = kLoadPICT;
        else if (endsWith(name, ".dxf"))
            kind = kLoadDXF;
        break;
    }
    if (typeCode == kLoadSORG || typeCode == kLoadPICT) kind = typeCode;
    return kind;
}

uint32_t SorgMgr_ImportFile(const char *path, uint32_t typeCode, SORG *s, std::string *error) {
    fType2load = SorgMgr_ImportKind(path, typeCode);
    IE_Flush(&IEData);
    ED_Flush(&EDData);
    PhotAlert_Reset();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        if (error) *error = std::string("not a readable file: ") + path;
        return 0;
    }
    // The file is never written: the readers take CR, LF and CR LF line ends in the copy they
    // hold in memory. They read silently; the caller reports the one reason *error gives.
    SORG scratch{};
    if (!Sorg_Init(&scratch)) {
        if (error) *error = "not enough memory";
        return 0;
    }
    Sorg_CopyContents(s, &scratch);
    auto fromIes = [&](uint32_t kind) {
        IESNA2Sorg(&IEData, &scratch, kAllNames);
        takeDefaultColours(&scratch);
        IE_Flush(&IEData);
        return kind;
    };
    bool converted = true; // false after a cancelled lamp-set choice
    auto fromLdt = [&]() {
        std::vector<std::string> types;
        for (const EulumdatLampSet &set : EDData.sets)
            types.emplace_back(set.type);
        const int sets = std::max(EDData.nSets, 1);
        const int choice = sets == 1 ? 1 : SorgMgr_BulbDlg(sets, types);
        if (choice > 0) {
            EULUM2Sorg(&EDData, choice - 1, &scratch, kLdtNames);
            takeDefaultColours(&scratch);
        } else
            converted = false;
        ED_Flush(&EDData);
        return kLoadLDT;
    };
    uint32_t read = 0;
    switch (fType2load) {
    case kLoadIES:
        if (IE_ReadFile(path, &IEData, kSilentIes, kAllNames)) read = fromIes(kLoadIES);
        break;
    case kLoadTM14:
        if (TM_ReadFile(path, &IEData, kSilentIes)) read = fromIes(kLoadTM14);
        break;
    case kLoadLDT:
        if (ED_ReadFile(path, &EDData, kSilentLdt)) read = fromLdt();
        break;
    case kLoadUnknown: {
        ReaderFaults faults;
        if (IE_ReadFile(path, &IEData, kSilentIes, kAllNames)) {
            read = fromIes(kLoadIES);
        } else if (faults.ies = readerFault(), TM_ReadFile(path, &IEData, kSilentIes)) {
            read = fromIes(kLoadTM14);
        } else if (faults.tm14 = readerFault(), ED_ReadFile(path, &EDData, kSilentLdt)) {
            read = fromLdt();
        } else {
            faults.ldt = readerFault();
            if (error) *error = refusal(path, faults);
            Sorg_Flush(&scratch);
            return 0;
        }
        break;
    }
    case kLoadPICT:
    case kLoadDXF:
        // A drawn diagram fills the candela table alone; the scratch copy keeps the rest.
        if ((fType2load == kLoadPICT ? SorgMgr_ImportPICT(path, &scratch)
                                     : SorgMgr_ImportDXF(path, &scratch)) == 0)
            read = fType2load;
        else if (error)
            *error = std::string("the drawing holds no diagram that could be digitised: ") + path;
        if (read == 0) {
            Sorg_Flush(&scratch);
            return 0;
        }
        break;
    default: // catalogues are not photometric files
        if (error) *error = std::string("not an IES, TM14 or EULUMDAT file: ") + path;
        Sorg_Flush(&scratch);
        return 0;
    }
    if (read == 0 && error) *error = readerFault();
    if (read != 0 && converted && !possible(&scratch, path, error)) read = 0;
    if (read != 0) {
        // A digitised diagram names the luminaire after its file.
        if (read == kLoadPICT || read == kLoadDXF)
            Utf8ToMacRomanC(fs::path(path).filename().string(), scratch.model, sizeof scratch.model);
        if (converted) Sorg_CopyContents(&scratch, s);
        s->PICname[0] = '\0';
    }
    Sorg_Flush(&scratch);
    return read;
}

void CycleSorgRotation(SORG *s, float angle) {
    for (int k = 0; k < kRotationSteps; ++k) {
        if (angle > 10.0f * static_cast<float>(k)) (void)SorgMgr_MenuMod(s, kEditTurnStepBack);
        if (angle < -10.0f * static_cast<float>(k)) (void)SorgMgr_MenuMod(s, kEditTurnStepForward);
    }
}

OSErr SorgMgr_ImportDir(const char *folder, const char *catPath, const char *catName, int32_t flags,
                        float rotation, ImportDirResult *result, const ImportProgress &progress, SORG *last) {
    *result = {};
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder ? folder : "", ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    if (ec) return fnfErr;
    // Name order, so that the same folder always gives the same catalogue.
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry &a, const fs::directory_entry &b) { return a.path() < b.path(); });
    SorgCatBatch batch;
    OSErr status = batch.Open(catPath);
    if (status != noErr) return status;
    postoN = 0;
    uniqueN = 0;
    IE_Flush(&IEData);
    ED_Flush(&EDData);
    result->items = static_cast<int32_t>(entries.size());
    SORG s{};
    int32_t done = 0;
    for (const fs::directory_entry &entry : entries) {
        const fs::path &path = entry.path();
        const std::string name = path.filename().string();
        const bool hidden = !name.empty() && name[0] == '.';
        std::string why;
        if (!hidden && !entry.is_directory(ec)) {
            Sorg_Flush(&s);
            if (!Sorg_Init(&s)) {
                status = memFullErr;
                break;
            }
            PhotAlert_Reset();
            const std::string file = path.string();
            // The readers are silent here: a file that fails is listed, not shown.
            ReaderFaults faults;
            int stored = 0;
            bool cut = false;
            std::vector<std::string> leftOut;
            auto store = [&]() {
                if (!possible(&s, file.c_str(), &why)) return;
                const OSErr r = storeConverted(&s, path, catName, rotation, &batch);
                if (r == noErr) {
                    ++stored;
                    if (cut) result->cutNames.emplace_back(file, s.model);
                    if (!leftOut.empty()) result->shortNames.push_back({file, s.model, leftOut});
                    if (last) Sorg_CopyContents(&s, last);
                } else if (why.empty()) {
                    why = "the luminaire could not be stored (error " + std::to_string(r) + ")";
                }
            };
            if (!entry.is_regular_file(ec)) {
                why = "not a regular file";
            } else if (IE_ReadFile(file.c_str(), &IEData, kSilentIes, flags) ||
                       (faults.ies = readerFault(), TM_ReadFile(file.c_str(), &IEData, kSilentIes))) {
                IESNA2Sorg(&IEData, &s, flags, &cut, &leftOut);
                IE_Flush(&IEData);
                store();
            } else if (faults.tm14 = readerFault(), ED_ReadFile(file.c_str(), &EDData, kSilentLdt)) {
                // One record per lamp set, each converted from a fresh record.
                for (int set = 0; set < std::max(EDData.nSets, 1); ++set) {
                    if (set > 0) {
                        Sorg_Flush(&s);
                        if (!Sorg_Init(&s)) break;
                    }
                    leftOut.clear();
                    EULUM2Sorg(&EDData, set, &s, flags, &cut, &leftOut);
                    store();
                }
                ED_Flush(&EDData);
            } else {
                faults.ldt = readerFault();
                why = refusal(file, faults);
            }
            result->imported += stored;
            if (!why.empty()) result->failed.emplace_back(file, why);
        }
        ++done;
        if (progress && !progress(done, result->items)) {
            result->cancelled = true;
            break;
        }
    }
    Sorg_Flush(&s);
    if (status == noErr) status = batch.Commit();
    if (status != noErr) result->imported = 0;
    return status;
}
