// Stand-in OpenGL display settings.
#include "glview/glparams_standin.h"

uint8_t myGLparam[4] = {1, 0, 0, 0};

void GLParams_StandinReset() {
    myGLparam[0] = 1;
    myGLparam[1] = myGLparam[2] = myGLparam[3] = 0;
}
