// Parameter documents of the whole data set and the documentation of the whole device.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchFrame.h"
#include "platform/fdt/IDtmDocumentation.h"
#include "platform/fdt/IDtmParameter.h"

namespace bench {
namespace {

// The GUI functions whose pages make up the whole device's documentation.
constexpr int32_t kDocumentedFunctions[] = {10, 20, 31, 32, 33, 34, 40, 50};

void GetParameters(benchmark::State& state) {
    BenchFrame b;
    auto parameters = com::query<FDT::IDtmParameter>(b.newInstance("D"));
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string document = parameters->GetParameters("");
        bytes = document.size();
        benchmark::DoNotOptimize(document.data());
    }
    state.counters["doc_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(GetParameters)->Unit(benchmark::kMillisecond);

// Applies the device's data set and the new instance's by turns, so every call changes values
// and the rules run as they would for a real edit.
void SetParameters(benchmark::State& state) {
    BenchFrame b;
    auto dtm = b.connectedInstance("D");
    auto parameters = com::query<FDT::IDtmParameter>(dtm);
    const std::string initial = parameters->GetParameters("");
    if (!b.frame().upload("D")) {
        state.SkipWithError("the upload failed");
        return;
    }
    const std::string uploaded = parameters->GetParameters("");
    bool turn = false;
    bool allTaken = true;
    for (auto _ : state) {
        turn = !turn;
        // False when some variable holds no usable value (an element without a value yet): the
        // rest are applied all the same.
        allTaken = parameters->SetParameters("", turn ? initial : uploaded) && allTaken;
    }
    state.counters["doc_bytes"] = static_cast<double>(uploaded.size());
    state.counters["all_taken"] = allTaken;
}
BENCHMARK(SetParameters)->Unit(benchmark::kMillisecond);

void GetDocumentation(benchmark::State& state) {
    BenchFrame b;
    auto documentation = com::query<FDT::IDtmDocumentation>(b.newInstance("D"));
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (int32_t id : kDocumentedFunctions)
            bytes += documentation->GetDocumentation(functionCall(id)).size();
    }
    state.counters["doc_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(GetDocumentation)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
