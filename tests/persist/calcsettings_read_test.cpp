// Project files whose calculation settings cannot be calculated with are refused by both readers,
// binary and plain text, with a message that names the setting; the document stays as it was.
#include "textproject_testing.h"

#include "calc/calccheck.h"
#include "calc/site.h"
#include "calc/transfer.h"
#include "platform/localized.h"

#include <climits>
#include <functional>

namespace {

class CalcSettingsReadTest : public TextProjectTest {
protected:
    void SetUp() override {
        TextProjectTest::SetUp();
        platform::setLanguage(platform::Language::English);
        BuildRichDocument();
        binary = Document();
        text = Exported();
        ByteOrderOpnfile = ByteOrderCurrent;
        ModelCounts n = ProjectFile_Counts(binary.data() + 256);
        std::string why;
        ASSERT_TRUE(
            LayoutElements(binary.data(), binary.size(), 93916, n, 29, TableOrder::Project, &span, &why));
        ASSERT_EQ(Import(text), 1) << TEXT_LastError();
    }
    void TearDown() override {
        platform::resetLocalizedStrings();
        TextProjectTest::TearDown();
    }

    // The text with field k of the record line that follows the line starting with `label` (the
    // `after`-th record line below it) replaced by value.
    static std::string WithField(const std::string &text, const std::string &label, std::size_t k,
                                 const std::string &value, std::size_t after = 1) {
        std::vector<std::string> lines = SplitCR(text);
        for (std::size_t i = 0; i + after < lines.size(); ++i) {
            if (lines[i].rfind(label, 0) != 0) continue;
            std::string &line = lines[i + after];
            std::size_t at = 0;
            for (std::size_t n = 0; n < k; ++n)
                at = line.find('\t', at) + 1;
            const std::size_t end = line.find('\t', at);
            line.replace(at, end == std::string::npos ? std::string::npos : end - at, value);
            return JoinCR(lines);
        }
        ADD_FAILURE() << "no line " << label;
        return text;
    }
    // The text with the aiming frame of luminaire 1 (the block after the template's) all zeros.
    static std::string WithZeroFrame(const std::string &text) {
        const std::string label = " UCS              :";
        const std::size_t first = text.find(label), at = text.find(label, first + 1);
        const std::size_t end = text.find('\r', at);
        std::string zeros = label;
        for (int k = 0; k < 13; ++k)
            zeros += "\t0";
        return text.substr(0, at) + zeros + text.substr(end);
    }

