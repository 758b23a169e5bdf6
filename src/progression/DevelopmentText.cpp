/*
 * Turns a bonus record into tooltip sentences, one per line. DescribeDevelopment passes the fields
 * in a fixed order to a LineWriter, which drops values that are zero or negligible and words the
 * rest, and DescribeChutes adds the chute lines that suit the version. Growth fields are
 * logarithms and go through GrowthPercent; other fields are plain amounts, multiplied by 100 where
 * they are fractions. The tooltip shortening searches for these exact phrases, so a changed label
 * here needs the same change there.
 */
#include "progression/DevelopmentText.h"

#include "progression/TextRewrite.h"

#include <cmath>
#include <vector>

namespace velmora {

namespace {

// Hides float residue, such as growths that cancel out in a sum but leave a tiny remainder.
constexpr float Negligible = 0.000001f;

class LineWriter {
public:
    // `inverted` serves speed fields shown as a time: a growth of ln(1.25) is negated, exp gives
    // 0.8, and the line reads "decreases by 20%".
    void Growth(float value, const char* label, bool inverted = false) {
        if (std::abs(value) < Negligible) {
            return;
        }
        const float percent = GrowthPercent(inverted ? -value : value);
        Add(std::string(label) + (percent > 0.0f ? " increases by " : " decreases by ") +
            FormatNumber(std::abs(percent)) + "%.");
    }

    // The sign chooses the wording and the number is printed without it, so ln(0.8) reads "20%
    // fewer coins". `plural` only makes the verb agree with the subject.
    void Coins(float value, const char* subject, const char* action, bool plural) {
        if (std::abs(value) < Negligible) {
            return;
        }
        const float percent = GrowthPercent(value);
        Add(std::string(subject) + (plural ? " collect " : " collects ") + FormatNumber(std::abs(percent)) +
            (percent >= 0.0f ? "% more coins per " : "% fewer coins per ") + action + ".");
    }

    // Takes a plain amount, not a logarithm, so callers scale fractions first: 0.05 times 100
    // prints as 5%.
    void Amount(float value, const char* label, const char* unit) {
        if (std::abs(value) > Negligible) {
            Add(std::string(label) + " increases by " + FormatNumber(value) + unit + ".");
        }
    }

    // Prints positive values only, so the surrounding words never have to allow for a loss.
    void Flat(float value, const char* before, const char* after) {
        if (value > 0.0f) {
            Add(std::string(before) + FormatNumber(value) + after);
        }
    }

    // Newlines go between lines only, and a record with nothing to say gives an empty string.
    std::string Text() const {
        std::string text;
        for (const std::string& line : _lines) {
            if (!text.empty()) {
                text += '\n';
            }
            text += line;
        }
        return text;
    }

private:
    std::vector<std::string> _lines;

