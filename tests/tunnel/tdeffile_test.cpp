// Tunnel definition files: keys over a default record, the calculation run on reading, and the
// values refused with the file and line named and the record left as it was.
#include "tunnel/tdeffile.h"

#include "tunnel/tcalc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs short definition texts through parsing and reading, then checks the record, the computed
// sections and the summary, or the message of a refusal. The base record holds values that can be
// calculated, so a text needs just the keys under test. The read helper chains WizardParams_Parse
// and TunnelDef_ReadParams, which share one error string. After a refusal the record is compared
// byte by byte with a copy taken before. The last test goes the other way, from a field's offset
// to its key.
TunnelDef base() {
    TunnelDef t;
    TunnelDef_StartupValues(&t);
    t.speed = 80;
    t.latitude = 45;
    t.ltrEnd = 2;
    t.lin = 2;
    t.stepCount = 4;
    t.thresholdSteps = 1;
    t.transitionExponent = 1;
    return t;
}

// The name "def.txt" given to the parser is the one the expected messages begin with. If parsing
// fails, the && stops before the record is handed on.
bool read(const std::string &text, TunnelDef *t, std::string *error) {
    WizardParams p;
    return WizardParams_Parse(text, "def.txt", &p, error) && TunnelDef_ReadParams(p, t, error);
}

