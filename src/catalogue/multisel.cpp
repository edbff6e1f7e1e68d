// Edits of several selected catalogue rows at once, the picture and body-model choices of the
// working luminaire, and the loading of one row into it.
#include "catalogue/photoviews.h"
#include "catalogue/sorgmgr.h"
#include "support/paths.h"
#include "shell/appinfo.h"

#include "dialogs/dialogframe.h"
#include "dialogs/sorgdlg.h"
#include "persist/servfiles.h"
#include "photometry/candedit.h"
#include "photometry/catalogue.h"
#include "photometry/catalogue_store.h"
#include "photometry/sorg.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "shell/globals.h"
#include "shell/navdialogs.h"
#include "shell/progdlg.h"
#include "support/colour.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/unicode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using platform::controlID;

// A text argument into a field of cap bytes, terminated within it.
void putText(char *field, std::size_t cap, const char *text) {
    std::memset(field, 0, cap);
    CopyTextField(field, text ? text : "", cap);
}

uint16_t channel(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<uint16_t>(std::clamp(v, 0.0f, 65535.0f));
}

bool finite(float v) {
    return std::isfinite(v);
}

// Whether the arguments of op are numbers a luminaire can hold (names: relative, inside their
// folders); a refused operation changes nothing.
bool argumentsPossible(int32_t op, const char *text, float real, float x, float y, float z) {
    switch (op) {
    case 1:
    case 11: return text == nullptr || text[0] == '\0' || Sorg_LibraryNameOK(text);
    case 3: return finite(real) && Sorg_LampFluxPossible(real);
    case 4: return finite(real) && real > 0 && real <= 1;
    // Luminous sizes no larger than any model, as every reader of luminaires requires.
    case 7:
        return finite(x) && finite(y) && finite(z) && x >= 0 && y >= 0 && z >= 0 && x <= kSorgMaxLuminousSize &&
               y <= kSorgMaxLuminousSize && z <= kSorgMaxLuminousSize;
    case 8: return finite(x) && finite(y) && finite(z) && x >= 0 && y >= 0 && z >= 0;
    case 9: return finite(real) && real >= 0 && real < 1.0e6f;
    case 12:
    case 13: return finite(x) && x >= 0;
    case 14:
    case 15: return finite(real) && real >= 0;
    default: return op >= 1 && op <= 15;
    }
}

// Writes the field group of op into the record's fields.
void applyField(SORG *s, int32_t op, const char *text, int32_t integer, float real, float x, float y, float z) {
    switch (op) {
    case 1: putText(s->PICname, sizeof s->PICname, text); break;
    case 2: Sorg_SetLampKelvin(s, integer); break;
    case 3:
        // The record's total lamp flux must stay possible.
        if (Sorg_LampFluxPossible(static_cast<double>(real) * std::max(s->Lnum, 1))) s->lumen = real;
        break;
    case 4: s->manut = real; break;
    case 5: putText(s->Lmodel, sizeof s->Lmodel, text); break;
    case 6: putText(s->Lplug, sizeof s->Lplug, text); break;
    case 7: s->lsizeX = x, s->lsizeY = y, s->lsizeZ = z; break;
    case 8: s->BsizeX = x, s->BsizeY = y, s->BsizeZ = z; break;
    case 9:
        s->Lspet = integer;
        s->Ltcol = static_cast<int32_t>(real);
        s->Lred = channel(x), s->Lgreen = channel(y), s->Lblue = channel(z);
        break;
    case 10: s->Lspet = integer; break;
    case 11: putText(s->f3Dname, sizeof s->f3Dname, text); break;
    case 12: s->Sleft[1] = s->Stop[1] = s->Srigh[1] = s->Sbot[1] = x; break;
    case 13: s->Sgrid[0] = s->Sgrid[1] = x; break;
    case 14: s->Ewatt = real; break;
    case 15: s->Ewtot = real; break;
    default: break;
    }
}

// Rewrites the given rows of the host-order catalogue at path with change applied to each.
template <typename Change>
OSErr rewriteRows(const char *path, const std::vector<int32_t> &rows, Change change) {
    if (!SorgMgr_HostOrderCatalogue(path)) return 1;
    if (rows.empty()) return noErr;
    std::vector<CatalogueRecord> records;
    const OSErr status = SorgCat_ReadAll(path, &records);
    if (status != noErr) return status;
    bool changed = false;
    for (int32_t row : rows) {
        if (row < 1 || static_cast<std::size_t>(row) > records.size()) continue;
        CatalogueRecord &r = records[static_cast<std::size_t>(row - 1)];
        SORG s{};
        std::memcpy(&s, r.data(), kSorgStoredSize);
        change(&s);
        std::memcpy(r.data(), &s, kSorgStoredSize);
        changed = true;
    }
    return changed ? SorgCat_WriteAll(path, records) : noErr;
}

} // namespace

