// Merging a project file into the current model: the other file's geometry and layers are
// appended, every reference inside its records shifted to the new numbering. The file is read
// into memory and checked whole (its own counts, records and references, and what the merged
// model may hold) before the results are discarded and anything changes.
#include "persist/projectfile.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/tables.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "input/rgnhandles.h"
#include "input/ucs.h"
#include "input/visibility.h"
#include "persist/docsettings.h"
#include "persist/elemio.h"
#include "persist/endian.h"
#include "persist/projectfile_internal.h"
#include "persist/undo.h"
#include "shell/alerts.h"
#include "shell/document.h"
#include "shell/layers.h"
#include "shell/menus.h"
#include "shell/progdlg.h"
#include "support/unicode.h"
#include "view/view.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The model's counts before the merge: record i of the file becomes record old count + i.
struct Base {
    // Filled by position from NPunt, NFace, NHole, NSorg, NObjt, NMini and NLyer, so the order of
    // these fields matters. Lines and polylines have no entry: append and rollBack use NLin_ and
    // NPlin directly, which still hold the old counts until the whole append has succeeded.
    int32_t P, F, H, S, O, M, L;
};

int32_t shiftedLayer(int32_t layer, int32_t L) {
    // The sum is taken in 64 bits so that it cannot overflow. With 10 layers in the model, layer 3
    // becomes 13; with 250, layer 5 becomes 255, and so does every higher one, so layers past the
    // limit fall together on 255.
    const int64_t v = int64_t(layer) + L;
    return v > 254 ? 255 : static_cast<int32_t>(v);
}

void shiftList(uint16_t *list, int cap, int32_t by) {
    // Entry 0 is the count and the numbers follow it: {3, 1, 2, 5} shifted by 100 gives {3, 101,
    // 102, 105}. The cap keeps the loop inside the array, and the narrowing below relies on fits
    // having bounded the point and hole totals.
    const int n = std::min<int>(list[0], cap);
    for (int k = 1; k <= n; ++k)
        list[k] = static_cast<uint16_t>(list[k] + by);
}

// A frame of the file placed through the current user frame World, as its points are.
Sys3D placed(const Sys3D &s) {
    // Axes are directions, so they are only turned by World's axes. World's origin enters through
    // PtToGlobal, for the frame's origin alone.
    auto axis = [](float x, float y, float z) {
        return Point3D{x * World.XX + y * World.YX + z * World.ZX, x * World.XY + y * World.YY + z * World.ZY,
                       x * World.XZ + y * World.YZ + z * World.ZZ};
    };
    const Point3D X = axis(s.XX, s.XY, s.XZ);
    const Point3D Y = axis(s.YX, s.YY, s.YZ);
    const Point3D Z = axis(s.ZX, s.ZY, s.ZZ);
    Point3D O{s.OX, s.OY, s.OZ};
    PtToGlobal(&O, &O, &World);
    Sys3D out{X.x, X.y, X.z, Y.x, Y.y, Y.z, Z.x, Z.y, Z.z, 0, O.x, O.y, O.z};
    UcsAllign(&out);
    return out;
}

// Takes back what an appended table received, when the merge stops: regions, candela tables and
// the tables' sizes. The counts were not raised, so no appended record ever joined the model.
void rollBack(const Base &b, const ModelCounts &n) {
    auto drop = [](auto &table, int32_t from, int32_t to) {
        // append may have stopped at any table, so the Records() bound skips records that a table
        // never grew to hold.
        for (int32_t i = from; i <= to && i < table.Records(); ++i) {
            DisposeRgnHandle(table[i].rgn);
            // The zero keeps a disposed region from being disposed again through this record.
            table[i].rgn = 0;
        }
    };
    drop(Face, b.F + 1, b.F + n.NFace);
    drop(Hole, b.H + 1, b.H + n.NHole);
    drop(Objt, b.O + 1, b.O + n.NObjt);
    drop(Lin_, NLin_ + 1, NLin_ + n.NLin_);
    drop(Plin, NPlin + 1, NPlin + n.NPlin);
    for (int32_t i = b.S + 1; i <= b.S + n.NSorg && i < Sorg.Records(); ++i)
        Sorg_Flush(&Sorg[i]);
    // Tables hold record 0 besides their counted records, hence the count plus one. The globals
    // still have their old values here, so these calls cut off just what append added.
    // SetPointHSize takes the plain count.
    Face.Resize(NFace + 1);
    Hole.Resize(NHole + 1);
    Sorg.Resize(NSorg + 1);
    Objt.Resize(NObjt + 1);
    Mini.Resize(NMini + 1);
    Lin_.Resize(NLin_ + 1);
    Plin.Resize(NPlin + 1);
    SetPointHSize(NPunt);
}

