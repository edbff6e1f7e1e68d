// What the writer and the reader of the plain-text project share. A text project is a fixed
// sequence of sections, each made of header lines for people and record lines of tab-separated
// decimal fields; lines end with a carriage return. Sections are known by their position alone.
//
// A record format (TEXTout01 .. TEXTout21) is a table of fields, each bound to the value it
// carries: the writer formats the values of a table into a line, the reader parses a line by the
// same table, checks every field and stores the values only once the whole file has been read.
// So the two can never disagree on a field's place, kind or width.
//
// Numbers are formatted with std::to_chars and parsed with std::from_chars, never through the C
// library's locale. Lines are formatted with '.'; the text buffer gives number fields (and only
// them) the locale's separator. The reader takes '.' or ',' in a number field and names as they
// stand.
//
// Used by textproject_write.cpp, textproject_elements.cpp and textproject_read.cpp.
#pragma once

#include "fGraf3D/3d.h"
#include "platform/qdtypes.h"
#include "support/colour.h"
#include "support/readerror.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

struct ModelCounts;

// The oldest text format level the reader takes; the newest is the program's own (kFormatLevel).
inline constexpr int32_t kTextOldestLevel = 26;
// The longest line the reader takes, in characters. Lines of this program's files stay far below
// it whatever their numbers hold (a view record of 38 reals of the largest float is about 1800).
inline constexpr std::size_t kTextLineMax = 4095;
// The keyword of the first line.
inline constexpr const char *kTextKeyword = "QRVLvers";

// How a field is written and read.
enum class TextKind : uint8_t {
    Int32,       // "%ld" of 4 bytes as a signed 32-bit integer (also a flag word or 4 switch bytes)
    Int16,       // "%ld" of a signed 16-bit integer
    UInt16,      // "%d" of an unsigned 16-bit integer (vertex and hole entries)
    UInt8,       // "%ld" of a byte, unsigned (the parallel-projection flag)
    Int8,        // "%d" of a byte taken as signed (layer mask bytes)
    Real,        // "%f" of a float
    RealOfInt32, // "%f" of a 32-bit integer's value; read back as its integer part
    RealOfInt16, // "%f" of a 16-bit integer's value; read back as its integer part
    RealZero,    // "%f" of no value: written 0.000000, read and dropped
    FloatBits,   // "%ld" of a float's 32-bit pattern as a signed integer
    DoubleBits,  // "%ld" of a double narrowed to a float, its 32-bit pattern
    HighHalf,    // "%ld" of the high 16 bits of a 32-bit word, unsigned
    LowHalf,     // "%ld" of its low 16 bits, unsigned
};

// One field: its kind, the value it is bound to, and the range a read value must lie in (besides
// the range of its kind).
struct TextField {
    TextKind kind;
    void *at;
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
};
using TextRecord = std::vector<TextField>;

// A parsed field: integer kinds in i, reals in f (RealOfInt kinds: their integer part in i).
struct TextValue {
    int64_t i = 0;
    float f = 0.0f;
};

// ---- Record formats of the document sections ----
// Each binds to the globals of the document, except TEXTout01 (the counts of the file).

TextRecord TEXTout01(ModelCounts &n); // NPunt NFace NHole NSorg NObjt NMini NLin_ NPlin NCamr NGrup
TextRecord TEXTout02(Port3D &p);      // a saved view's port, after its name
TextRecord TEXTout_Layers();          // NLyer, ALyer and the mask bytes of layers 0..31
TextRecord TEXTout03();               // general settings
TextRecord TEXTout04();               // calculation and display settings
TextRecord TEXTout05();               // optic ray-path display
TextRecord TEXTout06();               // room wizard
TextRecord TEXTout07();               // road wizard
TextRecord TEXTout08();               // display modes and navigation
TextRecord TEXTout09();               // world frame
TextRecord TEXTout10(Port3D &p);      // thePort3D0, thePort3D3
TextRecord TEXTout11();               // window and drawing
TextRecord TEXTout12();               // the sun
TextRecord TEXTout13(CGDC *colours, float CGDC::*channel); // one channel of 24 hourly colours
TextRecord TEXTout13(float *values);                       // 24 hourly values
TextRecord TEXTout14();                                    // the site, after its name
TextRecord TEXTout15();                                    // OpenGL viewer

// The main window's content as sections 13 carries it, in global pixels; the writer measures the
// window into it, the reader takes it from the file and places the window from it.
struct TextWindow {
    int32_t left = 0, top = 0, height = 0, width = 0;
};
extern TextWindow textWindow;

// The document sections after the layers (general settings to the OpenGL viewer), line by line:
// a fixed line (a header or a label, written as it stands, passed over by the reader) or a
// record, possibly led by a name field.
struct TextLineSpec {
    const char *text = nullptr;       // a fixed line, with its line end
    TextRecord (*record)() = nullptr; // or a record line
    char *name = nullptr;             // the record's leading name field (the site's name)
    std::size_t nameCap = 0;          // its buffer's size
};
const std::vector<TextLineSpec> &TEXT_SettingsLines();

