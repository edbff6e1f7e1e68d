// Opening a project of either form.
#include "persist/projectopen.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "persist/projectfile.h"
#include "persist/textproject.h"
#include "persist/undo.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "shell/document.h"
#include "support/paths.h"
#include "support/textfile.h"

#include <cstdio>
#include <cstring>

namespace {

// A project the user could fear for: tied to a file, changed, or holding elements.
bool aProjectIsOpen() {
    return !OpnFileRef.empty() || Changed != 0 || NFace + NHole + NSorg + NObjt + NLin_ + NPlin > 0;
}

} // namespace

void ProjectOpen_Refused(const char *key, const std::string &reason) {
    std::string detail = reason;
    if (aProjectIsOpen())
        detail += (detail.empty() ? "" : "\n") + platform::localizedString("OpenProjectKept");
    StopAlertKeyDetail(key, detail);
}

uint32_t ProjectFileKind(const std::string &path) {
    std::FILE *f = OpenRegularFile(path);
    if (!f) return 0;
    unsigned char head[kProjectHeaderSize] = {};
    const std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n == kProjectHeaderSize && head[0] == kProjectMark) return FourCharCode("PRJT");
    const unsigned char *p = head;
    std::size_t left = n;
    if (left >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) {
        p += 3;
        left -= 3;
    }
    return left >= 8 && std::memcmp(p, "QRVLvers", 8) == 0 ? FourCharCode("TEXT") : 0;
}

int OpenProjectFile(const std::string &path, std::string *error) {
    // A folder, a device or a pipe is refused before it is read (a pipe would wait for a writer).
    OSErr opened = noErr;
    if (std::FILE *f = OpenRegularFile(path, &opened)) {
        std::fclose(f);
    } else {
        *error = NotReadableReason(path, opened);
        return 0;
    }
    if (ProjectFileKind(path) == FourCharCode("TEXT")) {
        if (TEXT_Import(path) == 1) return 1;
        *error = TEXT_LastError();
    } else {
        if (DoOpen(path) == 1) {
            // Results stored with a model they no longer fit (it was changed after its calculation
            // and they were kept) go as an edit discards them, before any command reads them, and
            // the project asks for the passes of their calculation.
            ResultGrids_Check();
            return 1;
        }
        *error = ProjectFile_LastError();
    }
    if (error->empty()) *error = "cannot open " + path;
    return 0;
}
