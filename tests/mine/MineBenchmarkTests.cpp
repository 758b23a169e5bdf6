/*
 * Checks that the benchmark turns on only with its own command line flag, and that its saves then
 * go to a throwaway file in the given output folder.
 */
#include "mine/MineBenchmark.h"

#include "mine/MineSceneTest.h"
#include "support/TempDir.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

class MineBenchmarkTest : public MineSceneTest {
public:
    void TearDown() override {
        // The arguments are static, so they are cleared here or the next test would start with the
        // benchmark's flag.
        engine::Application::SetCommandLineArgs({});
        MineSceneTest::TearDown();
    }

    static MineBenchmark& Created(std::vector<std::string> arguments) {
        // The arguments must be in place before the component is added, because the tests check
        // its state without running a frame.
        engine::Application::SetCommandLineArgs(std::move(arguments));
        auto& benchmark = engine::GameObject::Create("Mine level").AddComponent<MineBenchmark>();
        return benchmark;
    }

    TempDir folder;
};

TEST_F(MineBenchmarkTest, WithoutItsFlagTheBenchmarkStaysOffEvenWithAnOutputFolder) {
    MineBenchmark& benchmark = Created({"velmora", "-mineBenchmarkOutput", (folder / "out").string()});
    EXPECT_FALSE(MineBenchmark::Requested());
    EXPECT_FALSE(benchmark.Enabled());
    EXPECT_FALSE(benchmark.SaveOverride());
    EXPECT_FALSE(std::filesystem::exists(folder / "out"));
}

TEST_F(MineBenchmarkTest, WithItsFlagTheRunSavesOnlyToADisposableFileInTheOutputFolder) {
    MineBenchmark& benchmark =
        Created({"velmora", "-mineBenchmark", "-mineBenchmarkOutput", (folder / "out").string()});
    EXPECT_TRUE(MineBenchmark::Requested());
    EXPECT_TRUE(benchmark.Enabled());
    ASSERT_TRUE(benchmark.SaveOverride());
    EXPECT_EQ(*benchmark.SaveOverride(), folder / "out" / "disposable-mine-save.json");
    // The temporary folder starts without "out", so the benchmark must have created it.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "out"));
}

} // namespace
} // namespace velmora::test
