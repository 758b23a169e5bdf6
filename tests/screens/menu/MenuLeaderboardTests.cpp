#include "screens/menu/MainMenuUI.h"

#include "online/support/OnlineTest.h"

#include "input/GameInput.h"
#include "online/records/CollectorsRanking.h"
#include "online/records/SpeedrunEntry.h"
#include "presentation/ui/VaultTheme.h"
#include "run/LevelCatalog.h"
#include "support/DrawnText.h"

#include "engine/core/GameObject.h"
#include "engine/gui/Event.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/gui/GuiSystem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::Rect;
using engine::gui::GuiDrawnItem;
using engine::gui::GuiDrawnKind;

constexpr std::uint64_t User = FakeSteamClient::DefaultUser;

/// The menu drawn at 1280 × 800 straight through interface passes, over a Steam service on the fake client (or
/// none).
class MenuLeaderboardTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        engine::gui::GuiSystem::Reset();
        engine::gui::GuiSystem::RegisterResourceLoaders();
        fake().AddBoard("totalcoins", BoardSortMethod::Descending, BoardDisplayType::Numeric);
        fake().AddBoard("speedruns_vault_v1-2");
        fake().AddBoard("speedruns_vault_v1-1");
        fake().AddBoard("speedruns");
        menu = &engine::GameObject::Create("Main menu").AddComponent<MainMenuUI>();
    }
    void TearDown() override {
        engine::gui::GuiSystem::Reset();
        // The menu reads the input layer, whose actions must go before the input system's registry does.
        GameInput::Reset();
        OnlineTest::TearDown();
    }

    /// A layout and a drawing pass of the menu; returns what was drawn.
    const engine::gui::GuiDrawList& Paint(SteamService* service) {
        engine::gui::GuiSystem::RunDrawPasses([this, service] { menu->Draw(1280.0f, 800.0f, service); }, painted,
                                              engine::Vector2{-1.0f, -1.0f});
        return painted;
    }
    /// A click at a canvas point.
    void ClickAt(engine::Vector2 point, SteamService* service) {
        const auto draw = [this, service] { menu->Draw(1280.0f, 800.0f, service); };
        engine::gui::Event down = engine::gui::Event::MouseDown(point, 0);
        engine::gui::GuiSystem::RunPass(down, draw, nullptr);
        engine::gui::Event up = engine::gui::Event::MouseUp(point, 0);
        engine::gui::GuiSystem::RunPass(up, draw, nullptr);
    }
    void ClickText(const std::string& text, SteamService* service) {
        const GuiDrawnItem* item = Find(text);
        ASSERT_NE(item, nullptr) << text;
        ClickAt(engine::Vector2{item->rect.x + item->rect.width / 2.0f, item->rect.y + item->rect.height / 2.0f},
                service);
    }

    const GuiDrawnItem* Find(const std::string& text) const { return FindDrawnText(painted, text); }
    int Count(const std::string& text) const {
        return static_cast<int>(std::count_if(painted.Items().begin(), painted.Items().end(), [&](const auto& item) {
            return item.kind == GuiDrawnKind::Text && item.text == text;
        }));
    }
    /// The drawn rank texts ("#12") of the board rows.
    std::vector<std::string> Ranks() const {
        std::vector<std::string> ranks;
        for (const auto& item : painted.Items()) {
            if (item.kind == GuiDrawnKind::Text && item.text.size() > 1 && item.text[0] == '#') {
                ranks.push_back(item.text);
            }
        }
        return ranks;
    }
    /// The painted fill whose interface rectangle is `rect`, or null.
    const GuiDrawnItem* FillAt(const Rect& rect) const {
        for (const auto& item : painted.Items()) {
            if (item.kind != GuiDrawnKind::Text && std::abs(item.guiRect.x - rect.x) < 0.01f &&
                std::abs(item.guiRect.y - rect.y) < 0.01f && std::abs(item.guiRect.width - rect.width) < 0.01f &&
                std::abs(item.guiRect.height - rect.height) < 0.01f) {
                return &item;
            }
        }
        return nullptr;
    }

    /// Starts the service, opens the overlay and reads the banked-coins board to the end.
    SteamService& OpenOnCollectors() {
        StartService();
        steam().SelectCollectorsLeaderboard(false);
        menu->OpenLeaderboards(&steam());
        Advance(3.0);
        return steam();
    }
    /// The same on the vault's current timed board.
    SteamService& OpenOnTimedBoard() {
        StartService();
        menu->OpenLeaderboards(&steam());
        menu->SelectRankings(&steam(), false);
        Advance(3.0);
        return steam();
    }

    MainMenuUI* menu = nullptr;
    engine::gui::GuiDrawList painted;
};

