#include "screens/hud/VelmoraHUD.h"

#include "screens/hud/HudCanvas.h"
#include "screens/hud/IGameplayHudSession.h"
#include "screens/hud/IProficiencyScreens.h"
#include "screens/menu/SettingsPanel.h"

#include "input/GameInput.h"
#include "input/InputPrompts.h"
#include "input/touch/MobileControls.h"
#include "online/records/SpeedrunSubmission.h"
#include "presentation/GameNavigation.h"
#include "presentation/PresentationSettings.h"
#include "presentation/audio/MenuAudio.h"
#include "presentation/ui/MenuNavigation.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"
#include "run/GameProgressManager.h"
#include "run/RunServices.h"
#include "run/SaveManager.h"
#include "vault/IVaultCurseEnding.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Window.h"
#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"

#include <glm/gtc/matrix_transform.hpp>

#include <stdexcept>

namespace velmora {
namespace {

using engine::Rect;
using engine::gui::GUI;

} // namespace

VelmoraHUD::VelmoraHUD() = default;

VelmoraHUD::~VelmoraHUD() = default;

double VelmoraHUD::Now() const {
    return engine::Time::unscaledTime();
}

void VelmoraHUD::Initialize(GameProgressManager* progress, CoinFieldManager* field, engine::Transform* player,
                            SaveManager* saveManager, GameAudio* audio) {
    if (_initialized) {
        engine::Log::Warning("The heads-up display is wired already; the second wiring is ignored.");
        return;
    }
    _initialized = true;
    _progress = progress;
    _field = field;
    _player = player;
    _saveManager = saveManager;
    _audio = audio;
    Subscribe();
    if (IProficiencyScreens* screens = _screens.Screens()) {
        screens->StartIconWarmup();
    }
    HudScreenState::LockCursor();
}

void VelmoraHUD::InitializeSession(GameProgressManager* progress, engine::Transform* player,
                                   IGameplayHudSession* session) {
    if (session == nullptr) {
        throw std::invalid_argument("session");
    }
    if (_initialized) {
        engine::Log::Warning("The heads-up display is wired already; the second wiring is ignored.");
        return;
    }
    _session = session;
    Initialize(progress, nullptr, player, nullptr, nullptr);
}

void VelmoraHUD::Subscribe() {
    if (_progress == nullptr) {
        return;
    }
    _subscriptions.push_back(_progress->GameCompleted().Subscribe([this] {
        if (_screens.Ending() == nullptr && !_screens.skillTreeOnly) {
            ShowCompletionResults();
        }
    }));
    _subscriptions.push_back(
        _progress->SkillPointsEarned().Subscribe([this](int points) { OnSkillPointsEarned(points); }));
    _subscriptions.push_back(_progress->SkillLearned().Subscribe([this](SkillId skill) {
        if (IProficiencyScreens* screens = _screens.Screens()) {
            screens->OnSkillLearned(skill);
        }
    }));
    _subscriptions.push_back(_progress->ProgressChanged().Subscribe([this] {
        if (IProficiencyScreens* screens = _screens.Screens()) {
            screens->InvalidateStats();
        }
    }));
    _subscriptions.push_back(_progress->GoldRushStarted().Subscribe(
        [this] { ShowNotification("GOLD RUSH - stations pull gold, chutes drain twice as fast!", 3.0f); }));
}

void VelmoraHUD::OnSkillPointsEarned(int points) {
    _displayedSkillProgress = 0.0f;
    if (_progress != nullptr && points > 0 && points == _progress->EarnedSkillPoints()) {
        _hints.Queue(QolHint("Spend your proficiency point", std::string("Q"), 5.0f), Now());
    }
}

void VelmoraHUD::OpenUpgradeTree() {
    _screens.OpenProficiency(_progress != nullptr);
}

void VelmoraHUD::OpenInfrastructure(TerminalCameraFocus* /*focus*/) {
    OpenUpgradeTree();
}

void VelmoraHUD::OpenCargoElevator(ICargoElevator* elevator) {
    if (_progress == nullptr || elevator == nullptr) {
        return;
    }
    _cargoElevator = elevator;
    _screens.Edit().elevatorOpen = true;
    HudScreenState::FreeCursor();
}

void VelmoraHUD::OpenInventory() {
    _screens.OpenLocker(_progress != nullptr && _tools != nullptr);
}

void VelmoraHUD::ShowCompletionResults() {
    _completionLeaderboardReason = SpeedrunSubmission::CompletionIssue(_progress);
    _screens.OpenResults();
}

void VelmoraHUD::BeginEndingPresentation() {
    auto& flags = _screens.Edit();
    flags.completionOpen = false;
    flags.paused = false;
    _notificationUntil = 0.0;
    SetInteractionPrompt(std::nullopt, std::nullopt);
    HudScreenState::LockCursor();
}

void VelmoraHUD::SetSessionMenu(bool pause, bool skills) {
    _screens.SetSessionMenu(pause, skills, _progress != nullptr);
}

void VelmoraHUD::PauseSessionForExternalUI() {
    _screens.PauseForOutsideOverlay();
}

void VelmoraHUD::OnEnable() {
    GameInput::Ensure();
    IMobileControlsHud::Register(this);
    if (IProficiencyScreens* screens = _screens.Screens()) {
        screens->StartIconWarmup();
    }
}

void VelmoraHUD::Start() {
    const bool endingPlays = _screens.Ending() != nullptr && _screens.Ending()->IsPlaying();
    if (_progress != nullptr && _progress->IsComplete() && !endingPlays) {
        ShowCompletionResults();
    } else {
        _screens.Edit().completionOpen = false;
    }
}

void VelmoraHUD::Update() {
    if (MobileControls::IsEditingLayout() || MobileControls::LayoutClosedThisFrame()) {
        if (MobileControls::IsEditingLayout() && GameInput::BackPressed()) {
            MobileControls::CancelLayoutEditing();
        }
        return;
    }
    const auto& flags = _screens.State();
    const bool endingPlays = _screens.Ending() != nullptr && _screens.Ending()->IsPlaying();
    if (endingPlays || flags.startingNewGame || GameNavigation::IsLoading() ||
        !PresentationSettings::WindowHasFocus()) {
        return;
    }
    const bool back = GameInput::BackPressed();
    const bool pausePressed = GameInput::Pressed("Pause");
    if (flags.paused && flags.optionsOpen) {
        if (back || SettingsPanel::RecoveryBackPressed()) {
            _screens.BackChain(pausePressed);
        }
        return;
    }
    if (RunServices::SteamOverlayOpen()) {
        _screens.PauseForOutsideOverlay();
        return;
    }
    if (flags.leaveConfirmation) {
        if (back) {
            _screens.BackChain(pausePressed);
        }
        return;
    }
    IProficiencyScreens* screens = _screens.Screens();
    if (GameInput::Pressed("Proficiencies")) {
        if (flags.completionOpen) {
            _screens.ToggleFinalBuild();
        } else {
            _screens.CloseLocker();
            if (flags.upgradeTreeOpen) {
                _screens.CloseProficiency();
            } else {
                _screens.OpenProficiency(_progress != nullptr);
            }
        }
        return;
    }
    if (back && flags.proficiencyStatsOpen) {
        _screens.BackChain(pausePressed);
        return;
    }
    if ((flags.upgradeTreeOpen || flags.finalBuildTreeOpen) && screens != nullptr) {
        screens->Navigate();
    }
    if (!flags.upgradeTreeOpen && !_screens.BlocksSimulation() && _progress != nullptr &&
        GameInput::Pressed("QuickBuy")) {
        if (_progress->TryLearnPinnedSkill()) {
            MenuAudio::Click();
        } else if (_progress->PinnedSkill()) {
            MenuAudio::Error();
        }
    }
    if (_screens.skillTreeOnly && !flags.upgradeTreeOpen) {
        return;
    }
    if (back) {
        _screens.BackChain(pausePressed);
    }
}

void VelmoraHUD::LateUpdate() {
    if (_progress != nullptr && PresentationSettings::WindowHasFocus() && !GameNavigation::IsLoading()) {
        _screens.SyncCursor();
    }
}

void VelmoraHUD::OnApplicationFocus(bool focused) {
    if (focused) {
        return;
    }
    if (IProficiencyScreens* screens = _screens.Screens()) {
        screens->DropDrag();
    }
    HudScreenState::FreeCursor();
    GameInput::CancelRebind();
    GameInput::CancelPendingBinding();
    PresentationSettings::Flush();
    if (!PresentationSettings::AllowBackgroundPlay() && _progress != nullptr && !GameNavigation::IsLoading()) {
        _screens.PauseForOutsideOverlay();
    }
}

void VelmoraHUD::OnDisable() {
    IMobileControlsHud::Unregister(this);
    if (IProficiencyScreens* screens = _screens.Screens()) {
        screens->StopIconWarmup();
    }
    _screens.CloseLocker();
    _screens.CloseProficiency();
    _screens.Edit().optionsOpen = false;
}

void VelmoraHUD::OnDestroy() {
    PresentationSettings::Flush();
    engine::Time::setTimeScale(1.0f);
    _subscriptions.clear();
}

std::string VelmoraHUD::NavigationScope() const {
    const auto& flags = _screens.State();
    if (flags.leaveConfirmation) {
        return LeaveScope;
    }
    if (flags.proficiencyStatsOpen) {
        return "build-stats";
    }
    if (flags.upgradeTreeOpen || flags.finalBuildTreeOpen) {
        return "skill-tree";
    }
    if (flags.completionOpen) {
        return "results";
    }
    if (flags.paused && flags.optionsOpen) {
        return SettingsPanel::NavigationScope();
    }
    if (flags.paused) {
        return "pause";
    }
    if (flags.elevatorOpen) {
        return "elevator";
    }
    return {};
}

void VelmoraHUD::OnGUI() {
    DrawGameplayInterface(static_cast<float>(engine::Window::Width()), static_cast<float>(engine::Window::Height()));
}

void VelmoraHUD::DrawGameplayInterface(float width, float height) {
    if (MobileControls::IsEditingLayout()) {
        return;
    }
    if (engine::Application::IsMobilePlatform() && MobileControls::GuiPointerConsumed()) {
        if (engine::gui::Event* event = engine::gui::Event::Current(); event != nullptr && event->IsMouse()) {
            event->Use();
        }
    }
    const auto& flags = _screens.State();
    const bool endingPlays = _screens.Ending() != nullptr && _screens.Ending()->IsPlaying();
    if (endingPlays || (_screens.skillTreeOnly && !flags.upgradeTreeOpen && !flags.completionOpen)) {
        return;
    }
    GUI::setColor(engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    VaultUI::Ensure();
    EnsureStyles();
    const HudCanvas canvas = HudCanvas::ForScreen(width, height);
    _uiWidth = canvas.width;
    _uiHeight = canvas.height;
    const engine::Matrix4x4 previous = GUI::matrix();
    GUI::setMatrix(glm::scale(engine::Matrix4x4{1.0f}, engine::Vector3{canvas.scale, canvas.scale, 1.0f}));

    const std::string scope = NavigationScope();
    IProficiencyScreens* screens = _screens.Screens();
    // A menu opened from play starts at its default control; the one it showed when last closed is forgotten.
    if (!scope.empty() && _openScope.empty()) {
        MenuNavigation::Open(scope);
    }
    _openScope = scope;
    if (!scope.empty()) {
        const bool treeScope = scope == "skill-tree";
        MenuNavigation::Begin(scope, !treeScope || screens == nullptr || screens->ChromeFocus());
    }
    DrawOverlay();
    const Rect whole{0.0f, 0.0f, _uiWidth, _uiHeight};
    if (flags.inventoryOpen && screens != nullptr) {
        screens->DrawLocker(_uiWidth, _uiHeight);
    } else if (flags.upgradeTreeOpen || flags.elevatorOpen || flags.paused || flags.completionOpen) {
        VaultUI::Fill(whole, VaultTheme::Overlay);
        if (flags.upgradeTreeOpen && screens != nullptr) {
            screens->DrawTree(_uiWidth, _uiHeight);
        } else if (flags.elevatorOpen) {
            DrawLift();
        } else if (flags.paused) {
            DrawPause();
        }
    }
    if (flags.completionOpen) {
        DrawResults();
    }
    DrawToast();
    if (!scope.empty()) {
        MenuNavigation::End();
        const bool treeShowing = flags.upgradeTreeOpen || flags.finalBuildTreeOpen;
        if (!treeShowing) {
            InputPrompts::MenuHints(28.0f, _uiHeight - 34.0f, false);
        }
    }
    GUI::setMatrix(previous);
}

} // namespace velmora
