/*
 * Builds the whole catalogue in memory, a header and then one record per distinct model, and saves
 * it in one call.
 */
#include "exchange/sorgexport.h"

#include "elementi/sources.h"
#include "persist/bytestream.h"
#include "persist/elemio.h"
#include "photometry/catalogue.h"
#include "support/savefile.h"

#include <cstring>
#include <vector>

namespace {

bool modelWrittenBefore(int32_t i) {
    // Lower numbers win: the first luminaire with a model supplies its record.
    for (int32_t j = i - 1; j >= 1; --j)
        if (std::strncmp(Sorg[j].model, Sorg[i].model, sizeof Sorg[i].model) == 0) return true;
    return false;
}

} // namespace

OSErr ExportSorgCatalog(const std::string &path) {
    std::vector<uint8_t> bytes(kCatalogueHeaderSize);
    SorgMgr_SaveHeader(bytes.data());
    ByteWriter w(&bytes);
    for (int32_t i = 1; i <= NSorg; ++i)
        if (!modelWrittenBefore(i)) WriteSorgRecord(w, Sorg[i]);
    // Checked before saving, so a failed record leaves the file untouched.
    if (w.status() != noErr) return w.status();
    return SaveFile_WriteBytes(path, bytes.data(), bytes.size());
}