TEST(TunnelDefFile, ReadsTheKeysAndComputesTheSections) {
    TunnelDef t = base();
    std::string error;
    // Besides plain numbers, the text holds a comment line, a decimal comma (0,0) and a sector
    // whose nine ring codes use "-" for unassigned.
    ASSERT_TRUE(read("# a level dry road\n"
                     "speed = 100\n"
                     "road_condition = 0\n"
                     "gradient = 0,0\n"
                     "lighting_system = 2\n"
                     "sections = 6\n"
                     "threshold_sections = 2\n"
                     "sector_0 = 4 - - - - - - - 6\n",
                     &t, &error))
        << error;
    // This is the distance at 100 km/h, so the typed speed has replaced the 80 of the base record
    // before the calculation ran.
    EXPECT_NEAR(t.stoppingDistance, 145.25f, 0.01f);
    EXPECT_EQ(t.stepCount, 6);
    EXPECT_EQ(t.adrian[0][0], 4);
    EXPECT_EQ(t.adrian[0][1], kAdrianUnassigned);
    EXPECT_EQ(t.adrian[0][8], 6);
    // Code 4 stands for 15 and code 6 for 2, so the result is 0.51 x 17 = 8.67; the seven
    // unassigned rings add nothing.
    EXPECT_NEAR(t.lseq, 0.51f * (15 + 2), 1e-4f);
    // The test never calls Tunnel_CalcStepsOf itself, so these figures show that reading also lays
    // out the sections. With two of six in the threshold zone, section 6 starts at the entrance
    // with Lth, section 5 ends at the stopping distance, and section 1 ends 1 m beyond the
    // transition.
    EXPECT_FLOAT_EQ(t.steps[6].lReq, t.lth);
    EXPECT_FLOAT_EQ(t.steps[5].xEnd, t.stoppingDistance);
    EXPECT_FLOAT_EQ(t.steps[1].xEnd, t.stoppingDistance + t.transitionLength + 1);

    // Sections are numbered against the driving direction, so the highest one, 6, starts at 0.00
    // m.
    const std::string summary = TunnelDef_Summary(t);
    EXPECT_NE(summary.find("stopping_distance_m: 145.25\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("section 6: from 0.00 m to "), std::string::npos) << summary;
    EXPECT_NE(summary.find("section 0: from "), std::string::npos) << summary;
}

TEST(TunnelDefFile, RefusesWhatWouldMakeTheCalculationMeaningless) {
    // A fault in a single value is expected with its line, while one found from several keys
    // together, such as a transition end below the interior, names just the file. The limit 40.714
    // is 100 x 1.9^-1.4, the start of the transition curve for the typed lth of 100, so both 50
    // and 50.1234 are refused.
    struct Case {
        const char *text;
        const char *said; // part of the message
    } cases[] = {
        {"speed = 0\n", "def.txt, line 1: speed must be above 0"},
        {"speed = fast\n", "is not a number"},
        {"keep_lth = 1\nlth = 100\ntransition_end = 50\n", "below the start of the transition curve"},
        // The figures of the reason to six digits, as typed.
        {"keep_lth = 1\nlth = 100\ntransition_end = 50.1234\n",
         "the luminance at the end of the transition (50.1234 cd/m2) must be below the start of the "
         "transition curve, 40.714 cd/m2"},
        // No veiling luminance at all: no threshold luminance to design for.
        {"keep_lseq = 1\nlseq = 0\nkeep_latm = 1\nlatm = 0\n",
         "def.txt: the threshold luminance is not above 0 cd/m2"},
        {"transition_end = 2\ninterior = 4\n",
         "def.txt: the luminance at the end of the transition (2 cd/m2) "
         "must not be below the interior luminance (4 cd/m2)"},
        {"sections = 21\n", "line 1: sections must be from 1 to 20"},
        {"sections = 3\nthreshold_sections = 3\n", "threshold_sections must be below the number of sections"},
        {"direction = 3\n", "direction must be from 0 to 2"},
        {"gradient = -1.5\n", "gradient must be from -1 to 1"},
        {"latitude = -90.5\n", "line 1: latitude must be from -90 to 90"},
        {"visibility = 1.5\n", "is not a whole number"},
        {"sector_2 = 0 1 2 3 4 5 6 7 0\n", "\"7\" is not a sector kind"},
        {"sector_2 = 0 1 2\n", "needs 9 ring codes"},
        {"sector_12 = - - - - - - - - -\n", "is not a key of a tunnel definition"},
        {"section_0_colour = 5\n", "is not a key of a tunnel definition"},
        {"row_1 = 2\n", "row_1 needs the lateral position and the height"},
        {"section_1_rows = 3 9\n", "section_1_rows must be from 0 to 8"},
        {"section_0_rows =\n", "def.txt, line 1: section_0_rows has no value"},
        {"speed = 80\nsection_2_rows = \t \n", "def.txt, line 2: section_2_rows has no value"},
        {"transition_exponent = 0\n", "transition_exponent must be from 1"},
    };
    for (const Case &c : cases) {
        TunnelDef t = base();
        // The comparison below needs this copy: a text may fail on its second line, after a valid
        // first one, and even then no earlier value may have reached the record.
        const TunnelDef before = t;
        std::string error;
        EXPECT_FALSE(read(c.text, &t, &error)) << c.text;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0) << c.text;
    }
}

// Every value is checked as its field holds it (a 32-bit float): a value that is not 0 but would
// be held as 0 or as a denormal has lost its value, and the maintenance factor must stay one the
// project's text form writes back (six decimals). The neighbours that keep their value read.
TEST(TunnelDefFile, ValuesAreCheckedAsTheirFieldsHoldThem) {
    // As a float, 1e-300 becomes 0 and 1e-40 a denormal, since the smallest normal float is about
    // 1.18e-38. The factor 0.0000001 is a normal float, but six decimals would write it as
    // 0.000000, so it is refused by range instead. The field and stored columns are used just for
    // accepted texts, so a case with an empty message must name a field.
    const struct {
        const char *text;
        const char *said; // empty: read, the value stored as a float
        float TunnelDef::*field;
        float stored;
    } cases[] = {
        {"speed = 80\nmaintenance = 1e-40\n",
         "def.txt, line 2: maintenance \"1e-40\" is too close to 0 to be stored", nullptr, 0},
        {"maintenance = 1e-300\n", "line 1: maintenance \"1e-300\" is too close to 0", nullptr, 0},
        {"maintenance = 0.0000001\n", "line 1: maintenance must be at least 0.000001 and at most 1", nullptr,
         0},
        {"maintenance = 0\n", "line 1: maintenance must be above 0 and at most 1", nullptr, 0},
        {"maintenance = 1.0001\n", "line 1: maintenance must be above 0 and at most 1", nullptr, 0},
        {"lane_width = 1e-300\n", "line 1: lane_width \"1e-300\" is too close to 0", nullptr, 0},
        {"width = 1e-300\n", "line 1: width \"1e-300\" is too close to 0", nullptr, 0},
        {"speed = 80\n\nsection_3_spacing = 1e-300\n",
         "line 3: section_3_spacing \"1e-300\" is too close to 0", nullptr, 0},
        {"gradient = -1e-40\n", "line 1: gradient \"-1e-40\" is too close to 0", nullptr, 0},
        {"row_2 = 1e-40 5\n", "line 1: row_2 holds a value too close to 0", nullptr, 0},
        {"maintenance = 1\n", "", &TunnelDef::maintenance, 1},
        {"maintenance = 0,8\n", "", &TunnelDef::maintenance, 0.8f},
        {"maintenance = 0.000001\n", "", &TunnelDef::maintenance, 0.000001f},
        {"lane_width = 0.01\n", "", &TunnelDef::laneWidth, 0.01f},
        {"width = 1e-3\n", "", &TunnelDef::width, 0.001f},
        {"gradient = 0\n", "", &TunnelDef::gradient, 0},
    };
    for (const auto &c : cases) {
        TunnelDef t = base();
        const TunnelDef before = t;
        std::string error;
        // The underscore is needed: a variable called read would hide the function within its own
        // initializer.
        const bool read_ = read(c.text, &t, &error);
        if (*c.said == 0) {
            ASSERT_TRUE(read_) << c.text << " -> " << error;
            // Exact equality is intended: the field must hold the same float as the literal, so
            // "0,8" has to give 0.8f.
            EXPECT_EQ(t.*c.field, c.stored) << c.text;
            continue;
        }
        EXPECT_FALSE(read_) << c.text;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0) << c.text;
    }
    // A pointer to a float member of TunnelDef cannot reach into the arrays of sections and rows,
    // so these values are checked apart from the table.
    TunnelDef t = base();
    std::string error;
    ASSERT_TRUE(read("section_1_spacing = 2.5\n", &t, &error)) << error;
    EXPECT_EQ(t.steps[1].spacing, 2.5f);
    // A row on the tunnel's axis stands at a lateral position of exactly 0.
    ASSERT_TRUE(read("row_2 = 0 5.5\n", &t, &error)) << error;
    // A typed 0 is accepted here, while 1e-40 in the same position is refused above: the fault is
    // losing a value, not being 0.
    EXPECT_EQ(t.rows[2].y, 0.0f);
    EXPECT_EQ(t.rows[2].z, 5.5f);
}