// Appends the file's records 1..n of every table behind the model's. noErr or memFullErr.
OSErr append(const uint8_t *data, const ElementSpan &s, const Base &b, int32_t level) {
    const ModelCounts &n = s.n;
    if (SetPointHSize(b.P + n.NPunt) != noErr) return memFullErr;
    for (int32_t i = 1; i <= n.NPunt; ++i) {
        Point3D p;
        // Records in the file are sizeof(PTWD) apart, but only the leading Point3D is taken. It
        // must be converted before PtToGlobal, since arithmetic on swapped bytes would give
        // nonsense.
        std::memcpy(&p, data + s.points + sizeof(PTWD) * std::size_t(i), sizeof p);
        p = EndianCheck_P3D(p);
        PtToGlobal(&PtWd[std::size_t(b.P + i)], &p, &World);
    }

    if (Face.Resize(b.F + n.NFace + 1) != noErr) return memFullErr;
    for (int32_t i = 1; i <= n.NFace; ++i) {
        FACE &f = Face[b.F + i];
        // The read fills the record with the file's own numbering, so the shifts come after it,
        // and exactly once. The same pattern holds for the tables below.
        ReadFace(data + s.faces + sizeof(FACE) * std::size_t(i), level, &f);
        f.layer = shiftedLayer(f.layer, b.L);
        shiftList(f.vertices, kFaceMaxVertices, b.P);
        shiftList(f.holes, kFaceMaxHoles, b.H);
        f.ucs = placed(f.ucs);
        // A region handle stored in the file belonged to the memory of the program that wrote it,
        // so the record gets a new one.
        f.rgn = NewRgnHandle();
    }
    if (Hole.Resize(b.H + n.NHole + 1) != noErr) return memFullErr;
    for (int32_t i = 1; i <= n.NHole; ++i) {
        HOLE &h = Hole[b.H + i];
        ReadHole(data + s.holes + sizeof(HOLE) * std::size_t(i), &h);
        // The owner's type decides which numbering ownN follows: a hole of face 4, merged into a
        // model of 20 faces, belongs to face 24.
        h.ownN += h.ownT == kKindFace ? b.F : b.O;
        shiftList(h.vertices, kHoleMaxVertices, b.P);
        h.rgn = NewRgnHandle();
    }
    if (Sorg.Resize(b.S + n.NSorg + 1) != noErr) return memFullErr;
    for (int32_t i = 1; i <= n.NSorg; ++i) {
        SORG &r = Sorg[b.S + i];
        // Cleared before Sorg_Init, which may fail, because rollBack also visits a record whose
        // set-up stopped here.
        r.rgn = 0;
        if (Sorg_Init(&r) == 0) return memFullErr;
        // A luminaire takes kSorgFileSize bytes in the file: the stored record first, then its
        // candela rows from kSorgStoredSize on.
        const uint8_t *p = data + s.sorgs + kSorgFileSize * std::size_t(i);
        ReadSorgRecord(p, level, &r);
        ReadCandelaRows(p + kSorgStoredSize, &r);
        r.layer = shiftedLayer(r.layer, b.L);
        r.Bn0 += b.P;
        r.Bn1 += b.P;
        r.Bn2 += b.P;
        // First and last mini-face move together, so the range keeps its length: 1 to 6 becomes 41
        // to 46 behind 40 existing ones.
        r.Bmini += b.M;
        r.Bmend += b.M;
        // Bc1 keeps the palette entry the luminaire is drawn in, as every merged element keeps
        // its colours.
        r.Bucs = placed(r.Bucs);
        r.rgn = NewRgnHandle();
    }
    if (Objt.Resize(b.O + n.NObjt + 1) != noErr) return memFullErr;
    for (int32_t i = 1; i <= n.NObjt; ++i) {
        OBJT &o = Objt[b.O + i];
        ReadObjt(data + s.objts + sizeof(OBJT) * std::size_t(i), &o);
        o.layer = shiftedLayer(o.layer, b.L);
        o.n0 += b.P;
        o.n1 += b.P;
        o.n2 += b.P;
        o.mini += b.M;
        o.mend += b.M;
        o.ucs = placed(o.ucs);
        o.rgn = NewRgnHandle();
    }
    if (Mini.Resize(b.M + n.NMini + 1) != noErr) return memFullErr;
    for (int32_t i = 1; i <= n.NMini; ++i) {
        MINI &m = Mini[b.M + i];
        // The file's own point count is passed, because the vertex numbers are not yet shifted at
        // this moment.
        ReadMini(data + s.minis + sizeof(MINI) * std::size_t(i), n.NPunt, &m);
        // The vertex numbers are spread over four fields and an array; these pointers let one loop
        // shift them in order.
        uint16_t *v[] = {&m.n1,      &m.n2,      &m.n3,      &m.n4,     &m.n5_9[0],
                         &m.n5_9[1], &m.n5_9[2], &m.n5_9[3], &m.n5_9[4]};
        // A zero entry stays zero, as adding the base would turn it into a reference to an
        // existing point. With n0 = 4 and 100 points in the model, 7, 8, 9, 0 becomes 107, 108,
        // 109, 0.
        for (int k = 0; k < std::min<int>(m.n0, 9); ++k)
            if (*v[k] != 0) *v[k] = static_cast<uint16_t>(*v[k] + b.P);
        m.ownN += m.ownT == kKindSorg ? b.S : b.O;
        m.ucs = placed(m.ucs);
    }
    if (Lin_.Resize(NLin_ + n.NLin_ + 1) != noErr) return memFullErr;
    for (int32_t i = 1; i <= n.NLin_; ++i) {
        LINE &l = Lin_[NLin_ + i];
        ReadLine(data + s.lines + sizeof(LINE) * std::size_t(i), &l);
        l.layer = shiftedLayer(l.layer, b.L);
        l.n0 += b.P;
        l.n1 += b.P;
        l.rgn = NewRgnHandle();
    }
    if (Plin.Resize(NPlin + n.NPlin + 1) != noErr) return memFullErr;
    for (int32_t i = 1; i <= n.NPlin; ++i) {
        PLIN &p = Plin[NPlin + i];
        // The distance between polylines comes from the computed layout, not from sizeof(PLIN) as
        // for the other plain records.
        ReadPlin(data + s.plines + s.plinSize * std::size_t(i), level, &p);
        p.layer = shiftedLayer(p.layer, b.L);
        shiftList(p.vertices, kPlinMaxVertices, b.P);
        p.rgn = NewRgnHandle();
    }
    return noErr;
}

