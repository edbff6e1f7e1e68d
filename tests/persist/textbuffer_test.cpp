// Text output buffer: when lines are buffered and when they reach the file, the decimal
// separator of numbers, and write failures.
#include "persist/textbuffer.h"

#include "platform/qdtypes.h"
#include "shell/reset.h"
#include "support/strings.h"

#include "../support/test_tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Drives the text output buffer with real temporary files and compares what has reached the file
// with what is still held back. Each test sets the global decimalPoint first, then sends lines
// through put, which hands the fixture's line, buffer and length to the writer; written reads the
// result back. Buffer and length carry over from one put to the next, so a loop that swaps in a
// new file must also begin with an empty buffer, left so by a flush or reset by hand.
class TextBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        buffer.assign(kTextBufferSize, '\0');
    }
    void TearDown() override {
        ResetProgramState();
        // TearDown runs even when the assertion in SetUp fails, and fclose must not be given a
        // null pointer.
        if (file) std::fclose(file);
    }
    std::string written() {
        std::fflush(file);
        std::rewind(file);
        std::string out;
        int c;
        while ((c = std::fgetc(file)) != EOF)
            out += static_cast<char>(c);
        // Leaves the position at the end, so later writes append and the next call returns the
        // whole text again.
        std::fseek(file, 0, SEEK_END);
        return out;
    }
    int32_t put(std::string text, int16_t flush = 0) {
        text.reserve(text.size() + 1);
        // The writer needs changeable, terminated storage that outlives the call: tests look at
        // line[0] afterwards to see that a write-out emptied it.
        line.assign(text.begin(), text.end());
        line.push_back('\0');
        return TEXT_saveToStringOrFile(flush, line.data(), buffer.data(), &length, file);
    }

    std::FILE *file = nullptr;
    std::vector<char> buffer;
    std::vector<char> line;
    uint32_t length = 0;
};

TEST_F(TextBufferTest, LinesWaitInTheBufferUntilFlushed) {
    decimalPoint = '.';
    EXPECT_EQ(put("a\t1.5\r"), 0);
    EXPECT_EQ(put("b\t2\r"), 0);
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(written(), "");
    EXPECT_EQ(put("end", 1), 0);
    EXPECT_EQ(written(), "a\t1.5\rb\t2\rend");
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(line[0], '\0');
}

TEST_F(TextBufferTest, FullBufferWritesItselfThenTheLine) {
    decimalPoint = '.';
    const std::string big(32760, 'x');
    // 32760 + 7 = 32767 bytes still wait in the buffer; 32760 + 8 = 32768 send both buffer and
    // line to the file.
    const struct {
        std::size_t lineLength;
        bool writes;
    } cases[] = {{7, false}, {8, true}};
    for (const auto &c : cases) {
        std::fclose(file);
        file = std::tmpfile();
        // The 7-byte case ends with 32767 bytes buffered, which would otherwise lead the next
        // case's output.
        length = 0;
        buffer[0] = '\0';
        ASSERT_EQ(put(big), 0);
        ASSERT_EQ(length, 32760u);
        EXPECT_EQ(put(std::string(c.lineLength, 'y')), 0);
        if (c.writes) {
            EXPECT_EQ(written(), big + std::string(c.lineLength, 'y'));
            EXPECT_EQ(length, 0u);
            EXPECT_EQ(line[0], '\0');
        } else {
            EXPECT_EQ(written(), "");
            EXPECT_EQ(length, 32767u);
        }
    }
}

TEST_F(TextBufferTest, FlushWithAnEmptySide) {
    decimalPoint = '.';
    EXPECT_EQ(put("only the line", 1), 0);
    EXPECT_EQ(written(), "only the line");
    EXPECT_EQ(put("buffered"), 0);
    EXPECT_EQ(put("", 1), 0);
    EXPECT_EQ(written(), "only the linebuffered");
}

TEST_F(TextBufferTest, NumbersTakeTheLocaleSeparatorNamesKeepTheirPoints) {
    // A point changes only where the whole field, bounded by TAB, CR, LF or the text's end, is one
    // number: ".5" and "-2.25e+01" change, "T5.1 28W" and "1.2.3" do not.
    const struct {
        char sep;
        const char *in;
        const char *out;
    } cases[] = {
        {',', "1.500000", "1,500000"},
        {',', "LAYER\tground.floor\t1.5\r", "LAYER\tground.floor\t1,5\r"},
        {',', "Lamp T5.1 28W\t-2.25e+01\t.5\r", "Lamp T5.1 28W\t-2,25e+01\t,5\r"},
        {',', "v1.2\t1.2.3\tpic.jpg\t12\r", "v1.2\t1.2.3\tpic.jpg\t12\r"},
        {',', "3.\t+4.0\n5.5", "3,\t+4,0\n5,5"},
        {'.', "LAYER\tground.floor\t1.5\r", "LAYER\tground.floor\t1.5\r"},
    };
    for (const auto &c : cases) {
        std::fclose(file);
        file = std::tmpfile();
        decimalPoint = c.sep;
        put(c.in);
        put("", 1);
        EXPECT_EQ(written(), c.out) << c.in;
        // The same when the line itself triggers the write-out.
        std::fclose(file);
        file = std::tmpfile();
        put(c.in, 1);
        EXPECT_EQ(written(), c.out) << c.in;
    }
}

TEST_F(TextBufferTest, VerbatimTextsKeepTheirPointsAndTheirPlace) {
    // A name that looks like a number goes out as it stands, between localised lines, in order,
    // whether it is buffered or triggers the write-out.
    decimalPoint = ',';
    // Leaves 10 bytes: the 6-byte line takes the total to kTextBufferSize - 4, and the 4-byte
    // verbatim text brings it to exactly kTextBufferSize.
    const std::string big(kTextBufferSize - 10, 'x');
    for (bool overflow : {false, true}) {
        std::fclose(file);
        file = std::tmpfile();
        if (overflow) put(big);
        put("n\t1.5\r");
        line.assign({'2', '.', '5', '\r', '\0'});
        EXPECT_EQ(TEXT_saveVerbatim(0, line.data(), buffer.data(), &length, file), 0);
        put("3.5", 1);
        EXPECT_EQ(written(), (overflow ? big : std::string()) + "n\t1,5\r2.5\r3,5") << overflow;
        EXPECT_EQ(length, 0u);
    }
}

TEST_F(TextBufferTest, WriteFailureIsReportedAndTheBufferEmptied) {
    decimalPoint = '.';
    TestDir dir("textbuffer");
    const std::string file = (dir.path() / "read-only.txt").string();
    std::fclose(std::fopen(file.c_str(), "wb"));
    const char *path = file.c_str();
    std::FILE *readOnly = std::fopen(path, "rb");
    ASSERT_NE(readOnly, nullptr);
    // Only buffered, so the flush below is the first call to touch the read-only stream.
    put("lost line\r");
    line.assign({'x', '\0'});
    EXPECT_EQ(TEXT_saveToStringOrFile(1, line.data(), buffer.data(), &length, readOnly), ioErr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(line[0], '\0');
    // The failed flush dropped its text, so with an empty line too, even a null stream gives
    // noErr.
    line.assign({'\0'});
    EXPECT_EQ(TEXT_saveToStringOrFile(1, line.data(), buffer.data(), &length, nullptr),
              noErr); // nothing to write
    put("y");
    line.assign({'\0'});
    EXPECT_EQ(TEXT_saveToStringOrFile(1, line.data(), buffer.data(), &length, nullptr), ioErr);
    std::fclose(readOnly);
}

} // namespace
