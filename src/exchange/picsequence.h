// The picture sequence: a turntable of the current view as separate JPEG files. The view is
// drawn and written, turned about its own Z axis by the angle step, drawn and written again, for
// the number of steps the dialog "PICS" asks for. Frame k is written beside the chosen file as its
// name, k in at least three digits and ".jpg" ("Model.pcs000.jpg", "Model.pcs001.jpg" ...).
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>
#include <string>

// The dialog's remembered window rectangle.
extern Rect ExportPicsR;

// The name of frame k of the sequence for the chosen file path.
std::string PicsFrameName(const std::string &path, int32_t k);

// The current view (as the main window draws it, at the size of its view rectangle) as a JPEG
// file, written whole through a temporary file. noErr or the status of the failure.
OSErr WriteViewJpeg(const std::string &path);

// Writes `steps` frames angleStep degrees apart, turning the view after each; Esc held stops after
// the frame being written. The view stays turned by the frames written times the step. Returns
// the number of frames written; a frame that cannot be written is skipped (counted in *failed, the
// status of the first such one in *firstError when given).
int32_t ExportPicsRun(const std::string &path, float angleStep, int32_t steps, int32_t *failed,
                      OSErr *firstError = nullptr);

// The dialog (angle step 10.00, 36 steps to start with), then the sequence. Cancel writes nothing.
// Frames that could not be written are told in a stop alert: how many of how many, and why.
void ExportPics(const std::string &path);
// The dialog's command handler.
int32_t ExportPics_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// The dialog never placed (program reset).
void PicSequence_Reset();
