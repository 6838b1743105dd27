// Parameter documents of the whole data set and the documentation of the whole device.

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchFrame.h"
#include "host/CommandLineFrame.h"
#include "platform/fdt/IDtmDocumentation.h"
#include "platform/fdt/IDtmParameter.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/xml/Namespaces.h"

namespace bench {
namespace {

// Status bit of an element the user may not change (device-given values, revisions, states).
constexpr int32_t kWriteProtected = 0x1;

// The document without the variables of write-protected elements (revisions, serial numbers,
// states the device gives): what a user may apply. The DTM refuses such a variable from a user
// when it would change the value, and also where the value it wrote does not read back (an
// empty channel, a value in a unit of its own), so a whole document is never taken whole.
std::string writableOnly(const std::string& document, const PXKRT02::IDTMContextPtr& context) {
    xml::Document doc;
    if (!xml::loadText(doc, document)) throw std::runtime_error("the parameter document is no XML");
    for (xml::Node& variable : xml::descendants(doc, xml::schema::kDataTypes, "DtmVariable")) {
        auto element = context->Parameters()->Find(std::string(xml::attribute(variable, "", "name").value_or("")));
        if (element && (element->StatusFlags() & kWriteProtected)) variable.parent().remove_child(variable);
    }
    return xml::toString(doc);
}

size_t variableCount(const std::string& document) {
    size_t n = 0;
    for (size_t at = document.find("DtmVariable name="); at != std::string::npos;
         at = document.find("DtmVariable name=", at + 1))
        ++n;
    return n;
}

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
// and the rules run as they would for a real edit. Both hold the writable variables only, so
// every variable is taken.
void SetParameters(benchmark::State& state) {
    BenchFrame b;
    auto dtm = b.connectedInstance("D");
    auto parameters = com::query<FDT::IDtmParameter>(dtm);
    const std::string initialWhole = parameters->GetParameters("");
    if (!b.frame().upload("D")) {
        state.SkipWithError("the upload failed");
        return;
    }
    const std::string uploadedWhole = parameters->GetParameters("");
    const std::string initial = writableOnly(initialWhole, contextOf(dtm));
    const std::string uploaded = writableOnly(uploadedWhole, contextOf(dtm));
    bool turn = false;
    bool allTaken = true;
    for (auto _ : state) {
        turn = !turn;
        // False when some variable was refused: the rest are applied all the same.
        allTaken = parameters->SetParameters("", turn ? initial : uploaded) && allTaken;
    }
    state.counters["doc_bytes"] = static_cast<double>(uploaded.size());
    state.counters["whole_bytes"] = static_cast<double>(uploadedWhole.size());
    state.counters["vars"] = static_cast<double>(variableCount(uploaded));
    state.counters["whole_vars"] = static_cast<double>(variableCount(uploadedWhole));
    state.counters["all_taken"] = allTaken;
    state.SetLabel("writable variables of the whole set");
}
BENCHMARK(SetParameters)->Unit(benchmark::kMillisecond);

// Every documented page lists its own and its nested pages' parameters in the document.
void GetDocumentation(benchmark::State& state) {
    BenchFrame b;
    auto documentation = com::query<FDT::IDtmDocumentation>(b.newInstance("D"));
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (int32_t id : host::kDocumentedFunctions) bytes += documentation->GetDocumentation(functionCall(id)).size();
    }
    state.counters["doc_bytes"] = static_cast<double>(bytes);
    state.SetLabel("every documented page function, as the frame's doc command merges them");
}
BENCHMARK(GetDocumentation)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
