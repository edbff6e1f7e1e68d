// The project's descriptive texts.
#include "wizards/projecttexts.h"

#include <cstring>
#include <initializer_list>

char Agent[kProjectTextSize] = "-";
char Customer[kProjectTextSize] = "-";
char Reference[kProjectTextSize] = "-";

void ProjectTexts_Reset() {
    for (char *t : {Agent, Customer, Reference})
        ProjectTexts_Set(t, "-");
}

void ProjectTexts_Set(char *text, const char *value) {
    std::memset(text, 0, kProjectTextSize);
    std::strncpy(text, value, kProjectTextSize - 1);
}
