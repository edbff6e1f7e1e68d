// Fixture of the element dialog tests: a model reset before and after, the test injector cleared,
// English texts, and the project as bytes to show that a cancelled dialog changes nothing.
#pragma once

#include "../elementi/model_fixture.h"
#include "persist/projectfile.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "results/cellvalues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class ElemDlgTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
        NLyer = 3; // three layers, all shown
        for (int32_t k = 0; k < NLyer; ++k)
            SetLayerBit(k, true);
    }
    void TearDown() override {
        EXPECT_EQ(platform::inject::pending(), 0);
        platform::inject::reset();
        platform::resetLocalizedStrings();
        platform::processEvents();
        ModelTest::TearDown();
    }
    static std::vector<uint8_t> DocumentBytes() {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(ProjectFile_WriteBytes(&bytes), noErr);
        return bytes;
    }
    // The first palette index whose reflectance in whole percent is percent, or -1.
    static int32_t PaletteIndexOfReflectance(int32_t percent) {
        for (int32_t i = 0; i < 255; ++i)
            if (static_cast<int32_t>(PaletteReflectance(i) * 100.0f) == percent) return i;
        return -1;
    }
    // Two points equal within 0.01 cm on each axis.
    static void ExpectNear(const Point3D &got, const Point3D &want) {
        EXPECT_NEAR(got.x, want.x, 0.01f);
        EXPECT_NEAR(got.y, want.y, 0.01f);
        EXPECT_NEAR(got.z, want.z, 0.01f);
    }
};
