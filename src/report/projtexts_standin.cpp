// Stand-in project texts.
#include "report/projtexts.h"

#include <cstring>
#include <initializer_list>

char Agent[256] = "-";
char Customer[256] = "-";
char Reference[256] = "-";

void ProjTexts_Reset() {
    for (char *t : {Agent, Customer, Reference}) {
        std::memset(t, 0, 256);
        t[0] = '-';
    }
}
