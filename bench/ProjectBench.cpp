// Saving an instance into the project file and opening it again from there.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/BenchFrame.h"

namespace bench {
namespace {

// An instance with the device's values, as a project usually holds one.
void uploadedInstance(BenchFrame& b, const std::string& tag) {
    b.connectedInstance(tag);
    b.frame().upload(tag);
}

void ProjectSave(benchmark::State& state) {
    BenchFrame b;
    uploadedInstance(b, "P");
    for (auto _ : state) b.frame().saveInstance("P");
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(b.frame().project().path()));
}
BENCHMARK(ProjectSave)->Unit(benchmark::kMillisecond);

// Reading the file, making the instance and loading it from its bag.
void ProjectLoad(benchmark::State& state) {
    BenchFrame b;
    uploadedInstance(b, "P");
    b.frame().saveInstance("P");
    b.frame().releaseCommunication("P");
    b.frame().release("P");
    for (auto _ : state) {
        b.frame().project().load();
        auto dtm = b.frame().openInstance("P");
        state.PauseTiming();
        if (!dtm) {
            state.SkipWithError("the project's instance refused to open");
            break;
        }
        state.counters["elements"] = static_cast<double>(elementCount(dtm));
        dtm.reset();
        b.frame().release("P");
        state.ResumeTiming();
    }
}
BENCHMARK(ProjectLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
