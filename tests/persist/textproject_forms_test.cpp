// One project, two file forms: what the wizards and the extrusion build reads back the same from
// the project file and from the plain text written of it. The text has no field for a face's
// plane system: its outline must carry the side the face is lit on, and its grid limits the
// origin its cells are laid from. Each face's use colours, side, axes, origin, cells and lit
// cells, and each hole's colour and transmittance, are compared form against form.
#include "textproject_testing.h"

#include "../calc/calc_scene.h"
#include "../fGraf3D/geometry_testing.h"
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "input/gridres.h"
#include "input/ucs.h"
#include "platform/menubar.h"
#include "shell/menus.h"
#include "wizards/wizardparams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// What a face is after reading: its use and colours, its plane system, the side its outline
// faces, its corners in order, its grid and the cells the calculation lays on it.
struct FaceRead {
    int32_t user = 0, colUP = 0, colDN = 0;
    Sys3D ucs{};
    Point3D outlineNormal{}; // the normal the outline alone gives (the right-hand rule)
    std::vector<Point3D> corners;
    int32_t limL = 0, limT = 0, limR = 0, limB = 0, rows = 0, columns = 0;
    std::vector<int32_t> codes;   // each cell's mask code, rows then columns
    std::vector<Point3D> centres; // each cell's representative point (inside cells)
};

struct HoleRead {
    int32_t col = 0, ownN = 0;
    float trsp = 0;
};

struct ModelRead {
    std::vector<FaceRead> faces;
    std::vector<HoleRead> holes;
};

// The model as read, its grids built as a calculation builds them.
ModelRead Take() {
    EXPECT_EQ(DimVectors(0), 1) << DimVectors_LastFailure();
    ModelRead m;
    for (int32_t f = 1; f <= NFace; ++f) {
        const FACE &face = Face[f];
        FaceRead r;
        r.user = face.user;
        r.colUP = face.colUP;
        r.colDN = face.colDN;
        r.ucs = face.ucs;
        Sys3D own{};
        EXPECT_EQ(SetUCSfromPts(face.vertices, &own), 1) << "face " << f;
        r.outlineNormal = Point3D{own.ZX, own.ZY, own.ZZ};
        for (int k = 1; k <= face.vertices[0]; ++k)
            r.corners.push_back(PtWd[face.vertices[k]]);
        r.limL = face.limL, r.limT = face.limT, r.limR = face.limR, r.limB = face.limB;
        r.rows = face.rows;
        r.columns = face.columns;
        for (int32_t row = 1; row <= face.rows; ++row)
            for (int32_t k = 1; k <= face.columns; ++k) {
                const int32_t code = FaceMask[std::size_t(face.offset + (row - 1) * face.columns + k)];
                r.codes.push_back(code);
                if (code == kCellOutside) continue;
                Point3D q;
                PtFromLux(&q, code < 0 ? kCellFull : code, row, k, f);
                r.centres.push_back(q);
            }
        m.faces.push_back(r);
    }
    for (int32_t h = 1; h <= NHole; ++h)
        m.holes.push_back(HoleRead{Hole[h].col, Hole[h].ownN, Hole[h].trsp});
    return m;
}