TEST_F(MenuLeaderboardTest, WithoutAServiceEveryViewSaysItIsOffline) {
    menu->OpenLeaderboards(nullptr);
    Paint(nullptr);
    EXPECT_NE(Find("LOCAL PLAY"), nullptr);
    EXPECT_NE(Find("Offline player"), nullptr);
    EXPECT_NE(Find("Offline · saved locally"), nullptr);
    EXPECT_EQ(Count("GLOBAL"), 1) << "one wide board";
    EXPECT_EQ(Count("FRIENDS"), 0);
    EXPECT_NE(Find("TOP 1,000"), nullptr);
    EXPECT_NE(Find("COINS BANKED"), nullptr);
    EXPECT_NE(Find("Rankings unavailable"), nullptr);
    EXPECT_NE(Find("Rounded down to whole thousands."), nullptr);
    EXPECT_EQ(Find("YOUR PERSONAL BESTS"), nullptr);
}

TEST_F(MenuLeaderboardTest, TheGlobalTagNamesTheServicesListLimit) {
    SteamService& service = OpenOnCollectors();
    ASSERT_EQ(service.GlobalLeaderboardLimit(), CollectorsRanking::TopLimit);
    Paint(&service);
    EXPECT_NE(Find("TOP 1,000"), nullptr);
    menu->SelectRankings(&service, false);
    Advance(3.0);
    ASSERT_EQ(service.GlobalLeaderboardLimit(), 100);
    Paint(&service);
    EXPECT_NE(Find("TOP 100"), nullptr);
    EXPECT_NE(Find("TOP 10"), nullptr) << "the friends list";
}

TEST_F(MenuLeaderboardTest, AThousandRowBoardDrawsOnlyTheVisibleRowsAndOneMore) {
    for (int i = 0; i < 1000; ++i) {
        fake().FindBoard("totalcoins")->Put(1000 + static_cast<std::uint64_t>(i), 5000 - i);
    }
    SteamService& service = OpenOnCollectors();
    ASSERT_EQ(service.GlobalEntries().size(), 1000u);
    Paint(&service);
    // The list area is 478 − 82 = 396 high without an own entry: rows 0 to ⌈396 / 30⌉ + 1 − 1.
    const std::vector<std::string> ranks = Ranks();
    ASSERT_EQ(ranks.size(), 15u);
    EXPECT_EQ(ranks.front(), "#1");
    EXPECT_EQ(ranks.back(), "#15");
}

TEST_F(MenuLeaderboardTest, RowsAlternateByTheOddnessOfTheirGlobalRank) {
    Paint(nullptr);
    SpeedrunEntry entry;
    entry.Name = "Someone";
    const struct {
        std::int32_t rank;
        engine::Color fill;
    } cases[] = {{1, VaultTheme::Navigation}, {2, VaultTheme::Surface}, {3, VaultTheme::Navigation}};
    for (const auto& row : cases) {
        entry.GlobalRank = row.rank;
        entry.SteamId = 5;
        const Rect rect{10.0f, 10.0f, 500.0f, 28.0f};
        const auto draw = [&] { menu->DrawRow(rect, entry, User, 0, nullptr); };
        engine::gui::Event repaint = engine::gui::Event::Repaint(engine::Vector2{-1.0f, -1.0f});
        painted.Clear();
        engine::gui::GuiSystem::RunPass(repaint, draw, &painted);
        const GuiDrawnItem* fill = FillAt(rect);
        ASSERT_NE(fill, nullptr) << row.rank;
        EXPECT_NEAR(fill->color.r, row.fill.r, 1e-3f) << row.rank;
        EXPECT_NEAR(fill->color.g, row.fill.g, 1e-3f) << row.rank;
    }
}

TEST_F(MenuLeaderboardTest, OwnRankFiftySevenOnATimedBoardIsNamedInTheFooter) {
    auto& board = *fake().FindBoard("speedruns_vault_v1-2");
    for (int i = 0; i < 56; ++i) {
        board.Put(2000 + static_cast<std::uint64_t>(i), 100000 + i);
    }
    board.Put(User, 900000);
    SteamService& service = OpenOnTimedBoard();
    ASSERT_NE(service.OwnEntry(), nullptr);
    ASSERT_EQ(service.OwnEntry()->GlobalRank, 57);
    Paint(&service);
    EXPECT_NE(Find("YOU  ·  Global #57"), nullptr);
}

