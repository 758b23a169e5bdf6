/*
 * Builds the text for one skill node, either as its plain description, with short cap notes, or in
 * sections of stat rows. For stat rows, RowGroup chooses keys by node id and ClearSkillDescription
 * looks them up in two maps from CaptureTooltipBuild, one without and one with the previewed
 * skill. CapNotes instead compares two tool rows from ApplyToolSkills. Finished previews of both
 * forms go into one cache keyed by skill and tool, which const methods fill, so it must be cleared
 * once learned skills change.
 */
#include "run/SkillDescriptions.h"

#include "run/BaseToolRows.h"
#include "run/GameProgressManager.h"
#include "run/RunSkillNodes.h"
#include "run/ToolSkills.h"

#include "progression/SkillCatalog.h"
#include "progression/SkillDefinition.h"

#include "engine/io/InvariantFormat.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

// The description texts of the proficiency screens: the node's own text, extended while it is previewed with what
// learning it would change for the current build.

namespace velmora {

namespace Node = RunSkillNodes;

namespace {

constexpr std::string_view Arrow = " \u2192 ";

// A stat row of a clear description, or a fixed note when `key` is empty.
struct Line {
    // Names an entry of the TooltipBuild map. A key without an entry makes the lookup in
    // ClearSkillDescription throw, so a new row needs a figure in CaptureTooltipBuild too.
    std::string_view key;
    std::string_view label;
    std::string_view unit;
    // A row with false here is left out of a comparison when both printed figures are equal; a row
    // with true stays even when nothing changes.
    bool always;
};

Line Note(std::string_view text) {
    return {{}, text, {}, true};
}

bool In(std::int32_t id, std::initializer_list<std::int32_t> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Membership does two jobs: it selects the grip rows in RowGroup, and it makes
// ClearSkillDescription use the Hands figures whatever tool is equipped.
bool IsGripNode(std::int32_t id) {
    return In(id, {1021, 1023, 1026, 1027, 1028, 10215, 10219, 30021, 30022, 30023});
}

bool IsSlamNode(std::int32_t id) {
    return In(id, {1412, 1414, 1416, 30411, 30412});
}

bool IsPulseNode(std::int32_t id) {
    return In(id, {1522, 1524, 30522, 30523});
}

bool IsPocketBankNode(std::int32_t id) {
    return In(id, {1222, 1224, 1225, 1226});
}

std::string_view ToolName(ToolId tool) {
    if (tool == ToolId::Shovel) {
        return "Shovel";
    }
    return tool == ToolId::Magnet ? "Magnet" : "Hands";
}

// Heavy strike and lightning share their row shapes; only the always-shown rows differ by node.
void EffectRows(std::vector<Line>& rows, std::int32_t id, bool lightning) {
    // The two id families run in parallel, 100 apart, and these three ids decide which rows stay
    // when unchanged. For 1506, for example, the collection radius is kept, while chance,
    // guarantee and cooldown appear in a comparison only if they change.
    const std::int32_t first = lightning ? 1502 : 1402;
    const std::int32_t wide = lightning ? 1506 : 1406;
    const std::int32_t last = lightning ? 1508 : 1408;
    if (lightning) {
        rows.push_back({"chainCoins", "Coins per bounce (shared)", "", true});
        rows.push_back({"chainRadius", "Collection radius", " m", id == wide});
    } else {
        rows.push_back({"heavyCoins", "Strike coin limit", "", true});
        rows.push_back({"heavyRadius", "Collection radius", " m", true});
    }
    rows.push_back({lightning ? "chainChance" : "heavyChance", "Chance per ready pickup", "%", id == first});
    rows.push_back({lightning ? "chainGuarantee" : "heavyGuarantee", "Guaranteed within", " ready pickups",
                    id == first || id == last});
    rows.push_back({lightning ? "chainCooldown" : "heavyCooldown", "Cooldown", "s", !lightning || id != wide});
    if (lightning) {
        rows.push_back({"chainBounces", "Starting bounces", "", true});
        rows.push_back({"chainContinue", "Chance of another bounce", "%", true});
        rows.push_back({"chainRange", "Jump distance", " m", false});
    }
}

void GripRows(std::vector<Line>& rows, std::int32_t id, bool persistentMasterGrip) {
    // These two nodes show the grip at its highest level, so they read the gripMax keys in place
    // of the level 0 figures that the other grip nodes use.
    const bool max = id == 30022 || id == 30023;
    rows.push_back(max ? Line{"gripMaxCoins", "Coin limit at max levels", "", true}
                       : Line{"gripCoins", "Grip coin limit", "", true});
    rows.push_back(max ? Line{"gripMaxRadius", "Radius at max levels", " m", true}
                       : Line{"gripRadius", "Grip radius", " m", true});
    if (max) {
        rows.push_back({"gripLevels", "Maximum levels", "", true});
        // This text is fixed, not computed. Its 5% matches the 0.05 per level that
        // CaptureTooltipBuild uses for gripMaxRadius, so the two must be changed together.
        rows.push_back(Note("Per level: +20% base coins, +5% base radius"));
        rows.push_back(Note("Sweet spot: 0.01s shorter per level"));
    }
    rows.push_back({"gripStart", "Sweet spot starts at", "s", false});
    // The figure is the same under both labels. "At level 0" is used where levels exist, because
    // the window then gets shorter with each level.
    rows.push_back(
        {"gripWindow", max || persistentMasterGrip ? "Sweet spot at level 0" : "Sweet spot length", "s", false});
    rows.push_back({"gripRecovery", "Normal pickups resume after", "s", false});
    if (id == 1021) {
        rows.push_back({"gripCooldown", "Recharge", "s", true});
        rows.push_back({"gripMissCooldown", "Recharge after a miss", "s", true});
    }
}

// Maps a node id to its rows in display order, with the first matching branch deciding. An id that
// no branch knows gives an empty list, and ClearSkillDescription then leaves out the whole stat
// section, heading included.
std::vector<Line> RowGroup(std::int32_t id, bool persistentMasterGrip) {
    std::vector<Line> rows;
    if (In(id, {1012, 1014, 1016, 1018})) {
        rows.push_back({"helperCoins", "Coins per ghost grab", "", true});
        rows.push_back({"helperInterval", "Time between grabs", "s", true});
        if (id == 1012 || id == 1016) {
            rows.push_back({"handsRadius", "Hands radius (grip excluded)", " m", true});
        }
        if (id == 1012) {
            rows.push_back(Note("Shovel/Magnet helpers: 30% fewer coins"));
        }
        if (id == 1018) {
            rows.push_back(Note("Full Flow: 6 hands, one grab every 0.1s"));
        }
    } else if (IsGripNode(id)) {
        GripRows(rows, id, persistentMasterGrip);
    } else if (id == 1411) {
        rows.push_back({"powerCoins", "Scoop coin limit", "", true});
        rows.push_back({"powerRadius", "Scoop radius", " m", true});
        rows.push_back(Note("Cooldown: 4s"));
        rows.push_back(Note("Normal scoops resume after 1s"));
    } else if (id == 1400) {
        rows.push_back({"toolCoins", "Coins per scoop", "", true});
        rows.push_back({"toolInterval", "Time between scoops", "s", true});
        rows.push_back({"toolReach", "Reach", " m", true});
    } else if (IsSlamNode(id)) {
        rows.push_back({"slamCoins", "Slam coin limit", "", true});
        rows.push_back({"slamRadius", "Slam radius", " m", true});
        rows.push_back({"slamDepth", "Digging depth", " m", id != 1416});
        rows.push_back({"slamCooldown", "Cooldown", "s", id != 1416});
        if (id == 1412) {
            rows.push_back(Note("Leap range: 25 m"));
        }
    } else if (In(id, {1402, 1406, 1408})) {
        EffectRows(rows, id, false);
    } else if (In(id, {1502, 1506, 1508})) {
        EffectRows(rows, id, true);
    } else if (IsPulseNode(id)) {
        rows.push_back({"pulseCoins", "Coins per bounce (shared)", "", true});
        rows.push_back({"pulseRadius", "Collection radius", " m", true});
        rows.push_back({"pulseCooldown", "Cooldown", "s", true});
        if (id == 1522) {
            rows.push_back({"pulseChains", "Chains", "", true});
            rows.push_back({"pulseBounces", "Starting bounces", "", true});
            rows.push_back({"pulseRange", "Jump distance", " m", true});
        }
    } else if (In(id, {1222, 1224, 1225})) {
        rows.push_back({"bankRate", "Automatic collection rate", " coins/s", true});
        rows.push_back({"bankRange", "Collection radius", " m", true});
        if (id == 1222) {
            rows.push_back({"bankCap", "Automatic rate cap", " coins/s", true});
        } else if (id == 1224) {
            rows.push_back({"bankUnloadPercent", "Manual unload speed", "% of station", true});
        } else {
            rows.push_back({"cashFlowMinimum", "Minimum manual deposit", " coins", true});
            rows.push_back({"cashFlowRate", "During Cash flow", " coins/s", true});
        }
    } else if (id == 1226) {
        rows.push_back({"bankUnloadPercent", "Manual unload speed", "% of station", true});
    } else if (id == 1208) {
        rows.push_back({"rushDuration", "Gold Rush duration", "s", true});
        rows.push_back(Note("Cooldown: 40s"));
    }
    return rows;
}

// The pattern also decides what counts as a change, because rows are compared after formatting.
// Chances of 40.01 and 40.04 both print as 40 and so count as equal, while the grip timings keep
// three decimals so that a step of a few milliseconds still shows.
std::string_view FigurePattern(std::string_view key) {
    if (key.ends_with("Chance") || key.ends_with("Continue")) {
        return "#,0.#";
    }
    return key == "gripWindow" || key == "gripStart" ? "#,0.###" : "#,0.##";
}

std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            text += separator;
        }
        text += parts[i];
    }
    return text;
}

