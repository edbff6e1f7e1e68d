// Readable luminaire text block: round trips in a point and a comma locale, the exact forms of
// the lines that files rely on, several blocks in one file, cut blocks and write failures.
#include "photometry/sorgtext.h"

#include "persist/textbuffer.h"
#include "shell/reset.h"
#include "support/strings.h"

#include "../support/test_tempdir.h"
#include "../support/script_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class SorgTextTest : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override {
        decimalPoint = GetParam();
        ASSERT_EQ(Sorg_Init(&a), 1);
        ASSERT_EQ(Sorg_Init(&b), 1);
        file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        buffer.assign(kTextBufferSize, '\0');
    }
    void TearDown() override {
        Sorg_Flush(&a);
        Sorg_Flush(&b);
        if (file) std::fclose(file);
        ResetProgramState();
    }

    // A record whose every value survives the precision of the block's number forms.
    static void fillSample(SORG *s, int seed) {
        std::strcpy(s->model, "LUM.A - 2x36W - T8 (2/3)");
        std::strcpy(s->PICname, "pics/lum.a.v2.jpg");
        std::strcpy(s->Lplug, "G13");
        std::strcpy(s->Lmodel, "T8 36W/840 1.2 m");
        std::strcpy(s->f3Dname, "models/lum.a.dxf");
        std::strcpy(s->CATname, "cat.v2.srg");
        s->on = 0;
        s->layer = 7 + seed;
        s->zone = 3;
        s->vis = 1;
        s->Lnum = 2;
        s->lumen = 3350.5f;
        s->Lspet = 3;
        s->Ltcol = 4000;
        s->Lred = 65535;
        s->Lgreen = 32768;
        s->Lblue = 0;
        s->Llen = 1200;
        s->BsizeX = 120.5f;
        s->BsizeY = 30.0f;
        s->BsizeZ = -8.5f;
        s->Bc0 = 12;
        s->Bc1 = 4;
        s->Bn0 = 101;
        s->Bn1 = 202;
        s->Bn2 = 303;
        s->Bmini = 17;
        s->Bmend = 42;
        float *ucs = &s->Bucs.XX;
        for (int i = 0; i < 13; ++i)
            ucs[i] = (i - 6) * 0.125f + seed;
        s->Ewtot = 80.5f;
        s->Ewatt = 36.0f;
        s->lsizeX = 110.0f;
        s->lsizeY = 20.5f;
        s->lsizeZ = 0.0f;
        s->manut = 0.8f;
        s->free1 = 1.25f;
        s->free2 = -3.5f;
        s->sym = 3;
        for (float *t : {s->Sleft, s->Stop, s->Srigh, s->Sbot, s->Sgrid}) {
            t[0] = 1.5f;
            t[1] = 12.25f;
            t[2] = 45.0f;
        }
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(s, c)[g] = static_cast<float>((c * 181 + g + seed) % 997) + 0.5f;
    }

    std::string contents() {
        std::fflush(file);
        std::rewind(file);
        std::string out;
        int c;
        while ((c = std::fgetc(file)) != EOF)
            out += static_cast<char>(c);
        std::rewind(file);
        return out;
    }
    OSErr save(const SORG *s) { return Sorg_TXTsave(s, buffer.data(), &length, file); }

    static void expectSame(const SORG &x, const SORG &y) {
        EXPECT_EQ(std::memcmp(&x, &y, kSorgStoredSize), 0) << "stored bytes differ";
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                ASSERT_EQ(Sorg_Row(&x, c)[g], Sorg_Row(&y, c)[g]) << "C" << c * 10 << " g" << g;
    }

    SORG a{}, b{};
    std::FILE *file = nullptr;
    std::vector<char> buffer;
    uint32_t length = 0;
};