TEST_F(MenuLeaderboardTest, OwnRankTwoHundredFiftyShowsTheOwnRowInTheFooter) {
    auto& board = *fake().FindBoard("speedruns_vault_v1-2");
    for (int i = 0; i < 249; ++i) {
        board.Put(2000 + static_cast<std::uint64_t>(i), 100000 + i);
    }
    board.Put(User, 900000);
    SteamService& service = OpenOnTimedBoard();
    ASSERT_NE(service.OwnEntry(), nullptr);
    ASSERT_EQ(service.OwnEntry()->GlobalRank, 250);
    Paint(&service);
    EXPECT_NE(Find("#250"), nullptr);
    EXPECT_NE(Find("YOU · Player One"), nullptr);
    EXPECT_EQ(Find("YOU  ·  Global #250"), nullptr);
}

TEST_F(MenuLeaderboardTest, TheRankingButtonsSelectThroughTheService) {
    SteamService& service = OpenOnCollectors();
    Paint(&service);
    ClickText("Fastest runs", &service);
    EXPECT_FALSE(service.ViewingCollectors());
    Advance(3.0);
    Paint(&service);
    ClickText("Top hoarders", &service);
    EXPECT_TRUE(service.ViewingCollectors());
}

TEST_F(MenuLeaderboardTest, OneArchivedBoardGivesTwoSeasonButtonsAndTheArchivedCaption) {
    fake().AddBoard("speedruns_trial");
    fake().AddBoard("speedruns_trial_old");
    auto level = std::make_shared<LevelDefinition>(*LevelCatalog::Vault());
    level->id = "trial";
    level->leaderboardName = "speedruns_trial";
    level->leaderboardLabel = "Now";
    level->archivedLeaderboards = {{"Before", "speedruns_trial_old"}};
    SteamService& service = OpenOnTimedBoard();
    service.SelectLeaderboard(level, 0, true);
    Advance(3.0);
    Paint(&service);
    const GuiDrawnItem* now = Find("Now");
    const GuiDrawnItem* before = Find("Before");
    ASSERT_NE(now, nullptr);
    ASSERT_NE(before, nullptr);
    EXPECT_NEAR(now->guiRect.width, 106.0f, 0.01f);
    EXPECT_NEAR(before->guiRect.x - now->guiRect.x, 114.0f, 0.01f);
    EXPECT_EQ(Find("ARCHIVED"), nullptr);

    ClickText("Before", &service);
    EXPECT_EQ(service.SelectedSeason(), 1);
    Advance(3.0);
    Paint(&service);
    const GuiDrawnItem* archived = Find("ARCHIVED");
    ASSERT_NE(archived, nullptr);
    EXPECT_NEAR(archived->guiRect.x - now->guiRect.x, 228.0f, 0.01f);
}

TEST_F(MenuLeaderboardTest, ThreePersonalBestsMakeTheRecordsPanel331High) {
    fake().FindBoard("speedruns_vault_v1-2")->Put(User, 3000000);
    fake().FindBoard("speedruns_vault_v1-1")->Put(User, 4000000);
    fake().FindBoard("speedruns")->Put(User, 5000000);
    StartService();
    steam().RefreshPersonalRecords();
    Advance(3.0);
    ASSERT_EQ(steam().PersonalBest("vault-1.0"), 5000000);
    Paint(&steam());
    EXPECT_NE(Find("YOUR PERSONAL BESTS"), nullptr);
    EXPECT_NE(Find("Player One"), nullptr);
    EXPECT_NE(Find("00:50:00.000"), nullptr);
    // The panel: 112 + 3 × 73 = 331 high, centred on the 800-unit canvas.
    const GuiDrawnItem* name = Find("Player One");
    EXPECT_NEAR(name->guiRect.y, (800.0f - 331.0f) / 2.0f + 20.0f, 0.01f);
    const GuiDrawnItem* last = Find("01:23:20.000");
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(last->guiRect.y + last->guiRect.height, (800.0f - 331.0f) / 2.0f + 112.0f + 2 * 73.0f + 66.0f, 0.01f);
}

} // namespace
} // namespace velmora::test
