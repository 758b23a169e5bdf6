// The game's executable started as its own process, headless, into a new game in the vault.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

struct GameRun {
    int exitCode = -1;
    std::vector<std::string> problems; // the warning and error lines of Player.log, time stamps cut off
    std::string output;                // what it wrote to stdout and stderr
};

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `binary` headless with fresh data and config folders under `scratch` into a new game for a few frames;
// `resources` is the resource search list, or empty to let the game find its own. A run that hangs is stopped after
// a minute.
GameRun RunNewGame(const std::filesystem::path& binary, const TempDir& scratch, const std::string& resources) {
    const std::filesystem::path data = scratch / "data";
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(scratch / "config");
    const std::string environment =
        resources.empty() ? "env -u VELMORA_RESOURCES_DIR" : "env VELMORA_RESOURCES_DIR='" + resources + "'";
    const std::string command = environment + " VELMORA_HEADLESS=1 VELMORA_DATA_DIR=" + Quoted(data) +
                                " VELMORA_CONFIG_DIR=" + Quoted(scratch / "config") + " timeout 60 " + Quoted(binary) +
                                " -smokeNewGame -smokeFrames 3 > " + Quoted(scratch / "output.txt") + " 2>&1";
    const int status = std::system(command.c_str());
    GameRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = ReadAll(scratch / "output.txt");
    std::ifstream log(data / "Player.log");
    for (std::string line; std::getline(log, line);) {
        for (const char* kind : {"[warning] ", "[error] "}) {
            if (const std::size_t at = line.find(kind); at != std::string::npos) {
                run.problems.push_back(line.substr(at));
            }
        }
    }
    return run;
}

// What the game logs when it runs from its own build tree, where it has always found everything.
const GameRun& InPlaceRun() {
    static TempDir scratch;
    static const GameRun run = RunNewGame(VELMORA_GAME_BINARY, scratch, "");
    return run;
}

TEST(GameBinary, CopiedOutOfItsBuildTreeItLoadsTheVaultWithEveryResource) {
    ASSERT_EQ(InPlaceRun().exitCode, 0) << InPlaceRun().output;
    TempDir scratch;
    const std::filesystem::path copy = scratch / "elsewhere" / "velmora";
    std::filesystem::create_directories(copy.parent_path());
    // A second name for the same file is a copy to the game, which knows itself by the path it was started from.
    std::error_code linking;
    std::filesystem::create_hard_link(VELMORA_GAME_BINARY, copy, linking);
    if (linking) {
        std::filesystem::copy_file(VELMORA_GAME_BINARY, copy);
    }

    const GameRun run = RunNewGame(copy, scratch, "");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.problems, InPlaceRun().problems) << "the copy warns about nothing the build tree's game does not";
}

TEST(GameBinary, InstalledUnderAPrefixItLoadsTheVaultFromTheInstalledResourcesAlone) {
    ASSERT_EQ(InPlaceRun().exitCode, 0) << InPlaceRun().output;
    TempDir scratch;
    const std::filesystem::path prefix = scratch / "prefix";
    // Stripped, the installed game is a tenth of the build's with its debugging information.
    const std::string install = std::string("'") + VELMORA_CMAKE + "' --install '" + VELMORA_BUILD_DIR +
                                "' --strip --prefix " + Quoted(prefix) + " > " + Quoted(scratch / "install.txt") +
                                " 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << ReadAll(scratch / "install.txt");
    const std::filesystem::path game = prefix / VELMORA_INSTALL_BINDIR / "velmora";

    const GameRun run = RunNewGame(game, scratch, "");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.problems, InPlaceRun().problems) << "the installed game warns about nothing the build's does not";

    // Without its installed shaders the game names no other folder: it never borrows from the build machine.
    std::filesystem::remove_all(prefix / VELMORA_INSTALL_RESOURCES_DIR / "Shaders");
    const GameRun bare = RunNewGame(game, scratch, "");
    EXPECT_NE(bare.exitCode, 0) << bare.output;
    const std::string missing = "[warning] Shader not found: Velmora/Lit (searched the resource folders " +
                                (prefix / VELMORA_INSTALL_RESOURCES_DIR).string() + ")";
    EXPECT_EQ(std::count(bare.problems.begin(), bare.problems.end(), missing), 1) << bare.output;
}

TEST(GameBinary, AResourceFolderWithoutShadersEndsANewGameWithAnErrorNamingTheShaderOnce) {
    TempDir scratch;
    const std::filesystem::path resources = scratch / "Resources";
    std::filesystem::create_directories(resources);
    for (const auto& entry : std::filesystem::directory_iterator(VELMORA_SOURCE_RESOURCES)) {
        if (entry.path().filename() != "Shaders") {
            std::filesystem::create_directory_symlink(entry.path(), resources / entry.path().filename());
        }
    }
    const std::string roots = std::string(VELMORA_BUILD_DIR) + "/Resources:" + resources.string();

    const GameRun run = RunNewGame(VELMORA_GAME_BINARY, scratch, roots);
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.exitCode, 124) << "stopped by the minute's time-out instead of ending by itself";
    const std::string missing = "[warning] Shader not found: Velmora/Lit (searched the resource folders " +
                                std::string(VELMORA_BUILD_DIR) + "/Resources, " + resources.string() + ")";
    EXPECT_EQ(std::count(run.problems.begin(), run.problems.end(), missing), 1) << run.output;
    const auto stop = std::find_if(run.problems.begin(), run.problems.end(), [](const std::string& line) {
        return line.starts_with("[error] Velmora stops: the scene ") &&
               line.find("could not be built") != std::string::npos;
    });
    EXPECT_NE(stop, run.problems.end()) << run.output;
}

} // namespace
} // namespace velmora::test
