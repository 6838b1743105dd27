// DP-V1 transfers: one transaction of an upload through the data model (request built, answer
// decoded, rules and notifications run), and the whole upload and download of the data set
// through the runtime, the frame's communication and the simulated device. The device answers
// at once on a virtual clock, so only CPU time counts, never the bus's.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/BenchFrame.h"
#include "platform/com/Variant.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IPrivateDataModel.h"
#include "platform/runtime/Transaction.h"

namespace bench {
namespace {

struct UploadStep {
    PXKRT02::IPrivateDataElementPtr element;
    uint8_t slot = 0;
    uint8_t index = 0;
    std::vector<uint8_t> answer;
};

// Every transaction of an upload with the device's answer to it, read beforehand.
std::vector<UploadStep> uploadSteps(BenchFrame& b, const PXKRT02::IDTMContextPtr& context) {
    auto parameters = context->Parameters();
    auto model = parameters->DataModel();
    std::vector<UploadStep> steps;
    for (const auto& e : parameters->Elements()) {
        if (!e->IsUploadParam(context)) continue;
        auto request = std::make_shared<PXKRT02::Transaction>();
        if (!model->BuildTransactionRequest(context, request, false, e)) continue;
        if (!request->slotNumber() || !request->indexNumber()) continue;
        UploadStep s{e, *request->slotNumber(), *request->indexNumber(), {}};
        const auto answer = b.device()->read(s.slot, s.index);
        if (answer.errorCode != 0 || answer.lost) continue;
        s.answer = answer.data;
        steps.push_back(std::move(s));
    }
    return steps;
}

void UploadTransaction(benchmark::State& state) {
    BenchFrame b;
    auto dtm = b.newInstance("T");
    auto context = contextOf(dtm);
    auto model = context->Parameters()->DataModel();
    const auto steps = uploadSteps(b, context);
    if (steps.empty()) {
        state.SkipWithError("the model has no element to upload");
        return;
    }
    size_t next = 0;
    int64_t bytes = 0;
    for (auto _ : state) {
        const UploadStep& s = steps[next];
        next = (next + 1) % steps.size();
        auto request = std::make_shared<PXKRT02::Transaction>();
        model->BuildTransactionRequest(context, request, false, s.element);
        auto response = std::make_shared<PXKRT02::Transaction>();
        response->Slot(com::Variant(s.slot));
        response->Index(com::Variant(s.index));
        response->Data(com::Variant(s.answer));
        if (!model->ReadTransactionResponse(context, response, false, s.element, nullptr)) {
            state.SkipWithError("an answer was not taken");
            break;
        }
        bytes += static_cast<int64_t>(s.answer.size());
    }
    state.SetBytesProcessed(bytes);
    state.counters["transactions"] = static_cast<double>(steps.size());
    state.counters["elements"] = static_cast<double>(elementCount(dtm));
}
BENCHMARK(UploadTransaction)->Unit(benchmark::kMicrosecond);

// The whole data set, both ways; per_tx is the CPU time of one transaction on the whole road.
void Transfer(benchmark::State& state, bool upload) {
    BenchFrame b;
    auto dtm = b.connectedInstance("T");
    // The first transfer connects and takes the device's values; the figures are of the later ones.
    if (!b.frame().upload("T")) {
        state.SkipWithError("the first upload failed");
        return;
    }
    const int64_t before = b.bus()->transactions;
    for (auto _ : state) {
        const bool done = upload ? b.frame().upload("T") : b.frame().download("T");
        if (!done) {
            state.SkipWithError(upload ? "an upload failed" : "a download failed");
            break;
        }
    }
    const auto transactions = static_cast<double>(b.bus()->transactions - before);
    state.counters["tx"] = benchmark::Counter(transactions, benchmark::Counter::kAvgIterations);
    state.counters["per_tx"] =
        benchmark::Counter(transactions, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["elements"] = static_cast<double>(elementCount(dtm));
}
BENCHMARK_CAPTURE(Transfer, Upload, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Transfer, Download, false)->Unit(benchmark::kMillisecond);

// What a connected instance keeps of the transfers it ran: the memory that stays after N uploads
// beyond what it held after the first. Nothing the frame or the instance keeps grows with them.
void TransferHistory(benchmark::State& state) {
    const auto uploads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        BenchFrame b;
        b.connectedInstance("H");
        b.frame().upload("H");
        const ProcessMemory before = ProcessMemory::now();
        state.ResumeTiming();
        for (int i = 0; i < uploads; ++i)
            if (!b.frame().upload("H")) {
                state.SkipWithError("an upload failed");
                break;
            }
        state.PauseTiming();
        const ProcessMemory after = ProcessMemory::now();
        state.counters["kept_MB"] =
            (static_cast<double>(after.allocated) - static_cast<double>(before.allocated)) / (1024.0 * 1024.0);
        state.ResumeTiming();
    }
}
BENCHMARK(TransferHistory)->Arg(40)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
