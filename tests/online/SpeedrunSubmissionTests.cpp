/*
 * Checks the completion record that accompanies a leaderboard time: how it is captured from a
 * finished run, written to JSON, read back and packed into detail numbers. Most tests take a valid
 * record, change one thing and compare the text of the rejection, because the first failed check
 * decides which text the player sees. Reading a saved text repeats the same checks against the
 * signed-in user, the level, the board and the submitted time.
 */
#include "online/support/OnlineTest.h"

#include "online/records/SpeedrunRanking.h"
#include "online/records/SpeedrunSubmission.h"

#include "run/LevelCatalog.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

constexpr std::uint64_t User = FakeSteamClient::DefaultUser;
constexpr const char* Board = "speedruns_vault_v1-2";

class SpeedrunSubmissionTests : public OnlineTest {
protected:
    // A failed capture is reported and an empty record is returned, so the caller never reads an
    // empty optional.
    SpeedrunSubmission Valid(double seconds = 3000.0) {
        std::optional<SpeedrunSubmission> record = SpeedrunSubmission::Capture(&CompletedVaultRun(seconds), User);
        EXPECT_TRUE(record.has_value());
        return record.value_or(SpeedrunSubmission{});
    }

    std::shared_ptr<const LevelDefinition> Vault() const { return LevelCatalog::Vault(); }

    // Returns "none" for an accepted record, so a case can compare plain strings; the record's own
    // user and level are used throughout.
    std::string Reason(const SpeedrunSubmission& record, std::string_view board = Board) {
        return record.RejectionReason(User, Vault().get(), board).value_or("none");
    }

    /// A node of the run's tree whose parent is its branch root, with nothing else required.
    const SkillDefinition& ChildOfRoot() {
        const SkillTreeDefinition& tree = *Vault()->skillTree;
        for (const SkillDefinition& skill : tree.All()) {
            // Further requirements or exclusions could reject the child for another reason. The
            // coin limit keeps it within reach of the 1,000,000 coins the valid record carries.
            if (skill.Parent() && *skill.Parent() == tree.RootId(skill.Branch()) && skill.Requires().empty() &&
                !skill.Excludes() && skill.MinimumCoins() <= 1000000) {
                return skill;
            }
        }
        // A reported failure does not end the function, so it still needs some node to return.
        ADD_FAILURE() << "the vault tree has no plain child of a branch root";
        return tree.All().front();
    }
};

// The milliseconds are compared in refused cases too, where they must be 0.
struct TimeCase {
    double seconds;
    bool converts;
    std::int32_t milliseconds;
};

TEST_F(SpeedrunSubmissionTests, TimesConvertToWholeMillisecondsRoundedUp) {
    // 0.0004 s is part of a millisecond and becomes 1. A double cannot hold 2.007 exactly, and
    // rounding up turns even a tiny excess over 2007 into 2008. 2147483.647 s is the largest time
    // that fits 32 bits; a tenth of a millisecond more is refused.
    const std::vector<TimeCase> cases{
        {0.0004, true, 1},         {2.007, true, 2008},
        {3723.004, true, 3723004}, {2147483.647, true, 2147483647},
        {2147483.6471, false, 0},  {0.0, false, 0},
        {-1.0, false, 0},          {std::numeric_limits<double>::infinity(), false, 0},
        {std::nan(""), false, 0},
    };
    for (const TimeCase& c : cases) {
        // Starting from -7 shows that the output is written even when the conversion fails.
        std::int32_t milliseconds = -7;
        EXPECT_EQ(SpeedrunRanking::TryMilliseconds(c.seconds, milliseconds), c.converts) << c.seconds;
        EXPECT_EQ(milliseconds, c.milliseconds) << c.seconds;
    }
}

TEST_F(SpeedrunSubmissionTests, ACapturedRecordPassesEveryCheckForItsOwnerAndBoard) {
    // The rounded time of 2.007 s is used on purpose: the record, its JSON and the submitted 2008
    // must all agree after the same rounding.
    const SpeedrunSubmission record = Valid(2.007);
    EXPECT_EQ(record.schema, 1);
    EXPECT_EQ(record.owner, std::to_string(User));
    EXPECT_EQ(record.runId.size(), 32u);
    EXPECT_EQ(record.build, engine::Application::Version());
    EXPECT_EQ(record.milliseconds, 2008);
    EXPECT_EQ(Reason(record), "none");
    std::optional<SpeedrunSubmission> read;
    // The record goes through text and all the checks again, as a saved one would.
    EXPECT_TRUE(SpeedrunSubmission::TryRead(record.ToJson(), User, Vault().get(), Board, 2008, read));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->runId, record.runId);
}

