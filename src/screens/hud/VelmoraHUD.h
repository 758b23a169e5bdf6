#pragma once

#include "screens/hud/HudPickupCounter.h"
#include "screens/hud/HudScreenState.h"
#include "screens/hud/QolHintQueue.h"
#include "screens/hud/ToolReadoutSnapshot.h"
#include "screens/hud/ToolReadoutStack.h"

#include "input/touch/IMobileControlsHud.h"
#include "progression/ToolId.h"
#include "vault/IVaultHud.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/gui/GUIStyle.h"
#include "engine/math/Rect.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
class Transform;
} // namespace engine

namespace velmora {

class CoinFieldManager;
class DepositStation;
class FirstPersonController;
class GameAudio;
class GameProgressManager;
class ICargoElevator;
class IGameplayHudSession;
class IProficiencyScreens;
class ISalvageAutomation;
class IShopDisplayOffer;
class IVaultCurseEnding;
class InfrastructureTerminal;
class SaveManager;
class ToolController;
class UpgradeTerminal;

/// The heads-up display and in-level screen controller, one per level scene: every frame it answers whether
/// gameplay and the simulation are blocked, routes menu input with one Back step per press, keeps the cursor and
/// the game clock's time scale, and draws the in-run overlay (banked total, run timer, bag dock, tool shortcuts,
/// proficiency box, crosshair, pickup counter, prompts, toasts, hints and the tool readouts), the pause screen
/// with its leave confirmation and settings dialog, the cargo-lift panel and the run results, on a 1120 × 800
/// canvas scaled to the screen. Toasts, hints and counters run on unscaled time. References are bound at wiring
/// time and may all be absent. Main thread only.
class VelmoraHUD : public engine::Component, public IVaultHud, public IMobileControlsHud {
public:
    static constexpr float RejectionFeedbackDuration = 0.42f;
    static constexpr const char* BagIconResource = "UI/SwapBag";
    /// The shortcut tools in slot order and their keys.
    static constexpr std::array<ToolId, 4> ShortcutTools{ToolId::Hands, ToolId::Shovel, ToolId::Magnet,
                                                         ToolId::Cyclone};
    static constexpr std::array<const char*, 4> ShortcutKeys{"1", "2", "3", "4"};

    VelmoraHUD();
    ~VelmoraHUD() override;

    /// Wiring from the vault's composition root (once; a second call is ignored with a warning): binds the run
    /// state, coin field, player, save manager and audio, subscribes to the run state's events and locks the cursor.
    void Initialize(GameProgressManager* progress, CoinFieldManager* field, engine::Transform* player,
                    SaveManager* saveManager, GameAudio* audio);
    /// Wiring from a level session: throws std::invalid_argument naming "session" without one (nothing bound).
    void InitializeSession(GameProgressManager* progress, engine::Transform* player, IGameplayHudSession* session);

    // IPlayerHud and IVaultHud.
    bool BlocksGameplay() const override { return _screens.BlocksGameplay(); }
    bool BlocksSimulation() const override { return _screens.BlocksSimulation(); }
    bool CanLookDuringLift() const override { return _screens.CanLookDuringLift(); }
    void ShowPickup(int amount) override;
    void ShowToolUnavailable(ToolId tool) override;
    void SetInteractionPrompt(const std::optional<std::string>& prompt,
                              const std::optional<std::string>& inputOnlyKey) override;
    void SetShopPreview(IShopDisplayItem& item) override;
    bool TryBuyTool(IShopDisplayItem& item) override;
    void ShowNotification(const std::string& text, float seconds) override;
    void SetActiveDeposit(DepositStation* station) override;
    /// With a run state and a lift: binds it, opens its panel and frees the cursor (no time-scale change).
    void OpenCargoElevator(ICargoElevator* elevator) override;
    void SetElevatorMoving(bool moving) override { _screens.Edit().elevatorMoving = moving; }
    /// The upgrade terminal's opener: the proficiency screen, exactly as `OpenUpgradeTree`; the focus is not used.
    void OpenInfrastructure(TerminalCameraFocus* focus) override;

