#include "system/SandboxFixture.h"

#include "tools/coins/LooseCoinPickup.h"
#include "tools/coins/ThrowableObject.h"
#include "tools/player/PlayerInteraction.h"

#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::test {
namespace {

TEST_F(SandboxTest, TheSandboxHoldsGoldBarsAndAFewLooseCoins) {
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<ThrowableObject>().size(),
              static_cast<std::size_t>(ToolSandbox::GoldBars));
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<LooseCoinPickup>().size(),
              static_cast<std::size_t>(ToolSandbox::LooseCoins));
}

TEST_F(SandboxTest, ABarThrownOntoThePileShakesItAndNoCoinIsLostOrMade) {
    auto* interaction = engine::SceneManager::FindObjectOfType<PlayerInteraction>();
    ThrowableObject* bar = engine::SceneManager::FindObjectsOfType<ThrowableObject>().front();
    const auto* pile = field->Granular();
    ASSERT_NE(pile, nullptr);
    const std::vector<int> before(pile->Model()->Counts().begin(), pile->Model()->Counts().end());
    interaction->PickUp(*bar);
    Frames(30);
    // Thrown from just above the pile's middle, straight down onto it.
    const GranularPileModel& model = *pile->Model();
    const int middle = ToolSandbox::PileColumns / 2;
    const engine::Vector3 top = pile->GetTransform().TransformPoint(model.Center(middle + middle * model.Size()));
    bar->GetTransform().SetPosition(top + engine::Vector3{0.0f, 0.35f, 0.0f});
    int impacts = 0;
    engine::Subscription counted = bar->GetGameObject().GetComponent<engine::Collider>()->CollisionEnter().Subscribe(
        [&impacts](const engine::Collision& contact) {
            impacts += contact.collider->GetGameObject().GetComponentInParent<CoinFieldManager>() != nullptr ? 1 : 0;
        });
    interaction->ThrowHeldObject();
    bar->Body()->SetVelocity({0.0f, -5.0f, 0.0f});
    for (int frame = 0; frame < 120; ++frame) {
        Frame();
        ASSERT_EQ(initialCoins - field->TotalRemaining(), run->CarriedCoins());
    }
    const std::vector<int> after(pile->Model()->Counts().begin(), pile->Model()->Counts().end());
    EXPECT_GE(impacts, 1) << "the bar struck the pile";
    EXPECT_EQ(field->TotalRemaining(), initialCoins);
    EXPECT_NE(before, after) << "the impact moved coins between columns";
    EXPECT_EQ(run->ReservedCarryCoins(), 0);
}

} // namespace
} // namespace velmora::test
