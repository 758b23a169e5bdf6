#pragma once

#include "progression/SkillId.h"
#include "progression/ToolId.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

class GameProgressManager;
class SkillDefinition;

/// The texts the proficiency screens show for the skill nodes, one part of the run state
/// (`GameProgressManager::Descriptions`): a node's own description, and while it is previewed what learning it would
/// change for the current build, from the figures of the tooltip build.
class SkillDescriptions {
public:
    /// Figures of the build-dependent stat rows, by key ("gripCoins", "toolInterval", ...).
    using TooltipBuild = std::map<std::string, float, std::less<>>;

    /// The descriptions of `run`, which owns them and outlives them.
    explicit SkillDescriptions(const GameProgressManager& run) : _run(run) {}
    SkillDescriptions(const SkillDescriptions&) = delete;
    SkillDescriptions& operator=(const SkillDescriptions&) = delete;

    /// The text a proficiency screen shows for `skill`: under vault-1.2 the clear form with stat rows, under
    /// vault-1.1 a previewed node's cap notes, else the node's own description. Cached per skill and tool until
    /// the learned skills change.
    std::string SkillDescription(const SkillDefinition& skill, bool preview) const;
    /// The vault-1.2 form: the description, then for a previewed node the stat rows of its group (before and
    /// after learning it) and its bonus lines, in sections joined by a blank line.
    std::string ClearSkillDescription(const SkillDefinition& skill, bool preview) const;
    /// Appends the section of `skill`'s own bonuses, one line per non-zero bonus, when it has any.
    void AddTooltipBonuses(std::vector<std::string>& sections, const SkillDefinition& skill) const;
    /// `n` as "#,0.###" in the invariant culture.
    static std::string TooltipNumber(float n);
    /// The figures of the current build with `extra` previewed (null: none), for the tool `selected`.
    TooltipBuild CaptureTooltipBuild(const SkillDefinition* extra, ToolId selected) const;

    /// Drops the cached texts; the run calls it whenever the learned skills change.
    void ClearCache() { _cache.clear(); }

private:
    std::string CapNotes(const SkillDefinition& skill, ToolId tool) const;

    const GameProgressManager& _run;
    mutable std::map<std::pair<SkillId, ToolId>, std::string> _cache;
};

} // namespace velmora
