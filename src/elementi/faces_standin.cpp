// Stand-in polyline-to-face conversion.
#include "elementi/faces_standin.h"

namespace {
int32_t answer = 0;
int calls = 0;
} // namespace

int32_t JoinFace(PLIN * /*p*/) {
    // The pointer is never read, so a null one counts too.
    ++calls;
    return answer;
}

void JoinFaceStandin_SetAnswer(int32_t a) {
    // Holds until set again or reset.
    answer = a;
}

int JoinFaceStandin_Calls() {
    return calls;
}

void JoinFaceStandin_Reset() {
    answer = 0;
    calls = 0;
}
