// Fixture of the result view tests: result grids (ResultGridTest) seen through a parallel view
// port that maps a plane point (x, y) to the pixel (x, y), one centimetre a pixel, with the
// drawing recorded into a display list made current.
#pragma once

#include "result_fixture.h"

#include "fGraf3D/3d.h"
#include "input/selection.h"
#include "platform/canvas.h"

#include <algorithm>
#include <cstddef>
#include <memory>

class ResultViewTest : public ResultGridTest {
protected:
    void SetUp() override {
        ResultGridTest::SetUp();
        const Rect frame{0, 0, 1000, 1000};
        InitGraf3D(&thePort3D, &frame);
        thePort3D.parallel = 1;
        thePort3D.centerX = thePort3D.centerY = 0.0f;
        list_ = std::make_unique<platform::DisplayList>(frame);
        scope_ = std::make_unique<platform::CurrentCanvasScope>(*list_);
    }
    void TearDown() override {
        scope_.reset();
        list_.reset();
        ResultGridTest::TearDown();
    }

    // Selects face f alone.
    static void SelectFace(int32_t f) {
        ClearSelection();
        ASSERT_EQ(ResizeActiveH(1, 1), 0);
        actF[1] = f;
    }

    std::size_t Count(platform::OpKind kind) const {
        return static_cast<std::size_t>(
            std::count_if(list_->ops().begin(), list_->ops().end(),
                          [kind](const platform::DrawOp &op) { return op.kind == kind; }));
    }

    std::unique_ptr<platform::DisplayList> list_;
    std::unique_ptr<platform::CurrentCanvasScope> scope_;
};
