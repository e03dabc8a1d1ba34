// The desktop benchmarks' main: the benchmarks the command line names, run
// offscreen in an application of their own.
#pragma once
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>

// ready runs once the application stands, before the first benchmark; a
// non-zero answer ends the run with that code. after runs once the last
// benchmark is done, while the application still stands.
inline int gui_bench_main(int argc, char** argv, const std::function<int()>& ready = {},
                          const std::function<void()>& after = {})
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (ready)
        if (const int rc = ready()) return rc;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (after) after();
    return 0;
}