// The model read from one form against the model read from the other; with `outlines`, each
// outline runs from the same corner the same way in both.
void ExpectSame(const ModelRead &a, const ModelRead &b, const std::string &what, bool outlines = true) {
    SCOPED_TRACE(what);
    ASSERT_EQ(a.faces.size(), b.faces.size());
    for (std::size_t i = 0; i < a.faces.size(); ++i) {
        const FaceRead &x = a.faces[i], &y = b.faces[i];
        SCOPED_TRACE("face " + std::to_string(i + 1));
        EXPECT_EQ(x.user, y.user);
        EXPECT_EQ(x.colUP, y.colUP);
        EXPECT_EQ(x.colDN, y.colDN);
        EXPECT_TRUE(PointNear(axisX(x.ucs), axisX(y.ucs), 1e-5)) << "X axis";
        EXPECT_TRUE(PointNear(axisY(x.ucs), axisY(y.ucs), 1e-5)) << "Y axis";
        EXPECT_TRUE(PointNear(axisZ(x.ucs), axisZ(y.ucs), 1e-5)) << "normal";
        EXPECT_TRUE(PointNear(origin(x.ucs), origin(y.ucs), 1e-3)) << "origin";
        ASSERT_EQ(x.corners.size(), y.corners.size());
        if (outlines) {
            EXPECT_TRUE(PointNear(x.outlineNormal, y.outlineNormal, 1e-5)) << "side of the outline";
            for (std::size_t k = 0; k < x.corners.size(); ++k)
                EXPECT_TRUE(PointNear(x.corners[k], y.corners[k], 1e-3)) << "corner " << k + 1;
        }
        EXPECT_EQ(x.limL, y.limL);
        EXPECT_EQ(x.limT, y.limT);
        EXPECT_EQ(x.limR, y.limR);
        EXPECT_EQ(x.limB, y.limB);
        EXPECT_EQ(x.rows, y.rows);
        EXPECT_EQ(x.columns, y.columns);
        EXPECT_EQ(x.codes, y.codes);
        ASSERT_EQ(x.centres.size(), y.centres.size());
        for (std::size_t k = 0; k < x.centres.size(); ++k)
            EXPECT_TRUE(PointNear(x.centres[k], y.centres[k], 1e-2)) << "cell " << k + 1;
    }
    ASSERT_EQ(a.holes.size(), b.holes.size());
    for (std::size_t h = 0; h < a.holes.size(); ++h) {
        SCOPED_TRACE("hole " + std::to_string(h + 1));
        EXPECT_EQ(a.holes[h].col, b.holes[h].col);
        EXPECT_EQ(a.holes[h].ownN, b.holes[h].ownN);
        EXPECT_EQ(a.holes[h].trsp, b.holes[h].trsp);
    }
}

// Every face's outline faces the way its frame does.
void ExpectOutlinesFaceTheirFrames(const ModelRead &m, const std::string &what) {
    for (std::size_t i = 0; i < m.faces.size(); ++i)
        EXPECT_TRUE(PointNear(m.faces[i].outlineNormal, axisZ(m.faces[i].ucs), 1e-4))
            << what << ", face " << i + 1 << ": the outline faces the other way than the frame";
}

class TextFormsTest : public TextProjectTest {
protected:
    void SetUp() override {
        TextProjectTest::SetUp();
        ResetPrefs();
        ASSERT_EQ(SetPrefFolder(dir.path().string()), noErr); // no preferences file: the defaults
        ASSERT_EQ(Startup_ReadDefaults(), noErr);
        Startup_ViewPorts(800, 600);
        ResetPrefs();
        ConfirmON = 0;
    }

    static std::string Luminaire() {
        return std::string(QRV_TEST_DATA_DIR) + "/photometry/lm63-1995-quadrant.ies";
    }

    // Builds the project a wizard's parameter file describes, as the command line does.
    void Wizard(WizardKind kind, const std::string &params) {
        WriteText(path("wizard.par"), params);
        WizardParams p;
        WizardReport report;
        std::string error;
        ASSERT_TRUE(WizardParams_Read(path("wizard.par"), &p, &error)) << error;
        ASSERT_TRUE(Wizard_BuildFromParams(kind, p, &report, &error)) << error;
    }

    // The current document saved in both forms, then read from each: the model as the project
    // file gives it, as the text gives it, and as the project file saved after the text gives it.
    struct Forms {
        ModelRead binary, text, back;
    };
    Forms ReadBothForms() {
        Forms r;
        const Bytes bytes = Document();
        const std::string text = Exported("made.txt");
        EXPECT_EQ(DoOpenBytes(bytes, path("made.qrv")), 1) << ProjectFile_LastError();
        r.binary = Take();
        EXPECT_EQ(TEXT_Import(path("made.txt")), 1) << TEXT_LastError();
        r.text = Take();
        const Bytes again = Document();
        EXPECT_EQ(DoOpenBytes(again, path("again.qrv")), 1) << ProjectFile_LastError();
        r.back = Take();
        return r;
    }

    // The illuminance of every cell of every face, up side then down side, after the direct
    // component of a calculation of the model as it is.
    std::vector<double> DirectCells() {
        SorgON[kSorgONLuminaires] = kSourceOn;
        EXPECT_EQ(scene::RunCalculation(monitor, 0, 1).status, CalcRunStatus::kDone);
        std::vector<double> lux;
        for (int32_t f = 1; f <= NFace; ++f)
            for (int32_t c = 1; c <= Face[f].rows * Face[f].columns; ++c) {
                lux.push_back(scene::Illuminance(Face[f].offset + c));
                lux.push_back(scene::Illuminance(Face[f].offset + c + LuxDownOffset()));
            }
        return lux;
    }

