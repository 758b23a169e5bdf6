// The mine scene as authored, loaded headless: its deposits, carts, player and the coin world they make.
#include "scenes/mine/MineScene.h"

#include "mine/MineCart.h"
#include "mine/MineCoinDeposit.h"
#include "mine/MineCoinField.h"
#include "mine/MineCoinRenderer.h"
#include "mine/MineLevelController.h"
#include "mine/MineSaveStore.h"

#include "input/GameInput.h"
#include "run/GameProgressManager.h"
#include "run/LevelDefinition.h"

#include "tools/coins/LooseCoinPickup.h"
#include "tools/player/FirstPersonController.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

/// The layout fingerprint of the authored mine. Every mine save carries it: a change of the scene's layout or of
/// the layout arithmetic orphans the saves, so it is changed here only on purpose.
constexpr const char* MineLayoutId = "hg8sAdV6NIuv/lBMIZvhAZwr6hcPmqHKVNonr5zP9Qw=";

// Collects the components of one type from every root of the active scene. The pointers belong to
// the scene, and the result is empty when there are none, so callers check the size before they
// use front().
template <class T> std::vector<T*> All() {
    std::vector<T*> found;
    for (engine::GameObject* root : engine::SceneManager::ActiveScene().RootGameObjects()) {
        for (T* component : root->GetComponentsInChildren<T>(true)) {
            found.push_back(component);
        }
    }
    return found;
}

// The scene is loaded once and shared by all tests of the suite. They only read it; a test that
// moved, took or disabled something would change what the later ones see.
class MineSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Clears whatever earlier suites in the same program left in the global systems. It has to
        // precede Register, because Reset also drops the scene registrations.
        Reset();
        MineScene::Register();
        ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(MineScene::Path)));
        // One frame runs before any test looks, so the checks see the mine after its start-up,
        // with the coin model built.
        engine::PlayerLoop::RunFrame(1.0 / 30.0);
    }
    static void TearDownTestSuite() { Reset(); }

    static void Reset() {
        // The level driver builds the input actions; they go before the input system's statics do.
        GameInput::Reset();
        engine::SceneManager::Reset();
        engine::SceneManager::ClearRegistrations();
        engine::Routines::Reset();
        engine::Time::Reset();
        engine::Physics::Reset();
    }
};

TEST_F(MineSceneTest, HasFiftyDepositsOfEveryFormWithTheirIds) {
    const auto deposits = All<MineCoinDeposit>();
    ASSERT_EQ(deposits.size(), 50u);
    // Sets drop duplicates, so 50 entries from 50 deposits prove that no id is used twice.
    std::set<std::string> ids;
    std::set<MineDepositForm> forms;
    bool nearEntrance = false;
    int inGallery = 0;
    for (const MineCoinDeposit* deposit : deposits) {
        ids.insert(deposit->stableId);
        forms.insert(deposit->form);
        const engine::Vector3 at = deposit->GetTransform().Position();
        // True for a deposit within 1 m of x -4, z -10 on each axis; at x -4.6 the difference is
        // 0.6 and passes. The entrance view of the screenshot test aims at this deposit, so moving
        // it affects both tests.
        nearEntrance |= std::abs(at.x + 4.0f) < 1.0f && std::abs(at.z + 10.0f) < 1.0f;
        // Counts deposits in a square 12 m wide centred on x -27, z 44. Height is ignored.
        inGallery += std::abs(at.x + 27.0f) < 6.0f && std::abs(at.z - 44.0f) < 6.0f ? 1 : 0;
    }
    EXPECT_EQ(ids.size(), 50u);
    EXPECT_TRUE(ids.contains("deposit-01"));
    EXPECT_TRUE(ids.contains("deposit-50"));
    // Together with the set, this demands four different forms among the deposits, however
    // unevenly they are shared out.
    EXPECT_EQ(forms.size(), 4u);
    EXPECT_TRUE(nearEntrance);
    EXPECT_GE(inGallery, 4);
}

TEST_F(MineSceneTest, HasCartsOfTheirReachWithTheOneBySpawnActiveAndNoLooseCoinPickups) {
    const auto carts = All<MineCart>();
    ASSERT_GE(carts.size(), 4u);
    ASSERT_LE(carts.size(), 6u);
    int active = 0;
    for (const MineCart* cart : carts) {
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // for ids that begin with the prefix and npos for others.
        EXPECT_EQ(cart->StableId().rfind("cart-", 0), 0u);
        EXPECT_FLOAT_EQ(cart->Radius(), 3.3f);
        // Distance from the entrance is checked for the active cart only; the others may stand
        // anywhere, and the count after the loop makes sure that exactly one is active.
        if (cart->Active()) {
            ++active;
            EXPECT_LT(engine::Vec3::Distance(cart->GetTransform().Position(), MineScene::EntranceFeet), 8.0f);
        }
    }
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(All<LooseCoinPickup>().empty());
}

TEST_F(MineSceneTest, ThePlayersBodyPlaysFromTheEntranceWithItsCollidersOnTheIgnoredLayer) {
    const auto players = All<FirstPersonController>();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_TRUE(players.front()->Enabled());
    // A frame has already run, so the body may have settled slightly; 5 cm is allowed for that.
    EXPECT_LT(engine::Vec3::Distance(players.front()->GetTransform().Position(), MineScene::EntranceFeet), 0.05f);
    for (const engine::Collider* collider :
         players.front()->GetGameObject().GetComponentsInChildren<engine::Collider>(true)) {
        EXPECT_EQ(collider->GetGameObject().Layer(), engine::Physics::IgnoreRaycastLayer);
    }
}

TEST_F(MineSceneTest, TheLevelDriverIsReadyOverTheMinesRunStateWithTheHeadsUpDisplay) {
    const auto drivers = All<MineLevelController>();
    ASSERT_EQ(drivers.size(), 1u);
    const MineLevelController& driver = *drivers.front();
    EXPECT_TRUE(driver.IsReady());
    // Must be an ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(driver.Progress(), nullptr);
    EXPECT_EQ(driver.Progress()->Level()->id, "level-2");
    EXPECT_NE(driver.Hud(), nullptr);
    EXPECT_EQ(driver.Carts().size(), All<MineCart>().size());
    EXPECT_TRUE(driver.Saves()->CanSave());
    // Compares addresses: the driver has to work on the very field in the scene, not on an equal
    // one. The dereference relies on the scene having a field.
    EXPECT_EQ(driver.Field(), All<MineCoinField>().front());
}

TEST_F(MineSceneTest, BuildsTheMillionCoinsOfThePinnedLayout) {
    const auto fields = All<MineCoinField>();
    ASSERT_EQ(fields.size(), 1u);
    const MinePileModel* model = fields.front()->Model();
    ASSERT_NE(model, nullptr);
    // No test in this suite takes coins, so the count is still the full million whatever order the
    // tests run in.
    EXPECT_EQ(model->Remaining(), 1000000);
    EXPECT_EQ(fields.front()->DepositCount(), 50);
    EXPECT_GT(fields.front()->InitialScatterCoins(), 1000);
    // The scattered coins are bounded on both sides: more than 1000 must lie loose, but no more
    // than 8000.
    EXPECT_LE(fields.front()->InitialScatterCoins(), 8000);
    EXPECT_EQ(model->LayoutId(), MineLayoutId);
    const auto renderers = All<MineCoinRenderer>();
    ASSERT_EQ(renderers.size(), 1u);
    EXPECT_FALSE(renderers.front()->UsesIndirect()) << "the null renderer takes the processor's path";
}

} // namespace
} // namespace velmora::test
