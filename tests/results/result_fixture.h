// Test fixture for the result evaluation: small synthetic result grids laid out as the
// calculation lays them out (face cells first, then the up sides of the mini-faces, then every
// down side), with helpers that write known values into chosen channels.
#pragma once

#include "../elementi/model_fixture.h"

#include "calc/calcsettings.h"
#include "calc/intensity.h"
#include "calc/resultgrids.h"
#include "results/modemap.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

class ResultGridTest : public ModelTest {
protected:
    // A square face of use `use` whose calculation grid has columns x rows cells of `step` cm,
    // laid out after the grids of the faces made before; its plane system is the world frame, its
    // grid starting at the origin. The cells get code 15 when the grids are built.
    int32_t GridFace(int32_t use, int32_t columns, int32_t rows, int32_t step = 100) {
        const int32_t f = MakeSquareFace(0, 0, static_cast<float>(step * columns));
        EXPECT_GT(f, 0);
        FACE &face = Face[f];
        face.user = use;
        face.grid0 = face.grid1 = step;
        face.limL = face.limT = 0;
        face.limR = static_cast<int16_t>(step * columns);
        face.limB = static_cast<int16_t>(step * rows);
        face.columns = columns;
        face.rows = rows;
        face.offset = cells_;
        face.ucs = Sys3D{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
        cells_ += columns * rows;
        return f;
    }

    // Allocates the grids for the faces made with GridFace and the mini-faces that exist, every
    // channel 0, every face cell code 15, and marks one completed pass.
    void BuildGrids() {
        FaceMaskDim = cells_;
        FaceMask.assign(static_cast<std::size_t>(FaceMaskDim) + 1, 15);
        FaceMask[0] = 2;
        luxDim[0] = 2 * (FaceMaskDim + NMini);
        for (std::vector<CGDC> *lux : {&Lux0, &Lux1, &Lux2, &Lux3})
            lux->assign(static_cast<std::size_t>(luxDim[0]) + 1, CGDC{0, 0, 0});
        NReflex = 1;
    }

    // A face whose grid runs past its outline, as a road's outer rows do, with its grids built;
    // light(row, column) gives each cell's light. The face is 250 cm square; its 5 x 5 cells of
    // 50 cm start at (50, -40): the first row (-40..10) shows its upper 10 cm, the last column
    // (250..300) only touches the face's right edge.
    template <class Light> int32_t OverrunGridFace(Light light) {
        const int32_t f = GridFace(1, 5, 5, 50);
        Face[f].limL = 50;
        Face[f].limT = -40;
        BuildGrids();
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c)
                At(Lux0, Cell(f, r, c)) = Grey(light(r, c));
        return f;
    }

    // The index of cell (row, column) of face f, and the down side of an index.
    static int32_t Cell(int32_t f, int32_t row, int32_t column) {
        return Face[f].offset + (row - 1) * Face[f].columns + column;
    }
    static int32_t Down(int32_t i) { return i + FaceMaskDim + NMini; }
    // The up-side index of mini-face m.
    static int32_t MiniCell(int32_t m) { return FaceMaskDim + m; }

    static CGDC &At(std::vector<CGDC> &lux, int32_t i) { return lux[static_cast<std::size_t>(i)]; }
    // A grey light of illuminance v (every channel v, so its luminance is v).
    static CGDC Grey(float v) { return CGDC{v, v, v}; }

private:
    int32_t cells_ = 0;
};
