#pragma once

#include "screens/hud/IGameplayHudSession.h"
#include "screens/hud/IProficiencyScreens.h"
#include "screens/hud/VelmoraHUD.h"
#include "screens/menu/SettingsPanel.h"
#include "screens/support/ScreenTest.h"

#include "input/GameInput.h"
#include "input/GameMenuInput.h"
#include "input/touch/MobileControls.h"
#include "presentation/GameNavigation.h"
#include "presentation/PresentationServices.h"
#include "presentation/PresentationSettings.h"
#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizationFonts.h"
#include "run/DepositStation.h"
#include "run/GameProgressManager.h"
#include "run/ISteamOverlay.h"
#include "run/LevelCatalog.h"
#include "run/LevelDefinition.h"
#include "run/RunServices.h"
#include "run/SaveManager.h"
#include "run/SaveServices.h"
#include "run/VaultRulesets.h"
#include "vault/ICargoElevator.h"
#include "vault/ISalvageAutomation.h"
#include "vault/IVaultCurseEnding.h"

#include "engine/core/Application.h"
#include "engine/core/Cursor.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Window.h"
#include "engine/gui/Event.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/RecordingGuiRenderer.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderPipelineSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::test {

/// An ending that owns the view or plays while told to.
class FakeEnding final : public IVaultCurseEnding {
public:
    bool OwnsView() const override { return ownsView; }
    bool IsPlaying() const override { return playing; }
    bool BeginContinuation(std::function<void()> ready) override {
        ++continuations;
        if (accept) {
            ready();
        }
        return accept;
    }
    bool ownsView = false;
    bool playing = false;
    bool accept = true;
    int continuations = 0;
};

/// The hosted proficiency screens, counting what the display asks of them.
class FakeScreens final : public IProficiencyScreens {
public:
    void DrawTree(float, float) override { ++treeDraws; }
    void DrawStats(float, float) override { ++statsDraws; }
    void DrawLocker(float, float) override {}
    void ResetAndFit(bool) override { ++fits; }
    void Navigate() override {}
    bool ChromeFocus() const override { return false; }
    void FocusTree() override { ++treeFocus; }
    void InvalidateStats() override { ++invalidations; }
    void DropDrag() override {}
    void StartIconWarmup() override {}
    void StopIconWarmup() override {}
    void OnSkillLearned(SkillId) override {}
    void TreeGesture(engine::Vector2, float) override {}
    bool TreeToolbarContains(engine::Vector2) const override { return false; }
    void EquipSelection() override {}
    int treeDraws = 0;
    int statsDraws = 0;
    int fits = 0;
    int treeFocus = 0;
    int invalidations = 0;
};

/// A lift of `layers` layers standing at `floor`, with per-layer authorisation and access.
class FakeLift final : public ICargoElevator {
public:
    int LayerCount() const override { return static_cast<int>(authorized.size()); }
    std::string GetLayerName(int layer) const override { return "Layer " + std::to_string(layer); }
    int CurrentFloor() const override { return floor; }
    bool IsAuthorized(int layer) const override { return authorized[static_cast<std::size_t>(layer)]; }
    bool IsLayerAccessible(int layer) const override { return accessible[static_cast<std::size_t>(layer)]; }
    void TravelTo(int layer) override { travels.push_back(layer); }
    void CancelTravel() override {
        if (log != nullptr) {
            log->push_back("cancel ride");
        }
    }
    std::vector<bool> authorized;
    std::vector<bool> accessible;
    int floor = 0;
    std::vector<int> travels;
    std::vector<std::string>* log = nullptr;
};

/// A deposit station banking with `secondsLeft` to go while `depositing`; a cancel ends its session.
class FakeStation final : public DepositStation {
public:
    bool BlocksToolUse() const override { return depositing; }
    bool IsDepositing() const override { return depositing; }
    float SecondsRemaining() const override { return secondsLeft; }
    void CancelDeposit() override {
        depositing = false;
        if (log != nullptr) {
            log->push_back("cancel deposit");
        }
    }
    bool depositing = true;
    float secondsLeft = 2.5f;
    std::vector<std::string>* log = nullptr;
};

