/*
 * Holds the hand-written content of the 144 base ranks: names, bonus values, flags and tooltip
 * text, with one builder function per branch. Small helpers assemble a row and can wrap one
 * another, so a flag or requirement is put around a finished row. `BaseRankRows` joins the six
 * branch lists into one. The node builder walks that list once with a cursor that moves only
 * forward, so rows must stay in ascending id order, must not overlap and must cover ranks 1 to 8
 * of all three tracks in each branch.
 */
#include "progression/VaultBaseNodeRows.h"

#include "progression/BonusRecord.h"

namespace velmora {

namespace {
using F = SkillBonuses;

// Builds a row for one id by setting both ends of the range to it. `firstNumber` keeps its default
// of -1, so the name is shown exactly as given, even where it ends in a numeral such as "Station
// upgrade I".
BaseRankRow Row(std::int32_t id, std::string name, SkillBonuses bonuses, std::string description = {}) {
    return BaseRankRow{.firstId = id,
                       .lastId = id,
                       .name = std::move(name),
                       .bonuses = bonuses,
                       .description = std::move(description)};
}

// Builds a row for the inclusive range `firstId` to `lastId`. The number is appended straight to
// `name`, so the name must bring its own trailing space. Ids 1013 to 1017 with first number 3
// become "Flurry 3" to "Flurry 7".
BaseRankRow Numbered(std::int32_t firstId, std::int32_t lastId, std::string name, std::int32_t firstNumber,
                     SkillBonuses bonuses, std::string description = {}) {
    // Designated initializers must follow the member order of `BaseRankRow`. `twoDigits`, which
    // lies between `firstNumber` and `bonuses`, is left out and stays false.
    return BaseRankRow{.firstId = firstId,
                       .lastId = lastId,
                       .name = std::move(name),
                       .firstNumber = firstNumber,
                       .bonuses = bonuses,
                       .description = std::move(description)};
}

// Takes the row by value and hands it back, so it can wrap a temporary. The flag is set by hand
// because it does not follow from the rank: 1018 ends its track as a keystone, while 1028 and 1118
// end theirs without it.
BaseRankRow Keystone(BaseRankRow row) {
    row.keystone = true;
    return row;
}

// Adds prerequisites on top of the parent that a rank gets from its place in the tree. The ids may
// name a root or a rank, in the same branch or another: 1426 asks for root 1100 and rank 1402.
BaseRankRow Requiring(BaseRankRow row, std::vector<std::int32_t> requiredIds) {
    row.requiredIds = std::move(requiredIds);
    return row;
}

// Has an effect on numbered rows only, since other names get no number. Id 1216 lies three past
// 1213, whose number is 2, and so becomes "Lower hopper 05".
BaseRankRow TwoDigits(BaseRankRow row) {
    row.twoDigits = true;
    return row;
}

// For ranks that put nothing into the bonus record. Where such a rank has a text, the figures in
// it are prose, and editing them changes no bonus value.
const SkillBonuses None{};

// Fields ending in `Growth` are given as `Ln` of a factor, the others as plain amounts: 50% more
// tool speed is `Ln(1.5f)`, 15% more reach is 0.15. Logarithms turn products into sums, so two
// ranks of 1.12 add up to the logarithm of 1.2544.
std::vector<BaseRankRow> Momentum() {
    // Shared by all eight ranks of the second track, 1018 included. Their factors compound to
    // about 2.48 for speed and 2.85 for coins.
    const SkillBonuses flurry = Bonus({{&F::HandSpeedGrowth, Ln(1.12f)}, {&F::HandCoinGrowth, Ln(1.14f)}});
    // Shared by ranks 3, 5 and 7 of the first track, together 1.2 x 1.2 x 1.2 = 1.728. The numbers
    // 2 to 4 in their names count these ranks, not the position in the track.
    const SkillBonuses quickFingers = Bonus({{&F::HandSpeedGrowth, Ln(1.2f)}});
    // The tens digit of an id is the track and the last digit the rank, so ids jump from 1008 to
    // 1011 and from 1018 to 1021. A row has one description for all its ids, which is why the
    // Flurry run is split at 1013: the first two ranks bring their own text, the later ones leave
    // it empty.
    return {
        Row(1001, "Handling basics", Bonus({{&F::HandSpeedGrowth, Ln(1.5f)}, {&F::HandReach, 0.15f}}),
            "Tool speed (all tools) increases by 50%.\nReach increases by 15% of the tool's starting reach."),
        Row(1002, "Picking rhythm", Bonus({{&F::HandSpeedGrowth, Ln(1.5f)}, {&F::HandCoinGrowth, Ln(2.5f)}}),
            "All tools: momentum now adds 10% pickup speed per stack, up from 5%. At 20 stacks, pickup speed "
            "increases by 200%. Keep collecting; releasing, missing or switching tools resets the streak. Keep "
            "rolling later lets you recover from misses and short pauses."),
        Numbered(1003, 1003, "Quick fingers ", 2, quickFingers),
        Row(1004, "Lucky touch", Bonus({{&F::EffectChance, 0.04f}})),
        Numbered(1005, 1005, "Quick fingers ", 3, quickFingers),
        Row(1006, "Keep rolling", None,
            "Keep your pickup-speed streak through missed pickups and short pauses. Once your tool is ready, you have "
            "1.5 seconds to collect again. Misses and releasing collect do not restart this timer. Switching tools or "
            "opening a menu still ends the streak."),
        Numbered(1007, 1007, "Quick fingers ", 4, quickFingers),
        Keystone(Row(1008, "Flow state", None,
                     "All tools: each momentum stack adds 5% to your coin limit per pickup and 1% to pickup radius. At "
                     "20 stacks: 100% more coins and 20% wider radius. If you also learn Chain storm, it reaches 12 "
                     "patches at full momentum.")),
        Numbered(1011, 1012, "Flurry ", 1, flurry,
                 "Tool speed (all tools) increases by 12%; coin limit per pickup increases by 14%."),
        Numbered(1013, 1017, "Flurry ", 3, flurry),
        Keystone(Row(1018, "Blur", flurry)),
        Row(1021, "Two-handed technique", None,
            "Hands: hold right mouse on gold; release at the sweet spot. Collect at least 8 grabs or 25% of bag "
            "capacity. Cooldown: 4.5s on success, 1.5s on failure; purchased speed shortens both."),
        Row(1022, "Steady hands", Bonus({{&F::TwoHandedWindow, 0.015f}}),
            "The Two-handed sweet spot stays open 0.015 seconds longer."),
        Row(1023, "Deep grip", Bonus({{&F::TwoHandedPower, 2.0f}, {&F::TwoHandedBagFraction, 0.15f}})),
        Row(1024, "Quick clasp", Bonus({{&F::TwoHandedChargeSpeed, 0.12f}})),
        Row(1025, "Wide grip", Bonus({{&F::TwoHandedRadiusGrowth, Ln(1.5f)}})),
        Requiring(Row(1026, "Rhythm grip", Bonus({{&F::TwoHandedWindow, 0.01f}, {&F::TwoHandedRecovery, 0.15f}}),
                      "The Two-handed sweet spot stays open another 0.01 seconds and normal hand pickups resume 0.15 "
                      "seconds sooner after a pull. Grip recharge is unchanged. Requires Work gloves and Find your "
                      "rhythm."),
                  {1300, 1002}),
        Row(1027, "Heavy haul", Bonus({{&F::TwoHandedPower, 4.0f}, {&F::TwoHandedBagFraction, 0.3f}})),
        Row(1028, "Locked grip", Bonus({{&F::TwoHandedBagFraction, 0.1f}})),
    };
}

std::vector<BaseRankRow> Bags() {
    // Used at ranks 1, 2, 4, 6 and 8 of the first track, with `deepest` at 3, 5 and 7. The whole
    // track multiplies capacity by 1.65^5 x 2.5^3, about 191.
    const SkillBonuses deeper = Bonus({{&F::CarryGrowth, Ln(1.65f)}});
    const SkillBonuses deepest = Bonus({{&F::CarryGrowth, Ln(2.5f)}});
    // Eight ranks, 1111 to 1118, compound to about 8.16 for capacity and 3.28 for deposit speed.
    const SkillBonuses packing = Bonus({{&F::CarryGrowth, Ln(1.3f)}, {&F::DepositGrowth, Ln(1.16f)}});
    // `Intake` is a distance in metres, not a factor: eight ranks of 0.15 make 1.2 m.
    const SkillBonuses unloading = Bonus({{&F::CarryGrowth, Ln(1.15f)}, {&F::Intake, 0.15f}});
    // Because the bonuses alternate, the Deeper bag run is broken into single-id rows from rank 3
    // on. Each then states its number itself, and it has to equal the rank for the names to keep
    // counting.
    return {
        Numbered(1101, 1102, "Deeper bag ", 1, deeper, "Bag capacity x1.65."),
        Numbered(1103, 1103, "Deeper bag ", 3, deepest),
        Numbered(1104, 1104, "Deeper bag ", 4, deeper),
        Numbered(1105, 1105, "Deeper bag ", 5, deepest),
        Numbered(1106, 1106, "Deeper bag ", 6, deeper),
        Numbered(1107, 1107, "Deeper bag ", 7, deepest),
        Keystone(Row(1108, "Walking vault", deeper)),
        Numbered(1111, 1112, "Tight packing ", 1, packing, "Bag capacity x1.3.\nDeposit speed x1.16."),
        Numbered(1113, 1118, "Tight packing ", 3, packing),
        Numbered(1121, 1122, "Easy unloading ", 1, unloading,
                 "Bag capacity x1.15.\nStay 0.15 m farther from a station while unloading."),
        Numbered(1123, 1127, "Easy unloading ", 3, unloading),
        Keystone(Row(1128, "Express bag", unloading)),
    };
}

std::vector<BaseRankRow> Deposits() {
    // Given to 1211, 1217 and 1218, which stand around the five relay ranks. `relay` has the same
    // deposit factor and intake, so each of the track's eight ranks adds 0.5 m, 4 m in all.
    const SkillBonuses hopper = Bonus({{&F::DepositGrowth, Ln(1.15f)}, {&F::Intake, 0.5f}});
    // `Relay` goes up by a whole 1.0 per rank, in line with the one station that the text of 1212
    // adds. Ranks 1212 to 1216 bring 5.
    const SkillBonuses relay = Bonus({{&F::DepositGrowth, Ln(1.15f)}, {&F::Relay, 1.0f}, {&F::Intake, 0.5f}});
    const SkillBonuses delivery = Bonus({{&F::CarryGrowth, Ln(1.1f)}, {&F::DepositGrowth, Ln(1.15f)}});
    // The factors of the first track do not fall from one rank to the next: 1.8, 1.8, 2, 2.3, 2.6,
    // 3, 3.5, 3.5. The station upgrades take ranks 3 and 6, so the numbered names read 1, 2, 4, 5
    // and 7.
    return {
        Numbered(1201, 1202, "Fast unloading ", 1, Bonus({{&F::DepositGrowth, Ln(1.8f)}}),
                 "Deposit speed increases by 80%."),
        Row(1203, "Station upgrade I", Bonus({{&F::DepositGrowth, Ln(2.0f)}})),
        Numbered(1204, 1204, "Fast unloading ", 4, Bonus({{&F::DepositGrowth, Ln(2.3f)}})),
        Numbered(1205, 1205, "Fast unloading ", 5, Bonus({{&F::DepositGrowth, Ln(2.6f)}})),
        Row(1206, "Station upgrade II", Bonus({{&F::DepositGrowth, Ln(3.0f)}})),
        Numbered(1207, 1207, "Fast unloading ", 7, Bonus({{&F::DepositGrowth, Ln(3.5f)}})),
        Keystone(Row(1208, "Gold rush", Bonus({{&F::DepositGrowth, Ln(3.5f)}}))),
        Row(1211, "Activate elevator", hopper,
            "Deposit intake range +0.5 m.\nDeposit speed x1.15.\nActivate the elevator. Stops require a clear shaft "
            "and landing."),
        TwoDigits(Numbered(1212, 1212, "Lower hopper ", 1, relay,
                           "Deposit intake range +0.5 m.\nDeposit speed x1.15.\nAdd a deposit station on floor 01. "
                           "Usable when uncovered.")),
        TwoDigits(Numbered(1213, 1216, "Lower hopper ", 2, relay)),
        Row(1217, "Vault valet", hopper),
        Row(1218, "Hopper mastery", hopper),
        Numbered(1221, 1222, "Efficient delivery ", 1, delivery, "Deposit speed x1.15.\nBag capacity x1.1."),
        Numbered(1223, 1228, "Efficient delivery ", 3, delivery),
    };
}

std::vector<BaseRankRow> Salvage() {
    // The one bonus record of this branch that is not empty. The eight ranks of the middle track
    // add up to 0.64 of a tool's starting reach; both other tracks pass `None`.
    const SkillBonuses reach = Bonus({{&F::Reach, 0.08f}});
    // In the middle track two names take turns, each with its own count, so every row there covers
    // one id and its number is not the rank: 1315 is rank 5 and reads "Magnetic reach 3".
    return {
        Row(1301, "Light gloves", None, "Tool speed increases by 12% with every tool."),
        Row(1302, "Grippy gloves", None, "Every tool collects 15% more coins, plus 1 extra coin per use."),
        Row(1303, "Lucky gloves", None),
        Row(1304, "Quick gloves", None),
        Row(1305, "Reinforced gloves", None),
        Row(1306, "Fortune gloves", None),
        Row(1307, "Swift gloves", None),
        Keystone(Row(1308, "Magnetic footsteps", None)),
        Numbered(1311, 1311, "Magnetic reach ", 1, reach,
                 "All tools: reach increases by 8% of the tool's starting reach.\nShoe pickup radius increases by "
                 "0.25 m."),
        Numbered(1312, 1312, "Long reach ", 1, reach, "All tools: reach increases by 8% of the tool's starting reach."),
        Numbered(1313, 1313, "Magnetic reach ", 2, reach),
        Numbered(1314, 1314, "Long reach ", 2, reach),
        Numbered(1315, 1315, "Magnetic reach ", 3, reach),
        Numbered(1316, 1316, "Long reach ", 3, reach),
        Numbered(1317, 1317, "Magnetic reach ", 4, reach),
        Row(1318, "Wide soles", reach),
        Row(1321, "Bag pump", None,
            "Automatically deposit 1% of bag capacity every 30 seconds (minimum 1 coin).\nEach cycle takes 1 "
            "second.\nDoes not trigger station bonuses."),
        Row(1322, "Large pump chamber", None, "Pump transfers 2% of bag capacity per cycle."),
        Row(1323, "Quick pump", None),
        Row(1324, "Deep pump chamber", None),
        Row(1325, "Rapid pump", None),
        Row(1326, "High-capacity pump", None),
        Row(1327, "Fast pump cycle", None),
        Keystone(Row(1328, "Overflow pump", None)),
    };
}

std::vector<BaseRankRow> Excavation() {
    // Eight ranks, 1411 to 1418, compound to about 4.91.
    const SkillBonuses blade = Bonus({{&F::ShovelCoinGrowth, Ln(1.22f)}});
    // Used by seven ranks, as 1426 interrupts the run: 1.25^7 is about 4.77. The field is named
    // for the hand, yet the text of these ranks promises the wider radius for all tools.
    const SkillBonuses broad = Bonus({{&F::HandRadiusGrowth, Ln(1.25f)}});
    // The three Impact spread ranks repeat the radius factor 1.15 but raise the coin factor from
    // 1.2 to 1.3 to 1.4, together about 1.52 and 2.18. Broad shovel goes from 5 to 7 because 1426
    // occupies rank 6, which keeps the number equal to the rank.
    return {
        Row(1401, "Scoop rhythm", Bonus({{&F::HandlingGrowth, Ln(1.05f)}}),
            "Tool speed increases by 5% with every tool."),
        Row(1402, "Heavy strike", None,
            "Successful pickups with any tool have a 12% chance to trigger an extra impact. Its coin limit is 200% "
            "higher than a normal pickup, with a minimum limit of 12. After triggering, the effect must recover for "
            "0.8 seconds. If it has not triggered by the eighth successful pickup, the next pickup after recovery "
            "triggers it. Requires coins in the impact area and room in your bag."),
        Numbered(1403, 1403, "Impact spread ", 1,
                 Bonus({{&F::HeavyRadiusGrowth, Ln(1.15f)}, {&F::ToolCoinGrowth, Ln(1.2f)}})),
        Row(1404, "Aftershock", None,
            "Heavy strike hits a second pocket farther along your aim. Both impacts collect real coins."),
        Numbered(1405, 1405, "Impact spread ", 2,
                 Bonus({{&F::HeavyRadiusGrowth, Ln(1.15f)}, {&F::ToolCoinGrowth, Ln(1.3f)}})),
        Row(1406, "Deep impact", None,
            "Heavy-strike coin limits increase by 50%; the minimum limit rises from 12 to 48 coins per impact. "
            "Tool-based impact radius increases by 50%. Applies to aftershocks too."),
        Numbered(1407, 1407, "Impact spread ", 3,
                 Bonus({{&F::HeavyRadiusGrowth, Ln(1.15f)}, {&F::ToolCoinGrowth, Ln(1.4f)}})),
        Keystone(Row(1408, "World breaker", None,
                     "Heavy-strike coin limits increase by another 33.33%; the minimum limit rises from 48 to 96 "
                     "coins per impact. Impact radius starts at at least 4 m before Impact spread bonuses. The "
                     "trigger guarantee improves from eight to four successful pickups; base recovery decreases from "
                     "0.8 to 0.55 seconds. Applies to aftershocks too.")),
        Numbered(1411, 1412, "Heaped blade ", 1, blade, "Every tool collects 22% more coins per use."),
        Numbered(1413, 1417, "Heaped blade ", 3, blade),
        Keystone(Row(1418, "Excavator", blade)),
        Numbered(1421, 1422, "Broad shovel ", 1, broad,
                 "All tools: pickup radius x1.25. Heavy strikes also inherit the wider pickup area."),
        Numbered(1423, 1425, "Broad shovel ", 3, broad),
        Requiring(Row(1426, "Heavy load scoop", None,
                      "Heavy strike coin limits x1.5 while your bag is at least half full. Works with every tool."),
                  {1100, 1402}),
        Numbered(1427, 1428, "Broad shovel ", 7, broad),
    };
}

std::vector<BaseRankRow> Attraction() {
    // Eight ranks, 1511 to 1518, compound to about 2.14.
    const SkillBonuses conductive = Bonus({{&F::ChainBatchGrowth, Ln(1.1f)}});
    // Six ranks use this record, giving a radius factor of about 1.97 and 0.9 reach. Rank 1528
    // adds 0.15 reach without the radius, for 1.05 in total.
    const SkillBonuses field = Bonus({{&F::HandRadiusGrowth, Ln(1.12f)}, {&F::Reach, 0.15f}});
    // The Arcing current ranks compound to 1.25 x 1.4 x 1.6 = 2.8 for coins. Rank 1526 joins two
    // branches: it needs root 1200 for its station deposit and 1502 for the lightning whose
    // recovery it shortens.
    return {
        Row(1501, "Coil tuning", Bonus({{&F::HandlingGrowth, Ln(1.05f)}}),
            "Tool speed increases by 5% with every tool."),
        Row(1502, "Static discharge", None,
            "Successful pickups with any tool have an 18% chance to send lightning through up to 3 nearby coin "
            "patches. Each patch can supply one normal pickup (minimum coin limit: 4). After triggering, lightning "
            "must recover for 0.6 seconds. If it has not triggered by the sixth successful pickup, the next pickup "
            "after recovery triggers it. Requires reachable coins and room in your bag."),
        Numbered(1503, 1503, "Arcing current ", 1,
                 Bonus({{&F::ChainRangeGrowth, Ln(1.15f)}, {&F::ToolCoinGrowth, Ln(1.25f)}})),
        Row(1504, "Longer chain", None, "Lightning bounces through 5 coin patches in sequence."),
        Numbered(1505, 1505, "Arcing current ", 2,
                 Bonus({{&F::ChainRangeGrowth, Ln(1.15f)}, {&F::ToolCoinGrowth, Ln(1.4f)}})),
        Row(1506, "Superconductor", None,
            "Lightning coin limits per patch increase by 275%, including the minimum limit (4 becomes 15 before "
            "other bonuses). Minimum collection radius per patch increases from 0.45 m to 1 m."),
        Numbered(1507, 1507, "Arcing current ", 3,
                 Bonus({{&F::ChainRangeGrowth, Ln(1.15f)}, {&F::ToolCoinGrowth, Ln(1.6f)}})),
        Keystone(Row(1508, "Chain storm", None,
                     "Lightning reaches up to 8 patches instead of 5, with every tool. The trigger guarantee improves "
                     "from six to three successful pickups. Base recovery decreases from 0.6 to 0.45 seconds. Works "
                     "with every tool.")),
        Numbered(1511, 1512, "Conductive current ", 1, conductive,
                 "All tools: lightning coin limit per patch increases by 10%. Requires Static discharge to collect "
                 "lightning coins."),
        Numbered(1513, 1517, "Conductive current ", 3, conductive),
        Keystone(Row(1518, "Gold lance", conductive)),
        Numbered(1521, 1522, "Wider field ", 1, field, "All tools: reach +15% of base; pickup radius x1.12."),
        Numbered(1523, 1525, "Wider field ", 3, field),
        Requiring(Row(1526, "Banked charge", None,
                      "Fully empty a bag after depositing at least 10% of its capacity at a station: lightning "
                      "recovery is halved for 8 seconds, with every tool."),
                  {1200, 1502}),
        Numbered(1527, 1527, "Wider field ", 7, field),
        Keystone(Row(1528, "Maelstrom", Bonus({{&F::Reach, 0.15f}}))),
    };
}

} // namespace

// Builds the whole table anew on each call and gives it to the caller, so iterators into it last
// no longer than the caller's copy.
std::vector<BaseRankRow> BaseRankRows() {
    std::vector<BaseRankRow> rows;
    // The calls are listed in ascending id order. With Bags first, id 1001 would meet row 1101 and
    // the node build would throw.
    for (auto&& branch : {Momentum(), Bags(), Deposits(), Salvage(), Excavation(), Attraction()}) {
        // Elements of an initializer list are const, so the rows are copied here. The temporary
        // lists live until the loop ends.
        rows.insert(rows.end(), branch.begin(), branch.end());
    }
    return rows;
}

} // namespace velmora
