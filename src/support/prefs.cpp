// Reading and rewriting single settings of the preferences file.
#include "support/prefs.h"

#include "support/textfile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

char MainDirC[kPathSize] = "";
char Prf_FNameC[kPathSize] = "";

namespace {

namespace fs = std::filesystem;

constexpr char kCR = '\r';
constexpr char kTab = '\t';

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether line is a line of key: the text before its first TAB (blanks around it ignored) is
// the key, case ignored.
bool lineHasKey(std::string_view line, std::string_view key) {
    std::string_view field = line.substr(0, line.find(kTab));
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    if (field.size() != key.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (asciiLower(field[i]) != asciiLower(key[i])) return false;
    return true;
}

// The lines of text: CR, LF and CR LF each end one line; a last line without a line end counts.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Reads the whole preferences file. fnfErr when it is missing, ioErr when it cannot be read.
OSErr readPrefFile(std::string &text) {
    if (Prf_FNameC[0] == '\0') return fnfErr;
    return ReadWholeFile(PosixPathFromPathC(Prf_FNameC), text);
}

// Replaces target by bytes through a temporary file next to it.
OSErr replaceFile(const fs::path &target, const std::string &bytes) {
    const fs::path temp = target.parent_path() / (target.filename().string() + ".new");
    return ReplaceFileThroughTemp(target.string(), temp.string(), bytes);
}

bool hasLineEnd(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

OSErr SetPrefFolder(const std::string &folder) {
    // No folder is no folder: an empty path must not make the root the application folder.
    if (folder.empty()) return paramErr;
    std::string dir = folder;
    if (dir.empty() || dir.back() != '/') dir.push_back('/');
    char main[kPathSize];
    char pref[kPathSize];
    if (PathCFromPosixPath(dir, main) != noErr) return paramErr;
    if (PathCFromPosixPath(dir + kPrefFileName, pref) != noErr) return paramErr;
    std::memcpy(MainDirC, main, kPathSize);
    std::memcpy(Prf_FNameC, pref, kPathSize);
    return noErr;
}

void ResetPrefs() {
    MainDirC[0] = '\0';
    Prf_FNameC[0] = '\0';
}

OSErr GetPrefString(const char *key, char *value) {
    return GetPrefString(key, value, kPrefValueSize);
}

OSErr GetPrefString(const char *key, char *value, std::size_t size) {
    if (key == nullptr || key[0] == '\0' || value == nullptr || size == 0) return paramErr;
    std::string text;
    const OSErr status = readPrefFile(text);
    if (status != noErr) return status;
    for (const std::string_view line : splitLines(text)) {
        const std::size_t tab = line.find(kTab);
        if (tab == std::string_view::npos || !lineHasKey(line, key)) continue;
        const std::string_view v = line.substr(tab + 1);
        const std::size_t n = v.size() < size - 1 ? v.size() : size - 1;
        std::memcpy(value, v.data(), n);
        value[n] = '\0';
        return noErr;
    }
    return eofErr;
}

OSErr SetPrefString(const char *key, const char *value) {
    if (key == nullptr || value == nullptr) return paramErr;
    return SetPrefStrings({{key, value}});
}

OSErr SetPrefStrings(const std::vector<std::pair<std::string, std::string>> &settings) {
    for (const auto &[key, value] : settings)
        if (key.empty() || key.find('\0') != std::string::npos || hasLineEnd(key) ||
            key.find(kTab) != std::string::npos || hasLineEnd(value))
            return paramErr;
    std::string old;
    const OSErr status = readPrefFile(old);
    if (status != noErr) return status;

    std::vector<std::string_view> lines = splitLines(old);
    // The file ends with exactly one empty line however many it had, so rewrites are stable.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::vector<bool> found(settings.size(), false);
    std::string rewritten;
    rewritten.reserve(old.size() + 64 * settings.size() + 2);
    for (const std::string_view line : lines) {
        bool replaced = false;
        for (std::size_t k = 0; k < settings.size() && !replaced; ++k) {
            if (!lineHasKey(line, settings[k].first)) continue;
            rewritten += settings[k].first + kTab + settings[k].second;
            found[k] = true;
            replaced = true;
        }
        if (!replaced) rewritten += line;
        rewritten += kCR;
    }
    for (std::size_t k = 0; k < settings.size(); ++k)
        if (!found[k]) {
            rewritten += settings[k].first + kTab + settings[k].second + kCR;
            found[k] = true; // a key given twice is added once
            for (std::size_t j = k + 1; j < settings.size(); ++j)
                if (lineHasKey(settings[j].first, settings[k].first)) found[j] = true;
        }
    rewritten += kCR;

    const fs::path pref = PosixPathFromPathC(Prf_FNameC);
    // The backup first: if it cannot be written nothing has been touched.
    if (replaceFile(pref.parent_path() / kPrefBackupName, old) != noErr) return ioErr;
    return replaceFile(pref, rewritten);
}