TEST_P(SorgTextTest, BlockRoundTripsEveryFieldAndNamesKeepTheirPoints) {
    fillSample(&a, 0);
    ASSERT_EQ(save(&a), noErr);
    const std::string text = contents();
    EXPECT_NE(text.find("LUM.A - 2x36W"), std::string::npos);
    EXPECT_NE(text.find("pics/lum.a.v2.jpg"), std::string::npos);
    EXPECT_NE(text.find(std::string(" LUMEN            :\t3350") + GetParam() + "50\r"), std::string::npos);

    // b starts from other values so every field must come from the text; its padding and reserved
    // bytes are made equal because the block does not carry them.
    std::memcpy(b.reserved, a.reserved, sizeof a.reserved);
    std::memcpy(b.pad358, a.pad358, sizeof a.pad358);
    bool complete = false;
    EXPECT_EQ(Sorg_TXTload(&b, file, &complete), eofErr); // the block ends the file
    EXPECT_TRUE(complete);
    // Texts were written whole, so zero the unused tails of a and b alike before comparing.
    for (SORG *s : {&a, &b}) {
        for (auto [field, n] : {std::pair{s->model, sizeof s->model},
                                {s->PICname, sizeof s->PICname},
                                {s->Lplug, sizeof s->Lplug},
                                {s->Lmodel, sizeof s->Lmodel},
                                {s->f3Dname, sizeof s->f3Dname},
                                {s->CATname, sizeof s->CATname}}) {
            const std::size_t len = strnlen(field, n);
            std::memset(field + len, 0, n - len);
        }
    }
    expectSame(a, b);
}

TEST_P(SorgTextTest, NamesThatLookLikeNumbersKeepTheirPoints) {
    // In a comma locale only the number fields take the comma; a name is text, whatever it holds.
    fillSample(&a, 0);
    std::strcpy(a.model, "1.5");
    std::strcpy(a.PICname, "2.0");
    std::strcpy(a.Lplug, "-4.25");
    std::strcpy(a.Lmodel, "36.");
    std::strcpy(a.f3Dname, ".5");
    std::strcpy(a.CATname, "+7.125e+01");
    ASSERT_EQ(save(&a), noErr);
    const std::string text = contents();
    EXPECT_NE(text.find("\rLABEL             :\t1.5\r"), std::string::npos);
    EXPECT_NE(text.find(std::string("MANTEINANANCE     :\t0") + GetParam() + "800000\r"), std::string::npos);
    ASSERT_EQ(Sorg_TXTload(&b, file), eofErr);
    EXPECT_STREQ(b.model, "1.5");
    EXPECT_STREQ(b.PICname, "2.0");
    EXPECT_STREQ(b.Lplug, "-4.25");
    EXPECT_STREQ(b.Lmodel, "36.");
    EXPECT_STREQ(b.f3Dname, ".5");
    EXPECT_STREQ(b.CATname, "+7.125e+01");
    EXPECT_EQ(b.manut, a.manut);
}

TEST_P(SorgTextTest, NumberFormsOfTheLinesFilesRelyOn) {
    const char p = GetParam();
    const struct {
        float lumen;
        uint16_t channel;
        const char *lumenText;   // with '#' for the separator
        const char *channelText; // likewise
        uint16_t channelBack;
    } cases[] = {{1250.0f, 65535, "1250", "1#000000", 65535},
                 {1250.5f, 32768, "1250#50", "0#500008", 32768},
                 {0.25f, 1, "0#25", "0#000015", 1},
                 {1000.0f, 859, "1000", "0#013107", 859}}; // 859 / 65535 = 0.0131075...
    for (const auto &c : cases) {
        std::fclose(file);
        file = std::tmpfile();
        a.lumen = c.lumen;
        a.Lred = a.Lgreen = a.Lblue = c.channel;
        ASSERT_EQ(save(&a), noErr);
        std::string lumen = c.lumenText, channel = c.channelText;
        for (std::string *t : {&lumen, &channel})
            for (char &ch : *t)
                if (ch == '#') ch = p;
        const std::string text = contents();
        EXPECT_NE(text.find(" LUMEN            :\t" + lumen + "\r"), std::string::npos)
            << text.substr(0, 300);
        EXPECT_NE(text.find(" COLOR RGB        :\t" + channel + "\t" + channel + "\t" + channel + "\r"),
                  std::string::npos);
        ASSERT_EQ(Sorg_TXTload(&b, file), eofErr);
        EXPECT_EQ(b.lumen, c.lumen);
        EXPECT_EQ(b.Lred, c.channelBack);
        EXPECT_EQ(b.Lblue, c.channelBack);
    }
}

