// Speed of the OpenGL view on the system's OpenGL (a display is needed; without one the benchmarks
// report an error and time nothing): one frame of a calculated model of 100,000 mini-faces at
// 1280 x 800 pixels, drawn from the compiled scene, and one scene pass (the scene built and
// compiled anew, as after a change of the display switches).
#include "calc/resultgrids.h"
#include "elementi/objects.h"
#include "elementi/objt_build.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3d.h"
#include "glview/glparams.h"
#include "glview/glwindow.h"
#include "platform/application.h"
#include "platform/glview.h"
#include "results/modemap.h"
#include "shell/alerts.h"
#include "shell/reset.h"

#include "../tests/elementi/objt_fakes.h"

#include "app_main.h"

#include <benchmark/benchmark.h>

namespace {

// 20 quadrics of 50 x 50 cells of two triangles each: 100,000 lit mini-faces.
bool MakeModel() {
    ResetProgramState();
    Alerts_Reset();
    for (int q = 0; q < 20; ++q) {
        OBJT r = ObjtRecord(kObjtQuadric, 0.0005f, 0.0003f, 0, 0);
        r.Ry = 5000;
        r.Rz = 5000;
        r.g0 = 100;
        r.g1 = 100;
        const float px = 600.0f * float(q % 5) - 1500.0f, py = 600.0f * float(q / 5) - 1200.0f;
        const Point3D pts[3] = {{px, py, 0}, {px + 1, py, 0}, {px, py + 1, 0}};
        if (BuildObjt(r, pts) == 0) return false;
    }
    if (DimVectors(0) != 1) return false;
    for (std::size_t i = 1; i < Lux0.size(); ++i)
        Lux0[i] = CGDC{float(i % 997), float(i % 499), float(i % 101)};
    NReflex = 1;
    myGLparam[1] = 0;
    myGLparam[3] = 1;
    for (int32_t i = 1; i <= NPunt; ++i)
        PtON[std::size_t(i)] = 2;
    const Rect bounds{0, 0, 800, 1280};
    thePort3D.eyeIN = Point3D{0, 0, 3000};
    InitGraf3D(&thePort3D, &bounds);
    thePort3D.zoom = 1500;
    Set3DSpace(&thePort3D);
    return true;
}

// The view open on the model at 1280 x 800, or false with the reason in *why.
bool OpenView(std::string *why) {
    if (!platform::glViewsAvailable(why)) return false;
    if (!MakeModel()) {
        *why = "the model could not be built";
        return false;
    }
    if (OPGL_openWindow() != 0) {
        *why = "the view could not be opened";
        return false;
    }
    platform::resizeGLView(GLActiveWindow(), 1280, 800);
    return true;
}

void BM_GLFrame(benchmark::State &state) {
    std::string why;
    if (!OpenView(&why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    platform::GLViewRef w = GLActiveWindow();
    const bool scenePass = state.range(0) != 0;
    handleWindowUpdate(w); // the first frame compiles the scene
    for (auto _ : state) {
        if (scenePass) glScenePass(GLRecordOf(w));
        handleWindowUpdate(w);
    }
    state.counters["minifaces"] = double(NMini);
    OPGL_disposeWindow();
    ResetProgramState();
}
BENCHMARK(BM_GLFrame)->ArgNames({"scene_pass"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The view's window needs the desktop application object, which must end before the program's
// static objects do.
int main(int argc, char **argv) {
    return RunBenchmarksUnderApplication(argc, argv, platform::AppKind::Gui);
}