// Sets the message TEXT_LastError returns (persist/textproject.h).
void TEXT_SetLastError(const std::string &message);

// ---- Writing ----

// Appends the fields of the record, tab-separated, numbers with '.'; no line end.
void TEXT_AppendFields(std::string &line, const TextRecord &r);
// Appends a name field of cap bytes (up to its terminator): a control character becomes a blank
// (it would break the line), and with dollar set every blank becomes '$'.
void TEXT_AppendName(std::string &line, const char *name, std::size_t cap, bool dollar);

// The lines of a text being written through the text output buffer (persist/textbuffer.h) into an
// open file; the first failure of a write is kept.
class TextOut {
public:
    explicit TextOut(std::FILE *fork);
    bool ready() const { return !buffer_.empty(); } // false when the buffer could not be had

    // A line of numbers and labels: its number fields get the locale's separator.
    void numbers(std::string &line, int16_t flush = 0);
    // A line of names or texts: written byte for byte.
    void verbatim(std::string &line);
    // A line whose fields from byte `from` on are numbers, the bytes before them a name.
    void named(std::string &line, std::size_t from);
    // Writes out what the buffer holds.
    void flush();

    char *buffer() { return buffer_.data(); }
    uint32_t *length() { return &length_; }
    std::FILE *fork() const { return fork_; }
    // noErr, or the status of the first write that failed.
    OSErr status() const { return status_; }
    void noteStatus(OSErr s) {
        if (status_ == noErr) status_ = s;
    }

private:
    std::vector<char> buffer_;
    uint32_t length_ = 0;
    std::FILE *fork_;
    OSErr status_ = noErr;
};

// ---- Reading ----

// The lines of a whole text: CR, LF and CR LF each end a line; a last line without a line end
// counts; nothing after the last line end is no line. No index of the lines is kept (it would take
// many times the text's own size): the constructor counts them in one pass, and lines are found by
// walking on from the last one asked for, so reading them in order costs one more pass in all.
class TextLines {
public:
    explicit TextLines(std::string_view text);
    std::string_view text() const { return text_; }
    std::size_t count() const { return count_; }
    std::string_view line(std::size_t k) const;
    // The byte offset where line k starts.
    std::size_t offset(std::size_t k) const;
    // The index of the line that holds (or, in a line end, precedes) the byte at offset; quick
    // for offsets that grow from one call to the next.
    std::size_t lineAt(std::size_t offset) const;

private:
    // A line whose start is known: walks start from here rather than from the beginning.
    struct Anchor {
        std::size_t line = 0, start = 0;
    };
    // Where the line after the one starting at start begins (text_.size() when none follows).
    std::size_t nextStart(std::size_t start) const;
    // The anchor moved to line k (from the text's start when k lies before it).
    void seek(Anchor &a, std::size_t k) const;

    std::string_view text_;
    std::size_t count_ = 0;
    mutable Anchor lines_;   // of line() and offset()
    mutable Anchor offsets_; // of lineAt()
};

// Reads the lines in order and keeps the first error with its line.
class TextCursor {
public:
    explicit TextCursor(const TextLines &lines) : lines_(lines) {}
    // The next line; false (with the error set) at the end of the text or for a line longer than
    // kTextLineMax. what names what was expected, for the error.
    bool next(std::string_view *line, const char *what);
    // Passes over n lines.
    bool skip(std::size_t n, const char *what);
    // 1-based number of the last line taken (0 before the first).
    std::size_t lineNumber() const { return next_; }
    // Index of the next line to take.
    std::size_t position() const { return next_; }
    std::size_t remaining() const { return lines_.count() - next_; }
    const TextLines &lines() const { return lines_; }
    // Sets the error (unless one is set) at line N (the last line taken when 0); returns false.
    bool fail(const std::string &what, std::size_t line = 0);
    // The first error: its line and what (no file: the reader names it).
    const ReadError &error() const { return error_; }

private:
    const TextLines &lines_;
    std::size_t next_ = 0;
    ReadError error_;
};

// Parses the fields of a record line by the record into values (one a field): the line must hold
// exactly as many fields as the record (blanks and tabs after the last are no field), each of its
// kind and within its range. Otherwise false with the error set on the cursor (the last line
// taken).
bool TEXT_ParseFields(std::string_view line, const TextRecord &r, std::vector<TextValue> &values,
                      TextCursor &in);
// Stores parsed values into the fields they were parsed for.
void TEXT_StoreFields(const TextRecord &r, const std::vector<TextValue> &values);
// Parses and stores at once (records bound to a staging copy).
bool TEXT_ReadRecord(std::string_view line, const TextRecord &r, TextCursor &in);

// A whole integer field (blanks around it allowed); false when it is not one or lies outside
// lo..hi.
bool TEXT_ParseInt(std::string_view field, int64_t lo, int64_t hi, int64_t *out);
// Copies a name field into a buffer of cap bytes (zero-filled after the name); with dollar set
// every '$' becomes a blank. False with the error set when it does not fit.
bool TEXT_TakeName(std::string_view field, char *dst, std::size_t cap, bool dollar, TextCursor &in);
