// Fixture of the tests that pick points in the main view: the element-dialog fixture with the
// desktop program started offscreen (main window, drawer), a view looking down on the plane z = 0,
// and the screen position of a model point for a scripted click.
#pragma once

#include "elemdlg_fixture.h"

#include "../support/test_tempdir.h"
#include "fGraf3D/3dClipping.h"
#include "input/drawer.h"
#include "input/ucs.h"
#include "input/inputsettings.h"
#include "platform/mainwindow.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "shell/eventpump.h"
#include "shell/startup.h"
#include "support/prefs.h"

#include <fstream>
#include <memory>
#include <string>

class DesktopTest : public ElemDlgTest {
protected:
    void SetUp() override {
        ElemDlgTest::SetUp();
        EventPump_Reset();
        dir = std::make_unique<TestDir>("desktop");
        std::ofstream(dir->path() / "QRVLpref.txt") << "G_unLen\t0\nG_windw\t\nG_winsw\t\nG_offst\t10\n";
        ASSERT_EQ(SetPrefFolder(dir->path().string()), noErr);
        std::string why;
        ASSERT_EQ(Startup_Desktop((dir->path() / "undo").string(), "", &why), 0) << why;
        LookDown();
    }
    void TearDown() override {
        platform::inject::reset();
        CloseWindows();
        Undo_Reset();
        ElemDlgTest::TearDown();
        dir.reset();
    }
    // Looking along -z at the plane z = 0 from 1000 cm, 500 pixels of perspective constant, the
    // world frame as the user coordinate system.
    static void LookDown() {
        const Rect bounds = thePort3D.vRect;
        thePort3D.eyeIN = Point3D{0, 0, 1000};
        InitGraf3D(&thePort3D, &bounds);
        thePort3D.zoom = 500;
        Set3DSpace(&thePort3D);
        MaskLayerZone();
        DrawView(View, 1);
        SetViewUCS(&ViewUCS);
    }
    // The cursor snapped to 50 cm, so that a click lands on the point it aims at, and the drawer
    // open: it opens at the first typed point and narrows the view, so clicks are aimed at the view
    // the tools see.
    static void AimClicksAtTheToolsView() {
        snapON = 0;
        snap[0] = 50;
        Point3D typed;
        XYZ_Get(&typed);
        platform::processEvents();
        platform::clearMainEvents();
        LookDown();
    }
    // The pixel of model point p.
    static Point Screen(const Point3D &p) {
        Point3D t;
        myTransform(&p, &t);
        Point s{0, 0};
        ClipPt3D(&t, &s);
        return s;
    }
    static void ClickAt(const Point3D &p) {
        const Point s = Screen(p);
        platform::inject::clickInView(s.h, s.v);
    }
    std::unique_ptr<TestDir> dir;
};
