#pragma once

#include "presentation/ui/LanguageDropdown.h"

#include "engine/core/Component.h"
#include "engine/gui/GUIStyle.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Texture;
class Texture2D;
} // namespace engine

namespace velmora {

class SteamService;
class VaultTheme;
struct SpeedrunEntry;

/// The one screen of the main-menu scene, where a run is chosen and started: the save slot with its optional name,
/// the skill-tree version of a new vault game (or the level), Continue or New Game, and from here the settings
/// dialog, the controls, the credits, the language and the leaderboard overlay. It also keeps the lifetime
/// banked-coins figure current: every entry to the menu credits every release level's slot saves to the ledger
/// (idempotently) and hands the total to the Steam service; the records panel shows the player and his personal
/// bests. Everything Steam shows comes through `SteamService`; without one the menu works fully offline.
/// Main thread only.
class MainMenuUI : public engine::Component {
public:
    /// The vault rulesets in menu order.
    static constexpr std::array<std::string_view, 3> SkillVersions{"vault-1.2", "vault-1.1", "vault-1.0"};
    static constexpr const char* TrophyResource = "UI/MenuIcons/Trophy";
    static constexpr const char* StopwatchResource = "ProficiencyIcons/1325";
    /// Seconds of real time between ledger reads and between personal-best requests.
    /// Focus scopes of the menu itself and of its new-game confirmation.
    static constexpr const char* MenuScope = "main-menu";
    static constexpr const char* ConfirmationScope = "new-game";
    static constexpr double BankedRefreshSeconds = 2.0;
    static constexpr double RecordRefreshSeconds = 30.0;
    /// The longest slot name the rename field takes.
    static constexpr int SlotNameLength = 24;

    MainMenuUI();
    ~MainMenuUI() override;

    /// Draws the whole menu into a canvas `width` × `height` units; `steam` may be null.
    void Draw(float width, float height, SteamService* steam);
    /// Fills the slot summaries, closes a rename and opens the slot picker.
    void OpenSaveSlots();
    /// Selects a slot through the scene flow; on success closes the picker, the rename and the confirmation and
    /// clears the message.
    bool SelectSaveSlot(int slot);
    /// Selects a ruleset of a new vault game; closes the dropdown when the scene flow accepts it.
    void SelectRuleset(std::string_view ruleset);
    /// Scene authoring: the desktop logo.
    void ConfigureLogo(std::shared_ptr<engine::Texture> texture);

    /// Opens the leaderboard overlay and, with a service, reads the board again.
    void OpenLeaderboards(SteamService* steam);
    /// Shows the banked-coins board (`collectors`) or the timed board; ignored without a service or when shown.
    void SelectRankings(SteamService* steam, bool collectors);
    /// Shows a season of the timed board's level (0 the current board); ignored when invalid or shown.
    void SelectSeason(SteamService* steam, int season);
    /// One leaderboard row in `rect`: rank (`friendRank` when above 0), avatar, name and value.
    void DrawRow(const engine::Rect& rect, const SpeedrunEntry& entry, std::uint64_t self, int friendRank,
                 SteamService* steam);
    /// The banked-coins line: empty when not available, while checking, or below `minimum`; else
    /// "Total banked: " and the total with thousands separators.
    static std::string FormatBankedTotal(std::int64_t total, bool available, std::int64_t minimum, bool checking);
    /// "v1.2 · Current (Recommended)" for "vault-1.2", else the ruleset's label and " · Legacy".
    static std::string SkillVersionLabel(std::string_view id);

