// Writing the plain-text project: the version line, the document sections (counts, saved views,
// layers, settings, site and sun, project texts), then the element sections.
//
// Every line goes through the text output buffer. Lines of numbers get the locale's decimal
// separator in their number fields; names and texts (view, layer and site names, the project
// texts) are written byte for byte, so a name keeps its '.' in a comma locale.
#include "persist/textproject.h"

#include "elementi/grup.h"
#include "elementi/maincam.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "persist/elemio.h"
#include "persist/projectfile_internal.h"
#include "persist/textproject_elements.h"
#include "persist/textproject_format.h"
#include "platform/localized.h"
#include "report/projtexts.h"
#include "shell/alerts.h"
#include "shell/appinfo.h"
#include "shell/document.h"
#include "shell/globals.h"
#include "shell/layers.h"
#include "support/paths.h"
#include "support/savefile.h"
#include "view/view.h"

#include <algorithm>
#include <new>
#include <string>

namespace {

void writeDocument(TextOut &out) {
    std::string line =
        std::string(kTextKeyword) + '\t' + std::to_string(static_cast<int8_t>(VERSION[3])) + '\r';
    out.numbers(line);

    line = "NPunt\tNFace\tNHole\tNSorg\tNObjt\tNMini\tNLin_\tNPlin\tNCamr\tNGrup\r";
    out.numbers(line);
    ModelCounts n;
    n.NPunt = int32_t(TEXT_PointsToWrite().size()) - 1, n.NFace = NFace, n.NHole = NHole, n.NSorg = NSorg, n.NObjt = NObjt, n.NMini = NMini;
    n.NLin_ = NLin_, n.NPlin = NPlin, n.NCamr = NCamr, n.NGrup = NGrup;
    TEXT_AppendFields(line, TEXTout01(n));
    line += '\r';
    out.numbers(line);

    const int32_t views = std::clamp(NView, 0, kMaxViews);
    line = "NView\t" + std::to_string(views) + '\r';
    out.numbers(line);
    line =
        "Name\tvRecL\tvRecT\tvRecR\tvRecB\tparall\tviewH\tviewV\txLeft\tyTop\txRigt\tyBott\txDelt\tyDelt\tpen"
        "X\t"
        "penY\tpenZ\trotX\trotY\trotZ\teyeINX\teyeINY\teyeINZ\teyeX\teyeY\teyeZ\tcentX\tcentY\tnear\tfar\t"
        "zoom\tsysXX\tsysXY\tsysXZ\tsysYX\tsysYY\tsysYZ\tsysZX\tsysZY\tsysZZ\tsysZD\tsysOX\tsysOY\tsysOZ\r";
    out.numbers(line);
    for (int32_t i = 0; i < views; ++i) {
        TEXT_AppendName(line, ViewName[i], sizeof ViewName[i], true);
        line += '\t';
        const std::size_t numbersFrom = line.size();
        TEXT_AppendFields(line, TEXTout02(ViewSet[i]));
        line += '\r';
        out.named(line, numbersFrom);
    }

    line = "NLyer\tALyer\tMLyer\r";
    out.numbers(line);
    TEXT_AppendFields(line, TEXTout_Layers());
    line += '\r';
    out.numbers(line);
    for (int32_t k = 0; k < std::clamp(NLyer, 0, kMaxLayers); ++k) {
        if (k) line += '\t';
        TEXT_AppendName(line, LyerName[k], sizeof LyerName[k], false);
    }
    line += '\r';
    out.verbatim(line);

    for (const TextLineSpec &item : TEXT_SettingsLines()) {
        if (item.text) {
            line = item.text;
            out.numbers(line);
        } else if (item.name) {
            TEXT_AppendName(line, item.name, item.nameCap, false);
            line += '\t';
            const std::size_t numbersFrom = line.size();
            TEXT_AppendFields(line, item.record());
            line += '\r';
            out.named(line, numbersFrom);
        } else {
            TEXT_AppendFields(line, item.record());
            line += '\r';
            out.numbers(line);
        }
    }

    for (const auto &[label, text] :
         {std::pair{"Agent", Agent}, {"Customer", Customer}, {"Reference", Reference}}) {
        line = std::string(label) + '\t';
        TEXT_AppendName(line, text, 256, false);
        line += '\r';
        out.verbatim(line);
    }
}

OSErr failed(const std::string &path, OSErr status) {
    TEXT_SetLastError("The text project \"" + ProjectFile_Name(path) +
                      "\" could not be written: " + SaveFile_CauseEnglish(status) + ".");
    StopAlertKeyDetail("TextWrite", SaveFile_Cause(status));
    return status;
}

// Writes the document as a text project into a temporary file beside target and renames it over
// target once all of it is written. noErr or the status of the failure.
OSErr writeTextProject(const std::string &target) {
    SaveFileScope save(target);
    if (!save.file()) return save.status();
    TextOut out(save.file());
    if (!out.ready()) return save.commit(memFullErr);

    // The window as it stands, and the port being shown kept in the port of its kind of view.
    const MainWindowContent win = MainWindow_Content();
    textWindow = TextWindow{win.topLeft.h, win.topLeft.v, win.height, win.width};
    if (View & kViewResult)
        thePort3D0 = thePort3D;
    else
        thePort3D3 = thePort3D;

    writeDocument(out);
    TEXT_WriteElements(out);
    out.flush();
    return save.commit(out.status());
}

} // namespace

OSErr TEXT_Export(const std::string &path) {
    TEXT_SetLastError("");
    std::string target;
    OSErr status = SaveFile_Target(path, &target);
    if (status != noErr) return failed(path, status);
    // Memory that runs out while the text is made is a failure of this save like any other: the
    // temporary file is gone (SaveFileScope), the file on disk unchanged, and the alert says why.
    try {
        status = writeTextProject(target);
    } catch (const std::bad_alloc &) {
        status = memFullErr;
    }
    if (status != noErr) return failed(path, status);
    SetRefFileInfoType(target.c_str(), FourCharCode("TEXT"), FourCharCode("ZAZA"));
    return noErr;
}