/// A level session with a scripted save and continuation.
class FakeSession final : public IGameplayHudSession {
public:
    std::optional<std::string> StatusMessage() const override { return status; }
    int SaveSlot() const override { return 2; }
    std::optional<std::string> BagFullHint() const override { return bagFullHint; }
    bool CoinTargetInRange() const override { return coinTarget; }
    bool IsDepositing() const override { return false; }
    float DepositSecondsRemaining() const override { return 0.0f; }
    bool Save() override {
        if (log != nullptr) {
            log->push_back("save");
        }
        ++saves;
        return saveWorks;
    }
    bool StartNewGame() override { return false; }
    bool ContinueCompletedRun() override {
        ++continuations;
        return continueWorks;
    }
    void PrepareToLeave() override { ++prepared; }
    std::optional<std::string> status;
    std::optional<std::string> bagFullHint;
    bool coinTarget = false;
    bool saveWorks = true;
    bool continueWorks = true;
    int saves = 0;
    int continuations = 0;
    int prepared = 0;
    std::vector<std::string>* log = nullptr;
};

/// A salvage automation without a running pump cycle; logs when it forgets the walk.
class FakePump final : public ISalvageAutomation {
public:
    bool PumpCycleActive() const override { return false; }
    int PumpCycleGoal() const override { return 0; }
    float PumpCycleProgress() const override { return 0.0f; }
    bool PumpReceiptShowing() const override { return false; }
    int LastPumpDeposited() const override { return 0; }
    float PumpNextCycleSeconds() const override { return 0.0f; }
    void ResetTravelTracking() override {
        if (log != nullptr) {
            log->push_back("forget walk");
        }
    }
    std::vector<std::string>* log = nullptr;
};

/// A level `id` titled `title` whose scene is `scenePath`, with the authored skill tree `tree`.
inline std::shared_ptr<const LevelDefinition> AuthoredLevel(std::string id, std::string title, std::string scenePath,
                                                            std::shared_ptr<const SkillTreeDefinition> tree) {
    auto level = std::make_shared<LevelDefinition>();
    level->id = std::move(id);
    level->title = std::move(title);
    level->scenePath = std::move(scenePath);
    level->skillTree = std::move(tree);
    return level;
}

/// A completed vault run of 1,000,000 banked coins, `seconds` of play and `completedVaults` cleared before.
inline GameSaveData CompletedRun(double seconds, int completedVaults = 0) {
    GameSaveData data;
    data.collectedCoins = 1000000;
    data.money = 1000000;
    data.exactPlayTimeSeconds = seconds;
    data.playTimeSeconds = static_cast<float>(seconds);
    data.completedVaults = completedVaults;
    data.vaultRulesetId = "vault-1.2";
    data.skillTreeId = VaultRulesets::TreeId("vault-1.2");
    return data;
}

/// The Steam overlay as the run services see it.
class FakeOverlay final : public ISteamOverlay {
public:
    bool OverlayOpen() const override { return open; }
    bool open = false;
};

/// A screen case (see `ScreenTest`) with a level scene "Scenes/HudTest" holding a run state on the vault level and
/// one `VelmoraHUD`, wired by the scene's builder through `Wire` (by default `Initialize(run, none, none, none,
/// none)`), and the Steam overlay as the run services see it.
class HudTest : public ScreenTest {
protected:
    static constexpr const char* Scene = "Scenes/HudTest";

    void SetUp() override {
        ScreenTest::SetUp();
        RunServices::SetSteamOverlay(&overlay);
        engine::SceneManager::RegisterScene(Scene, [this](engine::Scene& scene) {
            run = &scene.CreateGameObject("Run state").AddComponent<GameProgressManager>();
            run->SetGameClock([] { return static_cast<float>(engine::Time::time()); });
            run->ConfigureLevel(LevelCatalog::Vault());
            if (restore) {
                run->Restore(*restore);
            }
            hud = &scene.CreateGameObject("HUD").AddComponent<VelmoraHUD>();
            if (Wire) {
                Wire(scene);
            } else {
                hud->Initialize(run, nullptr, nullptr, nullptr, nullptr);
            }
        });
        engine::SceneManager::RegisterScene(std::string(GameNavigation::MenuScene), [](engine::Scene&) {});
    }
    void TearDown() override {
        hud = nullptr;
        run = nullptr;
        ScreenTest::TearDown();
    }

    /// Starts the case over on a fresh engine and level, for a second situation in one case.
    void FreshCase() {
        TearDown();
        SetUp();
    }

    /// Loads the level scene and runs its first frame.
    VelmoraHUD& OpenLevel() {
        EXPECT_TRUE(engine::SceneManager::LoadScene(Scene));
        Frame();
        return *hud;
    }

    FakeOverlay overlay;
    GameProgressManager* run = nullptr;
    VelmoraHUD* hud = nullptr;
    /// The run the scene's run state starts from; none: a fresh run.
    std::optional<GameSaveData> restore;
    /// The scene's wiring; empty: the vault's wiring with only the run state.
    std::function<void(engine::Scene&)> Wire;
};

} // namespace velmora::test
