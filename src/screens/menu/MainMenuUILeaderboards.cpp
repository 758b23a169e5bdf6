// What the main menu shows of the Steam service: the banked-coins line, the records panel with the player and his
// personal bests, and the leaderboard overlay with its ranking and season selectors, boards and rows.
#include "screens/menu/MainMenuUI.h"

#include "screens/menu/ThemedScrollView.h"

#include "online/SteamService.h"
#include "online/records/CollectorsRanking.h"
#include "online/records/SpeedrunRanking.h"
#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/text/LocalizedNumbers.h"
#include "presentation/ui/MenuNavigation.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"
#include "run/BankingProfiles.h"
#include "run/VaultRulesets.h"

#include "engine/gui/GUI.h"
#include "engine/io/InvariantFormat.h"
#include "engine/math/Color.h"

#include <algorithm>
#include <cmath>

namespace velmora {

using engine::Rect;
using engine::gui::GUI;
using engine::gui::GUIContent;

namespace {

constexpr float RowPitch = 30.0f;

// The own row's background: `Surface` moved 16 % towards `Gold`.
engine::Color OwnRowColor() {
    const engine::Color& a = VaultTheme::Surface;
    const engine::Color& b = VaultTheme::Gold;
    return engine::Color{a.r + (b.r - a.r) * 0.16f, a.g + (b.g - a.g) * 0.16f, a.b + (b.b - a.b) * 0.16f, 1.0f};
}

// The placeholder of a missing avatar: a square and, in `Muted`, a head and shoulders at the given offsets.
void DrawAvatarPlaceholder(const Rect& box, const engine::Color& background, const Rect& head, float headRadius,
                           const Rect& body, float bodyRadius, float backgroundRadius) {
    VaultUI::Fill(box, background, backgroundRadius);
    VaultUI::Fill(Rect{box.x + head.x, box.y + head.y, head.width, head.height}, VaultTheme::Muted, headRadius);
    VaultUI::Fill(Rect{box.x + body.x, box.y + body.y, body.width, body.height}, VaultTheme::Muted, bodyRadius);
}

// A text shown as it is, with itself as tooltip.
GUIContent WithTooltip(const std::string& text) {
    GUIContent content(text);
    content.tooltip = text;
    return content;
}

} // namespace

void MainMenuUI::DrawBankedLine(SteamService* steam) {
    std::int64_t minimum = BankingProfiles::MinimumBanked(_bankedOwner);
    if (steam != nullptr && std::to_string(steam->UserId()) == _bankedOwner) {
        minimum = std::max(minimum, steam->KnownMinimumBanked());
    }
    const bool checking = steam != nullptr && (steam->CheckingBankingHistory() || steam->BankingRecoveryPending());
    if (_bankedText && !_bankedText->empty() && _bankedAvailable && !checking && _bankedTotal >= minimum) {
        VaultUI::Coin(Rect{44.0f, 23.0f, 24.0f, 24.0f});
        const GUIContent text = LocalizedGUI::Content(*_bankedText, "Lifetime coins banked across all runs");
        const float width = LocalizedGUI::Size(*_bankedValue, text).x + 2.0f;
        LocalizedGUI::Label(Rect{78.0f, 19.0f, width, 32.0f}, text, *_bankedValue);
    }
    std::string status;
    if (_bankedTotal < minimum) {
        status = "Banking history needs recovery";
    } else if (_bankingLocalIssue) {
        status = *_bankingLocalIssue;
    } else if (steam != nullptr) {
        status = steam->CheckingBankingHistory() ? "Loading banking history…" : steam->BankingSyncStatus();
    } else {
        status = "Offline · saved locally";
    }
    LocalizedGUI::Label(Rect{78.0f, 49.0f, 440.0f, 23.0f}, status, _theme->Caption());
}

void MainMenuUI::DrawPlayerRecords(float width, float height, SteamService* steam) {
    int bests = 0;
    if (steam != nullptr) {
        for (const std::string_view ruleset : SkillVersions) {
            bests += steam->PersonalBest(ruleset) > 0 ? 1 : 0;
        }
    }
    const float panelHeight = bests > 0 ? 112.0f + 73.0f * static_cast<float>(bests) : 76.0f;
    const float x = width - 428.0f;
    const float y = std::max(136.0f, (height - panelHeight) / 2.0f);
    _theme->Panel(Rect{x, y, 384.0f, panelHeight}, 0.0f);

    VaultUI::Fill(Rect{x + 18.0f, y + 14.0f, 44.0f, 44.0f}, VaultTheme::Gold, 5.0f);
    const Rect avatarBox{x + 20.0f, y + 16.0f, 40.0f, 40.0f};
    const std::uint64_t user = steam != nullptr ? steam->UserId() : 0;
    const auto avatar = steam != nullptr && user != 0 ? steam->GetAvatar(user) : nullptr;
    if (avatar != nullptr) {
        GUI::DrawTexture(avatarBox, avatar, engine::gui::ScaleMode::ScaleToFit);
    } else {
        DrawAvatarPlaceholder(avatarBox, VaultTheme::Surface, Rect{14.0f, 7.0f, 12.0f, 12.0f}, 6.0f,
                              Rect{8.0f, 21.0f, 24.0f, 14.0f}, 6.0f, 3.0f);
    }
    if (steam != nullptr && user != 0) {
        LocalizedGUI::Label(Rect{x + 76.0f, y + 20.0f, 288.0f, 32.0f}, WithTooltip(steam->PlayerName()), *_playerName);
    } else {
        LocalizedGUI::Label(Rect{x + 76.0f, y + 14.0f, 288.0f, 20.0f}, "LOCAL PLAY", *_recordVersion);
        LocalizedGUI::Label(Rect{x + 76.0f, y + 30.0f, 288.0f, 32.0f}, "Offline player", *_playerName);
    }
    if (bests == 0) {
        return;
    }
    VaultUI::Rule(x + 20.0f, y + 76.0f, 344.0f);
    LocalizedGUI::Label(Rect{x + 22.0f, y + 88.0f, 340.0f, 21.0f}, "YOUR PERSONAL BESTS", *_recordVersion);
    float block = y + 112.0f;
    for (const std::string_view ruleset : SkillVersions) {
        const std::int32_t best = steam->PersonalBest(ruleset);
        if (best <= 0) {
            continue;
        }
        DrawIcon(Rect{x + 23.0f, block + 14.0f, 34.0f, 34.0f}, _stopwatch, VaultTheme::GoldLight);
        LocalizedGUI::Label(Rect{x + 72.0f, block, 290.0f, 20.0f}, VaultRulesets::Label(ruleset), *_recordVersion);
        LocalizedGUI::Label(Rect{x + 70.0f, block + 20.0f, 294.0f, 46.0f},
                            GUIContent(SpeedrunRanking::FormatTime(best)), *_recordTime);
        block += 73.0f;
    }
}

void MainMenuUI::OpenLeaderboards(SteamService* steam) {
    _leaderboardsOpen = true;
    MenuNavigation::Open("main-menu-leaderboards");
    if (steam != nullptr) {
        steam->RefreshLeaderboard();
    }
}

void MainMenuUI::SelectRankings(SteamService* steam, bool collectors) {
    if (steam == nullptr || steam->ViewingCollectors() == collectors) {
        return;
    }
    if (collectors) {
        steam->SelectCollectorsLeaderboard(true);
    } else {
        steam->SelectTimedLeaderboard(true);
    }
    _globalScroll = engine::Vector2{0.0f, 0.0f};
}

void MainMenuUI::SelectSeason(SteamService* steam, int season) {
    if (steam == nullptr || season < 0) {
        return;
    }
    const auto level = steam->BoardLevel();
    const int seasons = 1 + (level != nullptr ? static_cast<int>(level->archivedLeaderboards.size()) : 0);
    if (season >= seasons || season == steam->SelectedSeason()) {
        return;
    }
    steam->SelectLeaderboardSeason(season, true);
    _globalScroll = engine::Vector2{0.0f, 0.0f};
}

void MainMenuUI::DrawLeaderboards(float width, float height, SteamService* steam) {
    const Rect panel{(width - 1120.0f) / 2.0f, (height - 680.0f) / 2.0f, 1120.0f, 680.0f};
    const float x = panel.x;
    const float y = panel.y;
    _theme->Panel(panel, 0.0f);
    DrawIcon(Rect{x + 26.0f, y + 20.0f, 34.0f, 34.0f}, _trophy, VaultTheme::GoldLight);
    LocalizedGUI::Label(Rect{x + 76.0f, y + 15.0f, 330.0f, 46.0f}, "Leaderboards", _theme->Title());
    DrawRankingSelector(Rect{x + 660.0f, y + 22.0f, 432.0f, 34.0f}, steam);
    const bool timed = steam != nullptr && !steam->ViewingCollectors();
    DrawSeasonSelector(Rect{x + 28.0f, y + 72.0f, 660.0f, 32.0f}, steam);
    if (timed) {
        DrawBoard(Rect{x + 466.0f, y + 120.0f, 626.0f, 478.0f}, steam, false, _globalScroll);
        DrawBoard(Rect{x + 28.0f, y + 120.0f, 418.0f, 478.0f}, steam, true, _friendScroll);
    } else {
        DrawBoard(Rect{x + 28.0f, y + 120.0f, 1064.0f, 478.0f}, steam, false, _globalScroll);
        LocalizedGUI::Label(Rect{x + 30.0f, y + 614.0f, 600.0f, 40.0f}, "Rounded down to whole thousands.",
                            *_rankingNote);
    }
    const bool enabled = GUI::enabled();
    GUI::setEnabled(enabled && steam != nullptr && !steam->IsLoading());
    if (VaultUI::ActionButton(Rect{x + 802.0f, y + 622.0f, 122.0f, 36.0f}, "Refresh", _theme->Compact())) {
        steam->RefreshLeaderboard();
    }
    GUI::setEnabled(enabled);
    if (VaultUI::ActionButton(Rect{x + 940.0f, y + 622.0f, 152.0f, 36.0f}, "Back  [Esc]", _theme->Compact())) {
        _leaderboardsOpen = false;
    }
}

void MainMenuUI::DrawRankingSelector(const Rect& rect, SteamService* steam) {
    const bool enabled = GUI::enabled();
    GUI::setEnabled(enabled && steam != nullptr);
    const float half = (rect.width - 8.0f) / 2.0f;
    const bool collectors = steam == nullptr || steam->ViewingCollectors();
    if (VaultUI::ActionButton(Rect{rect.x, rect.y, half, rect.height}, "Top hoarders",
                              collectors ? _theme->CompactPrimary() : _theme->Compact())) {
        SelectRankings(steam, true);
    }
    if (VaultUI::ActionButton(Rect{rect.x + half + 8.0f, rect.y, half, rect.height}, "Fastest runs",
                              collectors ? _theme->Compact() : _theme->CompactPrimary())) {
        SelectRankings(steam, false);
    }
    GUI::setEnabled(enabled);
}

void MainMenuUI::DrawSeasonSelector(const Rect& rect, SteamService* steam) {
    if (steam == nullptr || steam->ViewingCollectors()) {
        return;
    }
    const auto level = steam->BoardLevel();
    const int archived = level != nullptr ? static_cast<int>(level->archivedLeaderboards.size()) : 0;
    if (archived == 0) {
        return;
    }
    const float k = static_cast<float>(archived);
    const float buttonWidth = std::min(106.0f, (rect.width - 8.0f * k) / (k + 1.0f));
    for (int i = 0; i <= archived; ++i) {
        const Rect button{rect.x + (buttonWidth + 8.0f) * static_cast<float>(i), rect.y, buttonWidth, rect.height};
        if (VaultUI::ActionButton(button, level->LeaderboardLabelAt(i),
                                  i == steam->SelectedSeason() ? _theme->CompactPrimary() : _theme->Compact())) {
            SelectSeason(steam, i);
        }
    }
    if (steam->ViewingArchivedSeason() && !VaultRulesets::IsPlayableBoard(steam->SelectedLeaderboardName())) {
        const float start = 2.0f * (buttonWidth + 8.0f);
        LocalizedGUI::Label(Rect{rect.x + start, rect.y, std::max(0.0f, rect.width - start), rect.height}, "ARCHIVED",
                            *_timeCaption);
    }
}

void MainMenuUI::DrawBoard(const Rect& p, SteamService* steam, bool friends, engine::Vector2& scroll) {
    const bool collectors = steam == nullptr || steam->ViewingCollectors();
    _theme->Panel(p, 68.0f);
    LocalizedGUI::Label(Rect{p.x + 16.0f, p.y + 10.0f, p.width - 112.0f, 30.0f}, friends ? "FRIENDS" : "GLOBAL",
                        *_boardTitle);
    const bool results = steam != nullptr && steam->HasResults();
    const char* tag = nullptr;
    if (steam != nullptr && steam->IsLoading()) {
        tag = results ? "Refreshing…" : "Loading…";
    } else if (steam != nullptr && steam->LeaderboardReadFailed() && results) {
        tag = "Refresh failed";
    } else if (friends) {
        tag = "TOP 10";
    } else if (steam != nullptr && steam->InvalidScoresHidden()) {
        tag = "INVALID HIDDEN";
    } else {
        tag = collectors ? "TOP 1,000" : "TOP 100";
    }
    LocalizedGUI::Label(Rect{p.XMax() - 134.0f, p.y + 12.0f, 116.0f, 28.0f}, tag, *_timeCaption);
    LocalizedGUI::Label(Rect{p.x + 16.0f, p.y + 43.0f, 44.0f, 20.0f}, "RANK", _theme->Caption());
    LocalizedGUI::Label(Rect{p.x + 98.0f, p.y + 43.0f, p.width - 210.0f, 20.0f}, "PLAYER", _theme->Caption());
    if (collectors) {
        LocalizedGUI::Label(Rect{p.XMax() - 208.0f, p.y + 43.0f, 170.0f, 20.0f}, "COINS BANKED", *_timeCaption);
    } else {
        LocalizedGUI::Label(Rect{p.XMax() - 136.0f, p.y + 43.0f, 98.0f, 20.0f}, "TIME", *_timeCaption);
    }

    static const std::vector<std::shared_ptr<SpeedrunEntry>> none;
    const auto& rows = steam == nullptr ? none : (friends ? steam->FriendEntries() : steam->GlobalEntries());
    const bool footer = !friends && results && steam->OwnEntry() != nullptr;
    const Rect area{p.x + 10.0f, p.y + 70.0f, p.width - 20.0f, p.height - (footer ? 124.0f : 82.0f)};
    const std::uint64_t self = steam != nullptr ? steam->UserId() : 0;
    if (results && !rows.empty()) {
        const float contentHeight = RowPitch * static_cast<float>(rows.size());
        scroll = MenuNavigation::Scroll(area, scroll, contentHeight);
        ThemedScrollView view(*_theme, area, scroll, area.width - 22.0f, contentHeight);
        const int count = static_cast<int>(rows.size());
        const int first = std::max(0, static_cast<int>(std::floor(scroll.y / RowPitch)) - 1);
        const int end = std::min(count, static_cast<int>(std::ceil((area.height + scroll.y) / RowPitch)) + 1);
        for (int i = first; i < end; ++i) {
            DrawRow(Rect{0.0f, RowPitch * static_cast<float>(i), area.width - 22.0f, 28.0f},
                    *rows[static_cast<std::size_t>(i)], self, friends ? i + 1 : 0, steam);
        }
    } else {
        std::string text = "Rankings unavailable";
        if (steam != nullptr && results) {
            text = steam->InvalidScoresHidden() ? "Invalid scores hidden"
                                                : (collectors ? "No banked totals yet" : "No times yet");
        } else if (steam != nullptr && !steam->BoardStatus().empty()) {
            text = steam->BoardStatus();
        }
        LocalizedGUI::Label(area, text, _theme->Center());
    }
    if (!footer) {
        return;
    }
    const float bottom = p.y + p.height;
    VaultUI::Fill(Rect{p.x + 1.0f, bottom - 56.0f, p.width - 2.0f, 1.0f}, VaultTheme::Line);
    const SpeedrunEntry& own = *steam->OwnEntry();
    const bool listed = std::any_of(rows.begin(), rows.end(),
                                    [self](const std::shared_ptr<SpeedrunEntry>& row) { return row->SteamId == self; });
    if (SpeedrunRanking::ShowSeparateSelf(&own, steam->GlobalLeaderboardLimit()) && !listed) {
        DrawRow(Rect{p.x + 12.0f, bottom - 48.0f, p.width - 24.0f, 36.0f}, own, self, 0, steam);
    } else {
        LocalizedGUI::Label(Rect{p.x + 20.0f, bottom - 48.0f, p.width - 40.0f, 36.0f},
                            GUIContent(engine::Invariant::Format(
                                GameLocalization::Text("YOU  ·  Global #{0:N0}"),
                                LocalizedNumbers::Localize(engine::Invariant::ToString(own.GlobalRank, "N0")))),
                            *_rowName);
    }
}

void MainMenuUI::DrawRow(const Rect& rect, const SpeedrunEntry& entry, std::uint64_t self, int friendRank,
                         SteamService* steam) {
    EnsureStyles();
    const bool collectors = steam == nullptr || steam->ViewingCollectors();
    const float valueWidth = collectors ? 170.0f : 100.0f;
    const bool own = entry.SteamId == self;
    if (own) {
        VaultUI::Fill(rect, OwnRowColor());
        VaultUI::Fill(Rect{rect.x, rect.YMax() - 1.0f, rect.width, 1.0f}, VaultTheme::Gold);
    } else {
        VaultUI::Fill(rect, entry.GlobalRank % 2 != 0 ? VaultTheme::Navigation : VaultTheme::Surface);
    }
    const std::int32_t rank = friendRank > 0 ? friendRank : entry.GlobalRank;
    LocalizedGUI::Label(Rect{rect.x + 6.0f, rect.y, collectors ? 72.0f : 48.0f, rect.height},
                        GUIContent("#" + LocalizedNumbers::Localize(engine::Invariant::ToString(rank, "N0"))),
                        *_rowName);
    const Rect avatarBox{rect.x + (collectors ? 82.0f : 58.0f), rect.y + rect.height / 2.0f - 12.0f, 24.0f, 24.0f};
    const auto avatar = steam != nullptr ? steam->GetAvatar(entry.SteamId) : nullptr;
    if (avatar != nullptr) {
        GUI::DrawTexture(avatarBox, avatar, engine::gui::ScaleMode::ScaleToFit);
    } else {
        DrawAvatarPlaceholder(avatarBox, VaultTheme::Line, Rect{9.0f, 4.0f, 6.0f, 6.0f}, 3.0f,
                              Rect{5.0f, 12.0f, 14.0f, 8.0f}, 4.0f, 0.0f);
    }
    const float nameOffset = collectors ? 112.0f : 88.0f;
    const std::string name = own ? GameLocalization::Text("YOU ·") + " " + entry.Name : entry.Name;
    LocalizedGUI::Label(Rect{rect.x + nameOffset, rect.y, rect.width - nameOffset - valueWidth - 8.0f, rect.height},
                        WithTooltip(name), *_rowName);
    const std::string value = collectors
                                  ? LocalizedNumbers::Localize(CollectorsRanking::FormatCoins(entry.BankedThousands))
                                  : SpeedrunRanking::FormatTime(entry.Milliseconds);
    LocalizedGUI::Label(Rect{rect.XMax() - valueWidth - 6.0f, rect.y, valueWidth, rect.height}, GUIContent(value),
                        *_rowTime);
}

} // namespace velmora
