/*
 * Turns coin counts into skill points and spends them on the nodes of the active skill tree.
 * RefreshSkillProgress recomputes what is earned, and AvailableSkillPoints takes off what is
 * spent. SkillLockReason holds the lock rules that learning, availability and restoring all ask.
 * The learned set, the spent points, the summed bonuses and the owned items describe the same
 * skills, so they must change together, as TryLearnSkill and RestoreSkills do. The quick buy lists
 * a goal's missing prerequisites in learnable order and learns the first of them.
 */
#include "run/GameProgressManager.h"

#include "progression/SkillCatalog.h"
#include "run/SkillDescriptions.h"
#include "run/ToolSkills.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/io/InvariantFormat.h"

#include <algorithm>

// Skill points earned from coins, the lock rules, learning with its rewards, the quick buy and the replacement of
// the learned set.

namespace velmora {

// Recomputes everything from the coin counts instead of adding to the old values, so repeated
// calls give the same result. The V12 balance counts lifetime coins, the older trees those of the
// current run. Callers that rebuild state pass false so that points already earned are not
// announced again.
void GameProgressManager::RefreshSkillProgress(bool notify) {
    const std::int32_t before = _earnedSkillPoints;
    const SkillTreeDefinition& tree = SkillTree();
    std::int32_t progress = 0;
    std::int32_t nextCost = 0;
    std::int32_t points = 0;
    if (UsesV12Balance()) {
        points = SkillCatalog::PointsAt(LifetimeCollectedCoins(), progress, nextCost);
    } else {
        points = tree.PointsAt(_collectedCoins, progress, nextCost);
    }
    _earnedSkillPoints = points + _legacySkillPointCredit;
    if (_completedVaults > 0 && !UsesV12Balance()) {
        // The older trees stop at their thresholds; a completed vault then earns a point per fixed coin cost.
        const std::int64_t over = LifetimeCollectedCoins() - TotalCoinGoal;
        // With a cost of 100 and 250 coins beyond the goal, 2 points come on top of the run budget
        // and the credit, and progress stands at 50 of 100. The cost is a divisor, so it must not
        // be 0.
        const std::int32_t cost = tree.MaximumPointCost();
        const std::int64_t earned = over / cost + tree.RunPointBudget() + _legacySkillPointCredit;
        // The cap is applied in 64 bits before the cast, so a very large lifetime count cannot
        // overflow the result.
        _earnedSkillPoints = static_cast<std::int32_t>(std::min<std::int64_t>(tree.TotalPointCost(), earned));
        progress = static_cast<std::int32_t>(over % cost);
        nextCost = cost;
    }
    _skillProgressCoins = progress;
    _nextSkillPointCost = nextCost;
    // Only a gain is announced, as the difference; a fall or no change stays silent.
    if (notify && _earnedSkillPoints > before) {
        _skillPointsEarned.Raise(_earnedSkillPoints - before);
    }
}

bool GameProgressManager::HasSkill(SkillId id) const {
    return _learnedSkills.contains(id);
}

std::int32_t GameProgressManager::AvailableSkillPoints() const {
    // The testing points are added on reading and not stored, so switching the loadout off removes
    // them at once.
    return _earnedSkillPoints + (_testingLoadoutActive ? TestingSkillPoints : 0) - _spentSkillPoints;
}

bool GameProgressManager::SkillPointsMaxed() const {
    const SkillTreeDefinition& tree = SkillTree();
    if (tree.All().empty()) {
        return true;
    }
    // Under V12, or once a vault is completed, the points themselves are compared with the cost of
    // the tree; otherwise the coins of this run decide. A tree without skills counts as maxed.
    if (UsesV12Balance() || _completedVaults > 0) {
        return _earnedSkillPoints >= tree.TotalPointCost();
    }
    return _collectedCoins >= tree.FinalPointCoins();
}

float GameProgressManager::SkillPointProgress() const {
    if (SkillPointsMaxed()) {
        return 1.0f;
    }
    // 30 coins towards a cost of 120 give 0.25. The max avoids a division by zero when no next
    // cost is set.
    const float progress =
        static_cast<float>(_skillProgressCoins) / static_cast<float>(std::max(1, _nextSkillPointCost));
    return std::clamp(progress, 0.0f, 1.0f);
}

std::string GameProgressManager::SkillName(SkillId id) const {
    const SkillDefinition* skill = SkillTree().Get(id);
    return skill != nullptr ? skill->Name() : std::to_string(ToInt(id));
}

// Reads only this skill's own exclusion, so two skills shut each other out only if each names the
// other.
bool GameProgressManager::IsExcludedByLearned(const SkillDefinition& skill) const {
    return skill.Excludes() && HasSkill(*skill.Excludes());
}

// The parent or any one connection is enough. A skill with neither gives false, so callers test
// for a parent first.
bool GameProgressManager::ParentOrConnectionLearned(const SkillDefinition& skill) const {
    if (skill.Parent() && HasSkill(*skill.Parent())) {
        return true;
    }
    return std::any_of(skill.Connections().begin(), skill.Connections().end(),
                       [this](SkillId connection) { return HasSkill(connection); });
}

bool GameProgressManager::HasFormerHandParent(SkillId id) const {
    // Hand nodes that sat under another parent before the hand branch was redrawn; saved allocations of the
    // earlier layout still count them.
    struct FormerParent {
        std::int32_t skill;
        std::int32_t parent;
    };
    constexpr FormerParent FormerParents[] = {{1002, 1001}, {1007, 1005}, {1012, 1011}, {1014, 1013}, {1016, 1015}};
    const std::int32_t number = ToInt(id);
    for (const FormerParent& former : FormerParents) {
        if (former.skill == number && Has(former.parent)) {
            return true;
        }
    }
    // Two cases the table does not cover: 1025 accepts 1024 under the V11 balance alone, and 1002
    // accepts 1007 as well as its table entry.
    return (number == 1025 && UsesV11Balance() && Has(1024)) || (number == 1002 && Has(1007));
}

std::optional<std::string> GameProgressManager::SkillLockReason(SkillId id) const {
    // The player's own purchases use the strict rules: points are counted, coin minimums apply and
    // former parents are ignored.
    return SkillLockReason(id, true, false, false);
}

// Returns the first reason that applies, or nullopt when the skill can be learned, so the order of
// the checks decides which text is shown. A learned skill also yields a reason, which stops it
// from being bought twice. The flags drop the point cost, drop the coin minimum, or let a former
// hand parent stand in for the present one.
std::optional<std::string> GameProgressManager::SkillLockReason(SkillId id, bool includePointCost,
                                                                bool preserveToolUnlock,
                                                                bool allowFormerHandParent) const {
    const SkillTreeDefinition& tree = SkillTree();
    const SkillDefinition* skill = tree.Get(id);
    if (skill == nullptr) {
        return "Unknown skill";
    }
    if (HasSkill(id)) {
        return "Learned";
    }
    if (IsExcludedByLearned(*skill)) {
        return "Locked by " + SkillName(*skill->Excludes());
    }
    for (SkillId required : skill->Requires()) {
        if (!HasSkill(required)) {
            return "Requires " + SkillName(required);
        }
    }
    // The branch root is needed even when a linked junction is learned. A skill without a parent
    // skips this block.
    if (skill->Parent()) {
        const SkillId root = tree.RootId(skill->Branch());
        if (!HasSkill(root)) {
            return "Requires " + SkillName(root);
        }
        if (!ParentOrConnectionLearned(*skill) && !(allowFormerHandParent && HasFormerHandParent(id))) {
            return "Requires " + SkillName(*skill->Parent()) +
                   (skill->Connections().empty() ? "" : " or a linked junction");
        }
    }
    if (!_testingLoadoutActive && !preserveToolUnlock) {
        const std::int64_t lifetime = LifetimeCollectedCoins();
        const std::int64_t minimum = skill->MinimumCoins();
        // A minimum of 5000 with 3800 lifetime coins reads "Collect 1,200 more coins
        // (3,800/5,000)".
        if (lifetime < minimum) {
            return engine::Invariant::Format("Collect {0:N0} more coins ({1:N0}/{2:N0})", minimum - lifetime, lifetime,
                                             minimum);
        }
    }
    if (includePointCost) {
        const std::int32_t needed = skill->Cost() - AvailableSkillPoints();
        if (needed > 0) {
            return engine::Invariant::Format("Need {0} more skill point{1}", needed, needed == 1 ? "" : "s");
        }
    }
    return std::nullopt;
}

SkillAvailability GameProgressManager::GetSkillAvailability(SkillId id) const {
    // Must come before the lock check, which would report a learned skill as locked.
    if (HasSkill(id)) {
        return SkillAvailability::Learned;
    }
    // The cost is left out here so that a lack of points shows as Unaffordable and not as Locked.
    // An unknown id yields a reason too, so the lookup below finds a skill.
    if (SkillLockReason(id, false, false, false)) {
        return SkillAvailability::Locked;
    }
    const SkillDefinition* skill = SkillTree().Get(id);
    return AvailableSkillPoints() < skill->Cost() ? SkillAvailability::Unaffordable : SkillAvailability::Affordable;
}

// Follows the tree rules of SkillLockReason but ignores coins and points, so a skill can be
// discovered long before it can be bought.
bool GameProgressManager::IsSkillDiscovered(SkillId id) const {
    const SkillTreeDefinition& tree = SkillTree();
    const SkillDefinition* skill = tree.Get(id);
    if (skill == nullptr) {
        return false;
    }
    if (HasSkill(id)) {
        return true;
    }
    if (IsExcludedByLearned(*skill) || std::any_of(skill->Requires().begin(), skill->Requires().end(),
                                                   [this](SkillId required) { return !HasSkill(required); })) {
        return false;
    }
    if (!skill->Parent()) {
        return true;
    }
    return HasSkill(tree.RootId(skill->Branch())) && ParentOrConnectionLearned(*skill);
}

bool GameProgressManager::TryLearnSkill(SkillId id) {
    const SkillDefinition* skill = SkillTree().Get(id);
    if (skill == nullptr || SkillLockReason(id, true, false, false)) {
        return false;
    }
    // The skill joins the learned set before TrackNextUpgrade runs, which relies on that to notice
    // that the pinned goal was reached. The events come last, when points and rewards are settled.
    _learnedSkills.insert(id);
    _spentSkillPoints += skill->Cost();
    ApplyLearnedReward(*skill);
    TrackNextUpgrade(*skill);
    _skillLearned.Raise(id);
    _progressChanged.Raise();
    return true;
}

void GameProgressManager::ApplyLearnedReward(const SkillDefinition& skill) {
    _descriptions->ClearCache();
    // The bonuses are summed, so this may run once per skill; a rebuild must first reset the sum,
    // as RestoreSkills does.
    _skillBonuses.Add(skill.Bonuses());
    if (skill.Reward()) {
        _ownedItems.insert(*skill.Reward());
    }
    _shovelUnlocked = _ownedItems.contains(ItemId::Shovel);
    _magnetUnlocked = _ownedItems.contains(ItemId::Magnet);
}

void GameProgressManager::TrackNextUpgrade(const SkillDefinition& learned) {
    if (_pinnedSkill) {
        // A pin that is still to be learned stays, whoever set it. A reached pin is cleared: a
        // player's choice ends there, while an automatic one moves on to the next skill.
        if (!HasSkill(*_pinnedSkill)) {
            return;
        }
        const bool chosenByPlayer = _explicitQuickBuyDestination;
        _pinnedSkill.reset();
        _explicitQuickBuyDestination = false;
        if (chosenByPlayer) {
            return;
        }
    }
    // The automatic pin follows the lane just learned; a root hands over to its centre lane.
    const std::int32_t lane = learned.Tier() != 0 ? learned.Lane() : -1;
    // The first fitting child in tree order wins. After a tier 0 skill the search wants lane -1,
    // after a later skill in lane 1 it wants lane 1; without a match nothing is pinned.
    for (const SkillDefinition& next : SkillTree().All()) {
        if (next.Parent() == learned.Id() && next.Branch() == learned.Branch() && next.Lane() == lane &&
            !HasSkill(next.Id()) && !IsExcludedByLearned(next)) {
            _pinnedSkill = next.Id();
            return;
        }
    }
}

bool GameProgressManager::SelectQuickBuy(SkillId id) {
    const SkillDefinition* skill = SkillTree().Get(id);
    // A skill that is merely locked is accepted, since SkillLearningQueue works out the steps
    // towards it. An excluded one is refused.
    if (skill == nullptr || HasSkill(id) || IsExcludedByLearned(*skill)) {
        return false;
    }
    _pinnedSkill = id;
    _explicitQuickBuyDestination = true;
    _progressChanged.Raise();
    return true;
}

// Walks depth first and appends a skill after its prerequisites. If nothing is learned and C sits
// under B, which sits under the root A, the queue becomes A, B, C.
void GameProgressManager::VisitLearningQueue(SkillId id, std::unordered_set<SkillId>& visited,
                                             std::vector<SkillId>& queue) const {
    // Marking the skill before the recursion keeps shared prerequisites from appearing twice and
    // ends the walk if prerequisites form a circle.
    if (HasSkill(id) || !visited.insert(id).second) {
        return;
    }
    const SkillTreeDefinition& tree = SkillTree();
    const SkillDefinition* skill = tree.Get(id);
    if (skill == nullptr) {
        return;
    }
    for (SkillId required : skill->Requires()) {
        VisitLearningQueue(required, visited, queue);
    }
    if (skill->Parent()) {
        VisitLearningQueue(tree.RootId(skill->Branch()), visited, queue);
        // If neither the parent nor a connection is learned, the path goes through the parent;
        // connections are not tried as a route.
        if (!ParentOrConnectionLearned(*skill)) {
            VisitLearningQueue(*skill->Parent(), visited, queue);
        }
    }
    queue.push_back(id);
}

std::vector<SkillId> GameProgressManager::SkillLearningQueue(SkillId target) const {
    std::unordered_set<SkillId> visited;
    std::vector<SkillId> queue;
    VisitLearningQueue(target, visited, queue);
    return queue;
}

std::vector<SkillId> GameProgressManager::QuickBuyQueue() const {
    return _pinnedSkill ? SkillLearningQueue(*_pinnedSkill) : std::vector<SkillId>{};
}

bool GameProgressManager::TryLearnPinnedSkill() {
    const std::vector<SkillId> queue = QuickBuyQueue();
    // Learns one step per call, and fails if that step is still locked, for instance by its coin
    // minimum or its cost.
    return !queue.empty() && TryLearnSkill(queue.front());
}

std::vector<SkillId> GameProgressManager::CaptureSkills() const {
    std::vector<SkillId> learned;
    // Walking the tree gives a fixed order that the unordered learned set does not have.
    for (const SkillDefinition& skill : SkillTree().All()) {
        if (HasSkill(skill.Id())) {
            learned.push_back(skill.Id());
        }
    }
    return learned;
}

// Also drops pending chute coins and the master grip, so a caller that wants to keep them must set
// them after this call.
void GameProgressManager::ClearSkillTimers() {
    _rushUntil = 0.0f;
    _rushReady = 0.0f;
    _bankedSinceEmpty = 0;
    _pendingChuteCoins = 0.0;
    _chuteOverdriveUntil = 0.0f;
    _chuteOverdriveReady = 0.0f;
    _cashFlowUntil = 0.0f;
    _tools->ResetMasterGrip();
    _tools->ResetHandRhythm();
    _bankedChargeUntil = 0.0f;
}

// Rebuilds the learned set from nothing, so a skill whose lock rules fail is dropped along with
// its reward. preserveToolUnlocks waives the coin minimums, and preserveOwnedAllocation waives the
// point costs and lets the credit cover them afterwards.
void GameProgressManager::RestoreSkills(std::span<const SkillId> ids, bool preserveToolUnlocks,
                                        bool preserveOwnedAllocation) {
    _descriptions->ClearCache();
    _learnedSkills.clear();
    _skillBonuses = SkillBonuses{};
    _ownedItems.clear();
    _shovelUnlocked = false;
    _magnetUnlocked = false;
    _vacuumUnlocked = false;
    _spentSkillPoints = 0;
    ClearSkillTimers();
    // The cost checks in the loop read the earned points, so these must be current before the
    // first skill is tried.
    RefreshSkillProgress(false);
    if (ids.empty()) {
        return;
    }
    const SkillTreeDefinition& tree = SkillTree();
    const std::span<const SkillDefinition> all = tree.All();
    const std::unordered_set<SkillId> wanted(ids.begin(), ids.end());
    // A skill may need a parent listed after it, so passes repeat while they still learn something.
    bool learnedAny = true;
    // Each pass that lets the loop go on has learned at least one skill, so as many passes as
    // there are skills are enough. When points are short, tree order decides which skills are
    // kept.
    for (std::size_t pass = 0; pass < all.size() && learnedAny; ++pass) {
        learnedAny = false;
        for (const SkillDefinition& skill : all) {
            if (!wanted.contains(skill.Id()) ||
                SkillLockReason(skill.Id(), !preserveOwnedAllocation, preserveToolUnlocks, tree.IsVault())) {
                continue;
            }
            _learnedSkills.insert(skill.Id());
            _spentSkillPoints += skill.Cost();
            ApplyLearnedReward(skill);
            learnedAny = true;
        }
    }
    if (preserveOwnedAllocation) {
        std::int32_t progress = 0;
        std::int32_t nextCost = 0;
        // If the kept skills cost 12 points and the coins cover 9, the credit becomes at least 3;
        // a credit of 5 stays at 5. The refresh then brings the credit into the earned points.
        const std::int32_t covered = tree.PointsAt(_collectedCoins, progress, nextCost);
        _legacySkillPointCredit = std::max(_legacySkillPointCredit, std::max(0, _spentSkillPoints - covered));
        RefreshSkillProgress(false);
    }
}

bool GameProgressManager::SetTestingLoadout(bool active) {
    if (!engine::Application::IsEditor()) {
        engine::Log::Warning("The testing loadout exists only in the editor.");
        return false;
    }
    if (_testingLoadoutActive == active) {
        return true;
    }
    _testingLoadoutActive = active;
    if (active) {
        // Switching the loadout off again does not bring these two flags back.
        _rankingEligible = false;
        _achievementsEligible = false;
    } else {
        // Without the extra points, keep only what the run's real points pay for.
        const std::vector<SkillId> learned = CaptureSkills();
        // The flag is already off here, so the testing points are gone and both costs and coin
        // minimums count again.
        RestoreSkills(learned, false, false);
        if (!IsToolUnlocked(_equippedTool)) {
            _equippedTool = ToolId::Hands;
        }
    }
    _progressChanged.Raise();
    return true;
}

// Names the first missing step in the order SkillLockReason uses: required skills, branch root,
// parent. An empty result does not mean the skill can be learned, because exclusions, coins and
// points are not looked at.
std::optional<SkillId> GameProgressManager::MissingPrerequisite(SkillId id) const {
    const SkillTreeDefinition& tree = SkillTree();
    const SkillDefinition* skill = tree.Get(id);
    if (skill == nullptr || HasSkill(id)) {
        return std::nullopt;
    }
    for (const SkillId required : skill->Requires()) {
        if (!HasSkill(required)) {
            return required;
        }
    }
    if (!skill->Parent()) {
        return std::nullopt;
    }
    const SkillId root = tree.RootId(skill->Branch());
    if (!HasSkill(root)) {
        return root;
    }
    if (!ParentOrConnectionLearned(*skill)) {
        return skill->Parent();
    }
    return std::nullopt;
}

} // namespace velmora
