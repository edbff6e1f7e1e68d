// What the file dialogs of navdialogs.cpp and navchoosers.cpp share.
#pragma once

#include "platform/filedialog.h"

#include <cstdint>
#include <string>

// Runs the chooser of request, recorded as asked (NavTest_Asked) by record; an answer queued for
// tag stands for the user's. *code receives a queued export format (0 when none).
bool Nav_Choose(const std::string &tag, const std::string &record, const platform::FileDialogRequest &request,
                platform::FileDialogReply *reply, uint32_t *code = nullptr);
// A save request proposing proposed, with the format pop-up of family (none for 0); fExtensionFrom
// and fType2save take the family and the format shown first.
platform::FileDialogRequest Nav_SaveRequest(const std::string &proposed, int16_t family, bool withIES);
// The extension (with the dot) of the format of family that fType2save holds; nullptr when the
// family has no such format.
const char *Nav_ChosenExtension(int16_t family, bool withIES);
