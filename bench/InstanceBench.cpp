// Creating an instance with InitNew (the whole model and its texts), and what an instance costs
// in memory.

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchFrame.h"

namespace bench {
namespace {

constexpr double kMB = 1024.0 * 1024.0;

// Each iteration one new instance, timed; released again outside the time.
void timeNewInstances(benchmark::State& state, BenchFrame& b) {
    int64_t n = 0;
    for (auto _ : state) {
        // Appended, not "I" + ...: GCC 12 warns falsely (-Wrestrict) on that form at -O3.
        std::string tag = "I";
        tag += std::to_string(n++);
        auto dtm = b.newInstance(tag);
        state.PauseTiming();
        dtm.reset();
        b.frame().release(tag);
        state.ResumeTiming();
    }
}

void NewInstance(benchmark::State& state) {
    BenchFrame b;
    // The first instance of the process also reads the settings, information and dictionary.
    const auto start = std::chrono::steady_clock::now();
    int64_t elements = elementCount(b.newInstance("first"));
    const std::chrono::duration<double, std::milli> first = std::chrono::steady_clock::now() - start;
    timeNewInstances(state, b);
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["first_ms"] = first.count();
}
BENCHMARK(NewInstance)->Unit(benchmark::kMillisecond);

// A new instance while many others stay alive, as in a large project: nothing an instance does
// may grow with the number of instances beside it.
void NewInstanceAmongOthers(benchmark::State& state) {
    const int others = static_cast<int>(state.range(0));
    BenchFrame b;
    std::vector<std::shared_ptr<FDT::IDtm>> alive;
    for (int i = 0; i < others; ++i) alive.push_back(b.newInstance(std::string("A").append(std::to_string(i))));
    timeNewInstances(state, b);
    state.counters["others"] = static_cast<double>(others);
}
BENCHMARK(NewInstanceAmongOthers)->Arg(200)->Unit(benchmark::kMillisecond);

// Growth of the process's memory while N instances live side by side, and what stays after
// they are released (a leak shows there). make(frame, tag) makes one instance as the case wants it.
template <class Make>
void measureInstances(benchmark::State& state, Make make) {
    const int count = static_cast<int>(state.range(0));
    std::optional<BenchFrame> frame;
    for (auto _ : state) {
        state.PauseTiming();
        BenchFrame& b = frame.emplace();
        make(b, "first");  // one-time loading stays out of the figure
        const ProcessMemory before = ProcessMemory::now();
        state.ResumeTiming();
        std::vector<std::string> tags;
        for (int i = 0; i < count; ++i) {
            tags.push_back(std::string("M").append(std::to_string(i)));
            make(b, tags.back());
        }
        state.PauseTiming();
        const ProcessMemory live = ProcessMemory::now();
        for (const auto& tag : tags) b.frame().release(tag);
        b.loop().runUntilIdle();
        const ProcessMemory after = ProcessMemory::now();
        const double allocated = static_cast<double>(live.allocated) - static_cast<double>(before.allocated);
        const double resident = static_cast<double>(live.resident) - static_cast<double>(before.resident);
        const double kept = static_cast<double>(after.allocated) - static_cast<double>(before.allocated);
        state.counters["MB_total"] = allocated / kMB;
        state.counters["MB_per_inst"] = allocated / kMB / count;
        state.counters["RSS_MB_per_inst"] = resident / kMB / count;
        state.counters["kept_KB_per_inst"] = kept / 1024.0 / count;
        frame.reset();
        state.ResumeTiming();
    }
}

// New instances, as InitNew leaves them.
void InstanceMemory(benchmark::State& state) {
    measureInstances(state, [](BenchFrame& b, const std::string& tag) { b.newInstance(tag); });
}
BENCHMARK(InstanceMemory)->Arg(1)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

// Instances that hold the device's values, as a project's usually do: each connected, uploaded
// and its communication released again, so that what the frame's channel keeps stays out.
void UploadedInstanceMemory(benchmark::State& state) {
    measureInstances(state, [](BenchFrame& b, const std::string& tag) {
        b.connectedInstance(tag);
        b.frame().upload(tag);
        b.frame().releaseCommunication(tag);
        b.loop().runUntilIdle();
    });
}
BENCHMARK(UploadedInstanceMemory)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
