// The road the tests build as the road wizard does: two 3.5 m lanes, side bands of 1 m and 1.5 m,
// q0 0.07, luminaires 30 m apart and 10 m high in one row, with a plain luminaire in tSorg.
#pragma once

#include "dialogs/dialogframe.h"
#include "photometry/sorg.h"
#include "wizards/rdef.h"

#include <gtest/gtest.h>

#include <cstring>

// tSorg made a plain road luminaire, and the definition of the two-lane road of one row.
inline RoadDef TwoLaneTestRoad() {
    EXPECT_EQ(Sorg_Init(&tSorg), 1);
    std::strcpy(tSorg.model, "ROAD LUMINAIRE");
    RoadDef d{};
    d.laneN = 2;
    d.laneW = 350;
    d.walk1 = 100;
    d.walk2 = 150;
    d.qo = 0.07f;
    d.dist = 3000;
    d.height = 1000;
    return d;
}
