#pragma once

#include "app/prompt.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace raz::bench {

// The end of a benchmark program's main, once its application object exists:
// runs the benchmarks the command line chooses (refusing options it does not
// know) and returns the exit code.
inline int runBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The whole main of a windowless benchmark program whose prompts stay quiet.
inline int runQuietCoreBenchmarks(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    LogPrompt quiet([](Prompt::Kind, const QString&) {});
    ScopedPrompt scope(&quiet);
    return runBenchmarks(argc, argv);
}

} // namespace raz::bench
