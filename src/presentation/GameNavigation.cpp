#include "presentation/GameNavigation.h"

#include "presentation/PresentationServices.h"
#include "presentation/PresentationSettings.h"
#include "presentation/audio/MenuAudio.h"

#include "run/LevelCatalog.h"
#include "run/SaveServices.h"
#include "run/SaveSlots.h"
#include "run/VaultRulesets.h"

#include "engine/core/Application.h"
#include "engine/core/Cursor.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace velmora {
namespace {

struct NavigationState {
    std::int32_t selectedSaveSlot = 0; // 0: not read yet
    std::shared_ptr<const LevelDefinition> selectedLevel;
    std::string selectedVaultRuleset{VaultRulesets::Default};
    bool startFresh = false;
    bool isLoading = false;
    bool menuRunActive = false;
    bool testingSavesActive = false;
    std::optional<std::string> failedLoad;
    engine::Subscription sceneLoaded;
    engine::Subscription sceneLoadFailed;
};

NavigationState& State() {
    static NavigationState state;
    return state;
}

// Prototype levels are how developers reach the mine; players only ever get release levels.
bool Selectable(const LevelDefinition& level) {
    return !level.prototype || engine::Application::IsEditor();
}

bool InMenuScene() {
    return engine::SceneManager::ActiveScene().Path() == GameNavigation::MenuScene;
}

bool Load(const std::string& scene) {
    NavigationState& state = State();
    if (state.isLoading || !engine::SceneManager::HasScene(scene)) {
        return false;
    }
    state.isLoading = true;
    PresentationSettings::Flush();
    engine::Time::setTimeScale(1.0f);
    engine::SceneManager::LoadSceneAsync(scene);
    return true;
}

void Loaded(engine::Scene& scene) {
    NavigationState& state = State();
    state.isLoading = false;
    if (auto level = LevelCatalog::ForScene(scene.Path())) {
        GameNavigation::SelectLevel(level);
    }
    if (scene.Path() == GameNavigation::MenuScene) {
        state.menuRunActive = false;
        engine::Time::setTimeScale(1.0f);
        engine::Cursor::SetLockState(engine::CursorLockMode::None);
        engine::Cursor::SetVisible(!PresentationServices::MenuInput().UsesController());
    }
}

// A level that cannot be built leaves no scene at all; the player goes back to the menu, which says so.
void LoadFailed(const std::string& path, const std::string& reason) {
    NavigationState& state = State();
    state.isLoading = false;
    state.startFresh = false;
    if (path != GameNavigation::MenuScene) {
        state.failedLoad = reason;
        GameNavigation::MainMenu();
    }
}

class NavigationSelection final : public ISaveSelection {
public:
    std::shared_ptr<const LevelDefinition> SelectedLevel() const override { return GameNavigation::SelectedLevel(); }
    std::int32_t SelectedSaveSlot() const override { return GameNavigation::SelectedSaveSlot(); }
    std::string SelectedVaultRuleset() const override { return GameNavigation::SelectedVaultRuleset(); }
    bool TestingSavesActive() const override { return GameNavigation::TestingSavesActive(); }
    bool ConsumeFreshStart() override { return GameNavigation::ConsumeFreshStart(); }
};

} // namespace

std::int32_t GameNavigation::SelectedSaveSlot() {
    NavigationState& state = State();
    if (state.selectedSaveSlot == 0) {
        state.selectedSaveSlot = std::clamp(engine::PlayerPrefs::GetInt(SaveSlotKey, 1), 1, SaveSlots::Count);
    }
    return state.selectedSaveSlot;
}

std::shared_ptr<const LevelDefinition> GameNavigation::SelectedLevel() {
    NavigationState& state = State();
    if (!state.selectedLevel) {
        auto level = LevelCatalog::Get(engine::PlayerPrefs::GetString(SelectionKey, "vault"));
        state.selectedLevel = level && Selectable(*level) ? level : LevelCatalog::Vault();
    }
    return state.selectedLevel;
}

const std::string& GameNavigation::SelectedVaultRuleset() {
    return State().selectedVaultRuleset;
}

bool GameNavigation::StartFresh() {
    return State().startFresh;
}

bool GameNavigation::IsLoading() {
    return State().isLoading;
}

bool GameNavigation::MenuRunActive() {
    return State().menuRunActive;
}

bool GameNavigation::TestingSavesActive() {
    return State().testingSavesActive;
}

bool GameNavigation::SelectSaveSlot(std::int32_t slot) {
    NavigationState& state = State();
    if (!SaveSlots::IsValid(slot) || state.isLoading || state.menuRunActive || !InMenuScene()) {
        return false;
    }
    state.selectedSaveSlot = slot;
    engine::PlayerPrefs::SetInt(SaveSlotKey, slot);
    engine::PlayerPrefs::Save();
    return true;
}

bool GameNavigation::SelectLevel(const std::shared_ptr<const LevelDefinition>& level) {
    NavigationState& state = State();
    if (!level || state.isLoading || !Selectable(*level)) {
        return false;
    }
    state.selectedLevel = level;
    engine::PlayerPrefs::SetString(SelectionKey, level->id);
    engine::PlayerPrefs::Save();
    if (ILeaderboardSelection* boards = PresentationServices::LeaderboardSelection()) {
        boards->SelectLeaderboard(*level, true);
    }
    return true;
}

bool GameNavigation::SelectVaultRuleset(std::string_view ruleset) {
    NavigationState& state = State();
    if (state.isLoading || !VaultRulesets::IsKnown(ruleset)) {
        return false;
    }
    state.selectedVaultRuleset = std::string(ruleset);
    return true;
}

bool GameNavigation::Play(bool fresh) {
    if (State().isLoading) {
        return false;
    }
    const auto level = SelectedLevel();
    if (!level || !Selectable(*level) || !Load(level->scenePath)) {
        return false;
    }
    NavigationState& state = State();
    state.startFresh = fresh;
    state.menuRunActive = true;
    return true;
}

bool GameNavigation::MainMenu() {
    return Load(std::string(MenuScene));
}

void GameNavigation::Quit() {
    PresentationSettings::Flush();
    MenuAudio::QuitAfterClick();
}

bool GameNavigation::ConsumeFreshStart() {
    return std::exchange(State().startFresh, false);
}

std::optional<std::string> GameNavigation::TakeFailedLoad() {
    return std::exchange(State().failedLoad, std::nullopt);
}

void GameNavigation::Reset() {
    static NavigationSelection selection;
    NavigationState& state = State();
    state.startFresh = false;
    state.menuRunActive = false;
    state.testingSavesActive = false;
    state.selectedVaultRuleset = std::string(VaultRulesets::Default);
    state.selectedLevel.reset();
    state.selectedSaveSlot = 0;
    state.isLoading = false;
    state.failedLoad.reset();
    engine::Time::setTimeScale(1.0f);
    state.sceneLoaded = engine::SceneManager::SceneLoaded().Subscribe(
        [](engine::Scene& scene, engine::LoadSceneMode) { Loaded(scene); });
    state.sceneLoadFailed = engine::SceneManager::SceneLoadFailed().Subscribe(
        [](const std::string& path, const std::string& reason) { LoadFailed(path, reason); });
    SaveServices::SetSelection(&selection);
}

} // namespace velmora
