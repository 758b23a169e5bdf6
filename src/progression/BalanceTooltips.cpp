/*
 * Picks the text a player reads for a skill node. ReadableV11Tooltip asks TooltipEntry for a fixed
 * text by id and version, falls back to the caller's copy when there is none, and sends either one
 * through ShortWording, which applies an ordered phrase table, then number-carrying patterns, then
 * a final cleanup. ClearV12Tooltip is a separate lookup by id alone; its texts skip the shortening
 * and still hold their brace tokens when they are returned. Nothing here changes a node, so the
 * caller has to store the result.
 */
#include "progression/BalancePass.h"

#include "progression/DevelopmentText.h"
#include "progression/SignatureCardText.h"
#include "progression/TextRewrite.h"

#include "engine/io/Regex.h"

#include <array>
#include <utility>

namespace velmora {

namespace {

// Growth fields hold natural logarithms, so the value goes through GrowthPercent before it is
// printed: a stored ln(1.2) reads as 20. Callers write the plus sign themselves, which suits only
// growth of zero or more.
std::string Percent(float growth) {
    return FormatNumber(GrowthPercent(growth));
}

// The hand-written replacement of `copy` for an id, when the version has one. `speedLine` is the shared line of tool
// speed and hand coins.
std::optional<std::string> TooltipEntry(std::int32_t id, const SkillBonuses& b, const std::string& copy,
                                        VaultVersion version) {
    // Both halves are printed whatever the record holds, unlike DescribeDevelopment, which drops
    // lines whose growth is negligible.
    const std::string speedLine =
        "Tool speed +" + Percent(b.HandSpeedGrowth) + "%; Hands coins per grab +" + Percent(b.HandCoinGrowth) + "%.";
    // Every version except V11, V10 included, takes the middle switch below.
    const bool v11 = version == VaultVersion::V11;
    // Ids matched here get the same text in every version, and the later switches never see them.
    // Figures inside the literals do not follow the bonus record, so retuning such a node means
    // editing its sentence too; only cases that read `b` or `speedLine` adjust by themselves.
    switch (id) {
    case 1002:
        return "Collect steadily to build Flow: up to +60% Hands speed or +30% with other tools. " + speedLine;
    case 1006:
        return "Keep Flow through missed grabs and pauses up to 1.5s after your tool is ready. Tool reach +40% of "
               "base.";
    case 1008:
        return "Flow increases coins per pickup and pickup radius, reaching +100% coins and +20% radius at full Flow.";
    case 1022:
        return "Grip sweet spot lasts 0.015s longer.";
    case 1024:
        return "Grip sweet spot starts 0.12s sooner.";
    case 1025:
        return "Grip collection radius +50%.";
    case 1308:
        return "Walking over gold adds 20% of your tool's coin collection rate. Goes into your bag every 0.75s "
               "(minimum 1 coin). Stops when stationary or full.";
    case 1321:
        return "Automatically transfer carried coins to your bank: 5% of bag capacity every 20s (minimum 1 coin). "
               "Transfer takes 1s. Does not trigger station bonuses.";
    // These pump nodes share one sentence because only the fraction differs. PumpFraction is a
    // share of bag capacity, so 0.25 is printed as 25%.
    case 1322:
    case 1324:
    case 1326:
    case 30321:
        return "Each pump cycle transfers an extra " + FormatNumber(b.PumpFraction * 100.0f) +
               "% of bag capacity from your bag to the bank.";
    // The one case that edits the incoming copy instead of replacing it. The sentence must match
    // word for word, and its leading space belongs to the match so that no double space stays
    // behind.
    case 1422:
        return ReplaceOrdinal(copy, " Heavy strikes also inherit the wider pickup area.", "");
    case 1426:
        return "Learned Heavy Strikes collect 7.92% more coins, including their minimum. Another +50% while your bag "
               "is at least half full.";
    case 1500:
        return "Magnet [3]: pull up to 3 surface coins every 0.7s, within 5.5 m.";
    // The values left of the arrows are those the text of 1502 gives, 5 bounces and a 25% chance,
    // so the two must change together.
    case 1504:
        return "Lightning bounces: 5 → 7. Chance to keep bouncing: 25% → 45%. Jump distance +10%.";
    case 1518:
        return "Lightning coins per bounce +53.62%. Tool reach +70%; pickup radius −55%.";
    case 1526:
        return "Heavy Strike and lightning cooldowns −7.84%. Empty your bag at a station after depositing at least "
               "10% capacity: lightning cooldown is halved for 8s.";
    case 1528:
        return "Pickup radius +100%. Tool reach gains +3.75% of base, then total reach is reduced by 35%.";
    // Continues from 1508, whose text ends at six chains and a 65% chance.
    case 20502:
        return "Lightning chains: 6 → 8, sharing +25% more coins per bounce. Chance to keep bouncing: 65% → 80%.";
    // Unmatched ids go on to the switch for their version.
    default:
        break;
    }
    // Each path through this block returns, so the last switch is reached for V11 only.
    if (!v11) {
        switch (id) {
        // The drainage percentage follows the record, while the tripling, 8s and 45s are literals
        // that repeat the description AddChain gives the same node.
        case 1621:
            return "Permanent chute drainage +" + Percent(b.ChuteGrowth) +
                   "%. Press [R] to triple drainage for 8s. Cooldown: 45s.";
        case 30221:
            return "Pocket Bank's automatic collection rate +" + Percent(b.PocketBankGrowth) +
                   "%, including its maximum rate. Limited by visible gold within range.";
        case 30222:
            return "Pocket Bank's automatic collection rate +" + Percent(b.PocketBankGrowth) +
                   "%, including its maximum rate. Bank radius: 9 → 12 m. Bag capacity +" + Percent(b.CarryGrowth) +
                   "%.";
        // No value tells ReadableV11Tooltip to keep the caller's copy.
        default:
            return std::nullopt;
        }
    }
    switch (id) {
    case 1012:
        return "While collecting, a ghost grabs every 0.6s; stronger/faster tools improve it. Can trigger learned "
               "passives. Shovel/Magnet helpers: −30% coins. Hands base radius +0.28 m; coins +11.05%. Tool speed "
               "+5.23%.";
    case 1014:
        return "Three ghost hands alternate every 0.2s while you collect. " + speedLine;
    case 1016:
        return "Five ghost hands alternate every 0.12s and find nearby gold without direct aiming. Hands base radius "
               "+0.3 m. " +
               speedLine;
    case 1018:
        return "At full Flow: six ghost hands, one grab every 0.1s. Otherwise: five hands, every 0.12s. " + speedLine;
    // Starting point of the grip figures: 8 grabs or 2.5% of the bag, whichever is larger. With
    // grabs of 10 coins and a bag of 10,000 that is 80 against 250, so the bag share decides.
    case 1021:
        return "Hands: hold right mouse; release in the sweet spot. Harvest the larger of 8 grabs or 2.5% bag "
               "capacity, across 10× pickup radius. Recharge: 4.5s (failed: 1.5s); speed upgrades shorten it.";
    // The grip texts form a running total from 1021 on, in the order 1023, 10215, 1027, 10219,
    // 1028, 30021. Grabs go 8, 10, 13, 14, then 18 at the end; the bag share goes 2.5%, 4%, 6.25%,
    // 7%, 7.75%, 8.5%, 9.5%. Changing one step means correcting the "before" values of the later
    // ones.
    case 1023:
        return "Grip base harvest: +2 normal grabs; bag share +1.5 percentage points.";
    case 1026:
        return "Tool speed +3.59%; another +25% with Flow and a bag at least half full. Grip sweet spot lasts 0.01s "
               "longer; normal grabs resume 0.15s sooner after a grip.";
    case 1027:
        return "Grip base harvest: 13 → 14 normal grabs; bag share 6.25% → 7%.";
    case 1028:
        return "Grip bag share: 7.75% → 8.5%.";
    case 1208:
        return "Empty your bag at a station (at least 10% capacity): exposed, unlocked stations bank nearby gold for "
               "20s. Chutes drain twice as fast. Cooldown: 40s. Deposit speed +22.58%.";
    case 1225:
        return "Keep using tools while unloading into Pocket Bank. Bag capacity +8.44%; deposit speed +9.51%.";
    case 1226:
        return "Learned ghost hands send gold to a visible Pocket Bank within range, bypassing your bag and the "
               "bank's collection limit. Bag capacity +8.44%; deposit speed +9.51%.";
    case 1400:
        return "Shovel [2]: 4 coins per scoop, every 1.2s; reach 2.8 m. Learned Heavy Strikes collect 50% more coins. "
               "Faster scooping improves their frequency, with diminishing returns.";
    case 1402:
        return "Shovel: 40% chance, guaranteed within 4 ready pickups; others: 22%, within 8 (base speed). Harvest: 3 "
               "pickups, minimum 12 coins; Shovel +50%, others −30%. Cooldown: 1.2s.";
    // Starts from the 3 pickups and 12-coin minimum stated by 1402, and 1408 starts from the 4.5
    // and 48 reached here.
    case 1406:
        return "Heavy Strike base harvest: 3 → 4.5 pickups; minimum 12 → 48 coins. Strike radius +50%. Strike coins "
               "+7.92%, including the minimum.";
    case 1408:
        return "Heavy Strike base harvest: 4.5 → 6 pickups; minimum 48 → 96 coins. Radius at least 4 m. Base-speed "
               "guarantee: 2 ready Shovel pickups, 4 for other tools. Cooldown: 0.85s.";
    case 1411:
        return "Hold right mouse 0.65s, then release: 3× scoop coins, +50% radius. Cooldown: 6s. Coins per pickup "
               "+18.41%.";
    case 1412:
        return "Hold right mouse 0.65s to leap up to 25 m and slam: 20× scoop or learned Heavy Strike coins, "
               "whichever is greater. Falls boost impact. Replaces Power scoop. Cooldown: 14s. Pickup coins +18.41%.";
    // The Jackhammer texts also chain: 1412 gives 20× and a 14s cooldown, this node reaches 40×,
    // 1.5 m and 11s, 30411 reaches 80× and 2.25 m, and 30412 ends at 120×, 3 m and 9s.
    case 1414:
        return "Jackhammer power: 20× → 40×. Base digging depth: 0.8 → 1.5 m. Cooldown: 14s → 11s. Coins per pickup "
               "+18.41%.";
    case 1416:
        return "Jackhammer's scoop-based radius grows by 50%; a larger Heavy Strike area can still determine its "
               "size. Coins per pickup +18.41%.";
    case 1502:
        return "Lightning: 32% chance; guaranteed within 6 ready pickups at base speed. 5 bounces; 25% chance to "
               "continue. Coins/bounce: 1 pickup (minimum 4); Hands/Shovel −30%. Cooldown: 0.85s.";
    case 1506:
        return "Lightning splits into 3 chains sharing the coin budget. Base coins per bounce +50%, then another "
               "+16.64%. Each hit covers at least 1 m radius.";
    case 1508:
        return "Lightning: 6 chains sharing coins across 12 bounces; 65% chance to continue. Base jump distance: 3 → "
               "5 m. Guaranteed within 3 ready pickups at base speed. Cooldown: 0.4s.";
    // The pulse nodes state whole values rather than increments, so each text replaces the one
    // before: 4 pickups or 2.4× here, 10 or 3× at 1524, 14 or 3.4× at 30522, 20 or 4× at 30523.
    // With 5 coins per pickup and 20 per lightning bounce, this first step compares 20 with 48 and
    // takes 48.
    case 1522:
        return "Magnet right mouse: 3+ chains, 8+ bounces. Coins/bounce: greater of 4 pickups or 2.4× lightning, "
               "shared. Lightning jump range +75%; blast radius ×2. Cooldown: 6s. Pickup radius +12%; reach +15% of "
               "base.";
    case 1524:
        return "Pulse coins per bounce: 10 pickups or 3× lightning coins, whichever is greater. Pulse radius +25%. "
               "Pickup radius +12%; tool reach +15% of base.";
    case 10215:
        return "Grip base harvest: +3 normal grabs; bag share +2.25 percentage points.";
    case 10219:
        return "Grip base harvest gains another 0.75% of bag capacity.";
    case 30021:
        return "Grip base harvest: 8.5% → 9.5% of bag capacity; 14 → 18 normal grabs.";
    case 30411:
        return "Jackhammer power: 40× → 80×. Base digging depth: 1.5 → 2.25 m.";
    case 30412:
        return "Jackhammer power: 80× → 120×. Base digging depth: 2.25 → 3 m. Cooldown: 11s → 9s.";
    case 30522:
        return "Pulse coins per bounce: 14 pickups or 3.4× lightning coins, whichever is greater.";
    case 30523:
        return "Pulse coins per bounce: 20 pickups or 4× lightning coins, whichever is greater. Cooldown: 4s → 3s.";
    default:
        return std::nullopt;
    }
}

// Runs on hand-written entries as well as on generated copy, so a phrase listed below is also
// rewritten inside the fixed texts. The parameter is taken by value because it is edited in place.
std::string ShortWording(std::string text) {
    // Entries run in order on the same text, so longer phrases must precede their own prefixes: if
    // "Heavy-strike" came first, the two longer "Heavy-strike coin…" entries would no longer
    // match. Many phrases are labels written by DescribeDevelopment and must change with them. For
    // example, "All tools: pickup radius increases by 12%." first gets " +12%." and then becomes
    // "Pickup radius +12%.". The array size must equal the number of entries, or the spare slots
    // become empty search phrases.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> Wording{{
        {" increases by ", " +"},
        {" decreases by ", " −"},
        {"All tools: pickup radius", "Pickup radius"},
        {"All tools: reach", "Tool reach"},
        {"Gathering radius", "Pickup radius"},
        {" All tools.", ""},
        {"Heavy-strike coins collected", "Heavy Strike coins"},
        {"Heavy-strike coin limit", "Heavy Strike coins"},
        {"Heavy-strike", "Heavy Strike"},
        {"Lightning coins collected per patch", "Lightning coins per bounce"},
        {"Lightning coin limit per patch", "Lightning coins per bounce"},
        {"Time between pump cycles", "Pump interval"},
        {"Time between bag pump cycles", "Pump interval"},
        {"Automatic chute drainage", "Chute drainage"},
        {"Shovel radius cap", "Maximum Shovel radius"},
        {"Ghost hands inherit this bonus while using Hands.", ""},
        {"Learned lightning also benefits through your tool's coin strength.", ""},
    }};
    // Built once, on the first call, and reused afterwards. Each pattern captures the number and
    // puts it back through $1, so "Your hands collect 10% more coins per grab." becomes "Hands
    // coins per grab +10%.". The first two accept only the "more" wording, so a "fewer" line from
    // LineWriter::Coins stays as it is.
    static const std::array<std::pair<engine::Regex, std::string_view>, 4> Patterns{{
        {engine::Regex(R"(Your hands collect ([0-9.]+)% more coins per grab\.)"), "Hands coins per grab +$1%."},
        {engine::Regex(R"(Every tool collects ([0-9.]+)% more coins per use\.)"), "Coins per pickup +$1%."},
        {engine::Regex(R"(Every tool also collects ([0-9.]+) extra coin per use\.)"), "Then +$1 coin per pickup."},
        {engine::Regex(R"(Stay ([0-9.]+) m farther from a station while unloading\.)"),
         "Unload from $1 m farther away."},
    }};
    for (const auto& [from, to] : Wording) {
        ReplaceInPlace(text, from, to);
    }
    for (const auto& [pattern, replacement] : Patterns) {
        text = pattern.Replace(text, replacement);
    }
    // Must come last: the phrase table itself inserts the typographic minus, and the fixed texts
    // contain it too, so an earlier replacement would miss some. Trimming follows because entries
    // with an empty replacement can leave blanks at the ends.
    return Trimmed(ReplaceOrdinal(text, "−", "-"));
}

} // namespace