    Bytes binary;
    std::string text;
    ElementSpan span;
};

struct RefusedCase {
    const char *name; // the setting the message must name
    std::function<void(Bytes &, const ElementSpan &)> binary;
    std::function<std::string(const std::string &)> text;
};

TEST_F(CalcSettingsReadTest, SettingsOutOfRangeAreRefusedByBothReaders) {
    constexpr std::size_t kSun = 92004;
    const std::size_t face1 = 884, sorg1 = 27256;
    auto trailer = [](const ElementSpan &s) { return s.end; };
    const RefusedCase cases[] = {
        {"precSkyStep", [&](Bytes &b, const ElementSpan &s) { Put<int32_t>(b, trailer(s) + 32, -1); },
         [](const std::string &t) { return WithField(t, "expCurrency", 8, "-1"); }},
        {"precSkyStep", [&](Bytes &b, const ElementSpan &s) { Put<int32_t>(b, trailer(s) + 32, 9); },
         [](const std::string &t) { return WithField(t, "expCurrency", 8, "4"); }},
        {"MaxNReflex", [&](Bytes &b, const ElementSpan &s) { Put<int32_t>(b, trailer(s) + 24, INT_MAX); },
         [](const std::string &t) { return WithField(t, "expCurrency", 6, "2147483647"); }},
        {"MaxNReflex",
         [&](Bytes &b, const ElementSpan &s) { Put<int32_t>(b, trailer(s) + 24, kMaxPassNumber + 1); },
         [](const std::string &t) { return WithField(t, "expCurrency", 6, "1002"); }},
        {"NReflex", [&](Bytes &b, const ElementSpan &s) { Put<int32_t>(b, trailer(s) + 20, 5000); },
         [](const std::string &t) { return WithField(t, "expCurrency", 5, "5000"); }},
        {"powSky", [](Bytes &b, const ElementSpan &) { Put<float>(b, kSun + 360, 1e30f); },
         [](const std::string &t) { return WithField(t, "Sun:ucsXX", 18, "1e30"); }},
        {"powSky", [](Bytes &b, const ElementSpan &) { Put<float>(b, kSun + 360, 1400.0f); },
         [](const std::string &t) { return WithField(t, "Sun:ucsXX", 18, "1400"); }},
        {"powSky", [](Bytes &b, const ElementSpan &) { Put<float>(b, kSun + 360, -3.0f); },
         [](const std::string &t) { return WithField(t, "Sun:ucsXX", 18, "-3"); }},
        {"powSun", [](Bytes &b, const ElementSpan &) { Put<float>(b, kSun + 64, 5000.0f); },
         [](const std::string &t) { return WithField(t, "Sun:ucsXX", 16, "5000"); }},
        {"grid0",
         [&](Bytes &b, const ElementSpan &s) {
             Put<int32_t>(b, s.faces + face1 + offsetof(FACE, grid0), -50);
         },
         [](const std::string &t) { return WithField(t, "FACE", 4, "-50", 3); }},
        {"grid0",
         [&](Bytes &b, const ElementSpan &s) {
             Put<int32_t>(b, s.faces + face1 + offsetof(FACE, grid0), 40000);
         },
         [](const std::string &t) { return WithField(t, "FACE", 4, "40000", 3); }},
        {"grid1",
         [&](Bytes &b, const ElementSpan &s) {
             Put<int32_t>(b, s.faces + face1 + offsetof(FACE, grid1), -40000);
         },
         [](const std::string &t) { return WithField(t, "FACE", 5, "-40000", 3); }},
        {"Bucs",
         [&](Bytes &b, const ElementSpan &s) {
             for (std::size_t k = 0; k < 9; ++k)
                 Put<float>(b, s.sorgs + sorg1 + offsetof(SORG, Bucs) + 4 * k, 0.0f);
         },
         [](const std::string &t) { return WithZeroFrame(t); }},
    };
    const Bytes mine = Document();
    const std::string mineText = Exported("mine.txt");
    for (const RefusedCase &c : cases) {
        if (c.binary) {
            Bytes b = binary;
            c.binary(b, span);
            EXPECT_EQ(DoOpenBytes(b, path("bad.qrv")), 0) << c.name;
            EXPECT_NE(ProjectFile_LastError().find(c.name), std::string::npos) << ProjectFile_LastError();
            EXPECT_TRUE(SameBytes(Document(), mine)) << c.name;
        }
        const std::string t = c.text(text);
        ASSERT_NE(t, text) << c.name;
        EXPECT_EQ(Import(t), 0) << c.name;
        EXPECT_NE(TEXT_LastError().find(c.name), std::string::npos) << TEXT_LastError();
        EXPECT_TRUE(SameText(Exported("now.txt"), mineText)) << c.name;
    }
}

// A project file that counts passes but brings no results (its results block left out) asks, as a
// plain-text project does, for the reflection passes of the calculation it was saved after.
TEST_F(CalcSettingsReadTest, AProjectFileWithoutResultsAsksForThePassesItWasCalculatedWith) {
    ResultGrids_Reset();
    NReflex = 11;
    MaxNReflex = 11;
    const Bytes counted = Document();
    NReflex = 0;
    MaxNReflex = -1;
    ASSERT_EQ(DoOpenBytes(counted, path("counted.qrv")), 1) << ProjectFile_LastError();
    EXPECT_EQ(NReflex, 0);
    EXPECT_EQ(MaxNReflex, 10);
}

// The bounds themselves are taken. The sky model is never refused: above 1 in a binary file it
// reads as 0, a negative one stays; a text file's stays as it stands (the calculation takes any
// value but 0 as model 1).
TEST_F(CalcSettingsReadTest, ValuesAtTheBoundsAreTaken) {
    Bytes b = binary;
    Put<int32_t>(b, 75092, 5);
    Put<int32_t>(b, span.end + 24, kMaxPassNumber);
    Put<int32_t>(b, span.end + 32, 3);
    Put<float>(b, 92004 + 360, kSolarConstant);
    Put<float>(b, 92004 + 64, -kSolarConstant);
    Put<int32_t>(b, span.faces + 884 + offsetof(FACE, grid0), kMaxGridStep);
    Put<int32_t>(b, span.faces + 884 + offsetof(FACE, grid1), -kMaxGridStep);
    ASSERT_EQ(DoOpenBytes(b, path("edge.qrv")), 1) << ProjectFile_LastError();
    EXPECT_EQ(SkyModel, 0);
    EXPECT_EQ(MaxNReflex, kMaxPassNumber);
    EXPECT_EQ(precSkyStep, 3);
    EXPECT_EQ(Sun.powSky, kSolarConstant);
    EXPECT_EQ(Face[1].grid0, kMaxGridStep);

    std::string t = WithField(text, "Prec4Sorg", 3, "1");
    t = WithField(t, "expCurrency", 8, "3");
    t = WithField(t, "Sun:ucsXX", 18, "1361");
    t = WithField(t, "FACE", 5, "0", 3); // no high-resolution step: a fault only when it is in force
    ASSERT_EQ(Import(t), 1) << TEXT_LastError();
    EXPECT_EQ(SkyModel, 1);
    EXPECT_EQ(precSkyStep, 3);
    EXPECT_EQ(Face[1].grid1, 0);

    Bytes negative = binary;
    Put<int32_t>(negative, 75092, -1);
    ASSERT_EQ(DoOpenBytes(negative, path("negative.qrv")), 1) << ProjectFile_LastError();
    EXPECT_EQ(SkyModel, -1);
    for (const char *model : {"5", "-1"}) {
        ASSERT_EQ(Import(WithField(text, "Prec4Sorg", 3, model)), 1) << TEXT_LastError();
        EXPECT_EQ(SkyModel, std::stoi(model));
    }
}

// The sky model a project calculates with is the same once it is saved and opened again, in either
// form and from either form: the text takes any value as it stands (any value but 0 calculating as
// model 1), the binary reader takes a value above 1 as 0, so the binary writer stores such a value
// as the model it calculates as.
TEST_F(CalcSettingsReadTest, ASkyModelCalculatesTheSameAfterASaveAndAReopenInEitherForm) {
    // The sky's luminance towards a few directions (elevation, azimuth in radians), as the
    // calculation takes it for the model held.
    const auto sky = [] {
        std::vector<double> f;
        for (double e : {0.1, 0.7, 1.4})
            for (double phi : {0.0, 1.0, 2.5})
                f.push_back(SkyLuminanceFactor(SkyModel, e, phi) / SkyHorizontalIntegral(SkyModel));
        return f;
    };
    for (const int32_t model : {0, 1, 2, 5, -1, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(model);
        // From the text form to the binary one and back.
        ASSERT_EQ(Import(WithField(text, "Prec4Sorg", 3, std::to_string(model))), 1) << TEXT_LastError();
        ASSERT_EQ(SkyModel, model);
        const std::vector<double> want = sky();
        ASSERT_EQ(DoOpenBytes(Document(), path("sky.qrv")), 1) << ProjectFile_LastError();
        EXPECT_EQ(sky(), want) << "the binary form holds " << SkyModel;
        ASSERT_EQ(Import(Exported("sky.txt")), 1) << TEXT_LastError();
        EXPECT_EQ(sky(), want) << "the text form holds " << SkyModel;
        // The binary form saved again.
        ASSERT_EQ(DoOpenBytes(Document(), path("again.qrv")), 1) << ProjectFile_LastError();
        EXPECT_EQ(sky(), want) << "the binary form holds " << SkyModel;
    }
    // Model 0 and model 1 are different skies, so the comparison above tells them apart.
    SkyModel = 0;
    const std::vector<double> overcast = sky();
    SkyModel = 1;
    EXPECT_NE(sky(), overcast);
}

} // namespace