    void Add(std::string line) { _lines.push_back(std::move(line)); }
};

void DescribeChutes(LineWriter& lines, const SkillBonuses& b, VaultVersion version) {
    // Flush fields and OverdrivePower get no line outside V10, which is why AddChain writes the
    // overdrive boost text itself.
    if (version != VaultVersion::V10) {
        lines.Growth(b.ChuteGrowth, "Automatic chute drainage");
        lines.Amount(b.OverdriveSeconds, "Chute overdrive duration", " seconds");
        return;
    }
    lines.Growth(b.ChuteGrowth, "Total chute drain rate");
    lines.Growth(b.FlushGrowth, "Coins per automatic flush");
    lines.Growth(b.FlushSpeedGrowth, "Time between automatic flushes", true);
    lines.Amount(b.OverdriveSeconds, "Chute overdrive duration", " seconds");
    lines.Amount(b.OverdrivePower * 100.0f, "Overdrive drain bonus", "% of normal drain rate");
    lines.Growth(b.OverdriveFlushGrowth, "Time between flushes during overdrive", true);
}

} // namespace

float GrowthPercent(float growth) {
    // The exponential runs in double and is narrowed before the subtraction; moving the cast could
    // change the last digits shown.
    return (static_cast<float>(std::exp(static_cast<double>(growth))) - 1.0f) * 100.0f;
}

// The order of the calls is the order of the lines the player reads.
std::string DescribeDevelopment(const SkillBonuses& b, VaultVersion version) {
    LineWriter lines;
    lines.Growth(b.CarryGrowth, "Bag capacity");
    lines.Growth(b.DepositGrowth, "Deposit speed");
    lines.Growth(b.HandSpeedGrowth, "Tool speed (all tools)");
    // Adding logarithms multiplies the factors: 1.1 and 1.2 together give 1.32, shown as 32% and
    // not 30%.
    lines.Growth(b.ShovelSpeedGrowth + b.MagnetSpeedGrowth + b.HandlingGrowth, "All tools: tool speed");
    lines.Coins(b.HandCoinGrowth, "Your hands", "grab", true);
    lines.Coins(b.ToolCoinGrowth + b.ShovelCoinGrowth + b.MagnetCoinGrowth, "Every tool", "use", false);
    lines.Flat(b.ToolFlatCoins, "Every tool also collects ", " extra coin per use.");
    lines.Growth(b.HandRadiusGrowth, "All tools: pickup radius");
    lines.Growth(b.EffectRecoveryGrowth, "Passive cooldowns", true);
    lines.Amount(b.EffectChance * 100.0f, "Heavy Strike and lightning chance", "%");
    lines.Amount(b.HeavyChance * 100.0f, "Heavy-strike chance", "%");
    lines.Amount(b.ChainChance * 100.0f, "Lightning chance", "%");
    lines.Growth(b.HeavyRadiusGrowth, "Heavy-strike radius");
    lines.Growth(b.HeavyPowerGrowth, "Heavy-strike coin limit");
    lines.Growth(b.ChainRangeGrowth, "Lightning jump distance");
    lines.Growth(b.ChainBatchGrowth, "Lightning coin limit per patch");
    // Reach values are plain fractions, so they simply add: 0.1 and 0.05 print as 15% of base.
    lines.Amount(b.Reach * 100.0f + b.HandReach * 100.0f, "All tools: reach", "% of base");
    lines.Flat(b.Intake, "Unload from ", " m farther away.");
    lines.Growth(b.ShoeCoinGrowth, "Shoe coin limit per pulse");
    lines.Growth(b.ShoeSpeedGrowth, "Shoe pickup speed");
    lines.Amount(b.ShoeRadius, "Shoe pickup radius", " m");
    lines.Amount(b.PumpFraction * 100.0f, "Bag capacity transferred per pump cycle", "%");
    lines.Flat(b.PumpIntervalReduction, "Time between pump cycles decreases by ", " seconds.");
    lines.Growth(b.GhostPowerGrowth, "Ghost-hand coins per grab");
    lines.Growth(b.PocketBankGrowth, "Pocket Bank collection rate");
    lines.Amount(b.RushDuration, "Gold Rush duration", " seconds");
    DescribeChutes(lines, b, version);
    lines.Amount(b.TwoHandedPower, "Two-handed pull strength", " normal grabs");
    lines.Amount(b.TwoHandedBagFraction * 100.0f, "Two-handed bag-capacity harvest", "%");
    lines.Amount(b.TwoHandedWindow, "Two-handed sweet-spot duration", " seconds");
    lines.Amount(b.TwoHandedChargeSpeed, "Two-handed sweet-spot speed", " seconds sooner");
    lines.Amount(b.TwoHandedRecovery, "Hand pickup recovery after Two-handed pull", " seconds sooner");
    lines.Growth(b.TwoHandedRadiusGrowth, "Two-handed pull radius");
    lines.Amount(b.TwoHandedCombo * 100.0f, "Perfect-grip streak strength", "% per level");
    return lines.Text();
}

} // namespace velmora
