// Tests of the text-file readers: line ends, number and text fields, buffer bounds, hostile input,
// and the CR LF conversion of a whole file.
#include "support/textfile.h"

#include "comma_locale.h"
#include "test_tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// An open temporary file holding bytes, positioned at its start; closed on destruction.
class TempText {
public:
    // If no temporary file can be made, file_ stays null and the tests see it through get().
    // fwrite takes the length from the string, so NUL bytes get in too. The rewind does two jobs:
    // it sets the position to the start, and C requires such a call between writing and reading on
    // one stream.
    explicit TempText(const std::string &bytes) : file_(std::tmpfile()) {
        if (file_ == nullptr) return;
        std::fwrite(bytes.data(), 1, bytes.size(), file_);
        std::rewind(file_);
    }
    ~TempText() {
        if (file_ != nullptr) std::fclose(file_);
    }
    // The object owns the stream; a copy would close the same FILE a second time.
    TempText(const TempText &) = delete;
    TempText &operator=(const TempText &) = delete;
    std::FILE *get() const { return file_; }
    // Everything from the current position to the end.
    std::string rest() const {
        // Reading here moves the stream, so a second call returns nothing until the caller
        // rewinds. c is an int so that a 0xFF byte is not taken for EOF.
        std::string r;
        int c;
        while ((c = std::getc(file_)) != EOF)
            r.push_back(static_cast<char>(c));
        return r;
    }

private:
    std::FILE *file_;
};

// The expected outcome of one FLineIn call; a last line without a line end still delivers its
// text, together with eofErr.
struct LineRead {
    std::string line;
    OSErr status;
};

// The reads of a case run in order on the same stream, so each one starts where the one before it
// stopped.
struct LineCase {
    const char *name;
    std::string bytes;
    std::vector<LineRead> reads;
};

