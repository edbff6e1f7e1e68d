// The interface texts of a language other than the current one: the report, written in a language
// of its own, names things as the program does when it speaks that language (the tables are those
// of localized.h).
#pragma once

#include "platform/localized.h"

#include <optional>
#include <string>

namespace platform {

// The text of a key as the program shows it when its language is `language`, whatever the current
// one: the key in that language's table, else in English; nullopt when neither has it.
std::optional<std::string> localizedStringIn(Language language, const char *key);

} // namespace platform
