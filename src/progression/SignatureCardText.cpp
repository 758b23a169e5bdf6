/*
 * Settles the name and text of a skill card in layers. RefineFeedbackCard first regenerates the
 * text of chosen cards from their bonuses, then applies names and extra lines, then lets a fixed
 * line replace the text, and last shortens the wording. Each layer works on what the earlier ones
 * left, so their order decides what the player reads. PreparatoryName and Trimmed are separate
 * helpers for the caller and keep no changing state.
 */
#include "progression/SignatureCardText.h"

#include "progression/DevelopmentText.h"
#include "progression/TextRewrite.h"

#include "engine/io/Regex.h"

#include <array>
#include <utility>

namespace velmora {

namespace {

bool Within(std::int32_t value, std::int32_t first, std::int32_t last) {
    return value >= first && value <= last;
}

// Selects the cards whose incoming text is thrown away and rebuilt from their bonuses. A source
// test covers all cards cut from that source; an id test picks a single card, so a card of source
// 1511 whose own id is not listed keeps its text.
bool DescribedByNumbers(std::int32_t id, std::int32_t source) {
    const bool bySource = source == 1001 || source == 1002 || source == 1004 || Within(source, 1011, 1018) ||
                          Within(source, 1201, 1207) || Within(source, 1301, 1307) || Within(source, 1311, 1318) ||
                          Within(source, 1322, 1327);
    return bySource || id == 1212 || Within(id, 1511, 1517) || id == 15115 || id == 15119;
}

// Looks up by card id, not source, so a card gets a line only when its own id is listed. Returns a
// string literal, valid for the whole run, or null for no fixed line. The figures are plain text
// and have to be changed by hand along with the effect they describe.
const char* FixedLine(std::int32_t id, VaultVersion version) {
    // Matters to cards 1225 and 1226 alone: V12 gets the first text, any other version the second.
    const bool current = version == VaultVersion::V12;
    switch (id) {
    case 1006:
        return "Collect to build Flow: +10% tool speed per use, up to +200%. Keep collecting within 1.5s of your tool "
               "being ready. Changing tools or opening a menu resets Flow.";
    case 1008:
        return "At full Flow, collect twice as many coins over a 20% wider area. Scales with Flow. All tools.";
    case 1012:
        return "Ghost hand grabs gold every 0.6s with any tool; can trigger learned passives. Hands grab wider.";
    case 1014:
        return "Ghost hands take turns: a new hand launches every 0.2s instead of 0.6s, with up to three working "
               "alongside any tool.";
    case 1016:
        return "Up to five ghost hands take turns grabbing fresh coin patches every 0.12s. Hands grab wider.";
    case 1018:
        return "At full Flow, up to six ghost hands take turns every 0.1s. Otherwise, five launch every 0.12s.";
    case 1026:
        return "Grip recharge is unchanged.";
    case 1027:
        return "A perfect Two-handed pull tears out at least 14 normal grabs or 70% of your bag capacity.";
    case 1028:
        return "A perfect Two-handed pull tears out 80% of your bag capacity instead of 70%.";
    case 1217:
        return "Automatic depositing near uncovered, unlocked stations. Keep using your tool while unloading.";
    case 1222:
        return "[4] equips Pocket Bank. Hold left mouse to place on green; [F] packs up. Banks 30 coins/s + 3 per "
               "1,000 bag capacity (base cap 150/s) within 12 m.";
    case 1224:
        return "Pocket Bank range: 16 m. Hold [E] within 3 m to unload at half normal speed. No station bonuses.";
    case 1225:
        return current ? "Manually empty your bag into Pocket Bank (minimum 25% capacity, capped at 10,000 coins): "
                         "nearby coin collection +50% for 8s. Refreshes without stacking."
                       : "Keep using tools while unloading into a Pocket Bank. Manual station deposits still pause "
                         "collection; automatic deposits let you keep working.";
    case 1226:
        return current ? "Manual Pocket Bank unloading improves from 50% to 75% of normal station speed. Hold [E] "
                         "within 3 m; tool use pauses."
                       : "Ghost hands send coins straight to a visible Pocket Bank within its range.";
    case 1321:
        return "Automatically bank 5% of bag capacity every 20s (at least 1 coin). Takes 1s. No station bonuses.";
    case 1402:
        return "At base speed, Heavy Strike has a 22% chance to collect 3 normal pickups (minimum 12 coins). "
               "Guaranteed within 8 successful collections while ready. Cooldown: 1.2s. All tools.";
    case 1404:
        return "Heavy strikes hit a second coin patch.";
    case 1406:
        return "Heavy strikes collect 50% more coins (base minimum 48 before the other-tool penalty) over a 50% wider "
               "area.";
    case 1408:
        return "Heavy Strike collects 33% more coins (minimum 96) within at least 4 m. At base speed, guaranteed "
               "within 4 successful collections while ready. Cooldown: 0.85s.";
    case 1411:
        return "Hold right mouse 0.65s, then release. Collect 200% more coins across a 50% wider area; normal scoops "
               "pause briefly. Cooldown: 6s.";
    case 1412:
        return "Hold right mouse 0.65s: aim, leap 25 m, slam. Harvest 20\xC3\x97 the stronger of your scoop or Heavy "
               "Strike; falls boost impact. Cooldown: 14s. Replaces Power scoop.";
    case 1414:
        return "Jackhammer power doubles from 20 to 40 times your scoop or learned Heavy Strike strength. Excavation "
               "depth: 1.5 m. Cooldown: 11s instead of 14s.";
    case 1416:
        return "Jackhammer radius +50%.";
    case 1502:
        return "At base speed, 32% chance: lightning hits 5 patches, one normal pickup each (minimum 4 coins). "
               "Guaranteed within 6 successful collections while ready. Cooldown: 0.85s. All tools.";
    case 1504:
        return "Lightning bounces through 7 coin patches. Chance to keep jumping: 45% instead of 25%.";
    case 1506:
        return "Each discharge splits into 3 simultaneous chains. Total lightning strength +50%, shared across the "
               "chains. Each hit covers at least 1 m radius.";
    case 1508:
        return "Each discharge launches 6 chains through 12 patches. Chance to keep jumping: 65%. At base speed, "
               "guaranteed within 3 successful collections while ready. Cooldown: 0.4s.";
    case 1522:
        return "Right mouse launches 3 chains through 8 patches, sharing at least 4 normal pickups per bounce. "
               "Lightning upgrades improve it. Cooldown: 6s.";
    case 1524:
        return "Magnetic Pulse: minimum shared budget rises from 4 to 10 normal pickups per bounce. Radius +25%. "
               "Learned lightning strength also improves the storm.";
    case 1527:
        return "Magnetic Pulse cooldown: 4s instead of 6s.";
    default:
        return nullptr;
    }
}

// Strips the bracketed example, then shortens the phrases: "Heavy-strike trigger chance increases
// by 3% (for example, 12% becomes 15%)." ends as "Heavy-strike trigger chance +3%."
std::string CleanedUp(const std::string& text) {
    // Static, so the pattern is built once, on the first call. It stops at the first closing
    // bracket, so an example with nested brackets would leave a remainder.
    static const engine::Regex Example(R"( \(for example,[^)]*\))");
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> Wording{{
        {" Applies to any chance-based effects you have learned.", ""},
        {" Improves learned chance-based effects with any tool.", ""},
        {"% of starting reach", "% of base"},
        {" increases by ", " +"},
        {" decreases by ", " -"},
        {"All tools: tool speed", "Tool speed (all tools)"},
    }};
    std::string cleaned = Example.Replace(text, "");
    for (const auto& [from, to] : Wording) {
        ReplaceInPlace(cleaned, from, to);
    }
    return cleaned;
}

} // namespace

// `name` and `text` must hold the card's current values on entry, since a card that no step below
// matches keeps its name and merely has its text cleaned up. `bonuses` must already be final,
// because the generated lines are built from them.
void RefineFeedbackCard(SkillId cardId, SkillId sourceId, const SkillBonuses& bonuses, std::string& name,
                        std::string& text, VaultVersion version) {
    const std::int32_t id = ToInt(cardId);
    const std::int32_t source = ToInt(sourceId);
    if (DescribedByNumbers(id, source)) {
        text = DescribeDevelopment(bonuses, version);
    }
    if (Within(source, 1311, 1318)) {
        const std::int32_t digit = source % 10;
        // Odd sources 1311 to 1317 become "Wider grip 1" to "Wider grip 4"; 1312, 1314 and 1316
        // become "Long reach 1" to "Long reach 3". 1318 is tested first, or it would read "Long
        // reach 4".
        name = source == 1318   ? std::string("Wide coverage")
               : digit % 2 == 1 ? "Wider grip " + std::to_string((digit + 1) / 2)
                                : "Long reach " + std::to_string(digit / 2);
    }
    // Appended after the regeneration above, which could otherwise discard it. Neither id has a
    // fixed line, so it also survives the lookup below.
    if (id == 1203 || id == 1206) {
        text += "\nUnload from 1.5 m farther away.";
    }
    if (id == 1225) {
        name = version == VaultVersion::V12 ? "Cash flow" : "Working deposit";
    }
    // A fixed line discards the text built so far, so the development lines are generated again
    // and put beneath it.
    if (const char* line = FixedLine(id, version)) {
        const std::string development = DescribeDevelopment(bonuses, version);
        text = line;
        // Cards 1027 and 1028 show their fixed line alone. An empty development is skipped so that
        // no bare line break is left at the end.
        if (id != 1027 && id != 1028 && !development.empty()) {
            text += "\n" + development;
        }
    }
    // Runs last so that generated, fixed and untouched texts all get the same short wording.
    text = CleanedUp(text);
}

// Splits the id into its digits: 11219 gives value 1219, so branch 1, track 2 and ending 19, index
// 1 x 6 + 2 x 2 + 1 = 11, "Ready to unload". Seven branches, three tracks and two endings fill the
// 42 names exactly, so the table and the limits below must change together.
std::string PreparatoryName(SkillId id, const std::string& fallback) {
    // Index = branch x 6 + track x 2 + (0 for the rank-7 card, 1 for the rank-8 card).
    static constexpr std::array<const char*, 42> Names{
        "Quick wrists",       "Perfect rhythm",      "Practiced grip",    "Golden touch",
        "Palm brace",         "Knuckle lock",        "Deep reserves",     "Reinforced lining",
        "Neat stacks",        "Packed for delivery", "Room to spare",     "Ready to unload",
        "Open floodgates",    "Rapid transfer",      "Extended intake",   "Smooth handoff",
        "Bulk delivery",      "Streamlined cargo",   "Fast reflexes",     "Light touch",
        "Sweeping reach",     "Open span",           "Short cycle",       "Primed pump",
        "Weight behind it",   "Crushing force",      "Loaded scoop",      "Bountiful haul",
        "Wide arc",           "Full sweep",          "Spreading current", "Surge capacity",
        "Charged harvest",    "Concentrated charge", "Field expansion",   "Far attraction",
        "Free flow",          "Widened pipes",       "Timed release",     "Full discharge",
        "Power transmission", "Accelerated flushing"};
    const std::int32_t value = ToInt(id) - 10000;
    const std::int32_t branch = value / 1000;
    const std::int32_t track = (value % 1000) / 100;
    const std::int32_t ending = value % 100;
    // Keeps the index within 0 to 41. Ids such as 1008 give a negative value and ids from 17000 a
    // branch above 6; both return the fallback.
    if (value < 0 || branch > 6 || track > 2 || (ending != 15 && ending != 19)) {
        return fallback;
    }
    return Names[static_cast<std::size_t>(branch * 6 + track * 2 + (ending == 19 ? 1 : 0))];
}

std::string Trimmed(const std::string& text) {
    constexpr std::string_view Space = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(Space);
    // Empty or blank text ends here, so the second search is sure to find a character.
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(Space);
    return text.substr(first, last - first + 1);
}

} // namespace velmora
