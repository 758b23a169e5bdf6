/*
 * Checks that one command line flag lets the application keep running in the background.
 */
#include "scenes/GranularPrototypeBenchmark.h"

#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {
namespace {

class GranularPrototypeBenchmarkTest : public ::testing::Test {
protected:
    // The arguments and the flag are static and would otherwise reach later tests.
    void TearDown() override {
        engine::Application::SetCommandLineArgs({});
        engine::Application::SetRunInBackground(false);
    }

    // Clears the flag first, so a true result can only come from EnableBackgroundBenchmark.
    static bool RunsInBackgroundWith(std::vector<std::string> arguments) {
        engine::Application::SetRunInBackground(false);
        engine::Application::SetCommandLineArgs(std::move(arguments));
        GranularPrototypeBenchmark::EnableBackgroundBenchmark();
        return engine::Application::RunInBackground();
    }
};

TEST_F(GranularPrototypeBenchmarkTest, TheBenchmarksFlagKeepsTheApplicationRunningWithoutFocus) {
    EXPECT_TRUE(RunsInBackgroundWith({"velmora", "-granularBenchmark"}));
    EXPECT_FALSE(RunsInBackgroundWith({"velmora"}));
    // One extra letter must fail, so the argument is matched whole and not by its beginning.
    EXPECT_FALSE(RunsInBackgroundWith({"velmora", "-granularBenchmarks"}));
}

} // namespace
} // namespace velmora::test
