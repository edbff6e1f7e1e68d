// Drawing of the OpenGL view: the rendering state of a new context, one frame with its lights and
// fog, the scene (compiled once per change into a display list), the coordinate axes, the bitmap
// font with the info overlay and the colour scale, and the capture of the frame as a picture.
#pragma once

#include "fGraf3D/3d.h"
#include "platform/glview.h"
#include "platform/image.h"

#include <cstdint>
#include <string>
#include <vector>

struct GLWindowInfo;

// View units per model centimetre for everything the scene sends.
extern float TRANSFORM_SCALE;

Point3D glTransformPt(const Point3D &p);
Point3D glTransform3d(float x, float y, float z);
// Sends one vertex.
void glPoint(const Point3D &p);
// Scales v to unit length in place; a zero vector is left unchanged.
void Normalize3v(float v[3]);
// One stroke letter ('X', 'Y', 'Z') around (x, y, z) cm in the plane 'x', 'y' or 'z'.
void glDrawChar(float x, float y, float z, char plane, char letter, float size);

// The scene's depth extent from the transformed points: four times the largest distance from the
// origin of a corner of their bounding box (1 without points), so that flat models are not clipped.
float glSceneExtent(const Point3D &lo, const Point3D &hi);
// The scene's size from the same bounding box: its diagonal (1 without points or when it is a
// single point).
float glSceneSize(const Point3D &lo, const Point3D &hi);

// Saves the matrix mode and pushes the projection and the model-view matrix, each reset to the
// identity (the model-view matrix is then current); glPopBothMatrices undoes it.
int32_t glPushIdentityMatrices();
void glPopBothMatrices(int32_t savedMode);

// Builds the drawing state of a new context: 0, or -50 without record.
int32_t glBuild(platform::GLViewRef window);
// The camera, turns and clips that show the whole model as the view opened on it (from the
// record's model box); the caller brings the matrices up to date.
void glFrameModelCamera(GLWindowInfo *record);
// One frame (with the context current); nothing without record or context.
void glDrawAll(platform::GLViewRef window);
void glSetLight();
void glSetFog(const GLWindowInfo *record);
// The scene: compiled into the record's display list when it changed, then called.
void glDrawObjects(GLWindowInfo *record);

// The light the view's eye sees: the median luminance (lux) of the light on the surfaces that the
// pixels of the picture show in result colours, each pixel the nearest surface it shows (its side
// facing the eye); 0 when results are shown on less than a hundredth of the picture, or not at all.
// Draws into the window's frame buffer (the next frame draws it anew).
double glSeenLight(GLWindowInfo *record);

// ---- bitmap font and overlays ----

extern float msgPresistance;
// 256 display lists of the font's glyphs (Mac OS Roman codes); the first, or 0.
uint32_t glBuildFont(const platform::FontSpec &face);
void glDeleteFont(uint32_t first);
void glDrawCString(const char *text, uint32_t first);
// Width in pixels of a Mac OS Roman text in the overlays' font.
int32_t glOverlayTextWidth(const std::string &macRoman);
// The info overlay's first line: the wheel target and its value.
std::string glInfoText(const GLWindowInfo &record);
// The info line (and a fading message below it), each on a panel of the view's background colour
// in the ink that stands out on it: black on a light background, white on a dark one.
void glDrawInfo(GLWindowInfo *record);

// One label of the colour scale: its text (Mac OS Roman), left edge and spectrum entry.
struct GLScaleLabel {
    std::string text;
    int32_t x;
    int32_t colourEntry;
};
// The labels of the colour scale; columnWidth measures a label in pixels.
std::vector<GLScaleLabel> glColorScaleLabels(int32_t (*columnWidth)(const std::string &));
// The colour scale: each label a framed box filled with its spectrum colour, its text (without the
// bar that parts the ranges) in black on light colours and white on dark ones.
void glDrawColorScale(GLWindowInfo *record);
// Whether the view draws the colour scale: false colours chosen and results there (without
// results the surfaces are unlit and a scale would explain nothing).
bool glColourScaleShown();

// ---- frame capture ----

// The frame last drawn in the open view, top row first: 0, -108 without memory, or the error.
int32_t CompositeGLBufferIntoWindow(platform::ImagePixels *picture);
// Reverses the order of the rows of a buffer in place.
void InvertGLImage(uint8_t *buffer, std::size_t size, std::size_t rowBytes);
// Writes a captured frame as PNG, or JPEG when the name ends in ".jpg" or ".jpeg"; false when it
// cannot be written (no file is left half written).
bool glWriteFrame(const platform::ImagePixels &picture, const std::string &path);
