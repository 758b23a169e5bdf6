// The equipment locker on the phone platform, played by pointer events queued to the interface over a 1120 × 800
// screen: the run owns the hands, the shovel and the magnet (their branch roots learned).
#include "HudTestFixture.h"

#include "screens/hud/ProficiencyScreens.h"

#include "progression/SkillCatalog.h"
#include "tools/ToolController.h"

namespace velmora::test {
namespace {

using engine::Vector2;
using engine::gui::Event;
using engine::gui::GuiSystem;

// Opens the locker with three owned tools before each test, the hands being the one in use. Tests
// queue pointer events and then call Frame, which lets the interface handle them.
class EquipmentLockerTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        engine::Application::SetPlatformForTests(engine::RuntimePlatform::Android);
        engine::Window::SetResolution(1120, 800, engine::FullScreenMode::Windowed);
        GameSaveData data;
        data.vaultRulesetId = "vault-1.2";
        data.skillTreeId = VaultRulesets::TreeId("vault-1.2");
        data.learnedSkills = {SkillCatalog::RootId(4), SkillCatalog::RootId(5)};
        data.legacySkillPointCredit = 10;
        // The saved state and the Wire callback are both set before OpenLevel, since the tools and
        // screens that the tests use exist only once the callback has run.
        restore = data;
        // This is only stored here; `hud` and `run` are read when it is called. Inside it the tool
        // controller is created before the screens, which take it as an argument.
        Wire = [this](engine::Scene& scene) {
            hud->Initialize(run, nullptr, nullptr, nullptr, nullptr);
            tools = &scene.CreateGameObject("Player").AddComponent<ToolController>();
            tools->Initialize(nullptr, nullptr, run, nullptr, hud);
            hud->SetTools(tools);
            screens = &ProficiencyScreens::AttachTo(*hud, run, tools);
        };
        OpenLevel();
        hud->OpenInventory();
        // Draws the opened locker once, so that the tests' first events meet an interface that is
        // already laid out.
        Frame();
    }
    void TearDown() override {
        // The scene owns both components, so the pointers are dropped before the base class takes
        // the level down.
        tools = nullptr;
        screens = nullptr;
        HudTest::TearDown();
    }

    EquipmentLocker& Locker() { return screens->Locker(); }
    /// A panel point on the screen.
    Vector2 Screen(Vector2 panel) { return Locker().Frame().corner + panel * Locker().Frame().scale; }
    /// The middle of card `index` of the grid (scrolled to the top).
    Vector2 CardCentre(std::size_t index) {
        // Card gives a position within the grid, and the added vector is where the grid starts in
        // the panel. For three tools card 2 is at (0, 150), its centre at (95, 219), which becomes
        // (123, 422) in the panel.
        return Screen(Locker().Frame().Card(index).Center() + Vector2{28.0f, 203.0f});
    }
    // The slot is already given in panel units, so it needs no grid offset.
    Vector2 SlotCentre() { return Screen(Locker().Frame().EquippedSlot().Center()); }
    static void Queue(const Event& event) { GuiSystem::QueueEvent(event); }

    ToolController* tools = nullptr;
    ProficiencyScreens* screens = nullptr;
};

TEST_F(EquipmentLockerTest, ThreeToolsFillTwoColumnsOfTheSmallPanel) {
    ASSERT_TRUE(hud->Screens().State().inventoryOpen);
    ASSERT_EQ(Locker().VisibleItems().size(), 3u);
    EXPECT_EQ(Locker().Frame().panel, Vector2(840.0f, 630.0f));
    EXPECT_EQ(Locker().Frame().columns, 2);
    EXPECT_NE(Drawn("Your equipment"), nullptr);
    EXPECT_NE(Drawn("3 OWNED  /  DOUBLE-CLICK A TOOL TO EQUIP"), nullptr);
    EXPECT_EQ(Locker().Inspected(), ItemId::Hands) << "opening inspects the tool in hand";
}

TEST_F(EquipmentLockerTest, ADoubleClickEquipsTheCard) {
    const Vector2 shovel = CardCentre(1);
    // The last argument is the click count. The first press carries 1 and must only inspect; the
    // later one carries 2 and equips.
    Queue(Event::MouseDown(shovel, 0, 1));
    Queue(Event::MouseUp(shovel, 0));
    Frame();
    EXPECT_EQ(Locker().Inspected(), ItemId::Shovel);
    EXPECT_EQ(tools->CurrentTool().id, ToolId::Hands) << "a single click only inspects";
    Queue(Event::MouseDown(shovel, 0, 2));
    Queue(Event::MouseUp(shovel, 0));
    Frame();
    EXPECT_EQ(tools->CurrentTool().id, ToolId::Shovel);
}

TEST_F(EquipmentLockerTest, ADragOfFivePixelsDoesNotEquipButOneOfSixDoes) {
    const Vector2 magnet = CardCentre(2);
    Queue(Event::MouseDown(magnet, 0));
    Queue(Event::MouseDrag(magnet + Vector2{5.0f, 0.0f}, Vector2{5.0f, 0.0f}, 0));
    // The release is over the slot in both halves of the test, so only the length of the drag
    // decides. Five pixels are still taken as a click.
    Queue(Event::MouseUp(SlotCentre(), 0));
    Frame();
    EXPECT_EQ(tools->CurrentTool().id, ToolId::Hands);

    Queue(Event::MouseDown(magnet, 0));
    Queue(Event::MouseDrag(magnet + Vector2{6.0f, 0.0f}, Vector2{6.0f, 0.0f}, 0));
    // A frame is run while the button is still down, because the dragging state and its label are
    // gone after the release.
    Frame();
    EXPECT_TRUE(Locker().Dragging());
    EXPECT_NE(Drawn("Release to equip"), nullptr);
    Queue(Event::MouseUp(SlotCentre(), 0));
    Frame();
    EXPECT_EQ(tools->CurrentTool().id, ToolId::Magnet);
    EXPECT_FALSE(Locker().Dragging());
}

TEST_F(EquipmentLockerTest, AnUnownedToolIsRefusedWithTheSlotFlash) {
    EXPECT_FALSE(Locker().EquipInventoryItem(ItemId::Cyclone));
    // The flash is measured in unscaled time, as the open locker holds the time scale at 0 and
    // scaled time would stand still.
    EXPECT_GT(hud->DenialFlash(3, engine::Time::unscaledTime()), 0.0f) << "the pocket bank's shortcut slot flashes";
    EXPECT_EQ(tools->CurrentTool().id, ToolId::Hands);
}

TEST_F(EquipmentLockerTest, ThePhonesEquipGestureEquipsTheInspectedTool) {
    const Vector2 shovel = CardCentre(1);
    Queue(Event::MouseDown(shovel, 0));
    Queue(Event::MouseUp(shovel, 0));
    Frame();
    // Equips whatever the click before it inspected. No frame follows, so the change must take
    // effect within the call.
    screens->EquipSelection();
    EXPECT_EQ(tools->CurrentTool().id, ToolId::Shovel);
}

TEST_F(EquipmentLockerTest, BackClosesTheLockerAndTheClockRunsAgain) {
    // Opening the locker in SetUp stopped the clock, so this confirms the starting state before
    // the key is pressed.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Tap("escape");
    EXPECT_FALSE(hud->Screens().State().inventoryOpen);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

} // namespace
} // namespace velmora::test
