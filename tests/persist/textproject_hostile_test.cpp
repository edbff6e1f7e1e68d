// Damaged and hostile text projects: each is refused with a message that names its line, and the
// open document, its changed flag and its undo stay as they were. Memory that runs out is
// reported. (Mutated files go through the reader's fuzz entry point, fuzz/textproject_fuzz.cpp.)
#include "textproject_testing.h"

#include "persist/undo.h"

#include <functional>

namespace {

using Lines = std::vector<std::string>;

class HostileTextTest : public TextProjectTest {
protected:
    void SetUp() override {
        TextProjectTest::SetUp();
        room = Replaced(ReadText(std::string(QRV_TEST_DATA_DIR) + "/scenes/room.txt"), "\n", "\r");
        ASSERT_FALSE(room.empty());
        // The open document the refused files must leave alone (without traced rays, so that
        // each comparison is quick).
        BuildRichDocument();
        BPath_Free();
        FileToSave(1);
        before = Document();
    }

    // The 0-based index of the first line equal to text (a section's tag), at or after from.
    static std::size_t Find(const Lines &lines, const std::string &text, std::size_t from = 0) {
        for (std::size_t k = from; k < lines.size(); ++k)
            if (lines[k] == text) return k;
        ADD_FAILURE() << "no line " << text;
        return 0;
    }
    // The 0-based index of the first line that starts with prefix.
    static std::size_t StartingWith(const Lines &lines, const std::string &prefix) {
        for (std::size_t k = 0; k < lines.size(); ++k)
            if (lines[k].rfind(prefix, 0) == 0) return k;
        ADD_FAILURE() << "no line starting with " << prefix;
        return 0;
    }
    // The index of the first line of luminaire block k.
    static std::size_t Block(const Lines &lines, int k) {
        std::size_t at = Find(lines, "SORG");
        for (int n = 0; n <= k; ++n)
            while (++at < lines.size() && lines[at].rfind("LABEL", 0) != 0) {
            }
        return at;
    }
    // Field k of a line replaced by value.
    static void SetField(std::string &line, std::size_t k, const std::string &value) {
        std::size_t at = 0;
        for (std::size_t n = 0; n < k; ++n)
            at = line.find('\t', at) + 1;
        const std::size_t end = line.find('\t', at);
        line.replace(at, end == std::string::npos ? std::string::npos : end - at, value);
    }

    // The document as it was before the refused import.
    void ExpectUntouched() {
        EXPECT_TRUE(SameBytes(Document(), before));
        EXPECT_EQ(UndoSnapshotCount(), 0);
        EXPECT_EQ(Changed, 1);
    }

