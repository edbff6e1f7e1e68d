// Shared helpers of the geometry tests: point comparison with a tolerance and a fixture that
// puts the kit's globals back to their start-up values.
#pragma once

#include "fGraf3D/3d.h"

#include <gtest/gtest.h>

#include <ostream>

inline std::ostream &operator<<(std::ostream &os, const Point3D &p) {
    return os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

inline ::testing::AssertionResult PointNear(const Point3D &actual, const Point3D &expected, float tol) {
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

// The axes and the origin of a frame as points.
inline Point3D axisX(const Sys3D &s) {
    return {s.XX, s.XY, s.XZ};
}
inline Point3D axisY(const Sys3D &s) {
    return {s.YX, s.YY, s.YZ};
}
inline Point3D axisZ(const Sys3D &s) {
    return {s.ZX, s.ZY, s.ZZ};
}
inline Point3D origin(const Sys3D &s) {
    return {s.OX, s.OY, s.OZ};
}

class Graf3DTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGraf3D(); }
    void TearDown() override { ResetGraf3D(); }
};