// The lamp power, the lamp flux and the sizes keep their usual decimals and as many more as their
// figures need: a floodlight of 144 LEDs, 74.1 W in all, has lamps of 0.5146 W (written 0.5, read
// back 0.5, its report said "0" W a lamp); feet give sizes of hundredths of a centimetre.
TEST_P(SorgTextTest, PowersFluxAndSizesComeBackAsTheyWere) {
    const char p = GetParam();
    const struct {
        float watts[2], lumen, size[3];
        const char *wattsText, *lumenText, *sizeText; // with '#' for the separator
    } cases[] = {
        {{74.1f, 74.1f / 144}, 5.25f, {-9.8f, -0.0f, -0.0f}, "74#1\t0#51458335", "5#25", "-9#8\t-0#0\t-0#0"},
        {{62, 31}, 1250, {60, 30, 10}, "62#0\t31#0", "1250", "60#0\t30#0\t10#0"},
        {{121.5f, 58.4f}, 1234.567f, {60.96f, 121.92f, 0}, "121#5\t58#4", "1234#567", "60#96\t121#92\t0#0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.wattsText);
        std::fclose(file);
        file = std::tmpfile();
        fillSample(&a, 0);
        a.Ewtot = c.watts[0], a.Ewatt = c.watts[1], a.lumen = c.lumen;
        a.lsizeX = a.BsizeX = c.size[0], a.lsizeY = a.BsizeY = c.size[1], a.lsizeZ = a.BsizeZ = c.size[2];
        ASSERT_EQ(save(&a), noErr);
        const std::string text = contents();
        for (const auto &[label, value] : {std::pair{"WTOT/WLAMP        :\t", c.wattsText},
                                           {" LUMEN            :\t", c.lumenText},
                                           {"LUMINOUS SIZE XYZ :\t", c.sizeText},
                                           {" SIZE XYZ         :\t", c.sizeText}}) {
            std::string line = std::string(label) + value + "\r";
            std::replace(line.begin(), line.end(), '#', p);
            EXPECT_NE(text.find(line), std::string::npos) << line;
        }
        ASSERT_EQ(Sorg_TXTload(&b, file), eofErr);
        EXPECT_EQ(b.Ewtot, a.Ewtot);
        EXPECT_EQ(b.Ewatt, a.Ewatt);
        EXPECT_EQ(b.lumen, a.lumen);
        for (const auto &[x, y] : {std::pair{b.lsizeX, a.lsizeX},
                                   {b.lsizeY, a.lsizeY},
                                   {b.lsizeZ, a.lsizeZ},
                                   {b.BsizeX, a.BsizeX},
                                   {b.BsizeY, a.BsizeY},
                                   {b.BsizeZ, a.BsizeZ}})
            EXPECT_EQ(x, y);
    }
}

TEST_P(SorgTextTest, ColourChannelsComeBackExactly) {
    // Across the whole 16-bit range, including the values whose six-decimal text lies just
    // below the channel (1, 859, ...), so repeated saves never drift.
    for (uint32_t v = 0; v <= 65535; v += 257) {
        std::fclose(file);
        file = std::tmpfile();
        a.Lred = static_cast<uint16_t>(v);
        a.Lgreen = static_cast<uint16_t>(v == 0 ? 1 : v - 1);
        a.Lblue = static_cast<uint16_t>(v ^ 0x35B);
        ASSERT_EQ(save(&a), noErr);
        std::rewind(file);
        ASSERT_EQ(Sorg_TXTload(&b, file), eofErr);
        EXPECT_EQ(b.Lred, a.Lred);
        EXPECT_EQ(b.Lgreen, a.Lgreen);
        EXPECT_EQ(b.Lblue, a.Lblue);
    }
}

TEST_P(SorgTextTest, LayoutOfTheBlock) {
    fillSample(&a, 0);
    ASSERT_EQ(save(&a), noErr);
    const std::string text = contents();
    EXPECT_EQ(text.rfind("\rLABEL             :\tLUM.A", 0), 0u);
    EXPECT_NE(text.find("\r UCS PTS          :\t101\t202\t303\r"), std::string::npos);
    EXPECT_NE(text.find("\rg: C>\t0\t10\t20"), std::string::npos);
    EXPECT_NE(text.find("\t170\r0\t"), std::string::npos);
    EXPECT_NE(text.find("\rg: C>\t180\t190"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 30), "\r=============================");
    std::size_t lines = 0;
    for (char ch : text)
        lines += ch == '\r';
    EXPECT_EQ(lines, 402u); // 402 lines, the first opened by a carriage return, the last without
}

TEST_P(SorgTextTest, TwoBlocksReadBackWithTwoCalls) {
    fillSample(&a, 0);
    ASSERT_EQ(save(&a), noErr);
    SORG second{};
    ASSERT_EQ(Sorg_Init(&second), 1);
    fillSample(&second, 5);
    std::strcpy(second.model, "SECOND.B");
    ASSERT_EQ(save(&second), noErr);
    contents();

    bool complete = false;
    EXPECT_EQ(Sorg_TXTload(&b, file, &complete), noErr);
    EXPECT_TRUE(complete);
    EXPECT_STREQ(b.model, a.model);
    EXPECT_EQ(b.layer, 7);
    EXPECT_EQ(Sorg_TXTload(&b, file, &complete), eofErr);
    EXPECT_TRUE(complete);
    EXPECT_STREQ(b.model, "SECOND.B");
    EXPECT_EQ(b.layer, 12);
    EXPECT_EQ(Sorg_Row(&b, 35)[180], Sorg_Row(&second, 35)[180]);
    Sorg_Flush(&second);
}

TEST_P(SorgTextTest, CutBlockFillsWhatItHasAndKeepsTheRest) {
    fillSample(&a, 0);
    ASSERT_EQ(save(&a), noErr);
    std::string text = contents();
    const struct {
        const char *cutBefore;
        int32_t layerBack;
        float ewtotBack;
        float lastCandelaBack;
    } cases[] = {{"VISIBLE", 7, -1.0f, -1.0f}, {"FILE 3D", 7, 80.5f, -1.0f}, {"\r90\t", 7, 80.5f, -1.0f}};
    for (const auto &c : cases) {
        std::fclose(file);
        file = std::tmpfile();
        const std::string cut = text.substr(0, text.find(c.cutBefore));
        std::fwrite(cut.data(), 1, cut.size(), file);
        std::rewind(file);
        b.layer = -1;
        b.Ewtot = -1.0f;
        Sorg_Row(&b, 35)[180] = -1.0f;
        bool complete = true;
        EXPECT_EQ(Sorg_TXTload(&b, file, &complete), eofErr) << c.cutBefore;
        EXPECT_FALSE(complete);
        EXPECT_EQ(b.layer, c.layerBack) << c.cutBefore;
        EXPECT_EQ(b.Ewtot, c.ewtotBack) << c.cutBefore;
        EXPECT_EQ(Sorg_Row(&b, 35)[180], c.lastCandelaBack) << c.cutBefore;
    }
}

TEST_P(SorgTextTest, HostileValuesAreBounded) {
    const std::string longName(600, 'N');
    const std::string block = "\rLABEL             :\t" + longName +
                              "\rPICTURE           :\tp\rON/OFF            :\t" +
                              "99999999999999999999\rLAYER             :\tx\rZONE              :\r" +
                              "VISIBLE           :\t1\rLAMP              :\r NUMBER           :\t2\r" +
                              " LUMEN            :\t1e39\r SPECTRE          :\t1\r COLOR TEMPERATURE:\t1\r" +
                              " COLOR RGB        :\t7.5\t-1\tnan\r";
    std::fwrite(block.data(), 1, block.size(), file);
    std::rewind(file);
    b.zone = 55;
    EXPECT_EQ(Sorg_TXTload(&b, file), eofErr);
    EXPECT_EQ(std::strlen(b.model), sizeof b.model - 1);
    EXPECT_EQ(b.on, 0);       // out of range reads as 0
    EXPECT_EQ(b.layer, 0);    // not a number
    EXPECT_EQ(b.zone, 55);    // no tab: unchanged
    EXPECT_EQ(b.lumen, 0.0f); // out of range for a float
    EXPECT_EQ(b.Lred, 65535);
    EXPECT_EQ(b.Lgreen, 0);
    EXPECT_EQ(b.Lblue, 0);
}

TEST_P(SorgTextTest, ValuesNoLuminaireCanHaveReadAsZero) {
    // One rule for every value that is not finite or out of range: it reads as 0, as 1e39 and
    // text that is no number already did (nan, inf and negative counts used to pass through).
    fillSample(&a, 0);
    ASSERT_EQ(save(&a), noErr);
    std::string text = contents();
    const auto replaceValue = [&](const std::string &label, const std::string &values) {
        const std::size_t at = text.find(label);
        ASSERT_NE(at, std::string::npos) << label;
        const std::size_t from = text.find('\t', at), to = text.find('\r', from);
        text.replace(from, to - from, values);
    };
    replaceValue(" NUMBER           :", "\t-3");
    replaceValue(" UCS              :", "\tnan\tinf\t-inf\t1\t0\t0\t0\t0\t1\t0\t0\t0\t250");
    replaceValue("WTOT/WLAMP        :", "\tinf\t1e39");
    const std::size_t row10 = text.find("\r10\t") + 1; // gamma 10, planes 0..17
    std::size_t cells = row10;
    for (int tab = 0; tab < 5; ++tab) // the number, then the tab after each of planes 0..3
        cells = text.find('\t', cells) + 1;
    text.replace(row10, cells - 1 - row10, "10\tnan\t-5\tinf\t2e9"); // planes 0..3
    std::fclose(file);
    file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    bool complete = false;
    EXPECT_EQ(Sorg_TXTload(&b, file, &complete), eofErr);
    EXPECT_TRUE(complete);
    EXPECT_EQ(b.Lnum, 0);
    EXPECT_EQ(b.Bucs.XX, 0.0f);
    EXPECT_EQ(b.Bucs.XY, 0.0f);
    EXPECT_EQ(b.Bucs.XZ, 0.0f);
    EXPECT_EQ(b.Bucs.YX, 1.0f);
    EXPECT_EQ(b.Ewtot, 0.0f);
    EXPECT_EQ(b.Ewatt, 0.0f);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(Sorg_Row(&b, c)[10], 0.0f) << c;
    EXPECT_EQ(Sorg_Row(&b, 4)[10], Sorg_Row(&a, 4)[10]);
    // A lamp flux beyond any luminaire is damaged too.
    b.Lnum = 7;
    fillSample(&a, 0);
    a.Lnum = 1000;
    a.lumen = 5.0e6f;
    std::fclose(file);
    file = std::tmpfile();
    ASSERT_EQ(save(&a), noErr);
    std::rewind(file);
    EXPECT_EQ(Sorg_TXTload(&b, file), eofErr);
    EXPECT_EQ(b.Lnum, 1000);
    EXPECT_EQ(b.lumen, 0.0f);
}

TEST_P(SorgTextTest, LineBreaksInsideNamesDoNotShiftTheFields) {
    fillSample(&a, 0);
    std::strcpy(a.model, "BAD\rNAME\t1.5");
    std::strcpy(a.Lplug, "G\n13");
    ASSERT_EQ(save(&a), noErr);
    contents();
    bool complete = false;
    EXPECT_EQ(Sorg_TXTload(&b, file, &complete), eofErr);
    EXPECT_TRUE(complete);
    EXPECT_STREQ(b.model, "BAD NAME 1.5");
    EXPECT_STREQ(b.Lplug, "G 13");
    EXPECT_EQ(b.Bn2, 303);
    EXPECT_EQ(Sorg_Row(&b, 35)[180], Sorg_Row(&a, 35)[180]);
}

TEST_P(SorgTextTest, WriteFailureIsReported) {
    fillSample(&a, 0);
    TestDir dir("sorgtext");
    const std::string file = (dir.path() / "read-only.txt").string();
    std::fclose(std::fopen(file.c_str(), "wb"));
    const char *path = file.c_str();
    std::FILE *readOnly = std::fopen(path, "rb");
    ASSERT_NE(readOnly, nullptr);
    EXPECT_EQ(Sorg_TXTsave(&a, buffer.data(), &length, readOnly), ioErr);
    EXPECT_EQ(Sorg_TXTsaveHeader(readOnly), ioErr);
    EXPECT_EQ(length, 0u);
    std::fclose(readOnly);
}

INSTANTIATE_TEST_SUITE_P(Locales, SorgTextTest, ::testing::Values('.', ','),
                         [](const ::testing::TestParamInfo<char> &info) {
                             return info.param == '.' ? std::string("PointLocale")
                                                      : std::string("CommaLocale");
                         });

TEST(SorgTextHeader, ThreeLinesOfColumnNames) {
    std::FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(Sorg_TXTsaveHeader(f), noErr);
    std::rewind(f);
    std::string text;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        text += static_cast<char>(c);
    std::fclose(f);
    const std::size_t first = text.find('\r'), second = text.find('\r', first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(text.substr(0, first), "model\tPICname\tf3Dname\tCATname\tLmodel\tLplug");
    const std::string names = text.substr(first + 1, second - first - 1);
    EXPECT_EQ(names.rfind("on\tlayer\tvis\tsym\tmanut", 0), 0u);
    EXPECT_NE(names.find("\tBucsOX\tBucsOY\tBuczOZ\t"), std::string::npos);
    EXPECT_NE(names.find("\tStopZ\tStopY\tStopZ\t"), std::string::npos);
    EXPECT_EQ(names.substr(names.size() - 7), "\tSgridZ");
    EXPECT_EQ(std::count(names.begin(), names.end(), '\t'), 57);
    EXPECT_EQ(text.substr(second + 1), "CAND[36][181]");
}

} // namespace

namespace {

TEST(SorgTextReport, TextFormOfAPhotometricFileForTheHeadlessCommand) {
    const std::string sample = std::string(QRV_SOURCE_DIR) + "/resources/samples/downlight-lambertian.ies";
    int ok = 0;
    const std::string report = Sorg_TXTreport(sample.c_str(), &ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(report.rfind("file: " + sample + "\nLABEL             :\t", 0), 0u) << report.substr(0, 200);
    EXPECT_NE(report.find("\n LUMEN            :\t2000\n"), std::string::npos);
    EXPECT_EQ(report.find('\r'), std::string::npos);
    EXPECT_EQ(report.substr(report.size() - 31), "=============================\n\n");

    const struct {
        std::string path;
    } failures[] = {{"/nonexistent/lamp.ies"}, {std::string(QRV_SOURCE_DIR) + "/README.md"}};
    for (const auto &c : failures) {
        const std::string bad = Sorg_TXTreport(c.path.c_str(), &ok);
        EXPECT_EQ(ok, 0) << c.path;
        EXPECT_EQ(bad.rfind("file: " + c.path + "\nerror: ", 0), 0u) << bad;
        EXPECT_EQ(bad.substr(bad.size() - 2), "\n\n");
    }
}

TEST(SorgTextReport, ScriptTextWhateverTheLocale) {
    // The desktop's separators under a comma locale, and a luminaire named with characters that
    // the record keeps as Mac OS Roman bytes (the degree sign, the no-break space).
    TestDir dir("sorgtext_report");
    const std::string path = (dir.path() / "degrees.ies").string();
    {
        std::ifstream in(std::string(QRV_SOURCE_DIR) + "/resources/samples/downlight-lambertian.ies",
                         std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string from = "[LUMINAIRE] Recessed downlight";
        ASSERT_NE(text.find(from), std::string::npos);
        text.replace(text.find(from), from.size(), "[LUMINAIRE] Downlight 30\u00B0\u00A0wide");
        std::ofstream(path, std::ios::binary) << text;
    }
    const char point = decimalPoint, thousands = thousandSeparator;
    decimalPoint = ',';
    thousandSeparator = '.';
    int ok = 0;
    const std::string report = Sorg_TXTreport(path.c_str(), &ok);
    EXPECT_EQ(decimalPoint, ',') << "the user's separators are left as they were";
    EXPECT_EQ(thousandSeparator, '.');
    decimalPoint = point;
    thousandSeparator = thousands;
    ASSERT_EQ(ok, 1);
    EXPECT_TRUE(IsValidUtf8(report));
    EXPECT_NE(report.find("30\u00B0\u00A0wide"), std::string::npos) << report.substr(0, 200);
    EXPECT_FALSE(HasDecimalMark(report, ','));
    EXPECT_TRUE(HasDecimalMark(report, '.'));
}

} // namespace