TEST_F(SpeedrunSubmissionTests, ARunThatIsNotCompleteOrMayNotPostGivesNoRecord) {
    auto& run = engine::GameObject::Create("Run").AddComponent<GameProgressManager>();
    // A level is set but nothing is played, so the run is not complete and gives no record.
    run.ConfigureLevel(LevelCatalog::Vault());
    EXPECT_FALSE(SpeedrunSubmission::Capture(&run, User).has_value());
    EXPECT_FALSE(SpeedrunSubmission::Capture(nullptr, User).has_value());
}

// The change is applied to an otherwise valid record, so the reason belongs to that change alone.
struct CheckCase {
    const char* what;
    std::function<void(SpeedrunSubmission&)> change;
    std::string reason;
};

TEST_F(SpeedrunSubmissionTests, EachCheckGivesItsTextAndTheFirstFailureWins) {
    const SkillTreeDefinition& tree = *Vault()->skillTree;
    const SkillId child = ChildOfRoot().Id();
    std::vector<SkillId> everything;
    for (const SkillDefinition& skill : tree.All()) {
        everything.push_back(skill.Id());
    }
    std::int32_t remainder = 0;
    std::int32_t required = 0;
    // Makes sure that all skills together cost more than 1,000,000 coins pay for; otherwise the
    // case that buys the whole tree would not fail on its points. The remainder and the required
    // amount are outputs that are not needed here.
    ASSERT_GT(tree.TotalPointCost(), tree.PointsAt(1000000, remainder, required));

    const std::vector<CheckCase> cases{
        {"owner with a leading zero", [](auto& r) { r.owner = "0" + r.owner; },
         "The completion record does not match the Steam account."},
        {"run id with hyphens", [](auto& r) { r.runId = "00112233-4455-6677-8899-aabbccddeeff"; },
         "The saved completion record is missing or inconsistent."},
        {"blank build", [](auto& r) { r.build = "   "; }, "The saved completion record is missing or inconsistent."},
        {"65-character build", [](auto& r) { r.build = std::string(65, 'b'); },
         "The saved completion record is missing or inconsistent."},
        {"schema 2 before the save version",
         [](auto& r) {
             // Schema and save version are both wrong here. The text must be the one for the
             // schema, which proves that it is checked first.
             r.schema = 2;
             r.completion.version = 40;
         },
         "The saved completion record is missing or inconsistent."},
        {"save version 40", [](auto& r) { r.completion.version = 40; },
         "The completion record uses an unsupported save version."},
        {"test loadout", [](auto& r) { r.completion.testingLoadout = true; },
         "A test loadout was used. Test runs are not eligible for leaderboards."},
        {"eligibility off", [](auto& r) { r.completion.rankingEligible = false; },
         "Leaderboard eligibility was disabled for this run."},
        {"another board in the save", [](auto& r) { r.completion.runLeaderboardName = "speedruns"; },
         "The run's skill tree or version does not match this leaderboard."},
        {"money of -1", [](auto& r) { r.completion.money = -1; },
         "The final coin delivery or banked coin totals did not pass the completion checks."},
        {"money of 1000001", [](auto& r) { r.completion.money = 1000001; },
         "The final coin delivery or banked coin totals did not pass the completion checks."},
        {"a spill", [](auto& r) { r.completion.spilledGold.push_back(SpilledGold{}); },
         "The final coin delivery or banked coin totals did not pass the completion checks."},
        {"51 unstuck uses in 3000 s", [](auto& r) { r.completion.unstuckUses = 51; },
         "The recorded completion time or unstuck penalty is invalid."},
        {"a ruleset of another board",
         [](auto& r) {
             r.completion.vaultRulesetId = "vault-1.1";
             r.completion.skillTreeId = "vault";
         },
         "The run's skill tree or version does not match this leaderboard."},
        {"skill-point credit in v1.2", [](auto& r) { r.completion.legacySkillPointCredit = 1; },
         "The run contains skill-point credit that is not allowed for this version."},
        {"more skills than the tree has",
         [&](auto& r) {
             // One more entry than the tree has nodes. The extra one is also a duplicate, yet the
             // text about the size of the list wins, so the count is checked before the contents.
             r.completion.learnedSkills = everything;
             r.completion.learnedSkills.push_back(everything.front());
         },
         "The purchased skill list is invalid."},
        {"an unknown skill", [](auto& r) { r.completion.learnedSkills = {ToSkillId(999)}; },
         "The purchased skill list contains unknown or duplicate skills."},
        {"a skill listed twice",
         [&](auto& r) {
             // The branch root is missing as well, but the duplicate is reported first, ahead of
             // the unlock path.
             r.completion.learnedSkills = {child, child};
         },
         "The purchased skill list contains unknown or duplicate skills."},
        {"every skill of the tree", [&](auto& r) { r.completion.learnedSkills = everything; },
         "More skill points were spent than this run earned."},
        {"a child without its branch root", [&](auto& r) { r.completion.learnedSkills = {child}; },
         "The purchased skills do not follow a valid unlock path."},
        {"a time 1 ms off", [](auto& r) { r.milliseconds += 1; },
         "The submitted time does not match the recorded completion time."},
    };
    for (const CheckCase& c : cases) {
        // A new record for each case keeps the changes from adding up.
        SpeedrunSubmission record = Valid();
        c.change(record);
        EXPECT_EQ(Reason(record), c.reason) << c.what;
    }
}