    // What is open, for the scene's hosts and tests.
    bool ConfirmNewGameOpen() const { return _confirmNewGame; }
    bool SettingsOpen() const { return _settingsOpen; }
    bool CreditsOpen() const { return _creditsOpen; }
    bool LeaderboardsOpen() const { return _leaderboardsOpen; }
    bool RulesetDropdownOpen() const { return _rulesetDropdownOpen; }
    bool SlotPickerOpen() const { return _slotPickerOpen; }
    int RenameSlot() const { return _renameSlot; }
    const std::string& SlotNameDraft() const { return _slotNameDraft; }
    const std::optional<std::string>& Message() const { return _message; }
    const std::array<std::string, 3>& SlotSummaries() const { return _slotSummaries; }
    const std::optional<std::string>& BankedText() const { return _bankedText; }
    const std::optional<std::string>& BankingLocalIssue() const { return _bankingLocalIssue; }
    std::int64_t BankedTotal() const { return _bankedTotal; }
    LanguageDropdown& Language() { return _languageDropdown; }
    engine::Vector2 GlobalScroll() const { return _globalScroll; }
    /// The slot button's text for `slot`, shortened with "…" to fit `width` units.
    std::string SlotButtonLabel(int slot, float width);

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

private:
    void EnsureStyles();
    void RefreshLifetimeCoins(bool persist);
    void HandleBack();
    bool AnythingOpen() const;
    void DrawMainColumn(float top);
    void DrawBankedLine(SteamService* steam);
    void DrawSaveSlots(float width, float height);
    void DrawSlotName(float width, float height);
    void DrawRulesetSelector(float top);
    void DrawRulesetDropdown(const engine::Rect& header);
    /// The level buttons; `developer` lists every level, prototypes included.
    void DrawLevelSelector(const engine::Rect& rect, bool developer);
    void DrawConfirmation(float width, float height);
    void DrawLoadingVeil(float width, float height);
    void DrawPlayerRecords(float width, float height, SteamService* steam);
    void DrawLeaderboards(float width, float height, SteamService* steam);
    void DrawRankingSelector(const engine::Rect& rect, SteamService* steam);
    void DrawSeasonSelector(const engine::Rect& rect, SteamService* steam);
    void DrawBoard(const engine::Rect& panel, SteamService* steam, bool friends, engine::Vector2& scroll);
    bool MenuButton(const engine::Rect& rect, const std::string& label, bool primary);
    void Play(bool fresh);
    static void Tint(const engine::Rect& rect, const engine::Color& color);
    static void DrawIcon(const engine::Rect& rect, const std::shared_ptr<engine::Texture>& icon,
                         const engine::Color& color);

    std::shared_ptr<engine::Texture> _logoTexture;
    bool _confirmNewGame = false;
    bool _settingsOpen = false;
    bool _creditsOpen = false;
    bool _leaderboardsOpen = false;
    bool _rulesetDropdownOpen = false;
    bool _slotPickerOpen = false;
    int _renameSlot = 0;
    std::string _slotNameDraft;
    bool _focusSlotName = false;
    std::array<std::string, 3> _slotSummaries;
    LanguageDropdown _languageDropdown;
    engine::Vector2 _globalScroll{0.0f, 0.0f};
    engine::Vector2 _friendScroll{0.0f, 0.0f};
    std::optional<std::string> _message;

    std::unique_ptr<engine::gui::GUIStyle> _rowName;
    std::unique_ptr<engine::gui::GUIStyle> _rowTime;
    std::unique_ptr<engine::gui::GUIStyle> _boardTitle;
    std::unique_ptr<engine::gui::GUIStyle> _timeCaption;
    std::unique_ptr<engine::gui::GUIStyle> _creditsButton;
    std::unique_ptr<engine::gui::GUIStyle> _versionLabel;
    std::unique_ptr<engine::gui::GUIStyle> _rankingNote;
    std::unique_ptr<engine::gui::GUIStyle> _bankedValue;
    std::unique_ptr<engine::gui::GUIStyle> _playerName;
    std::unique_ptr<engine::gui::GUIStyle> _recordTime;
    std::unique_ptr<engine::gui::GUIStyle> _recordVersion;
    std::unique_ptr<engine::gui::GUIStyle> _leaderboardsButton;
    std::unique_ptr<engine::gui::GUIStyle> _slotField;

    std::shared_ptr<engine::Texture> _trophy;
    std::shared_ptr<engine::Texture> _stopwatch;
    double _nextRecordRefresh = 0.0;
    std::optional<std::string> _bankedText;
    /// The language revision `_bankedText` was written in; a language change writes it again at once.
    int _bankedRevision = -1;
    std::string _bankedOwner;
    std::int64_t _bankedTotal = 0;
    bool _bankedAvailable = false;
    std::optional<std::string> _bankingLocalIssue;
    /// What the import of this entry to the menu found wrong with a save; none when all were credited.
    std::optional<std::string> _importIssue;
    double _nextBankedRefresh = 0.0;
    VaultTheme* _theme = nullptr;
    std::shared_ptr<engine::Texture2D> _shade;
    std::shared_ptr<engine::Texture2D> _floorShade;
};

} // namespace velmora
