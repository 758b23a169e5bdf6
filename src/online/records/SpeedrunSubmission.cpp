/*
 * Builds, packs and reads back the record of a finished run. Capture takes a snapshot of the live
 * run, ToJson turns it into the stored text, and TryRead accepts that text again only if it passes
 * the checks behind Valid. Details condenses the same record into the fixed row of integers that
 * goes with an uploaded score. The helpers at the top split the run id into four of those
 * integers.
 */
#include "online/records/SpeedrunSubmission.h"

#include "online/records/SpeedrunRanking.h"

#include "run/GameProgressManager.h"
#include "run/VaultRulesets.h"

#include "engine/core/Application.h"
#include "engine/io/Guid.h"

#include <cstring>

namespace velmora {
namespace {

// Expects a hexadecimal digit: whatever is not 0-9 or a-f is treated as A-F without a check.
std::int32_t HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return c - 'A' + 10;
}

/// The 16 bytes of a GUID in its standard layout: the first three groups little-endian, the last eight bytes in
/// text order. `digits` holds 32 hexadecimal digits.
std::array<std::uint8_t, 16> GuidBytes(std::string_view digits) {
    std::array<std::uint8_t, 16> text{};
    for (std::size_t i = 0; i < 16; ++i) {
        // Two digits make one byte, the first being the high half: "3f" gives 3 * 16 + 15 = 63.
        text[i] = static_cast<std::uint8_t>(HexValue(digits[2 * i]) * 16 + HexValue(digits[2 * i + 1]));
    }
    return {text[3], text[2], text[1],  text[0],  text[5],  text[4],  text[7],  text[6],
            text[8], text[9], text[10], text[11], text[12], text[13], text[14], text[15]};
}

// Needs four bytes from `offset` on. They are widened to unsigned first, so shifting the top byte
// by 24 cannot run into a sign bit. An id starting with "00112233" has the GUID bytes 33 22 11 00,
// which read here as 0x00112233.
std::int32_t LittleEndianAt(const std::array<std::uint8_t, 16>& bytes, std::size_t offset) {
    const std::uint32_t value =
        static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
        static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
    return static_cast<std::int32_t>(value);
}

} // namespace

std::optional<SpeedrunSubmission> SpeedrunSubmission::Capture(GameProgressManager* progress, std::uint64_t user) {
    std::int32_t milliseconds = 0;
    // The null test must come first, as the later tests use the pointer. The conversion comes last
    // and fills `milliseconds` for the record.
    if (progress == nullptr || !progress->CurrentLeaderboardEligible() || !progress->IsComplete() ||
        !SpeedrunRanking::TryMilliseconds(progress->ExactPlayTimeSeconds(), milliseconds)) {
        return std::nullopt;
    }
    SpeedrunSubmission record;
    record.owner = std::to_string(user);
    // Each capture draws a new id, so capturing the same run twice gives two distinct records.
    record.runId = engine::Guid::NewGuid();
    record.build = engine::Application::Version();
    record.milliseconds = milliseconds;
    // The snapshot carries the exact play time, which RejectionReason converts again and compares
    // with `milliseconds`.
    record.completion = progress->Capture("");
    return record;
}

std::array<std::int32_t, SpeedrunSubmission::DetailCount>
SpeedrunSubmission::Details(const LevelDefinition& level) const {
    const std::string_view ruleset = completion.vaultRulesetId;
    // Points are counted on the tree the run was played with: the two older rulesets have their
    // own trees, and any other value uses the tree of `level`. With no tree, earned and spent both
    // stay 0.
    const SkillTreeDefinition* tree = ruleset == VaultRulesets::V10   ? &SkillTreeDefinition::LegacyVault()
                                      : ruleset == VaultRulesets::V11 ? &SkillTreeDefinition::V11Vault()
                                                                      : level.skillTree.get();
    std::int32_t earned = 0;
    std::int64_t spent = 0;
    if (tree != nullptr) {
        std::int32_t remainder = 0;
        std::int32_t required = 0;
        earned = tree->PointsAt(completion.collectedCoins, remainder, required);
        for (SkillId id : completion.learnedSkills) {
            // Ids the tree does not know add nothing here, while CompletionIssue refuses a record
            // that has them.
            if (const SkillDefinition* skill = tree->Get(id)) {
                spent += skill->Cost();
            }
        }
    }
    const std::int32_t rulesetCode = ruleset == VaultRulesets::V10 ? 10 : ruleset == VaultRulesets::V11 ? 11 : 12;
    // `runId` must already hold 32 hexadecimal digits, since GuidBytes reads them without checking
    // the length. A record from TryRead has passed that check.
    const std::array<std::uint8_t, 16> id = GuidBytes(runId);
    // The position gives each value its meaning, so the order must stay as it is. The run id fills
    // the last four places, 11 to 14 counted from 0.
    return {DetailTag,
            1,
            completion.version,
            rulesetCode,
            milliseconds,
            completion.collectedCoins,
            static_cast<std::int32_t>(completion.finalCoinStage),
            earned,
            static_cast<std::int32_t>(spent),
            completion.legacySkillPointCredit,
            completion.unstuckUses,
            LittleEndianAt(id, 0),
            LittleEndianAt(id, 4),
            LittleEndianAt(id, 8),
            LittleEndianAt(id, 12)};
}

bool SpeedrunSubmission::TryRead(std::string_view json, std::uint64_t user, const LevelDefinition* level,
                                 std::string_view board, std::int32_t score,
                                 std::optional<SpeedrunSubmission>& record) {
    // Cleared first, so that no failing path leaves an earlier record with the caller.
    record.reset();
    // The length is limited before parsing, so an oversized text costs no parsing work.
    if (json.empty() || json.size() > MaximumTextLength) {
        return false;
    }
    std::optional<SpeedrunSubmission> parsed = engine::JsonUtility::FromJson<SpeedrunSubmission>(json);
    // The parse result is tested before it is used. The stored time must also equal the pending
    // score, or the two do not belong to the same run.
    if (!parsed || parsed->milliseconds != score || !parsed->Valid(user, level, board)) {
        return false;
    }
    record = std::move(parsed);
    return true;
}

std::string SpeedrunSubmission::ToJson() const {
    return engine::JsonUtility::ToJson(*this);
}

} // namespace velmora