TEST_F(SpeedrunSubmissionTests, TheUserAndTheBoardAreCheckedToo) {
    const SpeedrunSubmission record = Valid();
    // User 0 means no signed-in account and matches no record.
    EXPECT_EQ(record.RejectionReason(0, Vault().get(), Board),
              "The completion record does not match the Steam account.");
    EXPECT_EQ(Reason(record, "speedruns_level-2"), "The run's skill tree or version does not match this leaderboard.");
    // A missing level is answered like a wrong board, and must not be dereferenced on the way to
    // that answer.
    EXPECT_EQ(record.RejectionReason(User, nullptr, Board),
              "The run's skill tree or version does not match this leaderboard.");
    SpeedrunSubmission longest = record;
    // 64 characters is the longest build text accepted; the table above refuses 65.
    longest.build = std::string(64, 'b');
    EXPECT_EQ(Reason(longest), "none");
    SpeedrunSubmission upper = record;
    // Hex digits may be upper case, although hyphens are refused.
    upper.runId = "00112233445566778899AABBCCDDEEFF";
    EXPECT_EQ(Reason(upper), "none");
}

TEST_F(SpeedrunSubmissionTests, AnUnlockPathThatNeedsASecondPassIsValid) {
    const SkillDefinition& child = ChildOfRoot();
    const SkillId root = Vault()->skillTree->RootId(child.Branch());
    SpeedrunSubmission record = Valid();
    // The child is listed before the root it depends on. The first pass can unlock only the root
    // and the second then unlocks the child, so the order of the list must not matter; one pass in
    // list order would refuse it.
    record.completion.learnedSkills = {child.Id(), root};
    EXPECT_EQ(Reason(record), "none") << "the child unlocks on the second pass";
    record.completion.learnedSkills.clear();
    EXPECT_EQ(Reason(record), "none") << "no skills: nothing spent, nothing to replay";
}

TEST_F(SpeedrunSubmissionTests, FinishedRunsOfFreeplayAndDevelopmentLevelsAreRefused) {
    EXPECT_EQ(SpeedrunSubmission::CompletionIssue(nullptr), "The completion record is unavailable.");
    GameProgressManager& run = CompletedVaultRun();
    // The counterpart of the refusals below: a first finished vault run has no issue.
    EXPECT_EQ(SpeedrunSubmission::CompletionIssue(&run), std::nullopt);

    auto& freeplay = engine::GameObject::Create("Freeplay").AddComponent<GameProgressManager>();
    freeplay.ConfigureLevel(LevelCatalog::Vault());
    GameSaveData second = CompletedVaultSave(3000.0);
    // A vault cleared earlier makes this finish a freeplay clear, even though the save is
    // otherwise complete.
    second.completedVaults = 1;
    freeplay.Restore(second);
    EXPECT_EQ(SpeedrunSubmission::CompletionIssue(&freeplay),
              "Freeplay clears do not count toward timed leaderboards.");

    auto& mine = engine::GameObject::Create("Mine").AddComponent<GameProgressManager>();
    // This run is not finished either, so the text shows that the kind of level is judged before
    // completion.
    mine.ConfigureLevel(LevelCatalog::Get("level-2"));
    EXPECT_EQ(SpeedrunSubmission::CompletionIssue(&mine), "Development levels do not count toward timed leaderboards.");
}

