// The outputs of the commands: the check of an output before any long work, and the --save FILE
// of calc, import, wizard and tunnel: the project in the form its name asks for, plain text for a
// name ending in ".txt" (any case), the binary project file otherwise.
#include "app/cli.h"

#include "persist/projectfile.h"
#include "persist/textproject.h"
#include "shell/document.h"
#include "support/savefile.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

bool cliOutputWritable(const std::string &path, FILE *out) {
    std::string target;
    const OSErr status = SaveFile_Target(path, &target);
    if (status == noErr) return true;
    std::fprintf(out, "error: %s\n", SaveFile_FailureEnglish(path, status).c_str());
    std::fflush(out);
    return false;
}

bool cliSavesPlainText(const std::string &path) {
    std::string extension = std::filesystem::path(path).extension().string();
    for (char &c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".txt";
}

bool cliSaveProject(const std::string &path) {
    OSErr status = noErr;
    if (cliSavesPlainText(path)) {
        status = TEXT_Export(path);
    } else {
        OpnFileRef = path;
        status = Save();
    }
    if (status == noErr) return true;
    std::printf("error: %s\n", SaveFile_FailureEnglish(path, status).c_str());
    return false;
}