// Refuses a merge that the model cannot hold: its 16-bit point and hole numbers would wrap.
bool fits(const Base &b, const ModelCounts &n, const std::string &path) {
    if (int64_t(b.P) + n.NPunt > kMaxWorldPoints) {
        const std::string left = std::to_string(kMaxWorldPoints - b.P);
        ProjectFile_SetError("Merging \"" + ProjectFile_Name(path) + "\" would take the model beyond " +
                             std::to_string(kMaxWorldPoints) + " points: the file holds " +
                             std::to_string(n.NPunt) + ", and " + std::to_string(b.P) +
                             " are already in use, so at most " + left + " more fit.");
        NoteAlertKeyParams("MergePoints", {std::to_string(n.NPunt), std::to_string(kMaxWorldPoints),
                                           std::to_string(b.P), left});
        return false;
    }
    // Holes are limited by their 16-bit numbers. The other tables stop at INT32_MAX - 1 because
    // append resizes them to the total plus one, which must still fit an int32_t.
    if (int64_t(b.H) + n.NHole > 65535 || int64_t(b.F) + n.NFace > INT32_MAX - 1 ||
        int64_t(b.M) + n.NMini > INT32_MAX - 1 || int64_t(b.S) + n.NSorg > INT32_MAX - 1 ||
        int64_t(b.O) + n.NObjt > INT32_MAX - 1 || int64_t(NLin_) + n.NLin_ > INT32_MAX - 1 ||
        int64_t(NPlin) + n.NPlin > INT32_MAX - 1) {
        ProjectFile_SetError("Merging \"" + ProjectFile_Name(path) + "\" would make the model too large.");
        StopAlertKey("Error3");
        return false;
    }
    return true;
}

} // namespace

