#include "screens/hud/LevelSkillTreePanel.h"

#include "screens/menu/ThemedScrollView.h"

#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/MenuNavigation.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"

#include "run/GameProgressManager.h"

#include "engine/gui/GUI.h"

#include <algorithm>
#include <string>
#include <vector>

namespace velmora {

using engine::Rect;
using engine::gui::GUI;

namespace {

constexpr float HeaderHeight = 68.0f;
constexpr float ColumnPitch = 300.0f;
constexpr float CardPitch = 184.0f;

// The nodes of one branch by tier, then lane, keeping the table order among equals.
std::vector<const SkillDefinition*> BranchCards(const SkillTreeDefinition& tree, std::int32_t branch) {
    std::vector<const SkillDefinition*> cards;
    for (const SkillDefinition& node : tree.All()) {
        if (node.Branch() == branch) {
            cards.push_back(&node);
        }
    }
    std::stable_sort(cards.begin(), cards.end(), [](const SkillDefinition* a, const SkillDefinition* b) {
        return a->Tier() != b->Tier() ? a->Tier() < b->Tier() : a->Lane() < b->Lane();
    });
    return cards;
}

} // namespace

void LevelSkillTreePanel::Draw(const Rect& rect, GameProgressManager& progress) {
    VaultUI::Ensure();
    VaultTheme& theme = VaultUI::Theme();
    const float x = rect.x;
    const float y = rect.y;
    const float w = rect.width;
    const float h = rect.height;
    theme.Panel(rect, HeaderHeight);

    const LevelDefinition* level = progress.Level();
    std::string title = level != nullptr ? level->title : std::string();
    if (title.find_first_not_of(" \t\r\n") == std::string::npos) {
        title = level != nullptr ? level->id : std::string();
    }
    LocalizedGUI::Label(Rect{x + 24.0f, y + 20.0f, w - 48.0f, 40.0f}, title + " · Proficiencies", VaultUI::Title());

    const SkillTreeDefinition& tree = progress.SkillTree();
    if (tree.All().empty()) {
        LocalizedGUI::Label(Rect{x + 24.0f, y + h / 2.0f - 30.0f, w - 48.0f, 60.0f}, "No proficiencies available yet.",
                            theme.Center());
        return;
    }
    LocalizedGUI::Label(Rect{x + 24.0f, y + 66.0f, w - 48.0f, 28.0f},
                        std::to_string(progress.AvailableSkillPoints()) + " points available", VaultUI::Body());

    const auto branchCount = static_cast<std::int32_t>(tree.branches.size());
    std::vector<std::vector<const SkillDefinition*>> columns;
    std::size_t tallest = 0;
    for (std::int32_t d = 0; d < branchCount; ++d) {
        columns.push_back(BranchCards(tree, d));
        tallest = std::max(tallest, columns.back().size());
    }
    const Rect viewport{x + 16.0f, y + 108.0f, w - 32.0f, h - 124.0f};
    const float contentWidth = std::max(w - 56.0f, ColumnPitch * static_cast<float>(branchCount));
    const float contentHeight = std::max(h - 124.0f, CardPitch * static_cast<float>(tallest) + 48.0f);
    _scroll = MenuNavigation::ScrollButtons(viewport, _scroll, contentHeight);
    ThemedScrollView view(theme, viewport, _scroll, contentWidth, contentHeight);
    MenuNavigation::BeginScrollButtons(viewport, _scroll);
    for (std::int32_t d = 0; d < branchCount; ++d) {
        const float left = ColumnPitch * static_cast<float>(d);
        LocalizedGUI::Label(Rect{left + 8.0f, 4.0f, 276.0f, 36.0f}, tree.branches[static_cast<std::size_t>(d)].name,
                            VaultUI::Heading());
        const auto& cards = columns[static_cast<std::size_t>(d)];
        for (std::size_t k = 0; k < cards.size(); ++k) {
            const SkillDefinition& node = *cards[k];
            const Rect card{left + 4.0f, CardPitch * static_cast<float>(k) + 48.0f, 284.0f, 172.0f};
            theme.Panel(card, HeaderHeight);
            LocalizedGUI::Label(Rect{card.x + 12.0f, card.y + 10.0f, 260.0f, 30.0f}, node.Name(), VaultUI::Heading());
            LocalizedGUI::Label(Rect{card.x + 12.0f, card.y + 44.0f, 260.0f, 65.0f}, node.Description(),
                                VaultUI::Small());
            const bool learned = progress.HasSkill(node.Id());
            const bool wasEnabled = GUI::enabled();
            GUI::setEnabled(wasEnabled && !learned && !progress.SkillLockReason(node.Id()));
            const std::string label =
                learned ? std::string("Learned") : "Learn · " + std::to_string(node.Cost()) + " points";
            if (VaultUI::ActionButton(Rect{card.x + 12.0f, card.y + 122.0f, 260.0f, 38.0f}, label, theme.Compact())) {
                progress.TryLearnSkill(node.Id());
            }
            GUI::setEnabled(wasEnabled);
        }
    }
    MenuNavigation::EndScrollButtons();
}

} // namespace velmora
