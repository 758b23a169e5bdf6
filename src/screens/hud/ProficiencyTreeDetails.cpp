/*
 * Draws the details panel of one skill next to its node in the tree. All texts are measured first,
 * because the panel's height, its position and the need to scroll depend on them; only then is
 * anything drawn. The final rectangle and the scroll position are kept in the screen's members.
 * The panel states how the skill can be learned but does not learn it; its one button leads to a
 * missing prerequisite.
 */
#include "screens/hud/ProficiencyTreeScreen.h"

#include "screens/hud/ProficiencyTreeTexts.h"
#include "screens/hud/SkillResourceShortfall.h"
#include "screens/menu/ThemedScrollView.h"

#include "input/GameInput.h"
#include "input/InputPrompts.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/MenuNavigation.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"
#include "progression/SkillCatalog.h"
#include "run/GameProgressManager.h"
#include "run/SkillDescriptions.h"

#include "engine/core/Application.h"

#include <algorithm>

namespace velmora {

using engine::Color;
using engine::Rect;
using engine::Vector2;

namespace {

ProficiencyTreeTexts::LearnPrompt Prompt() {
    // The platform is tested first, so a phone with a controller still gets the phone's prompt.
    if (engine::Application::IsMobilePlatform()) {
        return ProficiencyTreeTexts::LearnPrompt::Phone;
    }
    return GameInput::UsesController() ? ProficiencyTreeTexts::LearnPrompt::Controller
                                       : ProficiencyTreeTexts::LearnPrompt::Click;
}

} // namespace

void ProficiencyTreeScreen::DrawSkillDetails(const SkillDefinition& skill) {
    const SkillTreeDefinition& tree = _progress->SkillTree();
    const Rect viewport = _view.TreeViewport();
    const bool wide = _progress->UsesV12Balance() && SkillCatalog::ClearV12Tooltip(skill.Id()).has_value();
    const float W = wide ? 360.0f : 300.0f;
    // Leaves 8 above and below on average: a viewport 400 high caps the panel at 384, whatever its
    // width.
    const float limit = std::min(wide ? 560.0f : 440.0f, viewport.height - 16.0f);
    const float w = W - 28.0f;
    const bool learned = Learned(skill.Id());

    std::string status;
    Color statusColor = VaultUI::Cream;
    // A final build can no longer change, so it shows neither cost nor lock reason.
    if (FinalBuild()) {
        status = learned ? "Learned" : "Not learned in this build";
        statusColor = learned ? VaultTheme::GoldLight : VaultUI::Cream;
    } else if (learned) {
        status = "Learned";
        statusColor = VaultTheme::GoldLight;
    } else {
        // The reason may come from the lock rules or from missing resources; having one also turns
        // the status to the danger colour.
        const std::optional<std::string> reason = ProficiencyTreeTexts::LockReason(
            _progress->SkillLockReason(skill.Id()), SkillResourceShortfall(*_progress, skill));
        status = ProficiencyTreeTexts::StatusLine(skill.Cost(), reason, Prompt(), InputPrompts::Label("submit"));
        statusColor = reason ? VaultTheme::Danger : VaultUI::Cream;
    }

    std::string body;
    if (skill.IsMilestone()) {
        body = std::string(skill.MilestoneLabel()) + "\n\n";
    }
    body += InputPrompts::FormatText(_progress->Descriptions().SkillDescription(skill, true));
    if (skill.Excludes()) {
        // The exclusion is mentioned only if this tree has the excluded node, since its name is
        // needed.
        if (const SkillDefinition* excluded = tree.Get(*skill.Excludes())) {
            body += "\n\nLocks " + excluded->Name() + " for this run.";
        }
    }

    const float titleHeight = LocalizedGUI::Height(_treeDetailHeading, skill.Name(), w);
    const float statusHeight = LocalizedGUI::Height(_treeDetailStatus, status, w);
    float bodyHeight = LocalizedGUI::Height(_treeDetailBody, body, w);
    const std::optional<SkillId> missing = _progress->MissingPrerequisite(skill.Id());
    // The 24 is 10 above the status and 14 below it; the 44 makes room for the prerequisite
    // button.
    const float footer = statusHeight + (missing ? 44.0f : 0.0f) + 24.0f;
    // The 36 is 14 above the title, 10 between title and body and 12 between body and footer.
    const float fixed = titleHeight + 36.0f + footer;
    const bool scrolls = fixed + bodyHeight > limit;
    // The text is measured again 20 narrower, beside the scroll bar, and may wrap to more lines.
    // With a title of 30 and a status of 20, `fixed` is 110: a body of 250 fits a limit of 440,
    // while one of 400 scrolls in the remaining 330.
    if (scrolls) {
        bodyHeight = LocalizedGUI::Height(_treeDetailBody, body, w - 20.0f);
    }
    const float P = std::min(limit, fixed + bodyHeight);

    const Vector2 node = _view.SkillScreenPosition(skill.Id());
    const float r = _view.TreeNodeRadius(skill);
    float x = node.x + r + 18.0f;
    // The right side is preferred. With `_width` 1280, a node at 1000 of radius 30 and a panel 300
    // wide, x would be 1048 and end past 1268, so the panel moves left to 652.
    if (x + W > _width - 12.0f) {
        x = node.x - r - 18.0f - W;
    }
    // A panel 300 high starts 105 above the node; one 440 high is capped at 120.
    float y = node.y - std::min(0.35f * P, 120.0f);
    if (_tooltipAnchored) {
        x = _tooltipAnchor.x;
        y = _tooltipAnchor.y;
    }
    // The inner maximum keeps the upper bound from falling below the lower one, which `std::clamp`
    // does not allow; a panel too large for the space sticks to the left or top margin.
    x = std::clamp(x, 12.0f, std::max(12.0f, _width - W - 12.0f));
    y = std::clamp(y, viewport.y + 6.0f, std::max(viewport.y + 6.0f, viewport.YMax() - P));
    _tooltipRect = Rect{x, y, W, P};

    const Color& accent = BranchAccents.at(static_cast<std::size_t>(std::clamp(skill.Branch(), 0, 6)));
    // The side is worked out again from the final position, as an anchor or the clamping may have
    // moved the panel across the node. The link ends at least 12 inside the panel's top and
    // bottom.
    const bool right = x + W / 2.0f > node.x;
    SkillLink({node.x + (right ? r : -r), node.y}, {right ? x : x + W, std::clamp(node.y, y + 12.0f, y + P - 12.0f)},
              accent, 2.0f);
    VaultTheme::DrawPanel(_tooltipRect, accent, false);
    LocalizedGUI::Label(Rect{x + 14.0f, y + 14.0f, w, titleHeight}, skill.Name(), _treeDetailHeading);

    const float V = std::max(1.0f, P - fixed);
    // Another skill starts at the top instead of inheriting the last one's scroll position.
    if (_detailSkill != skill.Id()) {
        _detailSkill = skill.Id();
        _detailScroll = {0.0f, 0.0f};
    }
    const Rect bodyRect{x + 14.0f, y + 14.0f + titleHeight + 10.0f, w, V};
    if (scrolls) {
        _detailScroll = MenuNavigation::Scroll(_detailScroll, bodyHeight, V);
        ThemedScrollView view(VaultUI::Theme(), bodyRect, _detailScroll, w - 20.0f, bodyHeight);
        LocalizedGUI::Label(Rect{0.0f, 0.0f, w - 20.0f, bodyHeight}, body, _treeDetailBody);
    } else {
        LocalizedGUI::Label(bodyRect, body, _treeDetailBody);
    }

    VaultUI::Rule(x + 14.0f, y + P - footer, w);
    _treeDetailStatus.normal.textColor = statusColor;
    LocalizedGUI::Label(Rect{x + 14.0f, y + P - footer + 10.0f, w, statusHeight}, status, _treeDetailStatus);
    if (missing) {
        const SkillDefinition* prerequisite = tree.Get(*missing);
        // The button borrows the status style, so its colour is put back before the press is
        // handled.
        const Color previous = _treeDetailStatus.normal.textColor;
        _treeDetailStatus.normal.textColor = VaultTheme::Requirement;
        const bool pressed = prerequisite != nullptr &&
                             VaultUI::ActionButton(Rect{x + 14.0f, y + P - footer + 16.0f + statusHeight, w, 36.0f},
                                                   "Requires " + prerequisite->Name() + "  →", _treeDetailStatus);
        _treeDetailStatus.normal.textColor = previous;
        if (pressed) {
            InspectTreePrerequisite(*missing);
        }
    }
}

} // namespace velmora
