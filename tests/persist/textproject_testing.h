// Fixture of the plain-text project tests: file helpers, the two locales, the rich document of
// the project file tests brought into the state an import leaves, and the room scene of
// tests/data/scenes/room.txt.
#pragma once

#include "project_testing.h"

#include "fGraf3D/3dSystems.h"
#include "shell/startdefaults.h"
#include "shell/viewprefs.h"
#include "support/prefs.h"
#include "persist/textproject.h"
#include "persist/textproject_elements.h"
#include "support/strings.h"
#include "support/textfile.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

inline std::string ReadText(const std::string &path) {
    std::string s;
    EXPECT_EQ(ReadWholeFile(path, s), noErr) << path;
    return s;
}
inline void WriteText(const std::string &path, const std::string &s) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << s;
}
// Every occurrence of from replaced by to.
inline std::string Replaced(std::string s, const std::string &from, const std::string &to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}
// The lines of a text split at its carriage returns (the writer's line ends).
inline std::vector<std::string> SplitCR(const std::string &s) {
    std::vector<std::string> lines(1);
    for (char c : s) {
        if (c == '\r')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    return lines;
}
// Equal texts; otherwise the first line where they differ, both ways.
inline ::testing::AssertionResult SameText(const std::string &a, const std::string &b) {
    if (a == b) return ::testing::AssertionSuccess();
    std::size_t k = 0, line = 1;
    while (k < a.size() && k < b.size() && a[k] == b[k])
        line += a[k++] == '\r' || a[k - 1] == '\n';
    const auto around = [&](const std::string &s) { return s.substr(k < 40 ? 0 : k - 40, 80); };
    return ::testing::AssertionFailure()
           << "sizes " << a.size() << " and " << b.size() << ", first difference in line " << line << ": \""
           << around(a) << "\" against \"" << around(b) << "\"";
}
inline std::string JoinCR(const std::vector<std::string> &lines) {
    std::string s;
    for (std::size_t k = 0; k < lines.size(); ++k)
        s += (k ? "\r" : "") + lines[k];
    return s;
}

class TextProjectTest : public ProjectTest {
protected:
    // The locale's separators: '.' (and ',' grouping) or ',' (and '.' grouping).
    static void UseDecimal(char point) {
        decimalPoint = point;
        thousandSeparator = point == '.' ? ',' : '.';
    }

    // The current document exported to the file `name`, as text.
    std::string Exported(const char *name = "out.txt") {
        EXPECT_EQ(TEXT_Export(path(name)), noErr) << TEXT_LastError();
        return ReadText(path(name));
    }
    // Imports the text given; 1 when the document was replaced.
    int32_t Import(const std::string &text, const char *name = "in.txt") {
        WriteText(path(name), text);
        return TEXT_Import(path(name));
    }

    // Empties the model as a document being replaced would be (templates and settings stay).
    static void EmptyModel() {
        ReleaseModelResources();
        NGrup = NCamr = NPlin = NLin_ = NMini = NObjt = NSorg = NHole = NFace = NPunt = 0;
    }

    // The rich document brought into the state an import leaves: no results, no groups, the
    // world frame, face grids laid out, camera 1 a camera as a new one is with its eye the point
    // at its position, visibility from the layers, names without bytes after their terminator.
    static void AsImported() {
        ResultGrids_Reset();
        View &= ~(0x02 | 0x08 | 0x20 | 0x40);
        for (int32_t g = 1; g <= NGrup; ++g)
            DisposeRgnHandle(Grup[g].rgn);
        Grup_Reset();
        DoUCS(0);
        LayOutFaceGrids();
        IndexSorg();
        Sys3D &c = Camr[1].ucs; // as a new camera has it: the identity axes
        c = Sys3D{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, c.OX, c.OY, c.OZ};
        UcsAllign(&c);
        Camr[1].eye = IsPt3DInList(Point3D{c.OX, c.OY, c.OZ});
        for (auto &name : LyerName)
            std::strncpy(name, std::string(name).c_str(), sizeof name);
        for (auto &name : ViewName)
            std::strncpy(name, std::string(name).c_str(), sizeof name);
        MaskLayerZone();
    }

    // The room of tests/data/scenes/room.txt, in the settings a fresh start gives (the shipped
    // preferences' values and the standard views): 600 x 400 x 300 cm, its six faces facing in, a
    // glazed window of 200 x 120 cm in the south wall (y = 0), a table of 120 x 80 cm, 75 cm
    // high, and two downlights of 3000 lm (bodies of 20 x 20 x 5 cm) at 290 cm aimed straight
    // down, with a cosine distribution of 318.3 cd/klm at the nadir.
    void BuildRoomScene() {
        ResetPrefs();
        ASSERT_EQ(SetPrefFolder(dir.path().string()), noErr); // no preferences file: the defaults
        ASSERT_EQ(Startup_ReadDefaults(), noErr);
        Startup_ViewPorts(800, 600);
        ResetPrefs();

        auto face = [](std::initializer_list<Point3D> pts, int32_t layer, int32_t colour) {
            std::vector<int32_t> n;
            for (const Point3D &p : pts)
                n.push_back(AddPt3D2List(p));
            FACE f = Face[0];
            f.vertices[0] = uint16_t(n.size());
            for (std::size_t k = 0; k < n.size(); ++k)
                f.vertices[k + 1] = uint16_t(n[k]);
            f.layer = layer;
            f.colUP = f.colDN = colour;
            f.grid0 = 50;
            f.grid1 = 25;
            EXPECT_EQ(AddFace2List(&f), kFaceAdded);
            return NFace;
        };
        face({{0, 0, 0}, {600, 0, 0}, {600, 400, 0}, {0, 400, 0}}, 2, 40);         // floor
        face({{0, 0, 300}, {0, 400, 300}, {600, 400, 300}, {600, 0, 300}}, 2, 10); // ceiling
        const int32_t south = face({{0, 0, 0}, {0, 0, 300}, {600, 0, 300}, {600, 0, 0}}, 1, 20);
        face({{0, 400, 0}, {600, 400, 0}, {600, 400, 300}, {0, 400, 300}}, 1, 20); // north
        face({{0, 0, 0}, {0, 400, 0}, {0, 400, 300}, {0, 0, 300}}, 1, 20);         // west
        face({{600, 0, 0}, {600, 0, 300}, {600, 400, 300}, {600, 400, 0}}, 1, 20); // east

        HOLE window{};
        window.col = 1; // glazed, clear glass
        window.trsp = 0.8f;
        window.thic = 1.0f;
        const Point3D corners[] = {{200, 0, 100}, {400, 0, 100}, {400, 0, 220}, {200, 0, 220}};
        window.vertices[0] = 4;
        for (int k = 0; k < 4; ++k)
            window.vertices[k + 1] = uint16_t(AddPt3D2List(corners[k]));
        EXPECT_GT(AddHole2Face(&window, south), 0);

        OBJT table = Objt[0];
        table.type = kObjtTable;
        table.layer = 4;
        table.sizeX = 120;
        table.sizeY = 80;
        table.sizeZ = 75;
        table.Axy = 10;
        const Point3D at[3] = {{240, 160, 0}, {360, 160, 0}, {240, 240, 0}};
        EXPECT_EQ(BuildObjt(table, at), 1);

        SORG downlight{};
        ASSERT_EQ(Sorg_Init(&downlight), 1);
        SorgToSorg(&Sorg[0], &downlight, kSorgAll);
        std::strcpy(downlight.model, "Downlight 3000 lm");
        downlight.layer = 3;
        downlight.Lnum = 1;
        downlight.lumen = 3000;
        downlight.manut = 0.8f;
        downlight.BsizeX = downlight.BsizeY = 20;
        downlight.BsizeZ = 5;
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(&downlight, c)[g] =
                    g > 90 ? 0.0f : float(std::round(3183.0 * std::cos(g * 3.14159265358979 / 180)) / 10);
        for (float x : {200.0f, 400.0f}) {
            const Point3D at[3] = {{x, 200, 290}, {x, 200, 0}, {x + 100, 200, 290}};
            EXPECT_EQ(BuildSorg(downlight, at), 1);
        }
        Sorg_Flush(&downlight);
        PrepareClimate(&Sun, &Place);
        MaskLayerZone();
        LayOutFaceGrids();
    }
};
