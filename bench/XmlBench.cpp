// Loading outside documents: the parameter document of the whole data set in each encoding read,
// and documents whose names strain the namespace checks, at three sizes each (the time should
// grow as the bytes do).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "bench/BenchFrame.h"
#include "platform/fdt/IDtmParameter.h"
#include "platform/xml/Document.h"

namespace bench {
namespace {

// The DTM's own parameter document of a new instance: a plain document, as most are.
const std::string& parameterDocument() {
    static const std::string document = [] {
        BenchFrame b;
        return com::query<FDT::IDtmParameter>(b.newInstance("D"))->GetParameters("");
    }();
    return document;
}

// The code points of UTF-8 text (the writer's, so well-formed).
std::u32string codePoints(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += c;
        i += length;
    }
    return out;
}

// The parameter document declared and written in encoding: code units of width bytes after a
// byte order mark, little-endian, or Latin-1 bytes (width 1, a character past it as '?').
std::string parameterDocumentIn(std::string_view encoding, size_t width) {
    const std::string text = "<?xml version=\"1.0\" encoding=\"" + std::string(encoding) + "\"?>" + parameterDocument();
    std::string out;
    const auto unit = [&](char32_t c) {
        for (size_t k = 0; k < width; ++k) out += static_cast<char>((c >> (8 * k)) & 0xFF);
    };
    if (width > 1) unit(0xFEFF);
    for (char32_t c : codePoints(text)) {
        if (width == 1 && c > 0xFF) c = '?';
        if (width == 2 && c > 0xFFFF) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
            continue;
        }
        unit(c);
    }
    return out;
}

void load(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        xml::Document doc;
        const xml::LoadResult r = xml::loadText(doc, text);
        benchmark::DoNotOptimize(r.ok);
    }
    state.counters["doc_bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void XmlLoadParameters(benchmark::State& state) { load(state, parameterDocument()); }
BENCHMARK(XmlLoadParameters)->Unit(benchmark::kMicrosecond);

void XmlLoadParametersUtf16(benchmark::State& state) { load(state, parameterDocumentIn("UTF-16", 2)); }
BENCHMARK(XmlLoadParametersUtf16)->Unit(benchmark::kMicrosecond);

void XmlLoadParametersUtf32(benchmark::State& state) { load(state, parameterDocumentIn("UTF-32", 4)); }
BENCHMARK(XmlLoadParametersUtf32)->Unit(benchmark::kMicrosecond);

void XmlLoadParametersLatin1(benchmark::State& state) { load(state, parameterDocumentIn("ISO-8859-1", 1)); }
BENCHMARK(XmlLoadParametersLatin1)->Unit(benchmark::kMicrosecond);

// Sizes of the documents below: each four times the one before.
void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();
}

void loadSized(benchmark::State& state, const std::string& text) {
    load(state, text);
    state.SetComplexityN(static_cast<int64_t>(text.size()));
}

std::string declarations(int64_t n) {
    std::string text = "<r";
    for (int64_t k = 0; k < n; ++k) text += " xmlns:p" + std::to_string(k) + "=\"urn:" + std::to_string(k) + "\"";
    return text;
}

// n prefixes declared on one element.
void XmlLoadDeclarations(benchmark::State& state) { loadSized(state, declarations(state.range(0)) + "/>"); }
BENCHMARK(XmlLoadDeclarations)->Apply(sizes);

// The same with as many attributes, whose prefixes alternate between two of them.
void XmlLoadAlternatingPrefixes(benchmark::State& state) {
    std::string text = declarations(state.range(0));
    for (int64_t k = 0; k < state.range(0); ++k)
        text += " p" + std::to_string(k % 2) + ":a" + std::to_string(k) + "=\"\"";
    loadSized(state, text + "/>");
}
BENCHMARK(XmlLoadAlternatingPrefixes)->Apply(sizes);

// n prefixes, each with one attribute of one local name: n attributes none of which is another.
void XmlLoadOneLocalNameUnderManyPrefixes(benchmark::State& state) {
    std::string text = "<r";
    for (int64_t k = 0; k < state.range(0) / 16; ++k) {
        const std::string p = "p" + std::to_string(k);
        text += " xmlns:" + p + "=\"urn:" + std::to_string(k) + "\" " + p + ":a=\"\"";
    }
    loadSized(state, text + "/>");
}
BENCHMARK(XmlLoadOneLocalNameUnderManyPrefixes)->Apply(sizes);

}  // namespace
}  // namespace bench