// The keys of the fields the build check names.
TEST(TunnelDefFile, KeysOfTheFieldsAtFault) {
    // The offset of a section's field is the start of the array, plus the section number times the
    // size of a section, plus the field's offset within it.
    const std::size_t steps = offsetof(TunnelDef, steps);
    EXPECT_EQ(TunnelDef_KeyAt(offsetof(TunnelDef, laneWidth)), "lane_width");
    EXPECT_EQ(TunnelDef_KeyAt(offsetof(TunnelDef, maintenance)), "maintenance");
    EXPECT_EQ(TunnelDef_KeyAt(offsetof(TunnelDef, width)), "width");
    EXPECT_EQ(TunnelDef_KeyAt(steps + offsetof(TunnelStep, spacing)), "section_0_spacing");
    EXPECT_EQ(TunnelDef_KeyAt(steps + 20 * sizeof(TunnelStep) + offsetof(TunnelStep, spacing)),
              "section_20_spacing");
    // The end of a section is computed, not typed, so it has no key and the answer is an empty
    // text.
    EXPECT_EQ(TunnelDef_KeyAt(steps + 3 * sizeof(TunnelStep) + offsetof(TunnelStep, xEnd)), "");
    EXPECT_EQ(TunnelDef_KeyAt(offsetof(TunnelDef, rows)), "");
    // Converted to size_t, -1 is the largest offset there is, far beyond the record, and must also
    // give an empty text.
    EXPECT_EQ(TunnelDef_KeyAt(static_cast<std::size_t>(-1)), "");
}

} // namespace
