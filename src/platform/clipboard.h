// The system clipboard: plain text, and one item of several typed flavours (a MIME type each) for
// the program's own element and view-port records, pictures and PDF pages. Without a graphical
// application (headless runs) the contents are kept inside the program, so that a copy followed
// by a paste still works within one run.
//
// What the clipboard holds may come from any other program: readers get the bytes of a flavour
// with a size limit and must check them before use.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Well-known flavours of other programs.
inline constexpr const char *kMimeText = "text/plain";
inline constexpr const char *kMimePdf = "application/pdf";
inline constexpr const char *kMimePng = "image/png";

// Replaces the clipboard's contents by text (UTF-8). False when the clipboard could not take it.
bool setClipboardText(const std::string &utf8);
// The clipboard's plain text (UTF-8), empty when it holds none.
std::string clipboardText();

// Empties the clipboard.
void clearClipboard();
// Adds a flavour to what the clipboard holds (a flavour of the same type is replaced). Text
// flavours (kMimeText) are taken as UTF-8 text. False when the clipboard could not take it.
bool putClipboardFlavour(const std::string &mime, const std::string &bytes);
// The types of the flavours the clipboard holds, in the order it gives them.
std::vector<std::string> clipboardFlavours();
// The bytes of one flavour. False when the clipboard holds no such flavour, or when it holds more
// than maxBytes of it (nothing is read then).
bool clipboardFlavourData(const std::string &mime, std::size_t maxBytes, std::string *bytes);

} // namespace platform
