// Gzip and Base64 of a pile save string's worth of data: about 4 MB of little-endian integers, mostly small
// (stack heights and short runs) with an occasional large coin id, as the pile writes them.
#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t PileBytes = 4u << 20;

const std::vector<std::uint8_t>& PileLikeData() {
    static const std::vector<std::uint8_t> data = [] {
        std::mt19937 random(20240305);
        std::vector<std::uint8_t> bytes;
        bytes.reserve(PileBytes);
        while (bytes.size() < PileBytes) {
            const std::uint32_t value = random() % 16 == 0 ? random() % 1000000 : random() % 48;
            for (int shift = 0; shift < 32; shift += 8) {
                bytes.push_back(static_cast<std::uint8_t>(value >> shift));
            }
        }
        return bytes;
    }();
    return data;
}

void GzipCompress(benchmark::State& state) {
    const std::vector<std::uint8_t>& data = PileLikeData();
    std::size_t compressed = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> stream = engine::Gzip::Compress(data);
        compressed = stream.size();
        benchmark::DoNotOptimize(stream.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["ratio"] = static_cast<double>(data.size()) / static_cast<double>(compressed);
}
BENCHMARK(GzipCompress)->Unit(benchmark::kMillisecond);

void GzipDecompress(benchmark::State& state) {
    const std::vector<std::uint8_t> stream = engine::Gzip::Compress(PileLikeData());
    for (auto _ : state) {
        const auto data = engine::Gzip::Decompress(stream);
        benchmark::DoNotOptimize(data->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PileLikeData().size()));
}
BENCHMARK(GzipDecompress)->Unit(benchmark::kMillisecond);

void Base64Encode(benchmark::State& state) {
    const std::vector<std::uint8_t>& data = PileLikeData();
    for (auto _ : state) {
        const std::string text = engine::Base64::Encode(data);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(Base64Encode)->Unit(benchmark::kMillisecond);

void Base64Decode(benchmark::State& state) {
    const std::string text = engine::Base64::Encode(PileLikeData());
    for (auto _ : state) {
        const auto data = engine::Base64::Decode(text);
        benchmark::DoNotOptimize(data->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PileLikeData().size()));
}
BENCHMARK(Base64Decode)->Unit(benchmark::kMillisecond);

} // namespace