    std::string room;
    Bytes before;
};

struct Damage {
    const char *what;
    std::function<void(Lines &)> edit;
    std::function<std::size_t(const Lines &)> line; // 1-based line the message must name; 0: none
    const char *says;
};

TEST_F(HostileTextTest, DamagedFilesAreRefusedNamingTheLine) {
    auto at = [](std::size_t k) { return [k](const Lines &) { return k; }; };
    auto tagged = [](const char *tag, long after) {
        return [tag, after](const Lines &l) { return std::size_t(long(Find(l, tag)) + after + 1); };
    };
    // The first line of luminaire block k (0 the template's).
    auto block = [](long k, long after = 0) {
        return [k, after](const Lines &l) { return std::size_t(long(Block(l, int(k))) + after + 1); };
    };
    const Damage cases[] = {
        {"no tab in the first line", [](Lines &l) { l[0] = "QRVLvers29"; }, at(1), "not a text project"},
        {"another keyword", [](Lines &l) { l[0] = "Hello\t29"; }, at(1), "not a text project"},
        {"format level 25", [](Lines &l) { l[0] = "QRVLvers\t25"; }, at(1), "format level is 25"},
        {"a newer format level", [](Lines &l) { l[0] = "QRVLvers\t30"; }, at(1), "format level is 30"},
        {"too many points", [](Lines &l) { SetField(l[2], 0, "65536"); }, at(3),
         "65536 lies outside 0 .. 65535"},
        {"seven cameras", [](Lines &l) { SetField(l[2], 8, "7"); }, at(3), "outside 0 .. 6"},
        {"a negative count", [](Lines &l) { SetField(l[2], 1, "-1"); }, at(3), "-1 lies outside"},
        {"a count the file does not hold", [](Lines &l) { SetField(l[2], 1, "2000000000"); },
         tagged("FACE", 1), "before its 2000000000 faces"},
        {"too few counts", [](Lines &l) { l[2] = "41\t6\t1"; }, at(3), "10 values expected, 3 found"},
        {"257 saved views", [](Lines &l) { l[3] = "NView\t257"; }, at(4), "from 0 to 256"},
        {"a view name too long", [](Lines &l) { l[5].replace(0, 3, std::string(70, 'v')); }, at(6),
         "longer than 63"},
        {"a rectangle edge beyond 16 bits", [](Lines &l) { SetField(l[11], 3, "40000"); }, at(12),
         "40000 lies outside -32768 .. 32767"},
        {"no layer", [](Lines &l) { SetField(l[Find(l, "NLyer\tALyer\tMLyer") + 1], 0, "0"); },
         tagged("NLyer\tALyer\tMLyer", 1), "0 lies outside 1 .. 256"},
        {"a layer name missing", [](Lines &l) { l[Find(l, "NLyer\tALyer\tMLyer") + 2] = "Layer 0\tWalls"; },
         tagged("NLyer\tALyer\tMLyer", 2), "6 layer names expected, 2 found"},
        {"a word for a number", [](Lines &l) { SetField(l[Find(l, "NLyer\tALyer\tMLyer") + 4], 6, "abc"); },
         tagged("NLyer\tALyer\tMLyer", 4), "\"abc\" is not a finite number"},
        {"not a number", [](Lines &l) { SetField(l[Find(l, "NLyer\tALyer\tMLyer") + 4], 8, "nan"); },
         tagged("NLyer\tALyer\tMLyer", 4), "\"nan\" is not a finite number"},
        {"beyond a float", [](Lines &l) { SetField(l[Find(l, "NLyer\tALyer\tMLyer") + 4], 8, "1e39"); },
         tagged("NLyer\tALyer\tMLyer", 4), "not a finite number"},
        {"a real for a whole number",
         [](Lines &l) { SetField(l[Find(l, "NLyer\tALyer\tMLyer") + 4], 1, "1.5"); },
         tagged("NLyer\tALyer\tMLyer", 4), "is not a whole number"},
        {"grid resolution 2",
         [](Lines &l) { SetField(l[Find(l, "NLyer\tALyer\tMLyer") + 4], 7, "2.000000"); },
         tagged("NLyer\tALyer\tMLyer", 4), "lies outside 0 .. 1"},
        {"a model scale of 0", [](Lines &l) { SetField(l[Find(l, "NLyer\tALyer\tMLyer") + 4], 6, "0"); },
         tagged("NLyer\tALyer\tMLyer", 4), "lies outside"},
        {"month 13",
         [](Lines &l) {
             SetField(l[Find(l, "Place:Name\tmonth\tday\thour\tlatitude\talbedo") + 1], 1, "13");
         },
         tagged("Place:Name\tmonth\tday\thour\tlatitude\talbedo", 1), "13 lies outside 1 .. 12"},
        {"a place line cut",
         [](Lines &l) { l[Find(l, "Place:Name\tmonth\tday\thour\tlatitude\talbedo") + 1] = "Roma\t6"; },
         tagged("Place:Name\tmonth\tday\thour\tlatitude\talbedo", 1), "a name and 5 values expected"},
        // A value after a line's last is refused on every kind of line, never taken into a name.
        {"a place line with a value more",
         [](Lines &l) { l[Find(l, "Place:Name\tmonth\tday\thour\tlatitude\talbedo") + 1] += "\t7"; },
         tagged("Place:Name\tmonth\tday\thour\tlatitude\talbedo", 1),
         "a name and 5 values expected, 6 values found"},
        {"a saved view with a value more", [](Lines &l) { l[5] += "\t7"; }, at(6), " values expected, "},
        {"a project text with a value more", [](Lines &l) { l[Find(l, "PTWD") - 3] += "\tmore"; },
         tagged("PTWD", -3), "a label, a tab and a text"},
        {"a record line with a value more", [](Lines &l) { l[Find(l, "PTWD") + 4] += "\t7"; },
         tagged("PTWD", 4), "3 values expected, 4 found"},
        {"an endless line", [](Lines &l) { l[Find(l, "PTWD") + 3] += std::string(5000, ' '); },
         tagged("PTWD", 3), "longer than 4095"},
        {"a project text without tab", [](Lines &l) { l[Find(l, "PTWD") - 3] = "Agent"; }, tagged("PTWD", -3),
         "a label, a tab and a text"},
        {"a point 200 km away", [](Lines &l) { SetField(l[Find(l, "PTWD") + 4], 0, "20000000"); },
         tagged("PTWD", 4), "lies outside"},
        {"a face naming point 999", [](Lines &l) { SetField(l[Find(l, "FACE") + 3], 19 + 24 + 2, "999"); },
         tagged("FACE", 3), "face 1 names point 999 of 57"},
        {"a face of two vertices", [](Lines &l) { SetField(l[Find(l, "FACE") + 4], 19 + 24, "2"); },
         tagged("FACE", 4), "face 2 has no plane"},
        {"a face of 96 vertices", [](Lines &l) { SetField(l[Find(l, "FACE") + 4], 19 + 24, "96"); },
         tagged("FACE", 4), "face 2 lists 96 vertices"},
        {"a face of 24 holes", [](Lines &l) { SetField(l[Find(l, "FACE") + 5], 19, "24"); },
         tagged("FACE", 5), "face 3 lists 24 holes"},
        {"a face line cut short",
         [](Lines &l) {
             std::string &f = l[Find(l, "FACE") + 5];
             for (int k = 0; k < 20; ++k)
                 f.erase(f.rfind('\t'));
         },
         tagged("FACE", 5), "139 values expected, 119 found"},
        {"a hole of no face", [](Lines &l) { SetField(l[Find(l, "HOLE") + 3], 4, "99"); }, tagged("HOLE", 3),
         "hole 1 belongs to no element"},
        {"a mini-face of another owner", [](Lines &l) { SetField(l[Find(l, "MINI") + 4], 0, "2"); },
         tagged("MINI", 4), "mini-face 2 belongs to no element"},
        {"a run over another's mini-face",
         [](Lines &l) {
             std::string &m = l[Find(l, "MINI") + 4];
             SetField(m, 1, "3"); // mini-face 2 now a luminaire's: the object's run holds it
         },
         tagged("MINI", 4), "mini-face 2 breaks the mini-face runs: mini-face names another owner"},
        {"the file ends in a luminaire", [](Lines &l) { l.resize(l.size() - 100); }, block(2),
         "block of luminaire 2 is incomplete"},
        {"text after the last luminaire", [](Lines &l) { l.push_back("junk"); },
         [](const Lines &l) { return l.size(); }, "text follows the last luminaire"},
        {"a luminaire aimed at point 999", [](Lines &l) { SetField(l[Block(l, 1) + 19], 2, "999"); },
         block(1), "luminaire 1 names point 999"},
        {"a luminaire on layer 300", [](Lines &l) { SetField(l[Block(l, 2) + 3], 1, "300"); }, block(2),
         "luminaire 2 lies on layer 300"},
        {"the file ends after the faces", [](Lines &l) { l.resize(Find(l, "HOLE")); },
         [](const Lines &) { return std::size_t(0); }, "before holes"},
        // Values a calculation cannot use, each refused on its own line (a luminaire's value on the
        // line of its field, not the first line of its block).
        {"a maintenance factor of -1", [](Lines &l) { SetField(l[Block(l, 1) + 25], 1, "-1.000000"); },
         block(1, 25), "luminaire 1: the maintenance factor -1 is not above 0 and at most 1"},
        {"a maintenance factor of 0", [](Lines &l) { SetField(l[Block(l, 2) + 25], 1, "0.000000"); },
         block(2, 25), "luminaire 2: the maintenance factor 0 is not above 0"},
        {"a maintenance factor above 1", [](Lines &l) { SetField(l[Block(l, 1) + 25], 1, "1.5"); },
         block(1, 25), "maintenance factor 1.5"},
        {"a luminaire colour of 300", [](Lines &l) { SetField(l[Block(l, 1) + 17], 1, "300"); }, block(1),
         "luminaire 1 has the colours 300 and 215"},
        {"a face colour of 300", [](Lines &l) { SetField(l[Find(l, "FACE") + 3], 2, "300"); },
         tagged("FACE", 3), "face 1 has the colours 300 and"},
        {"a face colour of -1", [](Lines &l) { SetField(l[Find(l, "FACE") + 4], 3, "-1"); },
         tagged("FACE", 4), "face 2 has the colours"},
        {"an object colour of 256", [](Lines &l) { SetField(l[Find(l, "OBJT") + 3], 7, "256"); },
         tagged("OBJT", 3), "object 1 has the colour 256"},
        {"a hole colour beyond the palette", [](Lines &l) { SetField(l[Find(l, "HOLE") + 3], 2, "300"); },
         tagged("HOLE", 3), "hole 1 has the colour 300"},
        {"a negative object size", [](Lines &l) { SetField(l[Find(l, "OBJT") + 3], 18, "-80.000000"); },
         tagged("OBJT", 3), "object 1 has a negative size"},
        {"a grid step of 40000", [](Lines &l) { SetField(l[Find(l, "FACE") + 4], 4, "40000"); },
         tagged("FACE", 4), "40000"},
        {"a grid step of -50", [](Lines &l) { SetField(l[Find(l, "FACE") + 4], 4, "-50"); },
         tagged("FACE", 4), "-50"},
        {"an object's factor of -5", [](Lines &l) { SetField(l[Find(l, "OBJT") + 3], 16, "-5.000000"); },
         tagged("OBJT", 3), "object 1 has the reflection factor -5;"},
        {"an object's factor of 3", [](Lines &l) { SetField(l[Find(l, "OBJT") + 3], 16, "3"); },
         tagged("OBJT", 3), "object 1 has the reflection factor 3;"},
        {"a mirror face's factor of 3",
         [](Lines &l) {
             SetField(l[Find(l, "FACE") + 3], 0, "32");
             SetField(l[Find(l, "FACE") + 3], 13, "3.000000");
         },
         tagged("FACE", 3), "face 1 has the reflection or transmission factor 3;"},
        {"a factor of -5", [](Lines &l) { SetField(l[Find(l, "FACE") + 4], 13, "-5.000000"); },
         tagged("FACE", 4), "face 2 has the reflection or transmission factor -5;"},
        {"5000 passes", [](Lines &l) { SetField(l[StartingWith(l, "expCurrency") + 1], 6, "5000"); },
         [](const Lines &l) { return StartingWith(l, "expCurrency") + 2; }, "MaxNReflex"},
        {"sky patch level 7", [](Lines &l) { SetField(l[StartingWith(l, "expCurrency") + 1], 8, "7"); },
         [](const Lines &l) { return StartingWith(l, "expCurrency") + 2; }, "precSkyStep"},
        {"a sun of 1e30", [](Lines &l) { SetField(l[StartingWith(l, "Sun:") + 1], 16, "1e30"); },
         [](const Lines &l) { return StartingWith(l, "Sun:") + 2; }, "powSun"},
    };
    for (const Damage &d : cases) {
        SCOPED_TRACE(d.what);
        Lines lines = SplitCR(room);
        d.edit(lines);
        Alerts_Reset();
        EXPECT_EQ(Import(JoinCR(lines)), 0);
        EXPECT_STREQ(LastAlertKey(), "TextRead");
        const std::string &error = TEXT_LastError();
        EXPECT_NE(error.find(d.says), std::string::npos) << error;
        if (const std::size_t line = d.line(lines)) {
            EXPECT_NE(error.find("line " + std::to_string(line) + ":"), std::string::npos) << error;
        }
        ExpectUntouched();
    }
}

// A luminaire block of a project holds the light of the model: a value that is no number or no
// possible one is refused with its line, never read as 0 (which would calculate no light).
TEST_F(HostileTextTest, DamagedLuminaireValuesAreRefusedNamingTheirLine) {
    constexpr std::size_t kLumen = 8, kCount = 7, kKelvin = 10, kRgb = 11, kWatts = 22, kLuminousSize = 24,
                          kFirstGamma = 38;
    const struct {
        std::size_t line; // from the block's LABEL line
        std::size_t field;
        const char *value;
        const char *says;
    } cases[] = {
        {kFirstGamma + 10, 3, "abc", "\"abc\" is not a finite number"},
        {kFirstGamma + 10, 3, "-0.5", "intensity -0.5 of C-plane 20, gamma 10 is out of range"},
        {kFirstGamma + 10, 3, "1e30", "out of range"},
        {kFirstGamma + 10, 3, "3.4e38", "out of range"},
        {kFirstGamma + 181 + 1 + 90, 18, "nan", "not a finite number"},
        {kLumen, 1, "-1", "lamp flux -1 lm is out of range"},
        {kLumen, 1, "abc", "\"abc\" is not a finite number"},
        {kLumen, 1, "1e30", "lamp flux"},
        {kCount, 1, "-2", "lamp count -2 is out of range"},
        {kCount, 1, "x", "not a whole number"},
        {kRgb, 2, "green", "not a finite number"},
        // A number is the whole field, never its leading digits.
        {kCount, 1, "7abc", "\"7abc\" is not a whole number"},
        {kCount, 1, "1e1", "\"1e1\" is not a whole number"},
        {kCount, 1, "1e308", "\"1e308\" is not a whole number"},
        {kFirstGamma + 10, 3, "50.0abc", "\"50.0abc\" is not a finite number"},
        {kWatts, 1, "110.0zz", "\"110.0zz\" is not a finite number"},
        {kKelvin, 1, "0q", "\"0q\" is not a whole number"},
        {kLumen, 1, "1000 lm", "\"1000 lm\" is not a finite number"},
        // A luminaire without lamps or flux gives no light; the photometric readers refuse both.
        {kCount, 1, "0", "lamp count 0 is out of range"},
        {kCount, 1, "0.0", "lamp count 0 is out of range"},
        {kLumen, 1, "0", "lamp flux 0 lm is out of range"},
        {kLumen, 1, "0.0001", "lamp flux 0.0001 lm is out of range"},
        // A zero fraction makes a whole number; another fraction does not.
        {kCount, 1, "1.5", "\"1.5\" is not a whole number"},
        {kCount, 1, "2.01", "\"2.01\" is not a whole number"},
        // A power below 0 W would make the consumption negative.
        {kWatts, 1, "-56.0", "the total power -56 W is out of range (0 W or more)"},
        {kWatts, 2, "-28.0", "the lamp power -28 W is out of range (0 W or more)"},
        {kWatts, 1, "-0.001", "the total power -0.001 W is out of range"},
        // A luminous surface larger than any model.
        {kLuminousSize, 1, "1e30", "the luminous size 1e+30 "},
        {kLuminousSize, 3, "21000000", "cm is larger than any model (at most 20000000 cm a side)"},
        {kLuminousSize, 2, "-3e7", "larger than any model"},
        // A value after the last of a line's fields is refused, as on the project's other lines.
        {kCount, 1, "1\t5", "1 value expected, 2 found"},
        {kWatts, 2, "28.0\t7", "2 values expected, 3 found"},
        {kLuminousSize, 3, "0.0\t1", "3 values expected, 4 found"},
        {kRgb, 3, "1.000000\t0", "3 values expected, 4 found"},
        {kFirstGamma + 10, 18, "5.0\t5", "18 values expected, 19 found"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " at line " + std::to_string(c.line));
        Lines lines = SplitCR(room);
        const std::size_t at = Block(lines, 1) + c.line;
        SetField(lines[at], c.field, c.value);
        Alerts_Reset();
        EXPECT_EQ(Import(JoinCR(lines)), 0);
        const std::string &error = TEXT_LastError();
        EXPECT_NE(error.find("line " + std::to_string(at + 1) + ": luminaire 1: "), std::string::npos)
            << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        ExpectUntouched();
    }
    // Luminous sizes: negative values only in the forms an IES opening shape is kept in (the sizes
    // read come after those refused, which must leave the document as it was).
    const struct {
        const char *x, *y, *z;
        bool read;
    } sizes[] = {
        {"-115.0", "-15.0", "0.0", false}, {"-115.0", "-15.0", "20.0", false},
        {"0.0", "0.0", "-5.0", false},     {"20.0", "0.0", "-5.0", false},
        {"-20.0", "20.0", "-5.0", false},  {"20.0", "-20.0", "-5.0", false},
        {"0.0", "-20.0", "-20.0", false},  {"-115.0", "15.0", "0.0", true},
        {"15.0", "-115.0", "2.0", true},   {"20.0", "20.0", "-5.0", true},
        {"-30.0", "-20.0", "-20.0", true}, {"-10.0", "20.0", "-10.0", true},
        {"0.0", "-10.0", "20.0", true},    {"-10.0", "0.0", "0.0", true},
    };
    for (const auto &c : sizes) {
        SCOPED_TRACE(std::string(c.x) + " " + c.y + " " + c.z);
        Lines lines = SplitCR(room);
        const std::size_t at = Block(lines, 1) + kLuminousSize;
        ASSERT_EQ(lines[at].rfind("LUMINOUS SIZE XYZ :", 0), 0u) << lines[at];
        SetField(lines[at], 1, c.x);
        SetField(lines[at], 2, c.y);
        SetField(lines[at], 3, c.z);
        Alerts_Reset();
        if (c.read) {
            ASSERT_EQ(Import(JoinCR(lines)), 1) << TEXT_LastError();
            EXPECT_EQ(Sorg[1].lsizeX, std::stof(c.x));
            EXPECT_EQ(Sorg[1].lsizeY, std::stof(c.y));
            EXPECT_EQ(Sorg[1].lsizeZ, std::stof(c.z));
            continue;
        }
        EXPECT_EQ(Import(JoinCR(lines)), 0);
        const std::string &error = TEXT_LastError();
        EXPECT_NE(error.find("line " + std::to_string(at + 1) + ": luminaire 1: the luminous size"),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find("give no opening shape"), std::string::npos) << error;
        ExpectUntouched();
    }
    // A candela line cut short.
    Lines lines = SplitCR(room);
    const std::size_t at = Block(lines, 2) + kFirstGamma;
    lines[at].erase(lines[at].rfind('\t'));
    EXPECT_EQ(Import(JoinCR(lines)), 0);
    EXPECT_NE(
        TEXT_LastError().find("line " + std::to_string(at + 1) + ": luminaire 2: 18 values expected, 17"),
        std::string::npos)
        << TEXT_LastError();
}

// What a hand edit legitimately leaves reads as the writer's form would: a tab after the last value
// of a line, a whole number written with a zero fraction, a luminaire of 0 W, the largest luminous
// size, a template (block 0) not yet given its lamps.
TEST_F(HostileTextTest, LegitimateHandEditsRead) {
    constexpr std::size_t kLumen = 8, kCount = 7, kWatts = 22, kLuminousSize = 24;
    const struct {
        const char *what;
        std::function<void(Lines &)> edit;
        std::function<bool()> read; // the value read is the one written
    } cases[] = {
        {"a tab after the last value of a point", [](Lines &l) { l[Find(l, "PTWD") + 3] += "\t"; },
         [] { return NPunt > 0; }},
        {"tabs and blanks after every point",
         [](Lines &l) {
             for (std::size_t k = Find(l, "PTWD") + 2; k < Find(l, "FACE"); ++k)
                 l[k] += " \t\t";
         },
         [] { return NPunt > 0; }},
        {"a tab after the counts", [](Lines &l) { l[2] += "\t"; }, [] { return NSorg == 2; }},
        {"a tab after a face", [](Lines &l) { l[Find(l, "FACE") + 3] += "\t"; }, [] { return NFace > 0; }},
        {"a tab after a named settings line", [](Lines &l) { l[StartingWith(l, "Place:Name") + 1] += "\t"; },
         [] { return true; }},
        {"NUMBER 2.0", [](Lines &l) { SetField(l[Block(l, 1) + kCount], 1, "2.0"); },
         [] { return Sorg[1].Lnum == 2; }},
        {"NUMBER 2.", [](Lines &l) { SetField(l[Block(l, 1) + kCount], 1, "2."); },
         [] { return Sorg[1].Lnum == 2; }},
        {"NUMBER 3,00", [](Lines &l) { SetField(l[Block(l, 1) + kCount], 1, "3,00"); },
         [] { return Sorg[1].Lnum == 3; }},
        {"NUMBER 1.0 followed by a tab", [](Lines &l) { SetField(l[Block(l, 2) + kCount], 1, "1.0\t"); },
         [] { return Sorg[2].Lnum == 1; }},
        {"0 W",
         [](Lines &l) {
             SetField(l[Block(l, 1) + kWatts], 1, "0.0"), SetField(l[Block(l, 1) + kWatts], 2, "0");
         },
         [] { return Sorg[1].Ewtot == 0 && Sorg[1].Ewatt == 0; }},
        {"-0 W", [](Lines &l) { SetField(l[Block(l, 1) + kWatts], 1, "-0.0"); },
         [] { return Sorg[1].Ewtot == 0; }},
        {"the largest luminous size",
         [](Lines &l) { SetField(l[Block(l, 1) + kLuminousSize], 1, "20000000"); },
         [] { return Sorg[1].lsizeX == 2e7f; }},
        {"a template without lamps",
         [](Lines &l) {
             SetField(l[Block(l, 0) + kCount], 1, "0");
             SetField(l[Block(l, 0) + kLumen], 1, "0");
         },
         [] { return Sorg[0].Lnum == 0 && Sorg[0].lumen == 0 && Sorg[1].Lnum > 0; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Lines lines = SplitCR(room);
        c.edit(lines);
        Alerts_Reset();
        ASSERT_EQ(Import(JoinCR(lines)), 1) << TEXT_LastError();
        EXPECT_TRUE(c.read());
    }
}

// A file cut short in or right after the luminaires' header (the tag line and its three label
// lines) lost every luminaire block, the template's too: it is refused like any other cut file,
// naming the file and the last line it holds (not the counts line, where the check of the tables'
// sizes would find the luminaires missing), and the open document stays as it was.
TEST_F(HostileTextTest, AFileCutAtTheLuminairesHeaderIsRefused) {
    const struct {
        std::size_t kept; // lines kept from the tag line on
        bool lineEnd;     // the last line kept ends with its line end
        const char *says; // after "in.txt" and the place
    } cases[] = {
        {1, false, "the file ends after line %, before the luminaires"},
        {2, true, "the file ends after line %, before the luminaires"},
        {3, false, "the file ends after line %, before the luminaires"},
        {4, false, "line %: the luminaire blocks are missing"},
        {4, true, "line %: the luminaire blocks are missing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.kept) + " lines of the header" + (c.lineEnd ? " and a line end" : ""));
        Lines lines = SplitCR(room);
        const std::size_t last = Find(lines, "SORG") + c.kept; // 1-based number of the last line kept
        lines.resize(last);
        if (c.lineEnd) lines.push_back("");
        std::string says = c.says;
        says.replace(says.find('%'), 1, std::to_string(last));
        Alerts_Reset();
        EXPECT_EQ(Import(JoinCR(lines)), 0);
        EXPECT_STREQ(LastAlertKey(), "TextRead");
        const std::string &error = TEXT_LastError();
        EXPECT_NE(error.find("in.txt"), std::string::npos) << error;
        EXPECT_NE(error.find(says), std::string::npos) << error;
        ExpectUntouched();
    }
}

TEST_F(HostileTextTest, FilesThatAreNoTextProjectAreRefused) {
    for (const std::string &text : {std::string(), std::string("\r\r\r"), std::string(1000, '\0')}) {
        EXPECT_EQ(Import(text), 0);
        EXPECT_FALSE(TEXT_LastError().empty());
    }
    EXPECT_EQ(TEXT_Import(path("missing.txt")), 0);
    EXPECT_NE(TEXT_LastError().find("cannot be read"), std::string::npos);
    EXPECT_EQ(TEXT_Import(dir.path().string()), 0); // a folder
    ExpectUntouched();
}

// Too little memory for the file's model: refused before anything changes.
TEST_F(HostileTextTest, TooLittleMemoryRefusesTheFileFirst) {
    Mem_SetLargestBlock(10'000);
    EXPECT_EQ(Import(room), 0);
    EXPECT_STREQ(LastAlertKey(), "Error3");
    Mem_Reset();
    ExpectUntouched();
}

// A table that cannot grow part-way: an empty model, the document marked changed so that undo
// (whose snapshot was taken) stays available and nothing saves the empty model unasked.
TEST_F(HostileTextTest, MemoryRunningOutWhileTheTablesAreReplacedLeavesAnEmptyModelThatUndoRestores) {
    ASSERT_EQ(Undo_Startup(path("undo")), noErr);
    const int templateTables = Sorg_Row(&Sorg[0], 0) ? 1 : 0;
    Mem_FailResizesAfter(0); // the face table, the first to grow
    EXPECT_EQ(Import(room), 0);
    Mem_Reset();
    EXPECT_STREQ(LastAlertKey(), "Error3");
    EXPECT_EQ(NPunt + NFace + NHole + NSorg + NObjt + NMini + NLin_ + NPlin + NCamr + NGrup, 0);
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(Sorg_LiveTables(), templateTables); // no candela table left behind

    ASSERT_EQ(UndoRedo(), -6);
    EXPECT_EQ(NFace, 2);
    EXPECT_EQ(NSorg, 2);
    EXPECT_EQ(Sorg_Row(&Sorg[2], 3)[10], 2035.0f);
}

} // namespace