// Growth values are exponents, so adding several of them multiplies their factors, and callers may
// pass a sum. A growth of 0.1 gives exp(0.1) - 1 = 0.10517 and prints "+10.52%"; -0.1 prints
// "-9.52%", with the minus sign coming from the number itself. Growth closer to zero than 1e-6
// adds no line.
void AddGrowthLine(std::vector<std::string>& lines, std::string_view label, float growth) {
    if (std::abs(growth) < 1e-6f) {
        return;
    }
    const float percent = (std::exp(growth) - 1.0f) * 100.0f;
    lines.push_back(std::string(label) + " " + (percent >= 0.0f ? "+" : "") +
                    engine::Invariant::ToString(percent, "0.##") + "%");
}

// Two note values that a player could not tell apart.
bool SameNoteValue(float a, float b) {
    // The text comparison catches values that differ only past the third decimal: 49.9996 and 50
    // both print as 50, and an arrow between them would look like a mistake.
    return engine::Mathf::Approximately(a, b) ||
           engine::Invariant::ToString(a, "0.###") == engine::Invariant::ToString(b, "0.###");
}

} // namespace

std::string SkillDescriptions::TooltipNumber(float n) {
    return engine::Invariant::ToString(n, "#,0.###");
}

// Reads only the skill's own bonuses and nothing from the run, so the result is the same for every
// build. That is why it can also serve nodes whose prerequisites are still missing.
void SkillDescriptions::AddTooltipBonuses(std::vector<std::string>& sections, const SkillDefinition& skill) const {
    const SkillBonuses& b = skill.Bonuses();
    std::vector<std::string> lines;
    AddGrowthLine(lines, "All tool speed",
                  b.HandSpeedGrowth + b.ShovelSpeedGrowth + b.MagnetSpeedGrowth + b.HandlingGrowth);
    AddGrowthLine(lines, "Hands coins per grab", b.HandCoinGrowth);
    AddGrowthLine(lines, "All tool coins per pickup", b.MagnetCoinGrowth + b.ShovelCoinGrowth + b.ToolCoinGrowth);
    AddGrowthLine(lines, "Bag capacity", b.CarryGrowth);
    AddGrowthLine(lines, "Deposit speed", b.DepositGrowth);
    AddGrowthLine(lines, "All tool pickup radius", b.HandRadiusGrowth);
    // Reach is a plain fraction of the base and not an exponent, so it bypasses AddGrowthLine:
    // 0.25 prints as "+25% of base".
    const float reach = b.HandReach + b.Reach;
    if (reach != 0.0f) {
        lines.push_back("Tool reach +" + TooltipNumber(reach * 100.0f) + "% of base");
    }
    AddGrowthLine(lines, "Grip radius", b.TwoHandedRadiusGrowth);
    AddGrowthLine(lines, "Heavy Strike coin limit", b.HeavyPowerGrowth);
    AddGrowthLine(lines, "Lightning coin limit", b.ChainBatchGrowth);
    AddGrowthLine(lines, "Lightning jump distance", b.ChainRangeGrowth);
    // An empty section would still be joined with its separator and leave a stray gap in the text.
    if (!lines.empty()) {
        sections.push_back(Joined(lines, "\n"));
    }
}