    // Bindings written by the composition root and the machines.
    void SetTools(ToolController* tools) { _tools = tools; }
    void SetUpgradeTerminal(UpgradeTerminal* terminal) { _upgradeTerminal = terminal; }
    void SetDepositStation(DepositStation* station) { _depositStation = station; }
    void SetInfrastructureTerminal(InfrastructureTerminal* terminal) { _infrastructureTerminal = terminal; }
    void SetCargoElevator(ICargoElevator* elevator) { _cargoElevator = elevator; }
    void SetEnding(IVaultCurseEnding* ending) override { _screens.SetEnding(ending); }
    void SetSalvageAutomation(ISalvageAutomation* automation) override { _salvageAutomation = automation; }
    /// The player's body, for Unstuck.
    void SetPlayerBody(FirstPersonController* body) { _body = body; }
    /// The proficiency screens, the build-stats page and the locker; none: their openers do nothing.
    void SetProficiencyScreens(IProficiencyScreens* screens) { _screens.SetScreens(screens); }
    /// Pile-prototype mode: only the proficiency screen and the results.
    void SetSkillTreeOnly(bool value) { _screens.skillTreeOnly = value; }

    // Operations of the stations, the lift, the ending, the session and the touch layer.
    void OpenUpgradeTree() override;
    void OpenInventory() override;
    void ShowCompletionResults() override;
    void BeginEndingPresentation() override;
    /// Keep Playing's reload will not come: the results' buttons and input work again.
    void EndContinuationFreeze() override { _screens.Edit().startingNewGame = false; }
    void SetSessionMenu(bool pause, bool skills);
    void PauseSessionForExternalUI();
    void MobilePause() override { PauseSessionForExternalUI(); }
    bool SkillTreeVisible() const override { return _screens.State().upgradeTreeOpen; }
    /// The bag dock height for the touch layout: 48, or 74 with the pump readout, plus 22 while coins lie spilled.
    float MobileBagDockHeight() const override;
    /// True when a screen point (pixels, origin bottom left) lies on the open tree's phone toolbar; false while the
    /// tree is closed, its statistics page shows or no proficiency screens are attached.
    bool MobileMenuContainsScreenPoint(engine::Vector2 point) const override;
    /// The touch layer's pinch over the open tree (not its statistics page): pans by `pixelPan` screen pixels,
    /// multiplies the zoom by `zoomFactor` within 0.1..2.5 and cancels any press or drag on the tree.
    void MobileTreeGesture(engine::Vector2 pixelPan, float zoomFactor) override;
    /// Draws the interface for a `width` × `height` pixel screen, as each interface pass does.
    void DrawGameplayInterface(float width, float height);

    // The pause screen's Unstuck.
    bool CanUnstuck() const;
    bool TryUnstuck();

    // What is shown, for the scene's hosts and tests.
    const HudScreenState& Screens() const { return _screens; }
    /// The machinery the composition root handed over (null until then).
    ToolController* Tools() const { return _tools; }
    UpgradeTerminal* BoundUpgradeTerminal() const { return _upgradeTerminal; }
    DepositStation* BoundDepositStation() const { return _depositStation; }
    InfrastructureTerminal* BoundInfrastructureTerminal() const { return _infrastructureTerminal; }
    ICargoElevator* BoundCargoElevator() const { return _cargoElevator; }
    HudScreenState& EditScreens() { return _screens; }
    const std::optional<std::string>& InteractionPrompt() const { return _interactionPrompt; }
    /// The toast on show at unscaled time now, or none.
    std::optional<std::string> Notification() const;
    const std::optional<std::string>& PauseSaveStatus() const { return _pauseSaveStatus; }
    const std::optional<std::string>& CompletionIssue() const { return _completionLeaderboardReason; }
    const HudPickupCounter& Pickups() const { return _pickups; }
    const QolHintQueue& Hints() const { return _hints; }
    /// The canvas of the last draw pass.
    static float UiWidth() { return _uiWidth; }
    static float UiHeight() { return _uiHeight; }
    /// The note under the completion time when no leaderboard issue box shows.
    std::string ResultsNote() const;
    /// The toast's size for `text` (English) in a canvas `width` wide.
    engine::Vector2 ToastSize(const std::string& text, float width);
    /// The shortcut slot's denial flash at unscaled time `now`, 0..1.
    float DenialFlash(int slot, double now) const;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnGUI() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    // Wiring and the session bridge.
    void Subscribe();
    std::optional<std::string> HudSaveStatus() const;
    int HudSaveSlot() const;
    bool SaveHudProgress();
    bool SaveHudContinuation();
    bool ContinueHudRun(std::function<void()> ready);
    bool PrepareHudToLeave(bool save);
    void OnSkillPointsEarned(int points);
    void Leave(bool save);
    void KeepPlaying();
    void SetShopOffer(IShopDisplayOffer* offer);
    bool ShopOfferShows() const;

