// Sub-commands of the headless program quorvel-cli. Each takes the arguments after its own name
// and returns the process exit code (0 success, 1 some input failed, 2 usage error).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

using CliArgs = std::vector<std::string>;

// Prints the usage of the sub-command (its synopsis and description) to out; returns 2, the exit
// code of a usage error.
int cliCommandUsage(const char *command, FILE *out);
// Says on standard error that the sub-command has no such option and prints its usage; returns 2.
int cliUnknownOption(const char *command, const std::string &option);
// Says on standard error what is wrong with the sub-command's arguments ("quorvel-cli COMMAND:
// what") and prints its usage; returns 2.
int cliUsageError(const char *command, const std::string &what);

// Checks an output before any long work, as the write itself will check it (SaveFile_Target): a
// regular file or a new name, in a folder that is there and that the user may write in, the file
// one the user may replace (never a folder, a device or a pipe). false after printing "error: "
// and the words the write would give (SaveFile_FailureEnglish) to out.
bool cliOutputWritable(const std::string &path, FILE *out = stdout);

// Whether --save FILE writes the plain-text project (a name ending in ".txt", any case) rather
// than the binary project file.
bool cliSavesPlainText(const std::string &path);
// Saves the current document to path in the form cliSavesPlainText chooses. false after printing
// "error: <reason>" (for a failed write, the words of SaveFile_FailureEnglish).
bool cliSaveProject(const std::string &path);

// Reports what kind of file each argument is and whether it can be read.
int cliInfo(const CliArgs &args);
// Reads and converts each photometric file and prints its photometric figures.
int cliPhotometry(const CliArgs &args);
// Opens a project and writes a picture of it (its 3D view as lines or painted with the results, or
// the plan drawing of the selection) as PNG or PDF.
int cliRender(const CliArgs &args);
// Opens a project, calculates its light and prints the results per face.
int cliCalc(const CliArgs &args);
// Opens a project and writes its report (RTF or plain text).
int cliReport(const CliArgs &args);
// Opens a project and writes its model as a DXF drawing.
int cliExport(const CliArgs &args);
// Opens a project (or an empty model) and imports a DXF drawing or a PDF page into it.
int cliImport(const CliArgs &args);
// Builds a room, road, outdoor area or CIE room from a parameter file and saves the project.
int cliWizard(const CliArgs &args);
// Reads a tunnel definition file, runs the tunnel luminance calculation and prints its figures,
// zones, sections and required luminance curve.
int cliTunnel(const CliArgs &args);
// Imports the photometric files of a folder into a binary luminaire catalogue.
int cliCatalogue(const CliArgs &args);