std::string SkillDescriptions::SkillDescription(const SkillDefinition& skill, bool preview) const {
    // A node that ClearV12Tooltip turns down falls through to the checks below, and can still get
    // cap notes if UsesV11Balance holds as well.
    if (_run.UsesV12Balance() && SkillCatalog::ClearV12Tooltip(skill.Id())) {
        return ClearSkillDescription(skill, preview);
    }
    if (!_run.UsesV11Balance() || !preview || _run.HasSkill(skill.Id())) {
        return skill.Description();
    }
    // Any other equipped value is treated as Hands before the lookup, so the cache key and the
    // tool used for the figures cannot disagree.
    const ToolId tool = _run.EquippedTool() == ToolId::Shovel || _run.EquippedTool() == ToolId::Magnet
                            ? _run.EquippedTool()
                            : ToolId::Hands;
    const auto cached = _cache.find({skill.Id(), tool});
    if (cached != _cache.end()) {
        return cached->second;
    }
    // CapNotes may return an empty string; the bare description is then cached too, which spares
    // the two tool calculations next time.
    std::string text = skill.Description() + CapNotes(skill, tool);
    _cache.emplace(std::make_pair(skill.Id(), tool), text);
    return text;
}

// Reports where the previewed skill brings a figure up to its limit. It applies the skills to the
// same base row twice, without and with the skill, so differences between the two rows come from
// this skill alone. The text starts with a line break because it is appended directly to the
// description.
std::string SkillDescriptions::CapNotes(const SkillDefinition& skill, ToolId tool) const {
    const ToolDefinition now = _run.Tools().ApplyToolSkills(BaseToolRow(tool), 0, false, nullptr, false, true);
    const ToolDefinition next = _run.Tools().ApplyToolSkills(BaseToolRow(tool), 0, false, &skill, false, true);
    const SkillBonuses& s = skill.Bonuses();
    const std::int32_t id = ToInt(skill.Id());
    const bool shovel = tool == ToolId::Shovel;

    struct CapNote {
        bool applies;
        std::string_view label;
        float from;
        float to;
        std::string_view unit;
    };
    const float speedGrowth = s.HandSpeedGrowth + s.ShovelSpeedGrowth + s.MagnetSpeedGrowth + s.HandlingGrowth;
    // The shovel's limit moves with its bonuses: with 0.5 learned and 0.5 from this skill it is
    // 1.5 + 0.5 + 0.5 = 2.5. Other tools have a fixed limit of 12.
    const float radiusCap = shovel ? s.ShovelRadiusCap + _run._skillBonuses.ShovelRadiusCap + 1.5f : 12.0f;
    // The listed ids count as radius skills even when these bonuses add up to zero.
    const bool radiusSkill =
        s.ShovelRadiusCap + s.HandRadiusGrowth + s.ShovelRadius + s.PoweredRadius != 0.0f || In(id, {1012, 1016, 1518});
    const float heavyGain = s.HeavyChance + s.EffectChance;
    const float heavyBase = _run.Tools().HeavyStrikeBaseChance(tool);
    const float chainGain = s.ChainChance + s.EffectChance;
    // Kept unclamped because the resulting chance is computed from it. With 0.35 learned it is
    // 0.67; a gain of 0.10 makes 0.77, which passes the 0.75 limit, so the note reads 67 → 75%. If
    // it is above 0.75 already, both ends print 75 and the note is dropped.
    const float wide = _run._skillBonuses.ChainChance + 0.32f + _run._skillBonuses.EffectChance;
    const float chainBase = std::clamp(wide, 0.0f, 0.75f);
    // The order is a priority, since at most two notes are written. A note applies only if the
    // limit is reached and the skill contributes to that figure; for speed, the limit is an
    // interval of 0.02, or 50 pickups per second.
    const std::array<CapNote, 5> candidates{{
        {next.interval <= 0.02f && speedGrowth != 0.0f, "Pickups per second", 1.0f / now.interval, 1.0f / next.interval,
         ""},
        {next.radius >= radiusCap - 1e-5f && radiusSkill, "Pickup radius", now.radius, next.radius, " m"},
        {shovel && next.reach >= 5.0f && (s.HandReach + s.Reach != 0.0f || In(id, {1518, 1528})), "Reach", now.reach,
         next.reach, " m"},
        {heavyGain != 0.0f && _run.Tools().HeavyStrikeUnlocked() && heavyBase + heavyGain > 0.75f,
         "Heavy Strike base chance", heavyBase * 100.0f, 75.0f, "%"},
        {chainGain != 0.0f && _run.Tools().StaticDischargeUnlocked() && chainGain + chainBase > 0.75f,
         "Lightning base chance", chainBase * 100.0f, std::clamp(chainGain + wide, 0.0f, 0.75f) * 100.0f, "%"},
    }};
    std::string notes;
    std::int32_t written = 0;
    for (const CapNote& note : candidates) {
        if (written == 2) {
            break;
        }
        // A skipped candidate does not use up one of the two places. This also covers a figure
        // that already stood at its limit and cannot move further.
        if (!note.applies || SameNoteValue(note.from, note.to)) {
            continue;
        }
        notes += "\n" + std::string(note.label) + ": " + engine::Invariant::ToString(note.from, "0.###") +
                 std::string(Arrow) + engine::Invariant::ToString(note.to, "0.###") + std::string(note.unit) + ".";
        ++written;
    }
    // Returning early keeps the heading from appearing with nothing under it.
    if (notes.empty()) {
        return notes;
    }
    return "\nUpgrade effect on " + std::string(ToolName(tool)) + ":" + notes;
}

