// The main of a benchmark whose code needs the platform's application object (text measuring, a
// window): the object lives for the whole run and ends before the program's static objects do.
#pragma once

#include "platform/application.h"

#include <benchmark/benchmark.h>

inline int RunBenchmarksUnderApplication(int argc, char **argv, platform::AppKind kind) {
    platform::ApplicationScope app(argc, argv, kind);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
