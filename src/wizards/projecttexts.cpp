// The project's descriptive texts.
#include "wizards/projecttexts.h"

#include <cstring>
#include <initializer_list>

// The designer starts empty: a report never puts a folder's name in the designer's place unless a
// project asks for it with "-".
char Agent[kProjectTextSize] = "";
char Customer[kProjectTextSize] = "-";
char Reference[kProjectTextSize] = "-";

void ProjectTexts_Reset() {
    ProjectTexts_Set(Agent, "");
    for (char *t : {Customer, Reference})
        ProjectTexts_Set(t, "-");
}

void ProjectTexts_Set(char *text, const char *value) {
    std::memset(text, 0, kProjectTextSize);
    std::strncpy(text, value, kProjectTextSize - 1);
}
