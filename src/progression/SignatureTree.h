#pragma once

#include "progression/SkillDefinition.h"
#include "progression/VaultVersion.h"

#include <utility>
#include <vector>

namespace velmora {

/// A card of the signature tree and the development steps it gathers, in step order.
struct SignatureSource {
    SkillId card = SkillId::DeepPockets;
    std::vector<SkillId> steps{};
};

/// What the signature pass produces: the cards, the development steps it started from and, per merged card in the
/// order the pass registered them, the steps the card gathers (both read by the save migrations).
struct SignatureTree {
    std::vector<SkillDefinition> cards{};
    std::vector<SkillDefinition> legacyDevelopment{};
    std::vector<SignatureSource> signatureSources{};
};

/// The third pass of every vault catalog build: merges consecutive development steps of one source into cards of at
/// most 3 points, renumbers every lane, renames and re-describes a fixed set of cards, adds the late specialties and
/// runs the lane, opening-hand and curation passes.
SignatureTree AuthorSignatureTree(std::vector<SkillDefinition> steps, VaultVersion version);

} // namespace velmora
