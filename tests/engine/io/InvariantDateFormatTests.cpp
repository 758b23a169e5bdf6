#include "engine/io/InvariantFormat.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace engine {
namespace {

using std::chrono::system_clock;

// 2024-03-05 07:08:09 local time plus `milliseconds`.
system_clock::time_point LocalMoment(int hour, int milliseconds) {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = hour;
    local.tm_min = 8;
    local.tm_sec = 9;
    local.tm_isdst = -1;
    return system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(milliseconds);
}

struct DateCase {
    int hour;
    int milliseconds;
    const char* pattern;
    const char* expected;
};

class InvariantDatePatternTests : public ::testing::TestWithParam<DateCase> {};

TEST_P(InvariantDatePatternTests, FormatsLocalTime) {
    const DateCase& c = GetParam();
    EXPECT_EQ(Invariant::ToString(LocalMoment(c.hour, c.milliseconds), c.pattern), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Patterns, InvariantDatePatternTests,
                         ::testing::Values(DateCase{7, 45, "yyyy-MM-dd_HH-mm-ss-fff", "2024-03-05_07-08-09-045"},
                                           DateCase{19, 999, "yyyy-MM-dd_HH-mm-ss-fff", "2024-03-05_19-08-09-999"},
                                           DateCase{19, 0, "h:mm tt", "7:08 PM"}, DateCase{0, 0, "hh tt", "12 AM"},
                                           DateCase{7, 450, "d/M/yy H:m:s.f", "5/3/24 7:8:9.4"},
                                           DateCase{7, 0, "'Day' dd \\H HH", "Day 05 H 07"},
                                           DateCase{7, 0, "", "03/05/2024 07:08:09"}));

TEST(InvariantDateFormatTests, NamedPartsAndStandardPatternsAreMisuse) {
    EXPECT_THROW(Invariant::ToString(LocalMoment(7, 0), "ddd"), std::invalid_argument);
    EXPECT_THROW(Invariant::ToString(LocalMoment(7, 0), "MMMM"), std::invalid_argument);
    EXPECT_THROW(Invariant::ToString(LocalMoment(7, 0), "d"), std::invalid_argument);
}

struct CompositeCase {
    const char* format;
    const char* expected;
};

class InvariantCompositeTests : public ::testing::TestWithParam<CompositeCase> {};

TEST_P(InvariantCompositeTests, FillsEachItemWithItsArgument) {
    EXPECT_EQ(Invariant::Format(GetParam().format, 1234567, 2.25f, "gold", -0.5, 7u), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, InvariantCompositeTests,
                         ::testing::Values(CompositeCase{"{0} coins", "1234567 coins"},
                                           CompositeCase{"{0:N0} coins · {2}", "1,234,567 coins · gold"},
                                           CompositeCase{"{4:00}:{4:000}", "07:007"},
                                           CompositeCase{"{1:0.0}s {1:0.##} {1}", "2.3s 2.25 2.25"},
                                           CompositeCase{"{3:0.#} {3}", "-0.5 -0.5"},
                                           CompositeCase{"{{0}} {{{2}}}", "{0} {gold}"},
                                           CompositeCase{"no items", "no items"}));

TEST(InvariantCompositeTests, FormatsScreenshotNames) {
    EXPECT_EQ(Invariant::Format("shot_{0:yyyy-MM-dd_HH-mm-ss-fff}.png", LocalMoment(7, 45)),
              "shot_2024-03-05_07-08-09-045.png");
}

class InvariantMalformedCompositeTests : public ::testing::TestWithParam<const char*> {};

TEST_P(InvariantMalformedCompositeTests, IsMisuse) {
    EXPECT_THROW(Invariant::Format(GetParam(), 1), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Formats, InvariantMalformedCompositeTests,
                         ::testing::Values("{0", "{1}", "{}", "{x}", "close } alone", "{0,5}", "{-1}"));

} // namespace
} // namespace engine