// A fixed entry hides the generated copy completely, except for 1422, which is derived from it.
// Text without an entry still gets the shortening.
std::string ReadableV11Tooltip(SkillId id, const SkillBonuses& bonuses, const std::string& copy, VaultVersion version) {
    std::optional<std::string> entry = TooltipEntry(ToInt(id), bonuses, copy, version);
    return ShortWording(entry ? std::move(*entry) : copy);
}

// The version is not checked here, so the caller decides when these texts apply. Tokens in braces
// are returned as written and must be replaced with the player's bindings before display.
std::optional<std::string> ClearV12Tooltip(SkillId id) {
    switch (ToInt(id)) {
    case 1012:
        return "Hold {Primary} to collect with a ghost hand. Stronger and faster tools improve its grabs. It can "
               "trigger your learned Heavy Strike and lightning effects.";
    case 1014:
        return "Three ghost hands take turns gathering gold while you hold {Primary} to collect.";
    case 1016:
        return "Five ghost hands search nearby gold, even when you are not aiming directly at it. Keep holding "
               "{Primary} to collect.";
    case 1018:
        return "At full Flow, a sixth ghost hand joins in and the crew grabs faster. Keep holding {Primary} to "
               "collect.";
    case 1021:
        return "With Hands, hold {Secondary} and release in the sweet spot for a large haul. Stronger grabs and a "
               "bigger bag increase the coin limit. Needs nearby gold and bag space.";
    // One sentence serves all six grip upgrades because it names no figures; TooltipEntry gives
    // each of them its own numbers in V11.
    case 1023:
    case 1027:
    case 1028:
    case 10215:
    case 10219:
    case 30021:
        return "Increase how much a perfect grip can collect. The haul still depends on nearby gold and available bag "
               "space.";
    case 1026:
        return "Collect 25% faster with Flow active and a bag at least half full. Grips become easier to time, and "
               "normal pickups resume sooner afterward.";
    case 1208:
        return "Empty your bag at a station after depositing at least 10% of its capacity. During Gold Rush, "
               "uncovered, unlocked stations gather gold and chutes collect twice as fast.";
    case 1222:
        return "Equip Pocket Bank with {Tool4}. Hold and release {Primary} to place it; hold {Relocate} nearby to "
               "pack it. Automatically banks visible nearby gold. A bigger bag improves its rate.";
    case 1224:
        return "Pocket Bank collects from farther away. Hold {Interact} within 3 m to unload at half normal speed.";
    // As worded, the threshold is the smaller of a quarter of the capacity and 10,000 coins: a bag
    // of 20,000 needs 5,000, while a bag of 100,000 needs 10,000 rather than 25,000. The cap takes
    // over above a capacity of 40,000.
    case 1225:
        return "Manually empty a bag with at least 25% capacity, capped at 10,000 coins, to boost Pocket Bank "
               "collection by 50% for 8 seconds.";
    case 1226:
        return "Unload into Pocket Bank at 75% of normal station speed.";
    case 1400:
        return "Equip Shovel with {Tool2} to scoop gold. Learned Heavy Strikes are stronger and trigger more often "
               "with this tool.";
    case 1402:
        return "Your pickups can trigger a strike that collects extra nearby gold. It triggers more often and "
               "collects more coins with the Shovel.";
    case 1406:
        return "Heavy Strikes collect more gold across a larger area, with a higher minimum coin limit.";
    case 1408:
        return "Heavy Strikes collect more gold and reach at least 4 m around the impact. They also trigger more "
               "reliably and recharge faster.";
    case 1411:
        return "With Shovel, hold {Secondary} for 0.65s, then release a stronger, wider scoop. Limited by nearby gold "
               "and bag space.";
    // The 15 m limit is repeated in the text of 1416, so both must change together.
    case 1412:
        return "With Shovel, hold {Secondary} for 0.65s to leap toward your aim and slam on landing. Bigger falls "
               "strengthen the impact. Replaces Power scoop. Maximum radius: 15 m, including falls.";
    case 1414:
        return "Jackhammer collects more gold, digs deeper and recharges faster. Limited by reachable gold and bag "
               "space.";
    case 1416:
        return "Increase Jackhammer's collection radius. Heavy Strike builds benefit too. The total radius cannot "
               "exceed 15 m, including falls.";
    case 1502:
        return "Your pickups can release lightning that jumps between coin patches, collecting extra gold. It "
               "collects more gold with the Magnet.";
    case 1506:
        return "Lightning splits into three chains and collects more gold over a wider area. The chains share each "
               "bounce's coin limit.";
    case 1508:
        return "Lightning spreads through six chains, with more bounces and faster recharge. It triggers more "
               "reliably. The chains share each bounce's coin limit.";
    case 1522:
        return "With Magnet, press {Secondary} to launch lightning through nearby gold. Stronger pickups and "
               "lightning upgrades improve the haul. The chains share each bounce's coin limit.";
    case 1524:
        return "Magnetic Pulse collects more gold and hits a wider area. Its chains share each bounce's coin limit.";
    case 30022:
        return "Master grip can reach six bonus levels. Its sweet spot arrives sooner, but becomes slightly shorter. "
               "A mistimed release still resets the bonuses.";
    // With a capacity of 1,000 a grip may end at 1,500 coins, but only if the bag held less than
    // 1,000 when it began.
    case 30023:
        return "Perfect grips make later grips stronger and wider, but harder to time. A mistimed release resets the "
               "bonuses. Can overfill your bag to 150%; start below full.";
    // "Twice" and the "50%" of 30412 are the steps 40× to 80× and 80× to 120× that TooltipEntry
    // spells out for the same ids.
    case 30411:
        return "Jackhammer can collect twice as many coins and digs deeper. Limited by reachable gold and bag space.";
    case 30412:
        return "Jackhammer can collect 50% more coins, digs deeper and recharges faster. Limited by reachable gold "
               "and bag space.";
    case 30522:
        return "Increase how much Magnetic Pulse can collect at each bounce. Its chains share the coin limit.";
    case 30523:
        return "Magnetic Pulse collects more gold at each bounce and recharges faster. Its chains share the coin "
               "limit.";
    // An empty result lets the caller tell "no text for this id" from a real tooltip.
    default:
        return std::nullopt;
    }
}

} // namespace velmora
