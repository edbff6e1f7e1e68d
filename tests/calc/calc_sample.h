// A sample project calculated in a test: resources/samples/NAME.txt opened as the program opens
// it (with the visibility of its elements refreshed) and calculated by the monitor that shows
// nothing and never stops.
#pragma once

#include "calc/calcclose.h"
#include "calc/callight.h"
#include "calc/resultgrids.h"
#include "input/visibility.h"
#include "persist/projectopen.h"

#include <gtest/gtest.h>

#include <string>

// Opens the sample NAME (resources/samples/NAME.txt).
inline ::testing::AssertionResult OpenSample(const std::string &name) {
    std::string why;
    const std::string path = std::string(QRV_SOURCE_DIR) + "/resources/samples/" + name + ".txt";
    if (OpenProjectFile(path, &why) != 1) return ::testing::AssertionFailure() << path << ": " << why;
    MaskLayerZone();
    return ::testing::AssertionSuccess();
}

// Calculates the open project with `passes` inter-reflection passes, without saving it.
inline ::testing::AssertionResult CalculateOpenProject(int32_t passes) {
    CalcRunOptions options;
    options.passes = passes;
    options.allowSave = false;
    if (CalLight(SilentCalcMonitor(), options).status != CalcRunStatus::kDone)
        return ::testing::AssertionFailure() << "the calculation did not finish";
    if (NReflex <= 0) return ::testing::AssertionFailure() << "no results";
    return ::testing::AssertionSuccess();
}
