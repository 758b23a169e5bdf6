/*
 * Decides whether a finished run may go to a timed board and words the reason when it may not.
 * RejectionReason checks the record around the save (owner, id, build, time), and the private
 * CompletionIssue checks the save itself. The public CompletionIssue runs those same save checks
 * on the live run for the results screen. The checks run from general to specific and stop at the
 * first failure; later ones rely on earlier ones, for example on a non-null level and on skills
 * known to the tree.
 */
#include "online/records/SpeedrunSubmission.h"

#include "online/records/LeaderboardEligibility.h"
#include "online/records/SpeedrunRanking.h"

#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"
#include "run/VaultRulesets.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <unordered_set>

namespace velmora {
namespace {

constexpr const char* TreeMismatch = "The run's skill tree or version does not match this leaderboard.";
constexpr const char* InconsistentRecord = "The saved completion record is missing or inconsistent.";
constexpr const char* BadUnlockPath = "The purchased skills do not follow a valid unlock path.";

bool Blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// The length must match exactly, so separators or braces in an id make it fail.
bool HexDigits(std::string_view text, std::size_t count) {
    return text.size() == count &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The vault's older rulesets bring their own trees, and everything else uses the level's tree. The
// result may be null, which the caller has to test.
const SkillTreeDefinition* RunTree(const GameSaveData& data, const LevelDefinition& level) {
    if (level.id == "vault" && data.vaultRulesetId == VaultRulesets::V10) {
        return &SkillTreeDefinition::LegacyVault();
    }
    if (level.id == "vault" && data.vaultRulesetId == VaultRulesets::V11) {
        return &SkillTreeDefinition::V11Vault();
    }
    return level.skillTree.get();
}

/// Replays the learned skills of a "vault-1.2" run in passes until no skill unlocks: a skill unlocks once its
/// coin threshold, exclusion, requirements, parent (or a junction partner) and branch root allow it.
bool FollowsUnlockPath(const GameSaveData& data, const SkillTreeDefinition& tree) {
    // The full learned set serves the exclusion test, while `unlocked` holds only what the replay
    // has reached so far.
    const std::set<SkillId> learned(data.learnedSkills.begin(), data.learnedSkills.end());
    std::unordered_set<SkillId> unlocked;
    bool progress = true;
    // The order of the saved list does not matter. If a child stands before its root, the first
    // pass unlocks the root, the second the child, and a third finds nothing new and ends the
    // loop. Each repeated pass follows at least one insertion, so the loop ends.
    while (progress) {
        progress = false;
        for (SkillId id : data.learnedSkills) {
            if (unlocked.contains(id)) {
                continue;
            }
            // Dereferenced without a test: CompletionIssue has already refused ids that the tree
            // does not know.
            const SkillDefinition& skill = *tree.Get(id);
            // Too few coins or an excluded partner fails the whole run at once, because no later
            // pass could change either.
            if (data.collectedCoins < skill.MinimumCoins()) {
                return false;
            }
            if (skill.Excludes() && learned.contains(*skill.Excludes())) {
                return false;
            }
            const auto isUnlocked = [&](SkillId other) { return unlocked.contains(other); };
            const bool requirements = std::all_of(skill.Requires().begin(), skill.Requires().end(), isUnlocked);
            bool reachable = true;
            if (skill.Parent()) {
                // Being next to an unlocked skill is not enough, as the root of the skill's branch
                // must be unlocked too. A skill without a parent skips both tests and needs only
                // its requirements.
                const bool linked = isUnlocked(*skill.Parent()) ||
                                    std::any_of(skill.Connections().begin(), skill.Connections().end(), isUnlocked);
                reachable = linked && isUnlocked(tree.RootId(skill.Branch()));
            }
            if (reachable && requirements) {
                unlocked.insert(id);
                progress = true;
            }
        }
    }
    // Skills that wait on something never learned, or only on each other, stay out of the set and
    // make the counts differ. The comparison relies on a list without duplicates.
    return unlocked.size() == data.learnedSkills.size();
}

} // namespace

std::optional<std::string> SpeedrunSubmission::RejectionReason(std::uint64_t user, const LevelDefinition* level,
                                                               std::string_view board) const {
    // Comparing with the decimal text also enforces its form: for user 42, an owner of "0042" is
    // refused.
    if (user == 0 || owner != std::to_string(user)) {
        return "The completion record does not match the Steam account.";
    }
    if (schema != Schema || !HexDigits(runId, 32) || build.empty() || Blank(build) || build.size() > 64) {
        return InconsistentRecord;
    }
    // The save is checked before the time, so its more specific message wins when both would fail.
    if (std::optional<std::string> issue = CompletionIssue(completion, level, board)) {
        return issue;
    }
    std::int32_t converted = 0;
    // Converts the exact time with the function Capture used, so both round alike. An exact time
    // of 61.2345 s must come with 61,235 ms.
    if (!SpeedrunRanking::TryMilliseconds(completion.exactPlayTimeSeconds, converted) || converted != milliseconds) {
        return "The submitted time does not match the recorded completion time.";
    }
    return std::nullopt;
}

// Freeplay and prototype levels are caught early for their own wording. A null level passes on to
// the private overload, which refuses it through CanUploadToBoard.
std::optional<std::string> SpeedrunSubmission::CompletionIssue(GameProgressManager* progress) {
    if (progress == nullptr) {
        return "The completion record is unavailable.";
    }
    if (progress->IsFreeplay()) {
        return "Freeplay clears do not count toward timed leaderboards.";
    }
    const LevelDefinition* level = progress->Level();
    if (level != nullptr && level->prototype) {
        return "Development levels do not count toward timed leaderboards.";
    }
    return CompletionIssue(progress->Capture(""), level, progress->RunLeaderboardName());
}

std::optional<std::string> SpeedrunSubmission::CompletionIssue(const GameSaveData& data, const LevelDefinition* level,
                                                               std::string_view board) {
    if (data.version != GameSaveData::CurrentVersion) {
        return "The completion record uses an unsupported save version.";
    }
    if (data.testingLoadout) {
        return "A test loadout was used. Test runs are not eligible for leaderboards.";
    }
    if (!data.rankingEligible) {
        return "Leaderboard eligibility was disabled for this run.";
    }
    // CanUploadToBoard must stay first: it is false for a null level, and the tests after it read
    // through the pointer.
    if (!LeaderboardEligibility::CanUploadToBoard(level, board) || !LevelCatalog::MatchesSave(&data, level) ||
        data.levelId != level->id || data.runLeaderboardName != board) {
        return TreeMismatch;
    }
    // A full delivery means that the goal was collected exactly and that nothing is still carried,
    // trapped or spilled. Money may be anything from 0 up to the goal.
    if (data.completedVaults != 0 || data.collectedCoins != GameProgressManager::TotalCoinGoal ||
        data.finalCoinStage != FinalCoinStage::Delivered || data.carriedCoins != 0 || data.trapCoins != 0 ||
        !data.spilledGold.empty() || data.money < 0 || data.money > GameProgressManager::TotalCoinGoal) {
        return "The final coin delivery or banked coin totals did not pass the completion checks.";
    }
    // Only whether the time converts matters here. The value is dropped, and RejectionReason does
    // the comparison.
    std::int32_t milliseconds = 0;
    if (!GameProgressManager::ValidUnstuckPenalty(data) ||
        !SpeedrunRanking::TryMilliseconds(data.exactPlayTimeSeconds, milliseconds)) {
        return "The recorded completion time or unstuck penalty is invalid.";
    }
    // Ruleset, board and tree id must name the same version, so a run of one ruleset cannot post
    // to the board of another.
    if (level->id == "vault" &&
        (!VaultRulesets::IsKnown(data.vaultRulesetId) || VaultRulesets::Board(data.vaultRulesetId) != board ||
         data.skillTreeId != VaultRulesets::TreeId(data.vaultRulesetId))) {
        return TreeMismatch;
    }
    const SkillTreeDefinition* tree = RunTree(data, *level);
    if (tree == nullptr) {
        return TreeMismatch;
    }
    // Runs of the default ruleset may carry no legacy credit. Others may carry up to the cost of
    // the whole tree.
    const bool current = data.vaultRulesetId == VaultRulesets::Default;
    if (data.legacySkillPointCredit < 0 || data.legacySkillPointCredit > tree->TotalPointCost() ||
        (current && data.legacySkillPointCredit != 0)) {
        return "The run contains skill-point credit that is not allowed for this version.";
    }
    if (data.learnedSkills.size() > tree->All().size()) {
        return "The purchased skill list is invalid.";
    }
    std::set<SkillId> seen;
    std::int64_t spent = 0;
    for (SkillId id : data.learnedSkills) {
        const SkillDefinition* skill = tree->Get(id);
        // insert reports false for an id already seen, so a skill listed twice is refused and not
        // merely counted twice.
        if (skill == nullptr || !seen.insert(id).second) {
            return "The purchased skill list contains unknown or duplicate skills.";
        }
        spent += skill->Cost();
    }
    std::int32_t remainder = 0;
    std::int32_t required = 0;
    // The points are widened to 64 bits before the credit is added, so the sum cannot overflow.
    // With 20 points earned and a credit of 2, spending 22 passes and 23 fails.
    if (static_cast<std::int64_t>(tree->PointsAt(data.collectedCoins, remainder, required)) +
            data.legacySkillPointCredit <
        spent) {
        return "More skill points were spent than this run earned.";
    }
    // The unlock path is replayed for the default ruleset only, so runs of other rulesets are
    // accepted at this point.
    if (!current) {
        return std::nullopt;
    }
    // Comes after the loop above, which established that the ids are known and unique, as the
    // replay requires.
    if (!FollowsUnlockPath(data, *tree)) {
        return BadUnlockPath;
    }
    return std::nullopt;
}

} // namespace velmora
