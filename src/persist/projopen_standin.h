// Stand-in for opening a project file into the model for the headless commands, until the
// project-file module reads projects (binary ".qrv" and plain text): it reports that it cannot.
// Replace with the module's own open; keep the name.
#pragma once

#include <cstdint>
#include <string>

// Replaces the current model, its settings and its view ports by the project stored at path.
// 0 on success; otherwise a non-zero status with a message for people in *message and the model
// as it was.
int32_t OpenProjectFile(const std::string &path, std::string *message);
