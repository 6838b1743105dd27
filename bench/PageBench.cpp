// The pages of the GUI functions: opening and releasing each one with its nested pages and
// bindings, a cyclic tick of the pages that refresh, a language switch of an open page, and the
// memory an open page holds. Pages come from the loaded library as the frame's page command
// opens them; the simulated device answers their reads at once.

#include <benchmark/benchmark.h>

#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "bench/BenchFrame.h"
#include "bench/PageHost.h"
#include "platform/ui/Driver.h"

namespace bench {
namespace {

constexpr int32_t kTransactionMonitor = 80;
// The cycle's default interval: one tick of a refreshing page.
constexpr int64_t kCycleMs = 4000;
constexpr int32_t kEnglish = 1033;
constexpr int32_t kGerman = 1031;

// A connected instance of a bench frame with its page host; for the transaction monitor the
// settings of a library folder of the bench's own offer the developer functions.
struct PageBench {
    explicit PageBench(int32_t functionId, bool connected = true) {
        if (functionId == kTransactionMonitor) developer.emplace();
        dtm = connected ? b.connectedInstance("P") : b.newInstance("P");
        b.loop().runUntilIdle();
        host.emplace(b, dtm, "P");
    }
    // False (and the case skipped with the reason) when the DTM does not offer the function.
    bool offered(benchmark::State& state, int32_t functionId) const {
        if (host->offered(functionId)) return true;
        state.SkipWithError(functionId == kTransactionMonitor
                                ? "function 80 not offered: the settings need [Advanced] DTMFeatures=DTMDeveloper"
                                : "the DTM does not offer the function");
        return false;
    }

    BenchFrame b;
    std::optional<DeveloperLibraryFolder> developer;
    std::shared_ptr<FDT::IDtm> dtm;
    std::optional<PageHost> host;
};

// One case per GUI function of the DTM.
void EveryFunction(benchmark::internal::Benchmark* b) {
    b->ArgName("function");
    for (int64_t id : {10, 20, 31, 32, 33, 34, 40, 50, 60, 65, 70, 80, 90, 110}) b->Arg(id);
}

// Open (with every nested page and binding, and the reads the page starts with) and release.
// open_ms is the opening alone, tx the device transactions of one open.
void PageOpen(benchmark::State& state) {
    const auto id = static_cast<int32_t>(state.range(0));
    PageBench p(id);
    if (!p.offered(state, id)) return;
    try {
        // The first page of the process also loads what pages share.
        double start = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        PageHost::Page page = p.host->open(id);
        const double first = cpuMs(CLOCK_THREAD_CPUTIME_ID) - start;
        state.SetLabel(page.view->className());
        p.host->release(page);
        double opening = 0;
        const int64_t tx = p.b.bus()->transactions;
        for (auto _ : state) {
            start = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            page = p.host->open(id);
            opening += cpuMs(CLOCK_THREAD_CPUTIME_ID) - start;
            p.host->release(page);
        }
        if (p.host->anyRegistered()) state.SkipWithError("pages stay registered after the release");
        state.counters["first_ms"] = first;
        state.counters["open_ms"] = opening / static_cast<double>(state.iterations());
        state.counters["tx"] =
            static_cast<double>(p.b.bus()->transactions - tx) / static_cast<double>(state.iterations());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(PageOpen)->Apply(EveryFunction)->Unit(benchmark::kMillisecond);

// The profile view opened with the transducer block's tab shown (its page of 81 rows in place of
// the physical block's), then released.
void PageOpenProfileTransducer(benchmark::State& state) {
    constexpr int32_t kProfileView = 70;
    PageBench p(kProfileView);
    if (!p.offered(state, kProfileView)) return;
    try {
        for (auto _ : state) {
            PageHost::Page page = p.host->open(kProfileView);
            ui::Driver driver(page.view);
            if (!driver.selectTab("TabStrip", "ctlProfilTBFlowCoriolis")) {
                state.SkipWithError("the profile view has no transducer tab");
                break;
            }
            p.b.loop().runUntilIdle();
            p.host->release(page);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(PageOpenProfileTransducer)->Unit(benchmark::kMillisecond);

// One tick of the page's cycle: the reads handed to the device, the answers, the page's refresh.
void PageTick(benchmark::State& state) {
    const auto id = static_cast<int32_t>(state.range(0));
    PageBench p(id);
    if (!p.offered(state, id)) return;
    try {
        PageHost::Page page = p.host->open(id);
        state.SetLabel(page.view->className());
        p.b.loop().advance(kCycleMs);  // the first tick of the cycle stays out
        const int64_t tx = p.b.bus()->transactions;
        for (auto _ : state) p.b.loop().advance(kCycleMs);
        const int64_t asked = p.b.bus()->transactions - tx;
        p.host->release(page);
        if (asked == 0) {
            state.SkipWithError("the page's cycle asked nothing of the device");
            return;
        }
        state.counters["tx"] = static_cast<double>(asked) / static_cast<double>(state.iterations());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(PageTick)->ArgName("function")->Arg(31)->Arg(50)->Unit(benchmark::kMillisecond);

// English and German by turns while the offline parameter page is open.
void PageLanguage(benchmark::State& state) {
    constexpr int32_t kOffline = 10;
    PageBench p(kOffline, false);
    if (!p.offered(state, kOffline)) return;
    try {
        PageHost::Page page = p.host->open(kOffline);
        bool german = false;
        bool all = true;
        for (auto _ : state) {
            german = !german;
            all = p.dtm->SetLanguage(german ? kGerman : kEnglish) && all;
            p.b.loop().runUntilIdle();
        }
        p.host->release(page);
        if (!all) state.SkipWithError("the DTM refused a language");
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(PageLanguage)->Unit(benchmark::kMillisecond);

// Growth of the allocated memory while the page is open, and what stays after its release.
void PageMemory(benchmark::State& state) {
    const auto id = static_cast<int32_t>(state.range(0));
    PageBench p(id);
    if (!p.offered(state, id)) return;
    try {
        // Once before, so that what the first page of the process loads stays out.
        PageHost::Page page = p.host->open(id);
        state.SetLabel(page.view->className());
        p.host->release(page);
        for (auto _ : state) {
            state.PauseTiming();
            const ProcessMemory before = ProcessMemory::now();
            state.ResumeTiming();
            page = p.host->open(id);
            state.PauseTiming();
            const ProcessMemory open = ProcessMemory::now();
            p.host->release(page);
            const ProcessMemory after = ProcessMemory::now();
            state.counters["KB_open"] =
                (static_cast<double>(open.allocated) - static_cast<double>(before.allocated)) / 1024.0;
            state.counters["KB_kept"] =
                (static_cast<double>(after.allocated) - static_cast<double>(before.allocated)) / 1024.0;
            state.ResumeTiming();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(PageMemory)->Apply(EveryFunction)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
