// Google Benchmark's main, and the child side of the cold cases (bench/ColdBench.cpp).

#include <benchmark/benchmark.h>

#include <string_view>

#include "bench/ColdBench.h"

int main(int argc, char** argv) {
    constexpr std::string_view kCold = "--cold=";
    if (argc == 2 && std::string_view(argv[1]).starts_with(kCold))
        return bench::runColdCase(std::string_view(argv[1]).substr(kCold.size()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
