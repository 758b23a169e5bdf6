/*
 * Paints a symbol for each branch by testing every texel of a square against a shape formula, and
 * registers generators that do so for the icon paths of three rulesets. A path is the ruleset's
 * icon root followed by the node id, the same form the icon cache builds when it loads. Nodes of
 * one branch share a symbol but not a texture, as each call paints a new one.
 */
#include "screens/hud/ProficiencyIcons.h"

#include "run/VaultRulesets.h"

#include "progression/SkillTreeDefinition.h"

#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <cmath>
#include <string>
#include <vector>

namespace velmora {

namespace {

constexpr int Size = 64;

// Coverage of the branch's symbol at a point of the unit square centred on 0 (x right, y up).
bool Inside(int branch, float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    switch (branch) {
    case 1: // bags: a rounded sack
        return std::abs(x) < 0.34f && y > -0.36f && y < 0.2f ? true : r < 0.12f && y > 0.2f;
    case 2: // deposits: a coin slot over a box
        // The slot cut out of the box spans x from -0.2 to 0.2 and y from -0.07 to 0.03.
        return (std::abs(x) < 0.38f && y > -0.36f && y < 0.16f && !(std::abs(x) < 0.2f && std::abs(y + 0.02f) < 0.05f));
    case 3: // salvage: a ring
        return r > 0.22f && r < 0.36f;
    case 4: // shovel: a blade on a handle
        return (std::abs(x) < 0.05f && y > -0.05f && y < 0.42f) || (std::abs(x) < 0.2f && y < -0.05f && y > -0.4f);
    case 5: // magnet: a horseshoe
        // Above y -0.1 it is a ring; below, two legs with |x| between 0.2 and 0.36, the ring's own
        // radii, so the parts line up.
        return r > 0.2f && r < 0.36f && y > -0.1f ? true
                                                  : (std::abs(std::abs(x) - 0.28f) < 0.08f && y > -0.38f && y <= -0.1f);
    case 6: // chutes: a downward chevron
        // The centre line runs from y -0.05 in the middle up to 0.14 at the ends, which makes the
        // tip point down.
        return std::abs(y - 0.5f * std::abs(x) + 0.05f) < 0.09f && std::abs(x) < 0.38f;
    default: // hands: a filled disc
        return r < 0.34f;
    }
}

std::shared_ptr<engine::Texture2D> MakeSymbol(int branch) {
    auto texture = std::make_shared<engine::Texture2D>(Size, Size, engine::TextureFormat::RGBA32, false);
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(Size * Size));
    for (int py = 0; py < Size; ++py) {
        for (int px = 0; px < Size; ++px) {
            // Sampling at texel centres keeps the symbol symmetric: column 0 gives about -0.492
            // and column 63 about 0.492. Row 0 is the lowest y.
            const float x = (static_cast<float>(px) + 0.5f) / Size - 0.5f;
            const float y = (static_cast<float>(py) + 0.5f) / Size - 0.5f;
            const bool on = Inside(branch, x, y);
            pixels[static_cast<std::size_t>(py * Size + px)] = {255, 255, 255, static_cast<std::uint8_t>(on ? 255 : 0)};
        }
    }
    texture->SetPixels32(pixels);
    texture->Apply(false);
    return texture;
}

void RegisterTree(const SkillTreeDefinition& tree, const std::string& folder) {
    for (const SkillDefinition& node : tree.All()) {
        const int branch = node.Branch();
        // The branch is captured by value because the generator outlives `node`, whose tree may be
        // a local of the caller.
        engine::Resources::RegisterGenerator<engine::Texture2D>(folder + std::to_string(ToInt(node.Id())),
                                                                [branch] { return ProficiencyIcons::Symbol(branch); });
    }
}

} // namespace

std::shared_ptr<engine::Texture2D> ProficiencyIcons::Symbol(int branch) {
    return MakeSymbol(branch >= 0 && branch < 7 ? branch : 0);
}

void ProficiencyIcons::Register() {
    SkillTreeDefinition current;
    current.id = VaultRulesets::TreeId("vault-1.2");
    current.useVaultCatalog = true;
    RegisterTree(current, VaultRulesets::IconRoot("vault-1.2"));
    RegisterTree(SkillTreeDefinition::V11Vault(), VaultRulesets::IconRoot("vault-1.1"));
    RegisterTree(SkillTreeDefinition::LegacyVault(), VaultRulesets::IconRoot("vault-1.0"));
}

} // namespace velmora
