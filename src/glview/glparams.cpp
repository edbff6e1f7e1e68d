// The OpenGL viewer's display settings and their start-up values.
#include "glview/glparams.h"

uint8_t myGLparam[4] = {1, 0, 0, 0};
float myGLdiffLight = 0.3f, myGLdirLight = 0.7f, myGLptLight = 0.0f, myGLspotLight = 0.0f;
float myGLdecayLight = 100.0f;
float myGLfogDensity = 0.0f, myGLfogStart = 0.0f;
int32_t myGLfogMode = 0;

void GLParams_Reset() {
    myGLparam[0] = 1;
    myGLparam[1] = myGLparam[2] = myGLparam[3] = 0;
    myGLdiffLight = 0.3f;
    myGLdirLight = 0.7f;
    myGLptLight = myGLspotLight = 0.0f;
    myGLdecayLight = 100.0f;
    myGLfogDensity = myGLfogStart = 0.0f;
    myGLfogMode = 0;
}
