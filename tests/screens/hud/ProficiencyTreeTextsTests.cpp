#include "screens/hud/ProficiencyTreeTexts.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Prompt = ProficiencyTreeTexts::LearnPrompt;

TEST(ProficiencyTreeTexts, PointsLabelIsSingularOnlyForExactlyOne) {
    EXPECT_EQ(ProficiencyTreeTexts::PointsLabel(1), "1 POINT");
    EXPECT_EQ(ProficiencyTreeTexts::PointsLabel(0), "0 POINTS");
    EXPECT_EQ(ProficiencyTreeTexts::PointsLabel(12), "12 POINTS");
}

TEST(ProficiencyTreeTexts, FinalBuildCountsSpentPoints) {
    EXPECT_EQ(ProficiencyTreeTexts::SpentLabel(7), "7 POINTS SPENT");
}

TEST(ProficiencyTreeTexts, StatusLineInvitesTheLearnForEachInput) {
    EXPECT_EQ(ProficiencyTreeTexts::StatusLine(1, std::nullopt, Prompt::Click, "A"), "1 point · Click node to learn");
    EXPECT_EQ(ProficiencyTreeTexts::StatusLine(2, std::nullopt, Prompt::Phone, "A"), "2 points · 点击下方习得按钮");
    EXPECT_EQ(ProficiencyTreeTexts::StatusLine(1, std::nullopt, Prompt::Controller, "A"), "1 point · Press A to learn");
}

TEST(ProficiencyTreeTexts, ShortfallJoinsAParentReasonAndReplacesACoinReason) {
    const std::string need = "Need 3 more proficiency points";
    const auto joined = ProficiencyTreeTexts::LockReason("Requires Steady Grip", need);
    EXPECT_EQ(ProficiencyTreeTexts::StatusLine(2, joined, Prompt::Click, "A"),
              "2 points · Requires Steady Grip\nNeed 3 more proficiency points");
    EXPECT_EQ(ProficiencyTreeTexts::LockReason("Collect 500 coins", need), need);
    EXPECT_EQ(ProficiencyTreeTexts::LockReason(std::nullopt, need), need);
    EXPECT_EQ(ProficiencyTreeTexts::LockReason("Requires Steady Grip", std::nullopt), "Requires Steady Grip");
}

} // namespace
} // namespace velmora
