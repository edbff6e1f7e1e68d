// Fuzz entry point of the interface strings tables: the bytes as a ".strings" file. Every key it
// keeps is a non-empty text of one line without '='; no text holds a carriage return (the lines
// are split at them, and the escapes give only line feeds and tabs).
#include "fuzz.h"
#include "fuzz_support.h"

#include "platform/localized.h"

#include <string>

int Fuzz_StringsTable(const uint8_t *data, std::size_t size) {
    const platform::StringsTable table =
        platform::parseStringsTable(std::string(reinterpret_cast<const char *>(data), size));
    for (const auto &[key, text] : table) {
        FUZZ_REQUIRE(!key.empty());
        FUZZ_REQUIRE(key.find_first_of("\r\n=") == std::string::npos);
        FUZZ_REQUIRE(text.find('\r') == std::string::npos);
    }
    return 0;
}

QRV_FUZZER(Fuzz_StringsTable)
