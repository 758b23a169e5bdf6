// The game's start-up hooks run after the engine's, the reset rows before the preparation rows, each phase in its
// fixed order; read back from the log of a short headless run of the game.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

// Every row of the two phases, in order; rows of services that have not landed yet are simply absent from the log.
const std::vector<std::string> ResetRows{"GameInput.Reset",
                                         "MenuNavigation.Reset",
                                         "GameLocalization.ResetRuntime",
                                         "GameMusic.Reset",
                                         "GameNavigation.Reset",
                                         "LevelCatalog.Reset",
                                         "LocalizationFonts.ResetRuntime",
                                         "MenuAudio.ResetStatics",
                                         "SteamService.ResetStatics",
                                         "MobileControls.ResetStatics",
                                         "MobilePerformanceBudget.Reset"};
const std::vector<std::string> PreparationRows{"GameInput.Ensure",
                                               "GameLocalization.Initialize",
                                               "GameMusic.Bootstrap",
                                               "GranularPrototypeBenchmark.EnableBackgroundBenchmark",
                                               "MenuAudio.Bootstrap",
                                               "MenuCursor.Apply",
                                               "PresentationSettings.EnableBackgroundCallbacks",
                                               "PresentationSettings.RestoreWindowMode",
                                               "PresentationSettings.ApplyFrameRate",
                                               "SteamService.Bootstrap",
                                               "MobileControls.Install"};

std::vector<std::string> StartupLines(const std::filesystem::path& log) {
    std::vector<std::string> lines;
    std::ifstream file(log);
    const std::string marker = "[info] Start-up ";
    for (std::string line; std::getline(file, line);) {
        // Each line starts with its time stamp.
        if (const std::size_t at = line.find(marker); at != std::string::npos) {
            lines.push_back(line.substr(at + std::string("[info] ").size()));
        }
    }
    return lines;
}

// The positions of `rows` found in `lines` under `prefix`, in the rows' order.
std::vector<std::ptrdiff_t> Positions(const std::vector<std::string>& lines, const std::string& prefix,
                                      const std::vector<std::string>& rows) {
    std::vector<std::ptrdiff_t> positions;
    for (const std::string& row : rows) {
        const auto found = std::find(lines.begin(), lines.end(), prefix + row);
        if (found != lines.end()) {
            positions.push_back(found - lines.begin());
        }
    }
    return positions;
}

TEST(StartupOrder, TheGamesHooksRunInTheirTablesOrderAfterTheEnginesOwn) {
    TempDir scratch;
    const std::string command = "VELMORA_HEADLESS=1 VELMORA_DATA_DIR='" + (scratch / "data").string() +
                                "' VELMORA_CONFIG_DIR='" + (scratch / "config").string() + "' '" + VELMORA_GAME_BINARY +
                                "' -smokeFrames 2 > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::string> lines = StartupLines(scratch / "data" / "Player.log");
    ASSERT_FALSE(lines.empty());

    for (const char* row : {"Start-up reset: GameNavigation.Reset", "Start-up reset: LevelCatalog.Reset",
                            "Start-up preparation: GranularPrototypeBenchmark.EnableBackgroundBenchmark",
                            "Start-up preparation: MenuCursor.Apply",
                            "Start-up preparation: PresentationSettings.EnableBackgroundCallbacks",
                            "Start-up preparation: PresentationSettings.RestoreWindowMode",
                            "Start-up preparation: PresentationSettings.ApplyFrameRate"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), row), lines.end()) << row;
    }
    const auto reset = Positions(lines, "Start-up reset: ", ResetRows);
    const auto preparation = Positions(lines, "Start-up preparation: ", PreparationRows);
    EXPECT_TRUE(std::is_sorted(reset.begin(), reset.end()));
    EXPECT_TRUE(std::is_sorted(preparation.begin(), preparation.end()));

    const auto engineReset = std::find(lines.begin(), lines.end(), "Start-up reset: presentation services");
    const auto enginePreparation = std::find(lines.begin(), lines.end(), "Start-up preparation: coin assets");
    ASSERT_NE(engineReset, lines.end());
    ASSERT_NE(enginePreparation, lines.end());
    EXPECT_LT(engineReset - lines.begin(), reset.front());
    EXPECT_LT(enginePreparation - lines.begin(), preparation.front());
    const auto firstPreparation = std::find_if(
        lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("Start-up preparation: "); });
    EXPECT_LT(reset.back(), firstPreparation - lines.begin()) << "every reset row before any preparation row";
}

} // namespace
} // namespace velmora::test
