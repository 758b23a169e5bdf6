// A lifetime ledger of 100,000 runs with its backup and this device's recovery copy (about 3.8 MB each): opening
// it, as the menu and Continue do, and recording one run and flushing it, as every save does.
#include "run/BankingProfiles.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace velmora {
namespace {

constexpr int Runs = 100000;
const std::string Device = "0123456789abcdef0123456789abcdef";

// The guest's banking root, filled once and removed when the program ends.
struct LedgerRoot {
    LedgerRoot()
        : path(std::filesystem::temp_directory_path() / ("velmora-ledger-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
        const auto stats = BankingProfiles::OpenProfile(path, "", Device);
        for (int run = 0; run < Runs; ++run) {
            stats->Record("run-" + std::to_string(run), 1000 * run);
        }
        stats->Flush();
        // A second write leaves the backups beside the files.
        stats->Record("run-0", 1);
        stats->Flush();
    }
    ~LedgerRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

const std::filesystem::path& Root() {
    static const LedgerRoot root;
    return root.path;
}

void LedgerOpen(benchmark::State& state) {
    const std::filesystem::path& root = Root();
    for (auto _ : state) {
        const auto stats = BankingProfiles::OpenProfile(root, "", Device);
        benchmark::DoNotOptimize(stats->TotalBanked());
    }
}
BENCHMARK(LedgerOpen)->Unit(benchmark::kMillisecond);

void LedgerRecordAndFlush(benchmark::State& state) {
    const auto stats = BankingProfiles::OpenProfile(Root(), "", Device);
    std::int64_t banked = 1000000000;
    for (auto _ : state) {
        stats->Record("run-" + std::to_string(Runs / 2), ++banked);
        benchmark::DoNotOptimize(stats->Flush());
    }
}
BENCHMARK(LedgerRecordAndFlush)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
