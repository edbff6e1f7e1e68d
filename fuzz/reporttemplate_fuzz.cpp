// Fuzz entry point of the report templates: the bytes as a template, its styles cut out and its
// text copied with the placeholders filled, as the report writes it (text before the last '}').
#include "fuzz.h"
#include "fuzz_support.h"

#include "report/placeholders.h"
#include "report/rtf.h"

#include <string>
#include <string_view>

int Fuzz_ReportTemplate(const uint8_t *data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const std::size_t end = bytes.rfind('}');
    if (end == std::string::npos) return 0; // the report takes its built-in template then
    const std::string_view text(bytes.data(), end);
    static const char *const kNames[] = {"Heading", "heading 1", "Normal", "SORGENTI", "TUNNEL2"};
    RTFStyles_Reset();
    const std::size_t limit = bytes.size() >= 8 ? bytes.size() - 8 : 0;
    for (int slot = 0; slot < 5; ++slot)
        RTFfillStyles(text, slot, kNames[slot], limit);
    ReportFile f;
    RTFTranslateCtrlChars(text, f, ReportPicture{});
    for (int slot = 0; slot < 5; ++slot)
        FSWriteSTYLE(f, slot, true);
    RTFStyles_Reset();
    return 0;
}

QRV_FUZZER(Fuzz_ReportTemplate)
