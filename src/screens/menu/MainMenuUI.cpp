#include "screens/menu/MainMenuUI.h"

#include "screens/menu/CreditsPanel.h"
#include "screens/menu/MenuCanvas.h"
#include "screens/menu/SettingsPanel.h"

#include "input/GameInput.h"
#include "input/InputPrompts.h"
#include "input/touch/MobileControls.h"
#include "online/SteamService.h"
#include "presentation/GameNavigation.h"
#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/text/LocalizedNumbers.h"
#include "presentation/ui/MenuNavigation.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"
#include "run/BankingProfiles.h"
#include "run/LevelCatalog.h"
#include "run/LifetimeCoinStats.h"
#include "run/SaveManager.h"
#include "run/SaveSlots.h"

#include "engine/core/Application.h"
#include "engine/core/Cursor.h"
#include "engine/core/Time.h"
#include "engine/core/Window.h"
#include "engine/gui/GUI.h"
#include "engine/gui/text/Font.h"
#include "engine/io/InvariantFormat.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <vector>

namespace velmora {

using engine::Rect;
using engine::gui::GUI;

namespace {

constexpr const char* SceneLoadFailed = "The game scene could not be loaded.";
constexpr const char* BankingNeedsRecovery = "Banking history needs recovery";

// The shade over the left half: alpha 0.83 at the left edge easing to 0.04 at the middle, 0.04 to the right.
std::shared_ptr<engine::Texture2D> MakeShade() {
    auto shade = std::make_shared<engine::Texture2D>(256, 1, engine::TextureFormat::RGBA32, false);
    for (int i = 0; i < 256; ++i) {
        const float t = std::clamp(2.0f * static_cast<float>(i) / 255.0f, 0.0f, 1.0f);
        const float c = 3.0f * t * t - 2.0f * t * t * t;
        shade->SetPixel(i, 0, engine::Color{0.025f, 0.02f, 0.014f, 0.83f - 0.79f * c});
    }
    shade->SetWrapMode(engine::TextureWrapMode::Clamp);
    shade->SetFilterMode(engine::FilterMode::Bilinear);
    shade->Apply(false);
    return shade;
}

// The darkening of the bottom edge: row 0 at the bottom of the screen.
std::shared_ptr<engine::Texture2D> MakeFloorShade() {
    auto shade = std::make_shared<engine::Texture2D>(1, 128, engine::TextureFormat::RGBA32, false);
    for (int i = 0; i < 128; ++i) {
        const float fade = 1.0f - static_cast<float>(i) / 127.0f;
        shade->SetPixel(0, i, engine::Color{0.035f, 0.027f, 0.014f, 0.22f * fade * fade});
    }
    shade->SetWrapMode(engine::TextureWrapMode::Clamp);
    shade->Apply(false);
    return shade;
}

std::unique_ptr<engine::gui::GUIStyle> Copy(const engine::gui::GUIStyle& style) {
    return std::make_unique<engine::gui::GUIStyle>(style);
}

} // namespace

MainMenuUI::MainMenuUI() : _languageDropdown("main-menu-language") {}

MainMenuUI::~MainMenuUI() = default;

void MainMenuUI::ConfigureLogo(std::shared_ptr<engine::Texture> texture) {
    _logoTexture = std::move(texture);
}

void MainMenuUI::EnsureStyles() {
    if (_rowName != nullptr && _theme != nullptr) {
        return;
    }
    VaultUI::Ensure();
    _theme = &VaultUI::Theme();
    VaultTheme& theme = *_theme;
    using engine::gui::TextAnchor;
    _rowName = Copy(theme.Body());
    _rowName->fontSize = 16;
    _rowName->wordWrap = false;
    _rowName->richText = false;
    _rowTime = Copy(*_rowName);
    _rowTime->alignment = TextAnchor::MiddleRight;
    _boardTitle = Copy(theme.Heading());
    _boardTitle->fontSize = 20;
    _timeCaption = Copy(theme.Caption());
    _timeCaption->alignment = TextAnchor::MiddleRight;
    _creditsButton = Copy(theme.Compact());
    _creditsButton->fontSize = 17;
    _versionLabel = Copy(theme.Caption());
    _versionLabel->alignment = TextAnchor::MiddleRight;
    _versionLabel->fontSize = 14;
    _rankingNote = Copy(theme.Body());
    _rankingNote->font = engine::Resources::Load<engine::gui::Font>(VaultUI::BoldFontResource);
    _rankingNote->fontSize = 20;
    _rankingNote->alignment = TextAnchor::MiddleLeft;
    _rankingNote->wordWrap = true;
    _rankingNote->richText = false;
    _rankingNote->normal.textColor = engine::Color::White;
    _bankedValue = Copy(theme.Heading());
    _bankedValue->alignment = TextAnchor::MiddleLeft;
    _bankedValue->fontSize = 24;
    _bankedValue->richText = false;
    _bankedValue->normal.textColor = VaultTheme::GoldLight;
    _playerName = Copy(theme.Body());
    _playerName->fontSize = 22;
    _playerName->wordWrap = false;
    _playerName->richText = false;
    _recordTime = Copy(theme.Body());
    _recordTime->fontSize = 34;
    _recordTime->wordWrap = false;
    _recordTime->richText = false;
    _recordTime->normal.textColor = VaultTheme::GoldLight;
    _recordVersion = Copy(theme.Caption());
    _recordVersion->fontSize = 15;
    _recordVersion->wordWrap = false;
    _leaderboardsButton = Copy(theme.Compact());
    _leaderboardsButton->fontSize = 22;
    _leaderboardsButton->padding = engine::gui::RectOffset(50, 12, 0, 0);
    _slotField = Copy(GUI::skin().textField);
    _slotField->fontSize = 24;
    _slotField->padding = engine::gui::RectOffset(10, 10, 7, 7);
    _slotField->richText = false;
    if (_trophy == nullptr) {
        _trophy = engine::Resources::Load<engine::Texture2D>(TrophyResource);
        _stopwatch = engine::Resources::Load<engine::Texture2D>(StopwatchResource);
    }
    if (_shade == nullptr) {
        _shade = MakeShade();
        _floorShade = MakeFloorShade();
    }
}

void MainMenuUI::Start() {
    if (GameNavigation::TakeFailedLoad()) {
        _message = SceneLoadFailed;
    }
    RefreshLifetimeCoins(true);
    engine::Time::setTimeScale(1.0f);
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetVisible(!GameInput::UsesController());
    if (SteamService* steam = SteamService::Instance()) {
        steam->SelectCollectorsLeaderboard(false);
        steam->RefreshBankingForMenu();
        steam->RefreshPersonalRecords();
    }
    _nextRecordRefresh = engine::Time::realtimeSinceStartup() + RecordRefreshSeconds;
    MenuNavigation::Open(MenuScope);
}

void MainMenuUI::Update() {
    if (MobileControls::IsEditingLayout() || MobileControls::LayoutClosedThisFrame()) {
        if (MobileControls::IsEditingLayout() && GameInput::BackPressed()) {
            MobileControls::CancelLayoutEditing();
        }
        return;
    }
    const double now = engine::Time::realtimeSinceStartup();
    if (now >= _nextBankedRefresh) {
        _nextBankedRefresh = now + BankedRefreshSeconds;
        RefreshLifetimeCoins(false);
    }
    if (now >= _nextRecordRefresh) {
        _nextRecordRefresh = now + RecordRefreshSeconds;
        if (SteamService* steam = SteamService::Instance()) {
            steam->RefreshPersonalRecords();
        }
    }
    if (GameNavigation::IsLoading()) {
        return;
    }
    if ((GameInput::BackPressed() || SettingsPanel::RecoveryBackPressed()) && !_languageDropdown.HandleBack()) {
        HandleBack();
    }
}

void MainMenuUI::HandleBack() {
    if (_renameSlot != 0) {
        _renameSlot = 0;
    } else if (_slotPickerOpen) {
        _slotPickerOpen = false;
    } else if (_rulesetDropdownOpen) {
        _rulesetDropdownOpen = false;
    } else if (_creditsOpen) {
        _creditsOpen = false;
    } else if (_leaderboardsOpen) {
        _leaderboardsOpen = false;
    } else if (_settingsOpen) {
        if (!SettingsPanel::HandleBack()) {
            SettingsPanel::Flush();
            _settingsOpen = false;
            _confirmNewGame = false;
        }
    } else if (_confirmNewGame) {
        _confirmNewGame = false;
    }
}

void MainMenuUI::OnGUI() {
    if (MobileControls::IsEditingLayout()) {
        return;
    }
    const MenuCanvas canvas = MenuCanvas::ForScreen(static_cast<float>(engine::Window::Width()),
                                                    static_cast<float>(engine::Window::Height()));
    const engine::Matrix4x4 previous = GUI::matrix();
    GUI::setMatrix(glm::scale(engine::Matrix4x4{1.0f}, engine::Vector3{canvas.scale, canvas.scale, 1.0f}));
    Draw(canvas.width, canvas.height, SteamService::Instance());
    GUI::setMatrix(previous);
}

void MainMenuUI::OnDestroy() {
    if (_settingsOpen) {
        SettingsPanel::Flush();
    }
    _shade.reset();
    _floorShade.reset();
}

bool MainMenuUI::AnythingOpen() const {
    return _slotPickerOpen || _confirmNewGame || _settingsOpen || _creditsOpen || _rulesetDropdownOpen ||
           _leaderboardsOpen || _languageDropdown.IsOpen();
}

void MainMenuUI::Tint(const Rect& rect, const engine::Color& color) {
    const engine::Color previous = GUI::color();
    GUI::setColor(color);
    GUI::DrawTexture(rect, engine::Texture2D::White());
    GUI::setColor(previous);
}

void MainMenuUI::DrawIcon(const Rect& rect, const std::shared_ptr<engine::Texture>& icon, const engine::Color& color) {
    if (icon == nullptr) {
        return;
    }
    GUI::DrawTexture(rect, icon, engine::gui::ScaleMode::ScaleToFit, 0.0f, color);
}

bool MainMenuUI::MenuButton(const Rect& rect, const std::string& label, bool primary) {
    return VaultUI::ActionButton(rect, label, primary ? _theme->Primary() : _theme->Button());
}

void MainMenuUI::Draw(float width, float height, SteamService* steam) {
    const bool loading = GameNavigation::IsLoading();
    std::string scope = MenuScope;
    if (_renameSlot != 0) {
        scope = "rename-save-slot";
    } else if (_slotPickerOpen) {
        scope = "save-slots";
    } else if (_languageDropdown.IsOpen()) {
        scope = _languageDropdown.NavigationScope();
    } else if (_rulesetDropdownOpen) {
        scope = "skill-versions";
    } else if (_confirmNewGame) {
        scope = ConfirmationScope;
    } else if (_settingsOpen) {
        scope = SettingsPanel::NavigationScope();
    } else if (_creditsOpen) {
        scope = CreditsPanel::NavigationScope;
    } else if (_leaderboardsOpen) {
        scope = "main-menu-leaderboards";
    }
    MenuNavigation::Begin(scope, !loading && _renameSlot == 0);
    VaultUI::Ensure();
    EnsureStyles();
    const Rect canvas{0.0f, 0.0f, width, height};
    GUI::DrawTexture(canvas, _shade);
    GUI::DrawTexture(canvas, _floorShade);

    if (!_bankedText || _bankedRevision != GameLocalization::Revision()) {
        RefreshLifetimeCoins(false);
    }
    _bankedValue->fontSize = 24;
    if (!loading) {
        DrawBankedLine(steam);
    }

    const bool enabled = GUI::enabled();
    if (loading || AnythingOpen()) {
        GUI::setEnabled(false);
    }
    const float top = MenuCanvas::ContentTop(height);
    if (engine::Application::IsMobilePlatform()) {
        engine::gui::GUIStyle title = _theme->Caption();
        title.fontSize = 58;
        title.alignment = engine::gui::TextAnchor::MiddleLeft;
        title.fontStyle = engine::gui::FontStyle::Bold;
        title.normal.textColor = engine::Color{1.0f, 0.83f, 0.4f, 1.0f};
        LocalizedGUI::Label(Rect{66.0f, top + 68.0f, 470.0f, 100.0f}, "Carrowmere", title);
    } else if (_logoTexture != nullptr) {
        GUI::DrawTexture(Rect{30.0f, top, 500.0f, 240.0f}, _logoTexture, engine::gui::ScaleMode::ScaleToFit);
    }
    DrawMainColumn(top);

    if (VaultUI::ActionButton(Rect{32.0f, height - 70.0f, 116.0f, 34.0f}, "Credits", *_creditsButton)) {
        _creditsOpen = true;
        MenuNavigation::Open(CreditsPanel::NavigationScope);
        CreditsPanel::Open();
    }
    if (!loading) {
        DrawPlayerRecords(width, height, steam);
    }
    if (VaultUI::ActionButton(Rect{width - 300.0f, 26.0f, 256.0f, 54.0f}, "Leaderboards", *_leaderboardsButton)) {
        OpenLeaderboards(steam);
    }
    DrawIcon(Rect{width - 282.0f, 38.0f, 30.0f, 30.0f}, _trophy, VaultTheme::GoldLight);
    LocalizedGUI::Label(Rect{width - 536.0f, 16.0f, 220.0f, 22.0f}, "Language", _theme->Caption());
    const Rect languageRect{width - 536.0f, 40.0f, 220.0f, 40.0f};
    _languageDropdown.DrawSelector(languageRect, *_theme);
    GUI::setEnabled(enabled);
    LocalizedGUI::Label(
        Rect{width - 232.0f, height - 32.0f, 200.0f, 24.0f},
        engine::gui::GUIContent(GameLocalization::Text("Version") + " " + engine::Application::Version()),
        *_versionLabel);

    if (_leaderboardsOpen) {
        Tint(canvas, engine::Color{0.0f, 0.0f, 0.0f, 0.8f});
        DrawLeaderboards(width, height, steam);
    }
    if (_rulesetDropdownOpen && !loading) {
        DrawRulesetDropdown(Rect{86.0f, top + 325.0f, 356.0f, 32.0f});
    }
    if (!loading) {
        _languageDropdown.DrawPopup(languageRect, height, *_theme);
    }
    if (_creditsOpen) {
        Tint(canvas, engine::Color{0.0f, 0.0f, 0.0f, 0.7f});
        const float panelHeight = std::min(560.0f, height - 64.0f);
        if (CreditsPanel::Draw(Rect{(width - 820.0f) / 2.0f, (height - panelHeight) / 2.0f, 820.0f, panelHeight},
                               *_theme)) {
            _creditsOpen = false;
        }
    }
    if (_settingsOpen) {
        Tint(canvas, engine::Color{0.0f, 0.0f, 0.0f, 0.7f});
        const float panelHeight = SettingsPanel::Height();
        if (SettingsPanel::Draw(Rect{(width - SettingsPanel::Width) / 2.0f, (height - panelHeight) / 2.0f,
                                     SettingsPanel::Width, panelHeight},
                                nullptr, _theme)) {
            _settingsOpen = false;
        }
    }
    if (_confirmNewGame) {
        Tint(canvas, engine::Color{0.0f, 0.0f, 0.0f, 0.7f});
        DrawConfirmation(width, height);
    }
    if (_slotPickerOpen) {
        Tint(canvas, engine::Color{0.0f, 0.0f, 0.0f, 0.8f});
        DrawSaveSlots(width, height);
    }
    if (loading) {
        DrawLoadingVeil(width, height);
    }
    MenuNavigation::End();
    if (!loading) {
        InputPrompts::MenuHints(86.0f, height - 36.0f, _leaderboardsOpen && steam != nullptr && steam->HasResults());
    }
}

void MainMenuUI::DrawMainColumn(float top) {
    constexpr float x = 86.0f;
    constexpr float w = 356.0f;
    LocalizedGUI::Label(Rect{x, top + 244.0f, w, 18.0f}, "SAVE SLOT", _theme->Caption());
    if (VaultUI::ActionButton(Rect{x, top + 265.0f, w, 32.0f}, SlotButtonLabel(GameNavigation::SelectedSaveSlot(), w),
                              _theme->CompactPrimary())) {
        OpenSaveSlots();
    }
    const auto level = GameNavigation::SelectedLevel();
    const bool vault = level != nullptr && level->id == "vault";
    if (vault) {
        DrawRulesetSelector(top);
    }
    // Developer mode lists every level, prototypes too, under a caption of its own. With a level other than the
    // vault it stands where the skill-tree selector would; with the vault that selector holds the place, so the
    // list moves above the save slot, in the column's rhythm of a caption, a 32-unit row and 7 units to the next.
    if (engine::Application::IsEditor()) {
        DrawLevelSelector(vault ? Rect{x, top + 205.0f, w, 32.0f} : Rect{x, top + 325.0f, w, 32.0f}, true);
    } else if (!vault) {
        DrawLevelSelector(Rect{x, top + 310.0f, w, 44.0f}, false);
    }
    const bool saved = SaveManager::HasSavedGame();
    // With a pad the focus starts on the button drawn as the default: Continue, or New Game without a save.
    MenuNavigation::PreferFocus(Rect{x, saved ? top + 368.0f : top + 448.0f, w, saved ? 68.0f : 60.0f});
    if (saved && MenuButton(Rect{x, top + 368.0f, w, 68.0f},
                            GameLocalization::Text("Continue") + SaveManager::SavedRulesetCaption(), true)) {
        Play(false);
    }
    if (MenuButton(Rect{x, top + 448.0f, w, 60.0f}, "New Game", !saved)) {
        if (saved) {
            _confirmNewGame = true;
            MenuNavigation::Open(ConfirmationScope);
        } else {
            Play(true);
        }
    }
    if (MenuButton(Rect{x, top + 520.0f, w, 60.0f}, "Settings", false)) {
        _settingsOpen = true;
        MenuNavigation::Open(SettingsPanel::PageScope);
    }
    if (MenuButton(Rect{x, top + 592.0f, w, 60.0f}, "Quit Game", false)) {
        GameNavigation::Quit();
    }
    if (_message && !_message->empty()) {
        LocalizedGUI::Label(Rect{x, top + 668.0f, w, 46.0f}, *_message, _theme->Small());
    }
}

void MainMenuUI::DrawLoadingVeil(float width, float height) {
    engine::Color veil = VaultTheme::Ink;
    veil.a = 0.94f;
    Tint(Rect{0.0f, 0.0f, width, height}, veil);
    _theme->Panel(Rect{(width - 360.0f) / 2.0f, height / 2.0f - 44.0f, 360.0f, 88.0f}, 86.0f);
    LocalizedGUI::Label(Rect{0.0f, height / 2.0f - 35.0f, width, 70.0f}, "Loading…", _theme->Center());
}

void MainMenuUI::Play(bool fresh) {
    if (!GameNavigation::Play(fresh)) {
        _message = SceneLoadFailed;
    }
}

void MainMenuUI::RefreshLifetimeCoins(bool persist) {
    SteamService* steam = SteamService::Instance();
    const std::unique_ptr<LifetimeCoinStats> stats = BankingProfiles::OpenDefault();
    if (stats == nullptr) {
        return;
    }
    if (persist) {
        for (const auto& level : LevelCatalog::ReleaseLevels()) {
            for (const auto& path : SaveSlots::GamePaths(level.get())) {
                stats->ImportSave(path, level.get());
            }
        }
        _importIssue = stats->HistoryIssue();
        const bool flushed = stats->Flush();
        if (steam != nullptr) {
            if (flushed && stats->Available() && !stats->HistoryIssue()) {
                steam->SubmitLifetimeBankedCoins(stats->TotalBanked());
            } else if (stats->HistoryIssue()) {
                steam->ReportBankingIssue(*stats->HistoryIssue());
            }
        }
    }
    std::int64_t minimum = BankingProfiles::MinimumBanked(stats->OwnerId());
    if (steam != nullptr && std::to_string(steam->UserId()) == stats->OwnerId()) {
        minimum = std::max(minimum, steam->KnownMinimumBanked());
    }
    const bool checking = steam != nullptr && (steam->CheckingBankingHistory() || steam->BankingRecoveryPending());
    _bankedOwner = stats->OwnerId();
    _bankedTotal = stats->TotalBanked();
    _bankedAvailable = stats->Available();
    _bankedText = FormatBankedTotal(_bankedTotal, _bankedAvailable, minimum, checking);
    _bankedRevision = GameLocalization::Revision();
    if (!stats->Available() || stats->TotalBanked() < minimum) {
        _bankingLocalIssue = BankingNeedsRecovery;
    } else {
        // A save refused at this entry's import stays reported while the menu is open; the ledger on disk does
        // not remember why it was refused.
        _bankingLocalIssue = stats->HistoryIssue() ? stats->HistoryIssue() : _importIssue;
    }
}

std::string MainMenuUI::FormatBankedTotal(std::int64_t total, bool available, std::int64_t minimum, bool checking) {
    if (!available || checking || total < minimum) {
        return {};
    }
    return GameLocalization::Text("Total banked:") + " " +
           LocalizedNumbers::Localize(engine::Invariant::ToString(total, "N0"));
}

} // namespace velmora
