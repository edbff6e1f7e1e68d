// The RTF vocabulary of the report writer: the fragment table, the paragraph styles cut from the
// report template, and the writers that put one fragment, style or text into a report. A report is
// built in memory (a growing string) and saved whole at the end, so a writer cannot fail half way
// and no report file is ever left half written.
//
// Every writer takes a mode flag: set, it writes RTF; clear, plain text (a tab, a carriage return)
// or nothing. Texts that come from the model or the strings tables are never written raw in RTF:
// '\', '{' and '}' are escaped and every character beyond ASCII is written as a \uN? escape, so a
// name can neither break the document's groups nor inject control words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The report being written: its bytes so far.
using ReportFile = std::string;

// The fragment table. CR is one carriage return (13). Fragments holding %ld or %c are filled by
// the writers below, never passed to printf with other texts.
extern std::string rtfH, rtfR, rtfT, rtfD, rtfN, rtfP;
extern std::string rtfIMAGopen, rtfIMAGclos, rtfPICTopen, rtfPICTclos;
extern std::string rtfTBLrow0, rtfTBLrow1, rtfTBLcelv, rtfTBLclb1, rtfTBLcelx, rtfTBLcel0, rtfTBLcel1;
extern std::string rtfTBLeq_0, rtfTBLeq_1, rtfTBLeq_2, rtfTBLeq_3;

// Right edges of the bill's table columns A to G, twips.
inline constexpr int32_t rtfTBLcolW[7] = {602, 2886, 8420, 9983, 10824, 11926, 13250};
// Row height of every report table row, twips.
inline constexpr int32_t kRTFRowHeight = 284;

// The style table: 256 slots of control words cut from the template's stylesheet (empty: the
// style is missing). A slot holds any length.
inline constexpr int kRTFStyleSlots = 256;
extern std::string rtfS[kRTFStyleSlots];
// Empties every slot.
void RTFStyles_Reset();

// Fills the fragment table; the formula-field ends take the locale's separators thousandSeparator
// and decimalPoint as they are at the call.
void RTFfragmentsInit();

// ---- Text ----

// Appends UTF-8 text. RTF mode: '\', '{', '}' escaped, a TAB as \tab, a CR or LF as \line, other
// control characters dropped, every non-ASCII character as \uN? (N signed 16-bit, characters above
// U+FFFF as a surrogate pair); a byte that is not valid UTF-8 is read as Latin-1. Plain mode: the
// text unchanged.
void RTFAppendText(ReportFile &f, std::string_view utf8, bool rtf);
// The same for Mac OS Roman text (the records' text).
void RTFAppendMacRoman(ReportFile &f, std::string_view macRoman, bool rtf);

// ---- Writers ----

void FSWriteSTYLE(ReportFile &f, int slot, bool rtf);
void FSWriteNOSTYLE(ReportFile &f, bool rtf);
void FSWriteUNDERLINE(ReportFile &f, bool rtf);
void FSWriteNOTUNDERLINE(ReportFile &f, bool rtf);
void FSWriteBOLD(ReportFile &f, bool rtf);
void FSWriteFORMAToff(ReportFile &f, bool rtf);
void FSWriteTAB(ReportFile &f, bool rtf);
void FSWriteCR(ReportFile &f, bool rtf);
// UTF-8 text with every '@' written as FSWriteTAB; the rest as RTFAppendText.
void FSWriteTABcstr(ReportFile &f, bool rtf, std::string_view utf8);

// The text's '@'-separated parts as the cells of one RTF table row: a trailing '@' is dropped,
// cell k is aligned by alignments[k] ('l', 'c' or 'r'; 'l' past the end of alignments). Returns the
// number of separators written (cells - 1).
int32_t FSWriteTABcstrInTBL(ReportFile &f, std::string_view utf8, std::string_view alignments);
// The definition of one table cell: top alignment, a hairline on each side whose position in code
// holds 'T', 'R', 'B' or 'L', and the right edge in twips.
void RTFtableCellBorderDraw(ReportFile &f, int16_t rightEdge, std::string_view code);

// Lays out every block of tabbed paragraphs of f from byte from on (a block runs from one \pard
// to the next) so that each column's text stands under its own heading: the block's tab stops are
// replaced by stops set from the widest text of each column, measured with generous character
// widths at the block's font size, and a gap of one em between columns. Blocks inside RTF tables,
// and paragraphs without a tab, are left as they are.
void RTFTabStopsFromWidest(ReportFile &f, std::size_t from);

// The filled formats of the fragment table.
void RTFWriteRow0(ReportFile &f, int32_t gap, int32_t indent, int32_t height);
void RTFWriteCelv(ReportFile &f, char letter);
void RTFWriteClb1(ReportFile &f, char side);
void RTFWriteCelx(ReportFile &f, int32_t edge);
void RTFWriteCel0(ReportFile &f, char align);

// Cuts the style named name out of the template text into slot: the control words of the
// stylesheet group holding the first occurrence of name before limit, up to and including the
// blank before the name. A name not found, or found without its opening brace, leaves the slot
// empty.
void RTFfillStyles(std::string_view text, int slot, std::string_view name, std::size_t limit);

// A picture of the report: PNG bytes and their size in pixels (one pixel a point). Empty when
// there is none.
struct ReportPicture {
    std::string png;
    int32_t width = 0, height = 0;
    bool empty() const { return png.empty() || width <= 0 || height <= 0; }
};
// The picture embedded at scale per cent: its bytes as hexadecimal digits inside a \pict group
// (nothing for an empty picture). The word processor holds the picture itself: nothing is linked.
void RTFWritePNG(ReportFile &f, const ReportPicture &picture, int32_t scalePercent = 100);