TEST_F(SpeedrunSubmissionTests, DetailsCarryTheTagTheRunAndTheRunIdInGuidByteOrder) {
    SpeedrunSubmission record = Valid(3000.0);
    // A fixed id with a different value in each byte makes any swapped byte visible in the last
    // four numbers.
    record.runId = "00112233445566778899aabbccddeeff";
    record.completion.unstuckUses = 2;
    const auto details = record.Details(*Vault());
    EXPECT_EQ(details[0], 0x564C5352);
    EXPECT_EQ(details[1], 1);
    EXPECT_EQ(details[2], 41);
    // The ruleset as a number: vault-1.2 gives 12, and the changes at the end of the test give 10
    // and 11.
    EXPECT_EQ(details[3], 12);
    EXPECT_EQ(details[4], 3000000);
    EXPECT_EQ(details[5], 1000000);
    EXPECT_EQ(details[6], 4);
    std::int32_t remainder = 0;
    std::int32_t required = 0;
    // Computed from the tree rather than written as a number, so a change to the point table does
    // not break the test.
    EXPECT_EQ(details[7], Vault()->skillTree->PointsAt(1000000, remainder, required));
    EXPECT_EQ(details[8], 0);
    EXPECT_EQ(details[9], 0);
    EXPECT_EQ(details[10], 2);
    // The first eight hex digits form one number and keep their order. The groups 4455 and 6677
    // are two 16-bit numbers packed with the first in the low half, which gives 0x66774455. The
    // last eight bytes are stored as they stand in the text and read with the lowest byte first,
    // so 8899aabb becomes 0xbbaa9988.
    EXPECT_EQ(details[11], 0x00112233);
    EXPECT_EQ(details[12], 0x66774455);
    // The value exceeds the largest positive 32-bit number, so the expected side is cast to the
    // same negative one.
    EXPECT_EQ(details[13], static_cast<std::int32_t>(0xbbaa9988u));
    EXPECT_EQ(details[14], static_cast<std::int32_t>(0xffeeddccu));
    record.completion.vaultRulesetId = "vault-1.0";
    EXPECT_EQ(record.Details(*Vault())[3], 10);
    record.completion.vaultRulesetId = "vault-1.1";
    EXPECT_EQ(record.Details(*Vault())[3], 11);
}

TEST_F(SpeedrunSubmissionTests, TryReadRefusesAMismatchOverlongAndHostileTextsWithoutCrashing) {
    const SpeedrunSubmission record = Valid(3000.0);
    const std::string json = record.ToJson();
    std::optional<SpeedrunSubmission> read;
    // The record says 3000000, and a difference of a single millisecond is enough to refuse it.
    EXPECT_FALSE(SpeedrunSubmission::TryRead(json, User, Vault().get(), Board, 3000001, read)) << "1 ms off";
    EXPECT_FALSE(read.has_value());

    std::string longest = json;
    // Spaces after the closing brace are valid JSON, so the text reaches the exact limit without a
    // change in its content. This needs a record shorter than the limit, because resize would
    // otherwise cut it.
    longest.resize(SpeedrunSubmission::MaximumTextLength, ' ');
    EXPECT_TRUE(SpeedrunSubmission::TryRead(longest, User, Vault().get(), Board, 3000000, read));
    EXPECT_FALSE(SpeedrunSubmission::TryRead(longest + " ", User, Vault().get(), Board, 3000000, read))
        << "65,537 characters";

    // Covers empty and non-JSON text, an array in place of an object, fields of the wrong type and
    // very deep nesting. The last two stay within the length limit, so they are not turned away
    // for their size and the parser has to survive them.
    const std::vector<std::string> hostile{
        "",
        "not json",
        "[1,2,3]",
        R"({"schema":"one","milliseconds":[],"completion":7})",
        R"({"completion":)" + std::string(30000, '[') + std::string(30000, ']') + "}",
        std::string(65536, '{'),
    };
    for (const std::string& text : hostile) {
        EXPECT_FALSE(SpeedrunSubmission::TryRead(text, User, Vault().get(), Board, 3000000, read))
            << text.substr(0, 40);
        // The accepted text above filled this variable, so a refusal has to clear it; otherwise a
        // caller could take the old record for the result.
        EXPECT_FALSE(read.has_value());
    }
}

} // namespace
} // namespace velmora::test
