#pragma once

#include "run/LevelDefinition.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

/// The game's scene flow: the menu's choices that a level reads when it starts (save slot, level, ruleset for a new
/// vault run), the one-shot fresh-start flag, whether a scene load runs and whether a run started from the menu is
/// active; it starts the scene loads into a level and back to the menu, and quits. It is the saves' selection
/// (`SaveServices::Selection`) from the start-up reset on. Every refused call returns false and changes nothing.
/// Main thread only.
class GameNavigation {
public:
    GameNavigation() = delete;

    /// Path of the main-menu scene, compared with the path of every loaded scene.
    static constexpr std::string_view MenuScene = "Scenes/MainMenu";
    /// Preference key of the selected level's id.
    static constexpr std::string_view SelectionKey = "Levels.Selected.v1";
    /// Preference key of the selected save slot.
    static constexpr std::string_view SaveSlotKey = "Saves.SelectedSlot.v1";

    /// The selected slot, 1 to 3: read once from the preferences (default 1, clamped), then cached.
    static std::int32_t SelectedSaveSlot();
    /// The selected level: read once from the preferences (default "vault"); an unknown id, or a prototype level
    /// outside developer mode, reads as the vault. Null only when no vault level exists.
    static std::shared_ptr<const LevelDefinition> SelectedLevel();
    /// Ruleset id for a new vault run; "vault-1.2" at start-up, never stored.
    static const std::string& SelectedVaultRuleset();
    /// Set by `Play`, read once by the level through `ConsumeFreshStart`.
    static bool StartFresh();
    /// True from the start of a scene load until the next scene has loaded.
    static bool IsLoading();
    /// True from `Play` until the main-menu scene has loaded again.
    static bool MenuRunActive();
    /// The editor's testing saves; nothing in the game turns them on.
    static bool TestingSavesActive();

    /// Selects a slot; refused for a slot outside 1..3, while loading, during a menu run, or outside the main-menu
    /// scene. Stores and saves the preferences.
    static bool SelectSaveSlot(std::int32_t slot);
    /// Selects a level; refused for null, while loading, and for a prototype level outside developer mode. Stores
    /// and saves the preferences, and has the Steam service (when one exists) show and read the level's board.
    static bool SelectLevel(const std::shared_ptr<const LevelDefinition>& level);
    /// Selects the ruleset of a new vault run; refused while loading and for an id that is not a vault ruleset.
    static bool SelectVaultRuleset(std::string_view ruleset);

    /// Starts loading the selected level's scene; refused while loading, without a level, for a prototype level
    /// outside developer mode, and when the scene is not part of the build. Only a started load sets the fresh-start
    /// flag to `fresh` and marks the menu run active.
    static bool Play(bool fresh = false);
    /// Starts loading the main-menu scene; refused while loading or when the scene is not part of the build.
    static bool MainMenu();
    /// Stores the presentation settings and leaves the application once the interface click has sounded.
    static void Quit();
    /// The fresh-start flag, cleared by reading it.
    static bool ConsumeFreshStart();
    /// What the builder of the last level that could not be built threw, cleared by reading it. Such a load ends the
    /// loading state and the fresh start and goes back to the main menu, which shows the notice.
    static std::optional<std::string> TakeFailedLoad();

    /// Start-up reset: flags and the failed load cleared, ruleset "vault-1.2", slot and level read again on next use,
    /// time scale 1, the scene-loaded and failed-load steps subscribed exactly once, and this flow registered as the
    /// saves' selection.
    static void Reset();
};

} // namespace velmora