OSErr MultipleSelection_SaveRows(const char *path, const std::vector<int32_t> &rows, int32_t op,
                                 const char *text, int32_t integer, float real, float x, float y, float z) {
    if (!argumentsPossible(op, text, real, x, y, z)) return paramErr;
    return rewriteRows(path, rows, [&](SORG *s) { applyField(s, op, text, integer, real, x, y, z); });
}

void MultipleSelection_Save(int32_t op, const char *text, int32_t integer, float real, float x, float y,
                            float z) {
    const OSErr status =
        MultipleSelection_SaveRows(FileIllum, SorgMgr_SelectedRows(), op, text, integer, real, x, y, z);
    if (status != noErr && status != 1) SysBeep();
}

void MultipleSelection_SwitchXY() {
    (void)rewriteRows(FileIllum, SorgMgr_SelectedRows(), [](SORG *s) {
        std::swap(s->BsizeX, s->BsizeY);
        std::swap(s->lsizeX, s->lsizeY);
    });
}

int32_t MultipleSelection_PhotoModify(int32_t op) {
    const std::vector<int32_t> rows = SorgMgr_SelectedRows();
    char catalogue[kPrefValueSize] = "";
    (void)GetPrefString("F_sgnam", catalogue, sizeof catalogue);
    const std::string title = Utf8ToMacRoman(platform::localizedString("SMMesg17"));
    const bool progress = ProgDlgOpen(static_cast<int32_t>(rows.size()), title.c_str()) == noErr;
    // Every record processed goes into one rewrite of the catalogue at the end.
    SorgCatBatch batch;
    int32_t count = 0;
    if (batch.Open(FileIllum) == noErr) {
        for (int32_t row : rows) {
            if (Sorg_Load(catalogue, row - 1, &smSorg) != noErr) break;
            if (SorgMgr_MenuMod(&smSorg, op) != noErr || batch.Add(&smSorg, 0) != noErr) break;
            ++count;
            if (progress) {
                ProgDlgUpdate(1, count);
                if (ProgDlgEvent() == kProgCancel) break;
            }
        }
        if (count > 0 && batch.Commit() != noErr) count = 0;
    }
    SysBeep();
    SysBeep();
    const std::string message = Utf8ToMacRoman(platform::localizedString("SMMesg10")) + " " + std::to_string(count);
    if (progress) ProgDlgClose(message.c_str(), ConfirmON);
    if (count > 0) (void)SorgCat_BuildList(FileIllum, nullptr);
    return count;
}

void SorgMgr_Ask4PICT() {
    std::string file;
    // Cancel, or a file outside the picture folder, changes nothing.
    if (Nav_SMpict(&file) != 1) return;
    std::string relative;
    if (SorgDlg_RelativeToLibrary(file, kDirSorgPictures, &relative) != LibraryChoice::Chosen) return;
    putText(smSorg.PICname, sizeof smSorg.PICname, relative.c_str());
    GetSorgPICT(smSorg.PICname);
    if (sorgmgrWind != nullptr) {
        DlgSetText(sorgmgrWind, controlID("picn", 52), smSorg.PICname);
        platform::invalidateControl(sorgmgrWind, controlID("sgmr", 35));
    }
    MultipleSelection_Save(1, smSorg.PICname, 0, 0, 0, 0, 0);
}

void SorgMgr_Ask4MD3D() {
    std::string file;
    // Cancel, or a file outside the body-model folder, changes nothing.
    if (Nav_getSORGmodel(&file) != 1) return;
    std::string relative;
    if (SorgDlg_RelativeToLibrary(file, kDirSorg3D, &relative) != LibraryChoice::Chosen) return;
    putText(smSorg.f3Dname, sizeof smSorg.f3Dname, relative.c_str());
    if (sorgmgrWind != nullptr) DlgSetText(sorgmgrWind, controlID("modt", 22), smSorg.f3Dname);
}

int32_t SorgMgr_GetSorg(int32_t row) {
    // The catalogue the list shows (FileIllum), named relative to the luminaire folder as the
    // luminaires of a catalogue are.
    char relative[kPathSize] = "";
    PathAfterMainDirC((std::string(MainDirC) + SorgDirC).c_str(), FileIllum, relative);
    if (Sorg_LoadFile(FileIllum, relative, row, &smSorg) != noErr) return 1;
    GetSorgPICT(smSorg.PICname);
    Sorg_CalcData(&smSorg, &pcalc);
    return 0;
}
