/*
 * These tests pin down Regex by compiling a pattern, running it on short strings and comparing
 * match values, offsets, groups and replaced text. Two parameterised suites feed tables of cases
 * through a single body each, one for the Unicode letter class and one for replacement templates.
 * The remaining tests cover lookbehind, case folding, a callback that computes replacements, and
 * the failure paths. Those paths differ: a bad pattern throws from the constructor, while a match
 * that hits its limit logs a warning and reports no match.
 */
#include "engine/io/Regex.h"

#include "engine/core/Log.h"
#include "engine/io/InvariantFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

TEST(RegexTests, LookbehindSeesTextBeforeTheMatch) {
    const Regex price("(?<=\\$)[0-9]+");
    EXPECT_EQ(price.Match("costs $42 or 17").Value, "42");
    // Offset 8 is the "2" of 42. The character before it is "4", not "$", so that digit is
    // rejected and the search moves on to 17.
    EXPECT_EQ(price.Match("costs $42 or $17", 8).Value, "17");
    EXPECT_FALSE(price.IsMatch("costs 42"));
}

struct LetterCase {
    const char* text;
    bool allLetters;
};

class RegexLetterTests : public ::testing::TestWithParam<LetterCase> {};

TEST_P(RegexLetterTests, LetterClassCoversEveryScript) {
    // The anchors make one non-letter, such as a digit or a space, fail the whole text, and the +
    // makes the empty string fail.
    EXPECT_EQ(Regex("^\\p{L}+$").IsMatch(GetParam().text), GetParam().allLetters);
}

INSTANTIATE_TEST_SUITE_P(Scripts, RegexLetterTests,
                         ::testing::Values(LetterCase{"Vault", true}, LetterCase{"Хранилище", true},
                                           LetterCase{"金库", true}, LetterCase{"Größe", true},
                                           LetterCase{"Vault1", false}, LetterCase{"две части", false},
                                           LetterCase{"", false}));

TEST(RegexTests, IgnoreCaseFoldsBeyondAscii) {
    EXPECT_TRUE(Regex("хранилище", RegexOptions::IgnoreCase).IsMatch("ХРАНИЛИЩЕ"));
    EXPECT_FALSE(Regex("хранилище").IsMatch("ХРАНИЛИЩЕ"));
}

TEST(RegexTests, GroupsAreNumberedAndNamed) {
    // A named group also takes a number, so key is group 1, the digits are group 2 and the
    // optional x is group 3.
    const RegexMatch match = Regex("(?<key>[a-z]+)=([0-9]+)(x)?").Match("level=42");
    ASSERT_TRUE(match.Success);
    EXPECT_EQ(match.Index, 0u);
    EXPECT_EQ(match.Group("key").Value, "level");
    EXPECT_EQ(match.Group(2).Value, "42");
    // Offsets count from the start of the input: "level=" fills 0 to 5.
    EXPECT_EQ(match.Group(2).Index, 6u);
    // An optional group that took no part in the match and a name the pattern lacks both give an
    // unsuccessful group, not an exception.
    EXPECT_FALSE(match.Group(3).Success);
    EXPECT_FALSE(match.Group("missing").Success);
}

TEST(RegexTests, MatchesFindEveryOccurrenceLeftToRight) {
    const std::vector<RegexMatch> matches = Regex("[0-9]+").Matches("1 coin, 20 coins, 300 coins");
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[1].Value, "20");
    // "1 coin, " takes 8 characters and "20 coins, " another 10, so 300 starts at 18.
    EXPECT_EQ(matches[2].Index, 18u);
}

struct ReplaceCase {
    const char* pattern;
    const char* input;
    const char* replacement;
    const char* expected;
};

class RegexReplaceTests : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(RegexReplaceTests, SubstitutesGroupReferences) {
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(Regex(c.pattern).Replace(c.input, c.replacement), c.expected);
}