    ScriptedMonitor monitor;
};

// The road wizard's side bands are opaque openings in the road's face, in the colour of the
// bands: they stay opaque whichever form the project is read from (the project file's reader once
// turned every hole of a road face into glass of colour 254 with a transmittance of -100 %). The
// road's own colour is the one its use is drawn in, from both forms; the office sample's grid
// alike.
TEST_F(TextFormsTest, HolesAndUseColoursReadTheSameFromBothForms) {
    Wizard(WizardKind::Road, "layout = 0\nlanes = 2\nlane_width = 350\nspacing = 2500\nheight = 1000\n"
                             "luminaire = " +
                                 Luminaire() + "\n");
    ASSERT_GE(NHole, 2);
    std::vector<HoleRead> built;
    for (int32_t h = 1; h <= NHole; ++h) {
        EXPECT_LT(Hole[h].col, 0) << "the wizard's side band " << h << " is opaque";
        built.push_back(HoleRead{Hole[h].col, Hole[h].ownN, Hole[h].trsp});
    }
    Forms road = ReadBothForms();
    ExpectSame(road.binary, road.text, "road: project file against text");
    ExpectSame(road.text, road.back, "road: text against the project file saved after it");
    for (std::size_t h = 0; h < built.size(); ++h) {
        EXPECT_EQ(road.binary.holes[h].col, built[h].col) << "hole " << h + 1 << " keeps its colour";
        EXPECT_LE(road.binary.holes[h].trsp, 0.0f) << "hole " << h + 1 << " lets no light through";
    }
    EXPECT_EQ(road.binary.faces[0].user, 8);
    EXPECT_EQ(road.binary.faces[0].colUP, 254);

    ASSERT_EQ(TEXT_Import(std::string(QRV_SOURCE_DIR) + "/resources/samples/office.txt"), 1) << TEXT_LastError();
    const Forms office = ReadBothForms();
    ExpectSame(office.binary, office.text, "office: project file against text");
    ExpectSame(office.text, office.back, "office: text against the project file saved after it");
    bool grid = false;
    for (const FaceRead &f : office.binary.faces)
        if (f.user == 1) {
            grid = true;
            EXPECT_EQ(f.colUP, 254) << "the calculation grid is drawn in the colour of its use";
        }
    EXPECT_TRUE(grid) << "the office sample has a calculation grid";
}