    // Drawing.
    void EnsureStyles();
    std::string NavigationScope() const;
    /// The focus scope of the leave confirmation.
    static constexpr const char* LeaveScope = "leave-game";
    void DrawOverlay();
    void DrawCoinTotal();
    void DrawRunTimer();
    engine::Rect DrawDock();
    void DrawBag(const engine::Rect& dock);
    void DrawAutomation(const engine::Rect& dock);
    void DrawShortcuts(const engine::Rect& dock);
    void DrawOverdriveSlot(const engine::Rect& dock, int visibleSlots, float rowY);
    void DrawProficiencyBox();
    void DrawQuickBuyCard(const engine::Rect& box);
    void DrawCrosshair();
    void DrawPickupCounter();
    void DrawPromptAndStatus();
    void DrawShopOffer();
    void DrawHint();
    void DrawToast();
    void DrawPause();
    void DrawPauseMain(const engine::Rect& panel);
    void DrawLeaveConfirmation();
    void DrawSettings();
    void DrawLift();
    void DrawResults();
    double Now() const;

    HudScreenState _screens;
    /// The focus scope of the last interface pass; empty while no menu is open.
    std::string _openScope;
    bool _initialized = false;
    IGameplayHudSession* _session = nullptr;
    GameProgressManager* _progress = nullptr;
    CoinFieldManager* _field = nullptr;
    engine::Transform* _player = nullptr;
    SaveManager* _saveManager = nullptr;
    GameAudio* _audio = nullptr;
    ToolController* _tools = nullptr;
    UpgradeTerminal* _upgradeTerminal = nullptr;
    DepositStation* _depositStation = nullptr;
    InfrastructureTerminal* _infrastructureTerminal = nullptr;
    ICargoElevator* _cargoElevator = nullptr;
    ISalvageAutomation* _salvageAutomation = nullptr;
    IShopDisplayOffer* _shopPreview = nullptr;
    FirstPersonController* _body = nullptr;
    std::vector<engine::Subscription> _subscriptions;

    std::optional<std::string> _interactionPrompt;
    std::optional<std::string> _interactionPromptOnlyKey;
    std::string _notification;
    double _notificationUntil = 0.0;
    HudPickupCounter _pickups;
    QolHintQueue _hints;
    bool _bagFullHintShown = false;
    std::array<double, 4> _shortcutDeniedUntil{};
    float _hudMessageBottom = 0.0f;
    float _displayedSkillProgress = 0.0f;
    std::optional<std::string> _pauseSaveStatus;
    double _pauseSaveStatusUntil = 0.0;
    std::optional<std::string> _completionLeaderboardReason;
    ToolReadoutSnapshot _toolSnapshot;
    ToolReadoutStack _readouts;

    std::shared_ptr<engine::Texture2D> _bagIcon;
    bool _bagIconLoaded = false;
    const engine::gui::GUIStyle* _stylesFor = nullptr;
    std::unique_ptr<engine::gui::GUIStyle> _promptStyle;
    std::unique_ptr<engine::gui::GUIStyle> _notificationStyle;
    std::unique_ptr<engine::gui::GUIStyle> _coinTotalStyle;
    std::unique_ptr<engine::gui::GUIStyle> _runTimerStyle;
    std::unique_ptr<engine::gui::GUIStyle> _hudLabelStyle;
    std::unique_ptr<engine::gui::GUIStyle> _hudValueStyle;
    std::unique_ptr<engine::gui::GUIStyle> _bagCountStyle;
    std::unique_ptr<engine::gui::GUIStyle> _bagStatusStyle;
    std::unique_ptr<engine::gui::GUIStyle> _qolHintStyle;
    std::unique_ptr<engine::gui::GUIStyle> _smallLabelStyle;
    std::unique_ptr<engine::gui::GUIStyle> _cardNameStyle;
    std::unique_ptr<engine::gui::GUIStyle> _cardLineStyle;
    std::unique_ptr<engine::gui::GUIStyle> _centerStyle;
    std::unique_ptr<engine::gui::GUIStyle> _resultsTitle;
    std::unique_ptr<engine::gui::GUIStyle> _resultsBody;
    std::unique_ptr<engine::gui::GUIStyle> _resultsCaption;
    std::unique_ptr<engine::gui::GUIStyle> _resultsNote;
    std::unique_ptr<engine::gui::GUIStyle> _resultsTime;
    std::unique_ptr<engine::gui::GUIStyle> _resultsIssueTitle;

    static inline float _uiWidth = 1120.0f;
    static inline float _uiHeight = 800.0f;
};

} // namespace velmora