// Group references take the longest number that names a group: with ten groups $10 is "j", but $11
// falls back to $1 followed by a literal 1. An unknown $2 and a lone $ stay as text, and $$ gives
// one dollar. Patterns that can match nothing also match at the end of the input, so x* puts four
// dashes into "abc", and é? replaces the é and then the empty end, giving "|a||".
INSTANTIATE_TEST_SUITE_P(
    Replacements, RegexReplaceTests,
    ::testing::Values(
        ReplaceCase{"(chance)(?: increases by | \\+)([0-9.]+)%", "Grip chance increases by 5%.",
                    "$1 +$2 percentage points (when learned)", "Grip chance +5 percentage points (when learned)."},
        ReplaceCase{" \\(for example,[^)]*\\)", "Faster (for example, 2 coins) digging", "", "Faster digging"},
        ReplaceCase{"(?<word>[a-z]+)", "dig deep", "${word}!", "dig! deep!"},
        ReplaceCase{"([a-z]+)", "dig", "[$&|${1}|$$1|$2|$]", "[dig|dig|$1|$2|$]"},
        ReplaceCase{"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "abcdefghij", "$10-$11", "j-a1"},
        ReplaceCase{"x*", "abc", "-", "-a-b-c-"}, ReplaceCase{"é?", "aé", "|", "|a||"}));

TEST(RegexTests, AnEvaluatorComputesEachReplacement) {
    // Multipliers such as x1.8 become percentages, as the skill texts do it.
    const Regex multiplier("\\bx([0-9]+(?:\\.[0-9]+)?)");
    const std::string text = multiplier.Replace("Reach x1.8, speed x0.5, size x1", [](const RegexMatch& match) {
        // x1.8 gives +80 and x0.5 gives -50. The sign picks the wording and std::abs drops it from
        // the number; x1 gives 0, which counts as an increase.
        const double percent = (std::stod(match.Group(1).Value) - 1.0) * 100.0;
        return std::string(percent < 0 ? "decreases by " : "increases by ") +
               Invariant::ToString(std::abs(percent), "0.##") + "%";
    });
    EXPECT_EQ(text, "Reach increases by 80%, speed decreases by 50%, size increases by 0%");
}

TEST(RegexTests, ReachingTheMatchLimitCountsAsNoMatchAndWarns) {
    int warnings = 0;
    const Subscription subscription = Log::MessageLogged().Subscribe(
        [&](LogType type, const std::string&) { warnings += type == LogType::Warning ? 1 : 0; });
    // The nested quantifiers let a run of letters be split in exponentially many ways. The
    // trailing "!" rules out a match, so backtracking tries those splits until it passes the limit
    // of 10000.
    const Regex catastrophic("^(a+)+$", RegexOptions::None, 10000);
    const std::string input = std::string(24, 'a') + "!";
    EXPECT_FALSE(catastrophic.IsMatch(input));
    // The count is checked before Replace runs, so it covers just the one IsMatch call.
    EXPECT_EQ(warnings, 1);
    // With no match reported, Replace returns its input unchanged.
    EXPECT_EQ(catastrophic.Replace(input + " tail", "x"), input + " tail");
    EXPECT_TRUE(catastrophic.IsMatch("aaaa"));
}

TEST(RegexTests, InvalidUtf8InputNeverMatchesInsideTheBadBytes) {
    EXPECT_TRUE(Regex("b").IsMatch("a\xFF b"));
    // The literal is split before "cd" because c and d are hex digits and would otherwise be read
    // as part of the \xFE escape. The bad bytes separate two letter runs, "ab" and "cd".
    EXPECT_EQ(Regex("\\p{L}+")
                  .Matches("ab\xFF\xFE"
                           "cd")
                  .size(),
              2u);
}

TEST(RegexTests, AnInvalidPatternThrowsWithTheLibraryMessage) {
    try {
        Regex broken("(unclosed");
        // Reached when the constructor accepts the pattern; without it the test would pass though
        // nothing was thrown.
        FAIL() << "no exception";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("missing closing parenthesis"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace engine
