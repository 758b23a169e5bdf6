#include "screens/hud/VelmoraHUD.h"

#include "screens/hud/HudDrawing.h"
#include "screens/hud/HudTexts.h"
#include "screens/hud/IProficiencyScreens.h"

#include "online/SteamService.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"
#include "run/GameProgressManager.h"
#include "run/LevelDefinition.h"

#include "engine/gui/GUI.h"
#include "engine/io/InvariantFormat.h"

#include <algorithm>
#include <cctype>

namespace velmora {
namespace {

using engine::Rect;
using engine::gui::GUI;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::string VelmoraHUD::ResultsNote() const {
    if (_progress == nullptr) {
        return {};
    }
    if (_progress->IsFreeplay()) {
        const std::string level =
            _session != nullptr && _progress->Level() != nullptr ? _progress->Level()->title : std::string("Vault");
        return engine::Invariant::Format("FREEPLAY · {0} {1} cleared. This time is not ranked.", level,
                                         _progress->CompletedVaults() + 1);
    }
    if (_session != nullptr) {
        return "Development level · This time is not ranked.";
    }
    if (const SteamService* steam = SteamService::Instance()) {
        return steam->CompletionUploadStatus(_progress);
    }
    return "Steam is unavailable. This run has not been submitted.";
}

void VelmoraHUD::DrawResults() {
    const auto& flags = _screens.State();
    IProficiencyScreens* screens = _screens.Screens();
    if (flags.proficiencyStatsOpen && screens != nullptr) {
        screens->DrawStats(_uiWidth, _uiHeight);
        return;
    }
    if (flags.finalBuildTreeOpen && screens != nullptr) {
        screens->DrawTree(_uiWidth, _uiHeight);
        return;
    }
    HudScreenState::FreeCursor();
    const bool issueBox = _progress != nullptr && !_progress->IsFreeplay() && _session == nullptr &&
                          _completionLeaderboardReason.has_value();
    const float e = issueBox ? 62.0f : 0.0f;
    const float width = 680.0f;
    const Rect panel{(_uiWidth - width) / 2.0f, (_uiHeight - 500.0f - e) / 2.0f, width, 500.0f + e};
    const float x = panel.x;
    const float y = panel.y;
    VaultTheme& theme = VaultUI::Theme();
    theme.Panel(panel, 78.0f);
    LocalizedGUI::Label(Rect{x + 30.0f, y + 32.0f, width - 60.0f, 60.0f}, "Every last coin.", *_resultsTitle);
    LocalizedGUI::Label(Rect{x + 30.0f, y + 102.0f, width - 60.0f, 36.0f},
                        "1,000,000 coins collected. Every one delivered.", *_resultsBody);
    VaultUI::Rule(x + 100.0f, y + 158.0f, width - 200.0f);
    LocalizedGUI::Label(Rect{x + 30.0f, y + 179.0f, width - 60.0f, 24.0f}, "YOUR COMPLETION TIME", *_resultsCaption);
    const double seconds = _progress != nullptr ? _progress->ExactPlayTimeSeconds() : 0.0;
    GUI::Label(Rect{x + 30.0f, y + 205.0f, width - 60.0f, 48.0f},
               engine::gui::GUIContent(HudTexts::CompletionTime(seconds)), *_resultsTime);
    if (_progress != nullptr && _progress->UnstuckUses() > 0) {
        LocalizedGUI::Label(Rect{x + 30.0f, y + 252.0f, width - 60.0f, 22.0f},
                            engine::Invariant::Format("Play time {0} + {1:N0}s unstuck penalty",
                                                      HudTexts::CompletionTime(_progress->ActivePlayTimeSeconds()),
                                                      _progress->UnstuckPenaltySeconds()),
                            *_resultsCaption);
    }
    if (!issueBox) {
        LocalizedGUI::Label(Rect{x + 40.0f, y + 270.0f, width - 80.0f, 44.0f}, ResultsNote(), *_resultsNote);
    } else {
        VaultUI::Fill(Rect{x + 30.0f, y + 276.0f, width - 60.0f, 92.0f}, VaultTheme::Navigation, 5.0f);
        VaultUI::Fill(Rect{x + 30.0f, y + 276.0f, 4.0f, 92.0f}, VaultTheme::Danger, 2.0f);
        LocalizedGUI::Label(Rect{x + 46.0f, y + 284.0f, width - 92.0f, 28.0f}, "NOT SUBMITTED TO LEADERBOARDS",
                            *_resultsIssueTitle);
        LocalizedGUI::Label(Rect{x + 50.0f, y + 314.0f, width - 100.0f, 46.0f}, *_completionLeaderboardReason,
                            *_resultsNote);
    }
    const std::string refill =
        _session != nullptr && _progress != nullptr && _progress->Level() != nullptr
            ? "Keep Playing refills the " + Lower(_progress->Level()->title) +
                  " now.\nFurther clears do not count toward leaderboards."
            : std::string("Keep Playing refills now.\nFurther clears do not count toward leaderboards.");
    LocalizedGUI::Label(Rect{x + 30.0f, y + 312.0f + e, width - 60.0f, 42.0f}, refill, *_resultsCaption);
    const bool enabled = !flags.startingNewGame;
    if (HudDrawing::Button(Rect{x + 30.0f, y + 365.0f + e, 300.0f, 50.0f}, "Keep Playing", theme.CompactPrimary(),
                           enabled)) {
        KeepPlaying();
    } else if (HudDrawing::Button(Rect{x + 346.0f, y + 365.0f + e, 304.0f, 50.0f}, "Main menu", theme.Compact(),
                                  enabled)) {
        _screens.Edit().quitToDesktop = false;
        Leave(false);
    } else if (HudDrawing::Button(Rect{x + 190.0f, y + 431.0f + e, 300.0f, 42.0f}, "View final build", theme.Compact(),
                                  enabled) &&
               screens != nullptr) {
        screens->InvalidateStats();
        _screens.Edit().finalBuildTreeOpen = false;
        _screens.Edit().proficiencyStatsOpen = true;
    }
}

} // namespace velmora
