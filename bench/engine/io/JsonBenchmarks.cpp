// Reading large documents: a save-like object of about 5 MB with 100,000 members (small records and texts, as a
// save padded with fields the game does not know would hold), and a ledger-like array of 100,000 small records.
#include "engine/io/Json.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int Members = 100000;

std::string Numbered(const char* prefix, int index) {
    std::string digits = std::to_string(index);
    return prefix + std::string(6 - digits.size(), '0') + digits;
}

// Written out directly: building the object member by member would itself take time quadratic in its size.
const std::string& SaveLikeText() {
    static const std::string text = [] {
        std::string members;
        for (int member = 0; member < Members; ++member) {
            members += members.empty() ? "{\"" : ",\"";
            members += Numbered("member", member) + "\":";
            if (member % 2 == 0) {
                members += "\"" + Numbered("spilled-gold-", member) + "-xxxxx\"";
            } else {
                members += R"({"position":[1.5,2.25,-3.125],"coins":)" + std::to_string(member) + "}";
            }
        }
        return members + "}";
    }();
    return text;
}

const std::string& LedgerLikeText() {
    static const std::string text = [] {
        engine::Json runs = engine::Json::array();
        for (int run = 0; run < Members; ++run) {
            runs.push_back({{"id", Numbered("run-", run)}, {"banked", 1000000LL * run}});
        }
        return engine::JsonFields::Dump({{"version", 2}, {"ownerId", ""}, {"runs", runs}, {"checksum", ""}});
    }();
    return text;
}

void Read(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        const std::optional<engine::Json> document = engine::JsonFields::ParseObject(text);
        benchmark::DoNotOptimize(document->size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void JsonReadSaveLikeObject(benchmark::State& state) {
    Read(state, SaveLikeText());
}
BENCHMARK(JsonReadSaveLikeObject)->Unit(benchmark::kMillisecond);

void JsonReadLedgerLikeArray(benchmark::State& state) {
    Read(state, LedgerLikeText());
}
BENCHMARK(JsonReadLedgerLikeArray)->Unit(benchmark::kMillisecond);

} // namespace