// The room and CIE wizards raise their walls with frames facing into the room and turn the flat
// ceiling's frame down; their outlines run the same way, so the text (which carries the outline
// and not the frame) gives every face the side the project file gives it, and the direct light of
// the CIE room's luminaires falls on the same side of the same cells from both forms.
TEST_F(TextFormsTest, WizardRoomsFaceInwardThroughBothForms) {
    const struct {
        const char *what;
        WizardKind kind;
        std::string params;
    } cases[] = {
        {"flat room", WizardKind::Room, "length=800\nwidth=600\nheight=300\n"},
        {"gable room", WizardKind::Room, "length=800\nwidth=600\nheight=400\nroof=3\nwall_height=300\n"},
        {"CIE room", WizardKind::CIE,
         "length=400\nwidth=300\nheight=280\nmounting_height=270\ncount=2\nrows=1\nluminaire=" + Luminaire() +
             "\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Wizard(c.kind, c.params);
        ModelRead built = Take();
        ExpectOutlinesFaceTheirFrames(built, "as built");
        for (FaceRead &f : built.faces) // the readers draw the work plane in the colour of its use
            if (f.user == 1) f.colUP = f.colDN = 254;
        const Forms forms = ReadBothForms();
        ExpectSame(built, forms.binary, "built against the project file");
        ExpectSame(forms.binary, forms.text, "project file against text");
        ExpectSame(forms.text, forms.back, "text against the project file saved after it");
        // Walls and ceiling face the middle of the room, whose floor is centred on the origin.
        for (std::size_t i = 0; i < built.faces.size(); ++i) {
            const FaceRead &f = forms.text.faces[i];
            const Point3D o = origin(f.ucs), z = axisZ(f.ucs);
            const double towardsMiddle = -(o.x * z.x + o.y * z.y + (o.z - 100.0) * z.z);
            EXPECT_GT(towardsMiddle, 0.0) << "face " << i + 1 << " faces away from the room";
        }
        if (c.kind != WizardKind::CIE) continue;
        ASSERT_EQ(DoOpenBytes(Document(), path("lit.qrv")), 1);
        const std::vector<double> fromBinary = DirectCells();
        ASSERT_EQ(Exported("lit.txt").empty(), false);
        ASSERT_EQ(TEXT_Import(path("lit.txt")), 1) << TEXT_LastError();
        const std::vector<double> fromText = DirectCells();
        ASSERT_EQ(fromText.size(), fromBinary.size());
        double lit = 0;
        for (std::size_t k = 0; k < fromText.size(); ++k) {
            EXPECT_NEAR(fromText[k], fromBinary[k], 1e-3 * (1.0 + fromBinary[k])) << "side value " << k;
            lit += fromText[k];
        }
        EXPECT_GT(lit, 0.0);
    }
}

// The road wizard lays the road's cells from its centre, moved by half a cell along the road when
// a span holds an odd count of cells and across it when the carriageway does, so that a cell and
// not a boundary lies on each centre line. The text has no field for that origin: the reader finds
// it again from the grid limits the file holds. Each parity of the two counts reads back the
// origin, the limits and every cell of the project file (the shift of the origin from the road's
// centre, in cells, is worked out from the counts).
TEST_F(TextFormsTest, ARoadsCellOriginReadsBackForOddAndEvenCounts) {
    const struct {
        const char *what;
        std::string params;
        double shiftAlong, shiftAcross; // the origin's offset from the centre, in cells
    } cases[] = {
        {"even along, even across", "lanes = 2\nspacing = 3000\n", 0, 0},
        {"odd along, even across", "lanes = 2\nspacing = 3300\n", -0.5, 0},
        {"even along, odd across", "lanes = 1\nspacing = 3000\n", 0, -0.5},
        {"odd along, odd across", "lanes = 1\nspacing = 3300\n", -0.5, -0.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Wizard(WizardKind::Road, "layout = 0\nstandard = 2\nlane_width = 350\nheight = 1000\n" + c.params +
                                     "luminaire = " + Luminaire() + "\n");
        const FACE &road = Face[1];
        ASSERT_EQ(road.user, 8);
        ASSERT_LT(road.grid1, 0) << "cells of their own length and width";
        std::vector<Point3D> corners;
        for (int k = 1; k <= road.vertices[0]; ++k)
            corners.push_back(PtWd[road.vertices[k]]);
        Point3D centre{};
        GravityPt3D(&centre, corners.data(), int32_t(corners.size()));
        const Point3D shift{road.ucs.OX - centre.x, road.ucs.OY - centre.y, 0};
        EXPECT_NEAR(shift.x, c.shiftAlong * road.grid0, 1e-3);
        EXPECT_NEAR(shift.y, c.shiftAcross * -road.grid1, 1e-3);
        const Forms forms = ReadBothForms();
        ExpectSame(forms.binary, forms.text, "project file against text");
        ExpectSame(forms.text, forms.back, "text against the project file saved after it");
    }
}

// A wall raised from an edge of a floor (the extrude command) has its origin at the middle of
// that edge, its X axis along the edge from its second corner to its first and its normal on the
// side of the floor's inside, with cells of 40 cm along the edge and 30 cm up. Read from the text,
// it has the axes, origin, rows and columns of the project file, and a cell lit by a lamp in the
// room has the same illuminance on the same side.
TEST_F(TextFormsTest, AWallRaisedFromAnEdgeReadsBackThroughTheText) {
    const int32_t floor = scene::Rect({0, 0, 0}, {400, 0, 0}, {0, 300, 0}, 50, 25, 20);
    ASSERT_EQ(floor, 1);
    Face[0].grid0 = 40;
    Face[0].grid1 = -30;
    Face[0].colUP = Face[0].colDN = 20;
    Extr = Point3D{0, 0, 250};
    ASSERT_EQ(ExtrudeFace(floor), kFaceOpDone);
    ASSERT_EQ(NFace, 5);
    scene::Luminaire({200, 150, 200}, 1000.0f);
    LayOutFaceGrids();
    // The wall on the floor's first edge, y = 0: worked by hand.
    const Sys3D &wall = Face[2].ucs;
    EXPECT_TRUE(PointNear(origin(wall), {200, 0, 0}, 1e-3));
    EXPECT_TRUE(PointNear(axisX(wall), {-1, 0, 0}, 1e-6));
    EXPECT_TRUE(PointNear(axisZ(wall), {0, 1, 0}, 1e-6)) << "facing into the room";

    ASSERT_EQ(DoOpenBytes(Document(), path("wall.qrv")), 1) << ProjectFile_LastError();
    const ModelRead binary = Take();
    const std::vector<double> binaryLux = DirectCells();
    // The cell from x = 240 to 200 and z = 90 to 120, its centre (220, 0, 105): the lamp of 1000 lm,
    // isotropic (79.58 cd), lies (-20, 150, 95) cm from it, 178.68 cm away, at cos 150 / 178.68:
    // 79.58 x (150 / 178.68) / 1.7868^2 = 20.93 lx on the room's side.
    const int32_t cell = scene::CellNear(2, {220, 0, 105});
    ASSERT_GT(cell, 0);
    const double up = scene::Illuminance(cell), down = scene::Illuminance(cell + LuxDownOffset());
    EXPECT_NEAR(up, 20.93, 0.2) << "the lit side is the room's";
    EXPECT_EQ(down, 0.0);

    ASSERT_FALSE(Exported("wall.txt").empty());
    ASSERT_EQ(TEXT_Import(path("wall.txt")), 1) << TEXT_LastError();
    const ModelRead text = Take();
    // The extrusion runs the side's outline as the floor's edge runs, against the side's frame; the
    // text, which carries the outline and not the frame, runs it the way the frame faces.
    ExpectSame(binary, text, "project file against text", false);
    ExpectOutlinesFaceTheirFrames(text, "from the text");
    const std::vector<double> textLux = DirectCells();
    ASSERT_EQ(textLux.size(), binaryLux.size());
    for (std::size_t k = 0; k < textLux.size(); ++k)
        EXPECT_NEAR(textLux[k], binaryLux[k], 1e-3 * (1.0 + binaryLux[k])) << "side value " << k;
    EXPECT_NEAR(scene::Illuminance(cell), up, 0.01);
}

// The fine calculation grid (the second grid step of every face and object in force) is a setting
// of the project, shown as the check mark of its command: a project saved with it on or off reads
// back with the same setting, the same mark and the same cells from the text as from the project
// file, whatever the document held before.
TEST_F(TextFormsTest, TheFineGridSettingAndItsMarkReadTheSameFromBothForms) {
    ASSERT_EQ(platform::loadMenuBar("MainMenuBar"), noErr);
    struct Unload {
        ~Unload() { platform::clearMenuBar(); }
    } unload; // the other tests run without a menu bar
    const uint32_t fine = FourCharCode("OHRS");
    ASSERT_TRUE(platform::hasMenuCommand(fine));
    // A floor of 400 x 300 cm with square cells of 100 cm (coarse) or 50 cm (fine).
    const int32_t floor = scene::Rect({0, 0, 0}, {400, 0, 0}, {0, 300, 0}, 100, 100, 20);
    ASSERT_EQ(floor, 1);
    Face[floor].grid1 = 50;
    std::vector<int32_t> cells;
    for (const int32_t setting : {0, 1}) {
        SCOPED_TRACE("GridRes " + std::to_string(setting));
        GridRes = setting;
        CheckCommand(fine, setting != 0);
        ResultGrids_Reset(); // the cells the last reading laid out, of the other step
        LayOutFaceGrids();
        const Bytes bytes = Document();
        ASSERT_FALSE(Exported("grid.txt").empty());
        // Each reader finds the other setting and mark in the document it replaces.
        GridRes = 1 - setting;
        CheckCommand(fine, setting == 0);
        ASSERT_EQ(DoOpenBytes(bytes, path("grid.qrv")), 1) << ProjectFile_LastError();
        EXPECT_EQ(GridRes, setting);
        EXPECT_EQ(CommandChecked(fine), setting != 0) << "after the project file";
        const ModelRead binary = Take();
        GridRes = 1 - setting;
        CheckCommand(fine, setting == 0);
        ASSERT_EQ(TEXT_Import(path("grid.txt")), 1) << TEXT_LastError();
        EXPECT_EQ(GridRes, setting);
        EXPECT_EQ(CommandChecked(fine), setting != 0) << "after the text";
        const ModelRead text = Take();
        ExpectSame(binary, text, "project file against text");
        ASSERT_EQ(text.faces.size(), 1u);
        cells.push_back(text.faces[0].rows * text.faces[0].columns);
    }
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_GT(cells[1], cells[0]) << "the fine grid lays more cells on the floor";
}

} // namespace