int32_t DoOpenMerge(const std::string &path) {
    // Clears the message of an earlier call, since the return value 0 covers both success and
    // failure and only the message tells them apart.
    ProjectFile_SetError("");
    std::vector<uint8_t> content;
    if (!ProjectFile_ReadChecked(path, &content)) return 0;
    const uint8_t *data = content.data();
    const std::size_t size = content.size();

    // The whole file is checked before anything changes.
    uint8_t version[5];
    // This also sets ByteOrderOpnfile from the header, so it must come before the settings, counts
    // and records are read.
    if (!GetMyVersionBytes(data, size, ProjectFile_Name(path), version)) return 0;
    const int32_t level = ProjectFile_Level(version);
    std::string why;
    // The counts and settings are read at fixed offsets below this limit, so a shorter file has to
    // be refused first.
    if (size < kElementRegionOffset) {
        ProjectFile_Damaged(path, "it ends before its settings do");
        return 0;
    }
    const uint8_t *settings = data + kSettingsOffset;
    if (!Settings_Check(settings, &why)) {
        ProjectFile_Damaged(path, why);
        return 0;
    }
    const ModelCounts n = ProjectFile_Counts(data + kCountRegionOffset);
    ElementSpan span;
    if (!LayoutElements(data, size, kElementRegionOffset, n, level, TableOrder::Project, &span, &why)) {
        ProjectFile_Damaged(path, why);
        return 0;
    }
    // A refused record is named with the byte where it begins, as the opening names it.
    CheckFailure where;
    // append copies records without checking them again, so its shifts depend on this check having
    // passed.
    if (!CheckElements(data, span, CheckContext{}, &why, &where)) {
        ProjectFile_Damaged(path, why, RecordOffset(span, where));
        return 0;
    }
    // Taken before any count changes; fits, append and rollBack all work from this one snapshot.
    const Base base{NPunt, NFace, NHole, NSorg, NObjt, NMini, NLyer};
    if (!fits(base, n, path)) return 0;

    // The last point where the merge can be abandoned with nothing changed. Beyond it the results
    // are gone, even if the append then fails for lack of memory.
    if (EraseVectors() == 2) return 1;
    SaveUndoFile();

    // The file's layers after the model's, so that the model holds at most 255.
    const int32_t fileLayers = Settings_NLyer(settings);
    // With 250 layers in the model and 10 in the file, 5 are taken and fill name slots 250 to 254.
    // With 100 and 20, all 20 are taken.
    const int32_t taken = base.L + fileLayers > 254 ? std::max(0, 255 - base.L) : fileLayers;

    ShowHideFloaters(0);
    ShowHideMenus(0);
    ProgDlgOpen(ProjectFile_ProgressSteps(size),
                Utf8ToMacRoman(ProjectFile_ProgressTitle(path, version)).c_str());
    ProgDlgUpdate(ProjectFile_ProgressSteps(kElementRegionOffset), 0);

    // An estimate from bytes per record, summed in 64 bits: 1000 points and 100 faces need 28000 +
    // 88400 = 116400 bytes. It lets a hopeless merge stop before append starts, but append can
    // still run out and reports that itself.
    const uint64_t need = 28 * uint64_t(n.NPunt) + 884 * uint64_t(n.NFace) + 232 * uint64_t(n.NHole) +
                          1200 * uint64_t(n.NSorg) + 984 * uint64_t(n.NObjt) + 88 * uint64_t(n.NMini) +
                          40 * uint64_t(n.NLin_) + 228 * uint64_t(n.NPlin);
    OSErr status = AskMemory() < need ? memFullErr : append(data, span, base, level);
    if (status != noErr) {
        rollBack(base, n);
    } else {
        const uint8_t *names = Settings_LayerNames(settings);
        for (int32_t k = 0; k < taken; ++k) {
            char *name = LyerName[base.L + k];
            std::memset(name, 0, kNameSize);
            std::memcpy(name, names + kNameSize * std::size_t(k), kNameSize);
            // Names up to level 26 are stored with a length prefix and must become C strings
            // before the terminator and the mark are added.
            if (level <= 26) PrefixedToCString(reinterpret_cast<uint8_t *>(name), kNameSize);
            // Ending the text here leaves the last byte for the terminator after the asterisk is
            // appended, so a name that fills its field loses its end instead of overrunning it.
            name[kNameSize - 2] = '\0';
            std::strcat(name, "*");
            SetLayerBit(base.L + k, true);
        }
        // Raising the counts is what makes the appended records part of the model, so it waits
        // until every table is filled. The calls after the counts then work on the merged model.
        NPunt += n.NPunt;
        NLyer += taken;
        NPlin += n.NPlin;
        NFace += n.NFace;
        NHole += n.NHole;
        NLin_ += n.NLin_;
        NMini += n.NMini;
        NSorg += n.NSorg;
        NObjt += n.NObjt;
        WorldPointsMoved();
        ClearLayerMenu();
        BuildLayerMenu();
        IndexSorg();
        MaskLayerZone();
    }
    ProgDlgUpdate(ProjectFile_ProgressSteps(span.end - kElementRegionOffset), 7);
    // Reached after rollBack, with the old counts intact. The function still returns 0, so the
    // message is what tells the caller of the failure.
    if (status != noErr) {
        StopAlertKey("Error3");
        ProjectFile_SetError("There is not enough memory to merge \"" + ProjectFile_Name(path) + "\".");
    }
    // Both outcomes come through here, so the floaters and menus hidden above return and the view
    // is redrawn after a failure as well.
    ProgDlgClose("", 0);
    ShowHideFloaters(1);
    ShowHideMenus(1);
    SetMenus();
    DrawView(View, 1);
    return 0;
}
