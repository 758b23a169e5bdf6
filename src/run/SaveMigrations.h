#pragma once

#include "run/GameSaveData.h"
#include "run/LevelDefinition.h"
#include "run/RestoredRun.h"

#include "progression/SkillTreeDefinition.h"

#include <string>

namespace velmora {

/// How a run save record of any version from 2 to 41 turns into today's run. Older saves lack fields that the
/// record reader fills with zeros, so every rule here is keyed to the version that introduced the field:
///
/// | version | what differs |
/// |---|---|
/// | below 3 | no bag contents |
/// | 5 and below | the retired upgrade shop is refunded |
/// | below 8 | single-precision play time only; no eligibility; the level's original board |
/// | 11 and below | money recomputed from collected, carried and spilled coins; not ranked |
/// | below 14 | no learned skills |
/// | below 15 | ids 1321..1328 dropped (vault catalogs) |
/// | from 16 | skill-point credit read |
/// | 18 and below | signature allocation converted (from the original milestones below 18) |
/// | below 19 | no achievements, no pocket bank, not ranked |
/// | from 20 | final-coin stage read as saved |
/// | from 22 | achievement mask read |
/// | from 24 | completed vaults and first completion time read |
/// | below 27 | skills restored with their owned allocation kept |
/// | from 29 | saved board name used |
/// | from 30 | achievement eligibility read as saved |
/// | from 31 | chute credit read |
/// | 33 and below | retired chute allocations dropped, a pin on one moved to 1601 |
/// | from 36 | master-grip level read |
/// | from 37 | unstuck uses read |
class SaveMigrations {
public:
    SaveMigrations() = delete;

    /// The ruleset a record restores: for the vault `VaultRulesets::ForSave`, elsewhere "vault-1.2".
    static std::string RulesetFor(const GameSaveData& data, const LevelDefinition& level);
    /// The run `data` restores to on `level`, whose run uses `tree` (the tree of `RulesetFor`). `testingLoadout` is
    /// the run's testing loadout once the record has switched it on where it asked to. Never fails: values out of
    /// range are clamped or dropped.
    static RestoredRun Migrate(const GameSaveData& data, const LevelDefinition& level, const SkillTreeDefinition& tree,
                               bool testingLoadout);
};

} // namespace velmora
