// Stand-in OpenGL display settings.
#include "glview/glparams_standin.h"

uint8_t myGLparam[4] = {1, 0, 0, 0};
float myGLdiffLight = 0;
float myGLdirLight = 0;
float myGLptLight = 0;
float myGLspotLight = 0;
float myGLdecayLight = 0;
float myGLfogDensity = 0;
float myGLfogStart = 0;
int32_t myGLfogMode = 0;

void GLParams_StandinReset() {
    myGLparam[0] = 1;
    myGLparam[1] = myGLparam[2] = myGLparam[3] = 0;
    myGLdiffLight = myGLdirLight = myGLptLight = myGLspotLight = myGLdecayLight = 0;
    myGLfogDensity = myGLfogStart = 0;
    myGLfogMode = 0;
}
