#include "engine/core/Log.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

// Each case writes its own data folder's log, with the standard error stream held back.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previousData = std::getenv("VELMORA_DATA_DIR");
        setenv("VELMORA_DATA_DIR", _data.Path().c_str(), 1);
        _stderr = std::cerr.rdbuf(_discarded.rdbuf());
        engine::Log::Reset();
    }
    void TearDown() override {
        engine::Log::Reset();
        std::cerr.rdbuf(_stderr);
        setenv("VELMORA_DATA_DIR", _previousData.c_str(), 1);
    }

    std::vector<std::string> Lines(const char* file) const {
        std::vector<std::string> lines;
        std::ifstream in(_data / file);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    TempDir _data;
    std::string _previousData;
    std::ostringstream _discarded;
    std::streambuf* _stderr = nullptr;
};

// "2026-12-28 09:30:12.345 " before every line.
const std::string Stamp = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )";

TEST_F(LogTest, EachStartKeepsThePreviousStartsLogAsideAndBeginsWithAStampedHeader) {
    std::ofstream(_data / "Player.log") << "a line of an older start\n";
    engine::Log::Info("first start");
    engine::Log::Warning("a warning");
    engine::Log::Error("an error");

    EXPECT_EQ(Lines("Player-prev.log"), std::vector<std::string>{"a line of an older start"});
    const std::vector<std::string> first = Lines("Player.log");
    ASSERT_EQ(first.size(), 4u);
    const std::regex header(Stamp + R"(\[info\] Velmora )" + VELMORA_EXPECTED_VERSION +
                            R"( started on \d{4}-\d\d-\d\d at \d\d:\d\d:\d\d [+-]\d{4})");
    EXPECT_TRUE(std::regex_match(first[0], header)) << first[0];
    EXPECT_TRUE(std::regex_match(first[1], std::regex(Stamp + R"(\[info\] first start)"))) << first[1];
    EXPECT_TRUE(std::regex_match(first[2], std::regex(Stamp + R"(\[warning\] a warning)"))) << first[2];
    EXPECT_TRUE(std::regex_match(first[3], std::regex(Stamp + R"(\[error\] an error)"))) << first[3];

    engine::Log::Reset();
    engine::Log::Info("second start");
    EXPECT_EQ(Lines("Player-prev.log"), first) << "only the last start's log is kept";
    const std::vector<std::string> second = Lines("Player.log");
    ASSERT_EQ(second.size(), 2u);
    EXPECT_TRUE(std::regex_match(second[0], header)) << second[0];
    EXPECT_TRUE(second[1].ends_with("[info] second start")) << second[1];
}

TEST_F(LogTest, AStartsFileStopsTakingLinesAtItsSizeLimitAndSaysSo) {
    // Lines of several lengths meet the limit at different offsets; none may carry the file past it.
    for (const std::size_t length : {1000u, 333u, 4096u}) {
        engine::Log::Reset();
        const std::string line(length, 'x');
        for (std::uintmax_t written = 0; written < engine::Log::MaxFileBytes + 8 * length; written += length) {
            engine::Log::Info(line);
        }
        EXPECT_LE(std::filesystem::file_size(_data / "Player.log"), engine::Log::MaxFileBytes) << length;
        const std::vector<std::string> lines = Lines("Player.log");
        ASSERT_FALSE(lines.empty());
        const std::string full = "[warning] The log has reached its size limit; further lines go to the standard "
                                 "error stream only.";
        EXPECT_TRUE(lines.back().ends_with(full)) << lines.back();
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& kept) { return kept.ends_with(full); }), 1)
            << length;
    }
    EXPECT_NE(_discarded.str().rfind(std::string(4096, 'x')), std::string::npos)
        << "the standard error stream still takes every line";
}

} // namespace
} // namespace velmora::test
