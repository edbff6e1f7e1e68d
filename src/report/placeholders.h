// Template placeholders: the report template's text copied into the report with each '#'
// placeholder replaced by a project datum (designer, customer, reference, date, time, project file
// name, data of the first luminaire) or by the picture of the view ("#1"). Values are escaped as
// RTF text, so a name cannot break the document.
#pragma once

#include "report/rtf.h"

#include <ctime>
#include <string>
#include <string_view>

// Writes the template text (its bytes before the last "}") to f with its placeholders filled; a
// placeholder whose datum is empty is removed. picture: the view picture, or an empty one (then
// "#1" stays as it is).
void RTFTranslateCtrlChars(std::string_view text, ReportFile &f, const ReportPicture &picture);

// True when "#" followed by c is a placeholder ("#1", the picture, aside): upper and lower case
// matter ("#H" the height, "#h" the time, "#w" none).
bool IsPlaceholder(char c);
// The value of placeholder c ('A', 'h', 'W' ...) as plain UTF-8 text; empty when c is none or has
// no value.
std::string PlaceholderValue(char c);

// The date and time the report writes (#D, #h and the summary file): the short date and the short
// time of the user's locale, local time. A test may fix the clock; 0 takes the real one again.
std::string ReportDate();
std::string ReportTime();
void ReportClock_Set(std::time_t t);