TEST(FLineIn, LineEndsAndLastLine) {
    // The expected results agree with one rule: a line end met as the first byte of a read is
    // skipped, and the next one ends the line. In "A\r\n\r\nB" the first read stops after the CR;
    // the second skips the LF and stops at the next CR, giving an empty line; the third skips the
    // LF and gives B. In "A\r\rB" the second read skips the CR and goes straight on to B, so the
    // empty line is lost.
    const LineCase cases[] = {
        {"crlf then cr", "AB\r\nCD\r", {{"AB", noErr}, {"CD", noErr}, {"", eofErr}}},
        {"empty line absorbed", "A\r\rB", {{"A", noErr}, {"B", eofErr}}},
        {"last line without end", "X\nlast", {{"X", noErr}, {"last", eofErr}}},
        {"lf only", "A\nB\n", {{"A", noErr}, {"B", noErr}, {"", eofErr}}},
        {"blank crlf line kept", "A\r\n\r\nB", {{"A", noErr}, {"", noErr}, {"B", eofErr}}},
        {"empty file", "", {{"", eofErr}, {"", eofErr}}},
        {"tabs stay in the line", "k\tv\tw\r", {{"k\tv\tw", noErr}}},
        {"lone line end", "\r", {{"", eofErr}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempText f(c.bytes);
        ASSERT_NE(f.get(), nullptr);
        for (const auto &r : c.reads) {
            // The filler shows that an empty line or the end of the file stores an empty string
            // rather than leaving the buffer as it was.
            char buf[256] = "untouched";
            EXPECT_EQ(FLineIn(f.get(), buf, sizeof buf), r.status);
            EXPECT_EQ(std::string(buf), r.line);
        }
    }
}

TEST(FLineIn, LongLineIsCutAtTheBufferAndTheRestDropped) {
    struct Case {
        std::size_t lineLength;
        std::size_t bufferSize;
    };
    // A 256-byte buffer holds 255 characters and the NUL, so 255 fits whole and 256 is the first
    // length to lose one. A buffer of 1 has room for the NUL alone and yields empty strings. A cut
    // line still reports noErr.
    const Case cases[] = {{10, 5}, {255, 256}, {256, 256}, {257, 256}, {1 << 20, 256}, {3, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lineLength);
        std::string line(c.lineLength, 'x');
        // A repeating alphabet, unlike a run of one letter, would show a wrong or shifted piece of
        // the line.
        for (std::size_t i = 0; i < line.size(); ++i)
            line[i] = static_cast<char>('a' + i % 26);
        TempText f(line + "\r\nnext\r");
        // A heap buffer of the exact size, so a write past it is caught by the address sanitizer.
        auto buf = std::make_unique<char[]>(c.bufferSize);
        EXPECT_EQ(FLineIn(f.get(), buf.get(), c.bufferSize), noErr);
        EXPECT_EQ(std::string(buf.get()), line.substr(0, c.bufferSize - 1));
        EXPECT_EQ(FLineIn(f.get(), buf.get(), c.bufferSize), noErr);
        EXPECT_EQ(std::string(buf.get()), std::string("next").substr(0, c.bufferSize - 1));
    }
}

TEST(FLineIn, RefusesAMissingBuffer) {
    TempText f("abc\r");
    char buf[4];
    EXPECT_EQ(FLineIn(f.get(), buf, 0), paramErr);
    EXPECT_EQ(FLineIn(nullptr, buf, sizeof buf), paramErr);
    // A refused call must take nothing from the stream; all four bytes are still there.
    EXPECT_EQ(f.rest(), "abc\r");
}

// One number read: the value (or the untouched sentinel), the status and what remains unread.
struct FloatCase {
    const char *bytes;
    float value;
    OSErr status;
    const char *rest;
};

// No case has this as its result, so a value left alone can be told from a stored 0.
constexpr float kSentinel = -12345.0f;

TEST(FGetFloat, FieldsBlanksAndDecimalComma) {
    const float inf = std::numeric_limits<float>::infinity();
    // A field without a number stores 0 with noErr, while a file with no field left gives eofErr
    // and stores nothing. Too large a number becomes an infinity of its sign and too small a one
    // 0, both with noErr. Text after the number is dropped with its field, as in "12,5kg".
    const FloatCase cases[] = {
        {"  3,5\t", 3.5f, noErr, ""},       {"\t\t7\r", 0.0f, noErr, "7\r"}, // a lone TAB is the field's text
        {"2.25", 2.25f, eofErr, ""}, // stored although the file ends after it
        {"-1,5e2\tX", -150.0f, noErr, "X"}, {"abc\tX", 0.0f, noErr, "X"},    {"12,5kg\r", 12.5f, noErr, ""},
        {"1e999\r", inf, noErr, ""},        {"-1e39\r", -inf, noErr, ""},    {"1e-999\r", 0.0f, noErr, ""},
        {"", kSentinel, eofErr, ""},        {"   ", kSentinel, eofErr, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        TempText f(c.bytes);
        float v = kSentinel;
        EXPECT_EQ(FGetFloat(f.get(), &v), c.status);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(f.rest(), c.rest);
    }
}

// value is 64 bits wide so that one table type can hold the limits of int32_t, int16_t and
// uint16_t alike.
struct IntCase {
    const char *bytes;
    int64_t value; // kUntouched when the output must stay as it was
    OSErr status;
    const char *rest;
};

// Must fit int16_t, the narrowest type that starts from it.
constexpr int64_t kUntouched = 777;

TEST(FGetInt, FieldsAndRange) {
    // Numbers out of range stop at the nearest limit instead of wrapping, and the status does not
    // tell: 99999999999 gives 2147483647 with noErr.
    const IntCase cases[] = {
        {"12abc\t", 12, noErr, ""},
        {"  -42\rZ", -42, noErr, "Z"},
        {"+7\t", 7, noErr, ""},
        {"99999999999\t", std::numeric_limits<int32_t>::max(), noErr, ""},
        {"-99999999999999999999999\t", std::numeric_limits<int32_t>::min(), noErr, ""},
        {"x\r", 0, noErr, ""},
        {"5", 5, eofErr, ""},
        {"", kUntouched, eofErr, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        TempText f(c.bytes);
        int32_t v = kUntouched;
        EXPECT_EQ(FGetInt(f.get(), &v), c.status);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(f.rest(), c.rest);
    }
}

TEST(FGetInt, EmptyFieldTakesTheNextOne) {
    // The second read starts on the second TAB, takes it into its text and reads on through 34.
    TempText f("12\t\t34\r56\r");
    int32_t a = 0, b = 0, c = 0;
    EXPECT_EQ(FGetInt(f.get(), &a), noErr);
    EXPECT_EQ(FGetInt(f.get(), &b), noErr);
    EXPECT_EQ(FGetInt(f.get(), &c), noErr);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 34);
    EXPECT_EQ(c, 56);
}

TEST(FGetInt, LongFieldIsDroppedWhole) {
    // Only the first 255 characters of a number field are read as the number; the rest of the field
    // is dropped, so the next read takes the next field, not the tail of this one.
    TempText f(std::string(299, '0') + "1\t2\r");
    int32_t a = kUntouched, b = kUntouched;
    EXPECT_EQ(FGetInt(f.get(), &a), noErr);
    EXPECT_EQ(FGetInt(f.get(), &b), noErr);
    // The 1 is character 300, so the 255 characters read are all zeros. Had the remaining 45 been
    // left in the stream, the second read would give 1 instead of 2.
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
}

TEST(FGetShortAndUShort, ClampToTheirRange) {
    // Plain narrowing to 16 bits would turn 40000 into -25536; the reader must stop at 32767.
    const IntCase shorts[] = {
        {"123\r", 123, noErr, ""},
        {"40000\r", 32767, noErr, ""},
        {"-40000\r", -32768, noErr, ""},
        {"", kUntouched, eofErr, ""},
    };
    for (const auto &c : shorts) {
        SCOPED_TRACE(c.bytes);
        TempText f(c.bytes);
        int16_t v = kUntouched;
        EXPECT_EQ(fGetShort(f.get(), &v), c.status);
        EXPECT_EQ(v, c.value);
    }
    // Wrapping would give 4464 for 70000 and 65531 for -5. The values 65534 and 65535 show that
    // the upper limit itself is reached and not lowered.
    const IntCase ushorts[] = {
        {"70000\r", 65535, noErr, ""}, {"65535\r", 65535, noErr, ""}, {"65534\r", 65534, noErr, ""},
        {"-5\r", 0, noErr, ""},        {"", kUntouched, eofErr, ""},
    };
    for (const auto &c : ushorts) {
        SCOPED_TRACE(c.bytes);
        TempText f(c.bytes);
        uint16_t v = kUntouched;
        EXPECT_EQ(fGetUShort(f.get(), &v), c.status);
        EXPECT_EQ(v, c.value);
    }
}

TEST(FGetDouble, HoldsTheSinglePrecisionValue) {
    TempText f("0,1\r");
    double v = 0;
    EXPECT_EQ(fGetDouble(f.get(), &v), noErr);
    // 0.1f widened to double is about 0.1000000015, not 0.1, so comparing with the double literal
    // 0.1 would fail.
    EXPECT_EQ(v, static_cast<double>(0.1f));
}

TEST(FGetString, FieldsAndLongFields) {
    struct Case {
        std::string bytes;
        std::size_t size;
        std::string value;
        OSErr status;
        std::string rest;
    };
    std::string long300;
    for (int i = 0; i < 300; ++i)
        long300.push_back(static_cast<char>('a' + i % 26));
    // Unlike the number readers, a TAB at the start ends the field at once and gives an empty
    // string, so empty columns keep their place. The byte 0x7F ends a field just as a TAB does.
    // Blanks on either side belong to the value.
    const Case cases[] = {
        {"\tX", 256, "", noErr, "X"},
        {"hello world\tnext", 256, "hello world", noErr, "next"},
        {"  blanks kept \r", 256, "  blanks kept ", noErr, ""},
        {"last", 256, "last", eofErr, ""},
        {"", 256, "", eofErr, ""},
        // A field longer than the buffer: cut at the buffer, the rest of the field dropped, so the
        // next read starts at the next field.
        {long300 + "\tNEXT", 256, long300.substr(0, 255), noErr, "NEXT"},
        {"abcdef\tZ", 4, "abc", noErr, "Z"},
        {"abc\x7f"
         "d",
         256, "abc", noErr, "d"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 20));
        TempText f(c.bytes);
        auto buf = std::make_unique<char[]>(c.size);
        EXPECT_EQ(FGetString(f.get(), buf.get(), c.size), c.status);
        EXPECT_EQ(std::string(buf.get()), c.value);
        EXPECT_EQ(f.rest(), c.rest);
    }
}

// FToEOL has to tell whether the read before it already took the line end. If it did, nothing more
// may be skipped, or a whole line would be lost.
TEST(FToEOL, SkipsTheRestOfTheCurrentLineOnly) {
    {
        SCOPED_TRACE("after a field ended by a TAB");
        TempText f("1\t2 3\rNEXT");
        int32_t v = 0;
        ASSERT_EQ(FGetInt(f.get(), &v), noErr);
        EXPECT_EQ(FToEOL(f.get()), noErr);
        EXPECT_EQ(f.rest(), "NEXT");
    }
    {
        SCOPED_TRACE("after a field ended by the line end");
        // FGetInt stops after the CR, so the stream already stands on NEXT and must stay there.
        TempText f("1\rNEXT\r");
        int32_t v = 0;
        ASSERT_EQ(FGetInt(f.get(), &v), noErr);
        EXPECT_EQ(FToEOL(f.get()), noErr);
        EXPECT_EQ(f.rest(), "NEXT\r");
    }
    {
        SCOPED_TRACE("after a line");
        TempText f("one\rtwo\rthree");
        char buf[16];
        ASSERT_EQ(FLineIn(f.get(), buf, sizeof buf), noErr);
        EXPECT_EQ(FToEOL(f.get()), noErr);
        EXPECT_EQ(f.rest(), "two\rthree");
    }
    {
        SCOPED_TRACE("at the start of the file");
        TempText f("abc\nX");
        EXPECT_EQ(FToEOL(f.get()), noErr);
        EXPECT_EQ(f.rest(), "X");
    }
    {
        SCOPED_TRACE("no line end before the end of the file");
        TempText f("abc");
        EXPECT_EQ(FToEOL(f.get()), eofErr);
        EXPECT_EQ(f.rest(), "");
    }
}

TEST(TextReaders, HostileInputEndsCleanly) {
    // Binary garbage, a truncated record and a 1 MB line: every reader keeps to its buffer and
    // reaches the end of the file within a bounded number of calls.
    std::mt19937 random(12345);
    // The generator has a fixed seed, so the same 65536 bytes come on every run and a failure can
    // be repeated.
    std::string garbage(1 << 16, '\0');
    for (auto &ch : garbage)
        ch = static_cast<char>(random() & 0xFF);
    const std::string inputs[] = {
        garbage,
        "TUleng\t12,5\r3_zoomv\t", // truncated after a key
        std::string(1 << 20, '7'),
        std::string(1 << 20, '\t'),
        "",
    };
    for (const auto &bytes : inputs) {
        for (int reader = 0; reader < 6; ++reader) {
            SCOPED_TRACE(reader);
            TempText f(bytes);
            constexpr std::size_t kSize = 64;
            auto buf = std::make_unique<char[]>(kSize);
            OSErr status = noErr;
            std::size_t calls = 0;
            while (status == noErr) {
                // Each call that returns noErr is expected to take at least one byte. A reader
                // that stands still runs over this bound and fails the test instead of looping for
                // ever.
                ASSERT_LE(calls++, bytes.size() + 1);
                int32_t i = 0;
                float x = 0;
                uint16_t u = 0;
                switch (reader) {
                case 0:
                    status = FLineIn(f.get(), buf.get(), kSize);
                    break;
                case 1:
                    status = FGetString(f.get(), buf.get(), kSize);
                    break;
                case 2:
                    status = FGetInt(f.get(), &i);
                    break;
                case 3:
                    status = FGetFloat(f.get(), &x);
                    break;
                case 4:
                    status = fGetUShort(f.get(), &u);
                    break;
                default: // a field, then the rest of its line
                    status = FGetInt(f.get(), &i);
                    if (status == noErr) status = FToEOL(f.get());
                    break;
                }
                // Only readers 0 and 1 write to buf; strlen below the size proves that the NUL
                // lies inside it.
                if (reader <= 1) {
                    EXPECT_LT(std::strlen(buf.get()), kSize);
                }
            }
            // The loop ends on any status but noErr; this demands that it was the end of the file
            // and not another error.
            EXPECT_EQ(status, eofErr);
        }
    }
}

TEST(ChgVirgola, NumbersInText) {
    struct Case {
        const char *text;
        float value;
    };
    // The first comma counts as the decimal point and a second one ends the number, so "1,2,3"
    // gives 1.2. Only one sign is taken: "+-5" has no number and gives 0.
    const Case cases[] = {
        {"3,14", 3.14f},
        {" 2.5", 2.5f},
        {"abc", 0.0f},
        {"+1,5", 1.5f},
        {"-0,25", -0.25f},
        {"", 0.0f},
        {"12,5kg", 12.5f},
        {"1e3", 1000.0f},
        {"+-5", 0.0f},
        {"1,2,3", 1.2f},
        {"\t\r 4", 4.0f},
        {"1e-999", 0.0f},
        {"0.000000000000000000000000000000000000000000001e-400", 0.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ChgVirgola(c.text), c.value);
    }
    // 1e999 is too large even for a double, while -1e39 fits a double but exceeds the float limit
    // of about 3.4e38. Both must end as infinities.
    EXPECT_EQ(ChgVirgola("1e999"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ChgVirgola("-1e39"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(ChgVirgola(nullptr), 0.0f);
}

TEST(ChgVirgola, IgnoresTheCLibraryLocale) {
    // Under a comma locale strtod would stop at the '.'; the readers must not.
    CommaLocale comma;
    if (!comma.enter()) GTEST_SKIP() << comma.why();
    const float dot = ChgVirgola("3.5");
    const float comma35 = ChgVirgola("3,5");
    // The locale is put back before the checks, so a failing one cannot leave it set for later
    // tests.
    comma.leave();
    EXPECT_EQ(dot, 3.5f);
    EXPECT_EQ(comma35, 3.5f);
}

TEST(PrFile, WritesAndCountsTheLength) {
    TempText f("");
    long length = 5;
    EXPECT_EQ(PrFile(f.get(), "abc\r", &length), 1);
    EXPECT_EQ(PrFile(f.get(), "", &length), 1);
    EXPECT_EQ(PrFile(f.get(), "de", &length), 1);
    // The length is added to, not set: 5 at the start, then 4, 0 and 2 characters make 11.
    EXPECT_EQ(length, 11);
    std::rewind(f.get());
    EXPECT_EQ(f.rest(), "abc\rde");
    EXPECT_EQ(PrFile(nullptr, "x", &length), 0);
}

TEST(PrFile, EndsTheFileAfterTheText) {
    // Rewriting a longer file from its start leaves nothing of the old text after the new one.
    TempText f("old settings line\rsecond line\r");
    long length = 0;
    // Four characters go over the start of a 30-character file, and the file must then end at the
    // write position.
    EXPECT_EQ(PrFile(f.get(), "new\r", &length), 1);
    std::rewind(f.get());
    EXPECT_EQ(f.rest(), "new\r");
    // Writing further appends at the new end.
    std::fseek(f.get(), 0, SEEK_END);
    EXPECT_EQ(PrFile(f.get(), "more", &length), 1);
    std::rewind(f.get());
    EXPECT_EQ(f.rest(), "new\rmore");
    EXPECT_EQ(length, 8);
}

class EOL2DosFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp_ = std::make_unique<TestDir>("eol");
        dir_ = temp_->path();
    }
    void TearDown() override { temp_.reset(); }
    // Binary mode keeps the line ends as given. The stream is a temporary that closes at the end
    // of its statement, so the bytes are in the file before the path is returned. A second call
    // replaces the content.
    std::string write(const std::string &bytes) {
        const auto p = dir_ / "photometry.ies";
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    static std::string read(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts entries of every kind, links included, so a leftover temporary file shows as one too
    // many.
    std::size_t filesInFolder() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
    }
    // Held by pointer because TestDir makes its folder on construction and cannot be copied; SetUp
    // creates it and TearDown removes it for each test.
    std::unique_ptr<TestDir> temp_;
    std::filesystem::path dir_;
};

TEST_F(EOL2DosFileTest, ConvertsEveryLineEndToCRLF) {
    struct Case {
        std::string before;
        std::string after;
    };
    // Only a CR directly followed by an LF is one line end; "\n\r" is two and becomes two CR LF
    // pairs. A last line without an end gets none added.
    const Case cases[] = {
        {"a\rb\r", "a\r\nb\r\n"},       {"a\nb\n", "a\r\nb\r\n"},     {"a\r\nb\rc\nd", "a\r\nb\r\nc\r\nd"},
        {"\n\r", "\r\n\r\n"},           {"a\r\nb\r\n", "a\r\nb\r\n"}, {"", ""},
        {"no line end", "no line end"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        const std::string path = write(c.before);
        EXPECT_EQ(EOL2DosFile(path), noErr);
        EXPECT_EQ(read(path), c.after);
        EXPECT_EQ(filesInFolder(), 1u); // no temporary file left behind
    }
}

TEST_F(EOL2DosFileTest, FileAlreadyInCRLFIsNotRewritten) {
    const std::string path = write("a\r\nb\r\n");
    const auto before = std::filesystem::last_write_time(path);
    // Moving the time back an hour makes a rewrite visible even where the clock of the file system
    // is coarse. The time is then read back, since the file system may round what was set.
    std::filesystem::last_write_time(path, before - std::chrono::hours(1));
    const auto older = std::filesystem::last_write_time(path);
    EXPECT_EQ(EOL2DosFile(path), noErr);
    EXPECT_EQ(std::filesystem::last_write_time(path), older);
}

TEST_F(EOL2DosFileTest, MissingFile) {
    EXPECT_EQ(EOL2DosFile((dir_ / "absent.ies").string()), fnfErr);
    EXPECT_EQ(EOL2DosFile(dir_.string()), fnfErr);
}

// A link to the file rewrites the file it stands for and stays a link; a pipe is no file.
TEST_F(EOL2DosFileTest, ALinkRewritesItsFileAndAPipeIsRefused) {
    const std::string path = write("a\nb\n");
    const std::string link = (dir_ / "link.ies").string();
    std::filesystem::create_symlink(path, link);
    EXPECT_EQ(EOL2DosFile(link), noErr);
    // Putting a new file in place under the link's own name would replace the link with a regular
    // file and leave the target unconverted.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(read(path), "a\r\nb\r\n");
    EXPECT_EQ(filesInFolder(), 2u);

    const std::string pipe = (dir_ / "pipe.ies").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // An ordinary open of a pipe for reading waits for a writer, and none comes here, so the type
    // has to be checked first or the test would hang.
    EXPECT_EQ(EOL2DosFile(pipe), fnfErr);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

} // namespace

TEST_F(EOL2DosFileTest, WholeFileReadKeepsToItsLimit) {
    const std::string path = write("0123456789");
    std::string bytes = "old";
    // The limit is inclusive: ten bytes pass a limit of 10. The earlier content is replaced, not
    // added to.
    EXPECT_EQ(ReadWholeFile(path, bytes, 10), noErr);
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_EQ(ReadWholeFile(path, bytes, 9), ioErr);
    // A file over the limit leaves the output empty, neither the first nine bytes nor the content
    // of the call before.
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ReadWholeFile((dir_ / "missing").string(), bytes), fnfErr);
    EXPECT_EQ(ReadWholeFile(dir_.string(), bytes), fnfErr); // a folder is no regular file
}