std::string SkillDescriptions::ClearSkillDescription(const SkillDefinition& skill, bool preview) const {
    if (!preview) {
        return skill.Description();
    }
    const std::int32_t id = ToInt(skill.Id());
    ToolId tool = _run.EquippedTool() == ToolId::Shovel || _run.EquippedTool() == ToolId::Magnet ? _run.EquippedTool()
                                                                                                 : ToolId::Hands;
    // Nodes tied to one tool are described with that tool's figures. This has to happen before the
    // cache lookup, so that such a node has one entry whichever tool the player holds.
    if (IsGripNode(id)) {
        tool = ToolId::Hands;
    } else if (IsSlamNode(id) || id == 1400 || id == 1411) {
        tool = ToolId::Shovel;
    } else if (IsPulseNode(id)) {
        tool = ToolId::Magnet;
    }
    const auto cached = _cache.find({skill.Id(), tool});
    if (cached != _cache.end()) {
        return cached->second;
    }

    std::vector<std::string> sections{skill.Description()};
    const bool learned = _run.HasSkill(skill.Id());
    // Without its prerequisites the node gets a hint and its own bonuses in place of stat rows.
    // This text is returned without being cached, so it is put together again on each call.
    if (!learned && _run.MissingPrerequisite(skill.Id())) {
        sections.emplace_back("Learn prerequisites to see your stat changes.");
        AddTooltipBonuses(sections, skill);
        return Joined(sections, "\n\n");
    }

    const TooltipBuild before = CaptureTooltipBuild(nullptr, tool);
    // A learned skill is already part of the current build, so the same figures serve for both
    // sides and the second calculation is saved.
    const TooltipBuild after = learned ? before : CaptureTooltipBuild(&skill, tool);
    bool compare = !learned;
    // Arrows make sense only if the ability behind the figures is already unlocked. Otherwise
    // there is no earlier value the player could have seen, so the rows show just the result. Ids
    // without a branch here, such as 1208, are always compared while unlearned.
    if (compare) {
        if (IsGripNode(id)) {
            compare = _run.Has(Node::TwoHandedTechnique);
        } else if (IsSlamNode(id)) {
            compare = _run.Has(Node::Jackhammer);
        } else if (IsPulseNode(id)) {
            compare = _run.Has(Node::MagnetPulse);
        } else if (In(id, {1012, 1014, 1016, 1018})) {
            compare = _run.Has(Node::GhostHands);
        } else if (In(id, {1222, 1224, 1226})) {
            compare = _run.Has(1222);
        } else if (id == 1225) {
            compare = _run.CashFlowUnlocked();
        } else if (id == 1400) {
            compare = _run.ShovelUnlocked();
        } else if (In(id, {1402, 1406, 1408})) {
            compare = _run.Tools().HeavyStrikeUnlocked();
        } else if (id == 1411) {
            compare = _run.Has(Node::PowerScoop);
        } else if (In(id, {1502, 1506, 1508})) {
            compare = _run.Tools().StaticDischargeUnlocked();
        }
    }

    std::vector<std::string> lines;
    for (const Line& line : RowGroup(id, _run.Tools().PersistentMasterGrip())) {
        // Notes must be handled before the lookup, because at() throws for the empty key.
        if (line.key.empty()) {
            lines.emplace_back(line.label);
            continue;
        }
        const std::string key(line.key);
        const std::string_view pattern = FigurePattern(line.key);
        const std::string from = engine::Invariant::ToString(before.at(key), pattern);
        const std::string to = engine::Invariant::ToString(after.at(key), pattern);
        // Without a comparison this never skips, so a learned node lists its unchanged rows as
        // well.
        if (compare && !line.always && !learned && from == to) {
            continue;
        }
        std::string text = std::string(line.label) + ": ";
        // The unit follows only the second figure. A sweet spot going from 0.14 to 0.19 reads
        // "Sweet spot length: 0.14 → 0.19s"; unchanged, it reads "Sweet spot length: 0.14s".
        if (compare && from != to) {
            text += from + std::string(Arrow);
        }
        lines.push_back(text + to + std::string(line.unit));
    }
    if (!lines.empty()) {
        // The bank and Gold Rush rows do not depend on the selected tool, so their heading names
        // none.
        const std::string heading = IsPocketBankNode(id) || id == 1208
                                        ? std::string("With your upgrades")
                                        : std::string(ToolName(tool)) + " \u2022 with your upgrades";
        sections.push_back(heading + "\n" + Joined(lines, "\n"));
    }
    AddTooltipBonuses(sections, skill);
    std::string text = Joined(sections, "\n\n");
    _cache.emplace(std::make_pair(skill.Id(), tool), text);
    return text;
}

} // namespace velmora
