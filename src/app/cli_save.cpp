// The --save FILE of calc, import, wizard and tunnel: the project in the form its name asks for,
// plain text for a name ending in ".txt" (any case), the binary project file otherwise.
#include "app/cli.h"

#include "persist/projectfile.h"
#include "persist/textproject.h"
#include "shell/document.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

bool cliSavesPlainText(const std::string &path) {
    std::string extension = std::filesystem::path(path).extension().string();
    for (char &c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".txt";
}

bool cliSaveProject(const std::string &path) {
    if (cliSavesPlainText(path)) {
        if (TEXT_Export(path) == noErr) return true;
        const std::string &why = TEXT_LastError();
        std::printf("error: %s\n", why.empty() ? "the project could not be saved" : why.c_str());
        return false;
    }
    OpnFileRef = path;
    if (Save() == 0) return true;
    const std::string &why = ProjectFile_LastError();
    std::printf("error: %s\n", why.empty() ? "the project could not be saved" : why.c_str());
    return false;
}
