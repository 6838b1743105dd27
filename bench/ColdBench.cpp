// Costs a process pays once: the first language switch, which makes every element's description
// in the other language, and a new instance in memory the process has never touched (page faults
// and all). Repeated in one process they are averaged away, so each iteration runs one in a
// fresh child (this program started again with --cold=NAME) and takes the CPU time the child
// reports for the part measured.

#include "bench/ColdBench.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bench/BenchFrame.h"
#include "bench/PageHost.h"
#include "host/ProcessHeap.h"

// Under callgrind a child's counts cover the part measured alone (valgrind --tool=callgrind
// ./qdv_bench --cold=NAME); elsewhere these are no-ops.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QDV_COUNT_FROM_HERE CALLGRIND_ZERO_STATS
#define QDV_COUNT_TO_HERE CALLGRIND_DUMP_STATS_AT("measured")
#else
#define QDV_COUNT_FROM_HERE
#define QDV_COUNT_TO_HERE
#endif

namespace bench {
namespace {

constexpr int32_t kOffline = 10;
constexpr int32_t kGerman = 1031;

// What a child runs: it prepares what it needs and returns the CPU milliseconds of the part
// measured.
double firstLanguageSwitch();
double secondInstance();

struct ColdCase {
    std::string_view name;
    double (*run)();
    bool frameHeap = false;  // the child sets up its heap as the command-line frame does
};

const ColdCase kCases[] = {
    {"FirstLanguageSwitch", firstLanguageSwitch},
    {"SecondInstance", secondInstance},
    {"FirstLanguageSwitchInFrameHeap", firstLanguageSwitch, true},
    {"SecondInstanceInFrameHeap", secondInstance, true},
};

double firstLanguageSwitch() {
    {
        BenchFrame b;
        auto dtm = b.newInstance("P");
        b.loop().runUntilIdle();
        PageHost host(b, dtm, "P");
        PageHost::Page page = host.open(kOffline);
        QDV_COUNT_FROM_HERE;
        const double start = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        if (!dtm->SetLanguage(kGerman)) throw std::runtime_error("the DTM refused German");
        b.loop().runUntilIdle();
        const double ms = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - start;
        QDV_COUNT_TO_HERE;
        host.release(page);
        return ms;
    }
}

double secondInstance() {
    {
        BenchFrame b;
        auto first = b.newInstance("first");  // loads the settings, the dictionary, the first model
        b.loop().runUntilIdle();
        QDV_COUNT_FROM_HERE;
        const double start = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        auto second = b.newInstance("second");
        const double ms = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - start;
        QDV_COUNT_TO_HERE;
        return ms;
    }
}

std::string selfPath() {
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0) throw std::runtime_error("bench: /proc/self/exe unreadable");
    path.resize(static_cast<size_t>(n));
    return path;
}

double runChild(std::string_view name) {
    std::string command = "'" + selfPath() + "' --cold=";
    command += name;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("bench: no child process");
    double ms = -1;
    const int read = std::fscanf(pipe, "%lf", &ms);
    const int status = ::pclose(pipe);
    if (read != 1 || status != 0 || ms < 0) throw std::runtime_error("bench: the child case failed: " + command);
    return ms;
}

void Cold(benchmark::State& state, std::string_view name) {
    double best = std::numeric_limits<double>::max();
    try {
        for (auto _ : state) {
            const double ms = runChild(name);
            best = std::min(best, ms);
            state.SetIterationTime(ms / 1e3);
        }
        state.counters["best_ms"] = best;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// One case per child case, "Cold/NAME". Manual time: the child's CPU time, never the parent's
// wait.
const bool kRegistered = [] {
    for (const ColdCase& c : kCases)
        benchmark::RegisterBenchmark(("Cold/" + std::string(c.name)).c_str(),
                                     [name = c.name](benchmark::State& state) { Cold(state, name); })
            ->UseManualTime()
            ->Iterations(7)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

int runColdCase(std::string_view name) {
    for (const ColdCase& c : kCases) {
        if (c.name != name) continue;
        if (c.frameHeap) host::prepareProcessHeap();
        try {
            std::printf("%.6f\n", c.run());
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench: %s: %s\n", std::string(name).c_str(), e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "bench: no cold case %s\n", std::string(name).c_str());
    return 2;
}

}  // namespace bench
