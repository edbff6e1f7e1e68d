// The report's tunnel section: the tunnel report written in the report's own form, RTF paragraphs
// in the template's styles or plain text in UTF-8 like the rest of a plain report.
#include "report/reportrun_internal.h"

#include "support/unicode.h"
#include "tunnel/tunnelreport.h"

void WriteTunnelSection(ReportRun &run) {
    std::string text;
    uint32_t length = 0;
    if (Tunnel_Copy(run.rtf ? 1 : 0, &text, &length) != 0) return;
    text.resize(length);
    // RTF comes out escaped and pure ASCII; plain text is in the records' 8-bit encoding.
    run.f += run.rtf ? text : MacRomanToUtf8(text);
}
