// The choosers of the luminaire catalogues, single luminaires, pictures, 3D body models and the
// result tables: each opens in its own folder with its own texts and file kinds. None of them
// creates or deletes a file: the writer of the chosen file creates it whole.
#include "shell/navdialogs.h"
#include "shell/navdialogs_internal.h"

#include "platform/localized.h"
#include "shell/appinfo.h"
#include "support/paths.h"
#include "support/prefs.h"

#include <cctype>
#include <filesystem>

namespace {

const char *const kPictureFilter =
    "(*.pict *.pct *.gif *.png *.tif *.tiff *.psd *.sgi *.bmp *.jpg *.jpeg *.pntg *.tga *.qtif *.pdf *.jp2)";

std::string pref(const char *key) {
    char value[kPrefValueSize] = "";
    if (GetPrefString(key, value) != noErr) return std::string();
    return value;
}

// The first of the folders that exists, as a path; empty when none does.
std::string firstFolder(std::initializer_list<std::string> relatives) {
    for (const std::string &relative : relatives) {
        const std::string path = PosixPathInFolder(MainDirC, relative.c_str());
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) return path;
    }
    return std::string();
}

// The current catalogue's name ("F_sgnam") without its suffix (cut at its last '.').
std::string catalogueStem() {
    const std::string name = pref("F_sgnam");
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The catalogue folder: the part of "F_sgnam" before its first '/' below the catalogue folder,
// else the catalogue folder itself.
std::string catalogueFolder() {
    const std::string name = pref("F_sgnam");
    const std::size_t slash = name.find('/');
    const std::string sub = slash == std::string::npos ? std::string() : name.substr(0, slash);
    return firstFolder({std::string(SorgDirC) + sub, SorgDirC});
}

bool endsWithNoCase(const std::string &s, const char *suffix) {
    const std::string end(suffix);
    if (s.size() < end.size()) return false;
    for (std::size_t k = 0; k < end.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - end.size() + k])) != end[k]) return false;
    return true;
}

int32_t openChooser(const char *tag, const std::string &title, const std::string &start,
                    std::vector<std::string> filters, std::string *file) {
    platform::FileDialogRequest request;
    request.title = title;
    request.startFolder = start;
    request.nameFilters = std::move(filters);
    platform::FileDialogReply reply;
    if (!Nav_Choose(tag, std::string(tag) + ":" + start, request, &reply) || file == nullptr) return 0;
    *file = reply.path;
    return 1;
}

int32_t saveChooser(const char *tag, const std::string &proposed, const std::string &message,
                    const std::string &start, int16_t family, std::string *file,
                    const char *extension = nullptr) {
    platform::FileDialogRequest request = Nav_SaveRequest(proposed, family, false);
    request.message = message;
    request.startFolder = start;
    platform::FileDialogReply reply;
    uint32_t queued = 0;
    if (!Nav_Choose(tag, tag, request, &reply, &queued) || file == nullptr) return 0;
    const std::vector<NavFormat> formats = Nav_FamilyFormats(family, false);
    if (queued != 0)
        fType2save = queued; // the format a test chose in the pop-up
    else if (const uint32_t code = Nav_FormatOfReply(reply.path, formats, reply.format); code != 0)
        fType2save = code;
    // A name typed without an extension gets the one of the kind saved (of the format picked).
    *file = Nav_WithExtension(reply.path, family != 0 ? Nav_ChosenExtension(family, false) : extension);
    return 1;
}

} // namespace

int32_t Nav_SMopen(std::string *file) {
    std::string path;
    if (openChooser("Nav_SMopen", pref("F_apnam"), catalogueFolder(), {"(*.srg *.txc)", "(*)"}, &path) == 0)
        return 0;
    fType2load = 0;
    if (endsWithNoCase(path, ".srg")) fType2load = FourCharCode("SORG");
    if (endsWithNoCase(path, ".txc")) fType2load = FourCharCode("TEXC");
    if (fType2load == 0) return 0;
    *file = path;
    return 1;
}

int32_t Nav_SMimport(std::string *file) {
    return openChooser("Nav_SMimport", platform::localizedString("NavPhotometricImport"), std::string(), {},
                       file);
}

int32_t Nav_SMpict(std::string *file) {
    const std::string start = firstFolder(
        {std::string(SorgDirC) + PICT_SorgLibC + catalogueStem(), std::string(SorgDirC) + PICT_SorgLibC});
    return openChooser("Nav_SMpict", "PICT", start, {kPictureFilter, "(*)"}, file);
}

int32_t Nav_OpenImage(std::string *file) {
    return openChooser("Nav_OpenImage", "Image file", std::string(), {kPictureFilter, "(*)"}, file);
}

int32_t Nav_getSORGmodel(std::string *file) {
    const std::string start = firstFolder(
        {std::string(SorgDirC) + QD3D_SorgLibC + catalogueStem(), std::string(SorgDirC) + QD3D_SorgLibC});
    return openChooser("Nav_getSORGmodel", "DXF", start, {}, file);
}

std::string Nav_SMexportName(const std::string &name) {
    // The luminaire's name as a file name: at most 30 characters, cut on a character boundary of
    // UTF-8 text; a folder separator or a control character becomes '-', and blanks and dots at
    // the end go (a name ending in dots would hide the extension the export adds).
    std::string out;
    std::size_t bytes = 0;
    int characters = 0;
    while (bytes < name.size() && characters < 30) {
        std::size_t end = bytes + 1;
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            ++end;
        const unsigned char c = static_cast<unsigned char>(name[bytes]);
        if (end == bytes + 1 && (c == '/' || c == '\\' || c == ':' || c < 32 || c == 127))
            out += '-';
        else
            out.append(name, bytes, end - bytes);
        bytes = end;
        ++characters;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    return out;
}

int32_t Nav_SMexport(const std::string &name, std::string *file) {
    if (saveChooser("Nav_SMexport", Nav_SMexportName(name), std::string(), std::string(), 1, file) != 1) return 1;
    // The file ends with the extension of the format written, also when the name typed holds a
    // dot of its own ("T5.2 downlight" becomes "T5.2 downlight.pdf").
    if (const char *ext = Nav_ChosenExtension(1, false); ext && !endsWithNoCase(*file, ext)) *file += ext;
    return 0;
}

int32_t Nav_SMnew(std::string *file) {
    return saveChooser("Nav_SMnew", platform::localizedString("NavNewCatalog"),
                       platform::localizedString("NavNewCatalogPrompt"), catalogueFolder(), 0, file, ".srg");
}

int32_t Nav_SMexportCat(std::string *file) {
    return saveChooser("Nav_SMexportCat", platform::localizedString("NavNewCatalogText"),
                       platform::localizedString("NavNewCatalogPrompt"), std::string(), 5, file);
}

int32_t Nav_CIEtableSave(std::string *file) {
    return saveChooser("Nav_CIEtableSave", "table.txt", std::string(), std::string(), 0, file, ".txt");
}

OSErr Nav_RoadOptimExpo(std::string *file) {
    return saveChooser("Nav_RoadOptimExpo", platform::localizedString("NavRoadOptimDB"), std::string(),
                       std::string(), 0, file, ".txt") == 1
               ? noErr
               : userCanceledErr;
}
