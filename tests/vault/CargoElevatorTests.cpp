#include "VaultSceneFixture.h"

#include "vault/CargoElevator.h"
#include "vault/ElevatorControl.h"
#include "vault/ElevatorFloorIndicator.h"
#include "vault/ElevatorLandingGate.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "run/GameProgressManager.h"
#include "run/VaultLayerLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

/// The recording display that also keeps the lift panel's openings and the ride flag.
class LiftHud : public RecordingVaultHud {
public:
    void OpenCargoElevator(ICargoElevator* elevator) override { opened.push_back(elevator); }
    void SetElevatorMoving(bool moving) override { rideFlags.push_back(moving); }

    std::vector<ICargoElevator*> opened;
    std::vector<bool> rideFlags;
};

constexpr float Step = 1.0f / 60.0f;

// A shaft at the origin (world height 0) over a pile of 36 x 36 columns (about 8.9 by 7.6 m, wider than the shaft's
// and the landings' coin boxes), the car at the top stop, two cabin gates and the player's body.
class CargoElevatorTest : public VaultScene {
protected:
    void SetUp() override {
        VaultScene::SetUp();
        stock = &MakePile(36, 60);
        Level(*stock, 0);
        field = &engine::GameObject::Create("Coin field").AddComponent<CoinFieldManager>();
        field->ConfigureGranular(*stock);
        engine::GameObject& shaft = engine::GameObject::Create("Lift shaft");
        car = &shaft.CreateChild("Car");
        car->GetTransform().SetLocalPosition({0.0f, 42.6f, 0.0f});
        for (const float x : {-0.6f, 0.6f}) {
            engine::GameObject& gate = car->CreateChild("Cabin gate");
            gate.GetTransform().SetLocalPosition({x, 1.0f, -1.2f});
            gates.push_back(&gate.GetTransform());
        }
        lift = &car->AddComponent<CargoElevator>();
        lift->Configure(&car->GetTransform(), VaultLayerLayout::CreateHeights(), gates);
        MakePlayer({0.0f, 42.6f, 0.0f});
        character = &player->AddComponent<engine::CharacterController>();
        liftHud = &engine::GameObject::Create("Lift display").AddComponent<LiftHud>();
        lift->Initialize(&run(), &player->GetTransform(), liftHud, field);
    }

    /// Coins everywhere up to `height` metres.
    void Bury(int coinsPerColumn) { Level(*stock, coinsPerColumn); }

    float CarHeight() const { return car->GetTransform().LocalPosition().y; }

    /// Ticks until the ride ends; the seconds it took.
    float RideToTheEnd() {
        float seconds = 0.0f;
        while (lift->IsMoving() && seconds < 60.0f) {
            lift->Tick(Step);
            seconds += Step;
        }
        return seconds;
    }

    engine::GameObject* car = nullptr;
    std::vector<engine::Transform*> gates;
    CargoElevator* lift = nullptr;
    engine::CharacterController* character = nullptr;
    LiftHud* liftHud = nullptr;
};

TEST_F(CargoElevatorTest, StopsAreNamedFromTheTopAndTheCarStartsAtItsAuthoredStop) {
    EXPECT_EQ(lift->LayerCount(), 6);
    EXPECT_EQ(lift->GetLayerName(5), "00");
    EXPECT_EQ(lift->GetLayerName(0), "05");
    EXPECT_EQ(lift->CurrentFloor(), 5);
    EXPECT_EQ(lift->GetFloorState(5), LiftFloorState::Current);
    EXPECT_EQ(lift->GetFloorState(2), LiftFloorState::Available);
    EXPECT_EQ(lift->GetFloorState(6), LiftFloorState::InfrastructureLocked);
}

TEST_F(CargoElevatorTest, ALiftGivenNoStopsServesTheSixVaultFloors) {
    const std::vector<float> floors{0.4f, 16.5f, 26.5f, 33.4f, 38.4f, 42.6f};
    engine::GameObject& shaft = engine::GameObject::Create("Bare shaft");
    auto& unauthored = shaft.CreateChild("Unauthored car").AddComponent<CargoElevator>();
    engine::GameObject& emptyCar = shaft.CreateChild("Car without stops");
    auto& withoutStops = emptyCar.AddComponent<CargoElevator>();
    withoutStops.Configure(&emptyCar.GetTransform(), {}, {});
    for (const CargoElevator* bare : {&unauthored, &withoutStops}) {
        ASSERT_EQ(bare->LayerCount(), 6);
        for (int stop = 0; stop < 6; ++stop) {
            EXPECT_FLOAT_EQ(bare->GetLayerHeight(stop), floors[static_cast<std::size_t>(stop)]) << stop;
        }
        EXPECT_EQ(bare->CurrentFloor(), 5);
        EXPECT_EQ(bare->GetLayerName(5), "00");
    }
}

TEST_F(CargoElevatorTest, FromTheTopToTheBottomTheRunTakesTheDistanceOverThePeakSpeed) {
    ASSERT_TRUE(lift->TryTravelTo(0));
    EXPECT_FALSE(character->Enabled()) << "the carried body must not fight the car";
    for (int frame = 0; frame < 29; ++frame) {
        lift->Tick(Step);
    }
    EXPECT_FLOAT_EQ(CarHeight(), 42.6f) << "the car waits 0.5 s while the gates close";
    const float run = 42.2f * 1.875f / 7.0f; // about 11.3 s
    float seconds = 29 * Step;
    while (seconds < 0.5f + run - 0.05f) {
        lift->Tick(Step);
        seconds += Step;
    }
    EXPECT_GT(CarHeight(), 0.4f);
    EXPECT_TRUE(lift->HasRider());
    EXPECT_NEAR(player->GetTransform().Position().y, car->GetTransform().Position().y, 1e-3f);
    const float rest = RideToTheEnd();
    EXPECT_NEAR(seconds + rest, 0.5f + run + 0.45f, 3 * Step);
    EXPECT_FLOAT_EQ(CarHeight(), 0.4f);
    EXPECT_EQ(lift->CurrentFloor(), 0);
    EXPECT_TRUE(character->Enabled());
    EXPECT_EQ(liftHud->rideFlags, (std::vector<bool>{true, false}));
}

TEST_F(CargoElevatorTest, TheShortestRunBetweenTheTopFloorsTakesTheMinimumTime) {
    ASSERT_TRUE(lift->TryTravelTo(4));
    EXPECT_NEAR(RideToTheEnd(), 0.5f + 2.1f + 0.45f, 3 * Step);
    EXPECT_FLOAT_EQ(CarHeight(), 38.4f);
}

TEST_F(CargoElevatorTest, GoldInTheShaftBlocksEveryOtherStopAndChoosingOneShowsTheNotice) {
    Bury(60); // 3.3 m of coins over the bottom stop
    EXPECT_EQ(lift->GetFloorState(0), LiftFloorState::GoldBlocked);
    EXPECT_FALSE(lift->TryTravelTo(0));
    ASSERT_EQ(liftHud->notices.size(), 1u);
    EXPECT_EQ(liftHud->notices[0], "CLEAR THE GOLD FROM THE SHAFT AND LANDING FIRST");
    EXPECT_FLOAT_EQ(liftHud->noticeSeconds[0], 2.5f);
    EXPECT_FALSE(lift->IsMoving());
}

TEST_F(CargoElevatorTest, RidingNeedsThePlayerInsideTheCarAndCallingNeedsHimAway) {
    player->GetTransform().SetPosition({0.0f, 42.6f, 1.2f});
    EXPECT_FALSE(lift->PlayerIsBoarded());
    EXPECT_FALSE(lift->TryTravelTo(2));
    ASSERT_EQ(liftHud->notices.size(), 1u);
    EXPECT_EQ(liftHud->notices[0], "STEP FULLY INSIDE THE LIFT TO TRAVEL");
    EXPECT_FLOAT_EQ(liftHud->noticeSeconds[0], 2.0f);
    EXPECT_FALSE(lift->CallTo(2)) << "he stands at the car";
    player->GetTransform().SetPosition({0.0f, 42.6f, -4.0f});
    EXPECT_TRUE(lift->CallTo(2));
    RideToTheEnd();
    EXPECT_FLOAT_EQ(CarHeight(), 26.5f);
    EXPECT_FLOAT_EQ(player->GetTransform().Position().z, -4.0f) << "an empty car carries no one";
}

TEST_F(CargoElevatorTest, CancellingARidePutsTheCarAndItsRiderBackAtTheDepartureStop) {
    ASSERT_TRUE(lift->TryTravelTo(1));
    for (int frame = 0; frame < 240; ++frame) {
        lift->Tick(Step);
    }
    ASSERT_LT(CarHeight(), 42.0f);
    lift->CancelTravel();
    EXPECT_FALSE(lift->IsMoving());
    EXPECT_FLOAT_EQ(CarHeight(), 42.6f);
    EXPECT_EQ(lift->CurrentFloor(), 5);
    EXPECT_NEAR(player->GetTransform().Position().y, 42.6f, 1e-3f);
    EXPECT_TRUE(character->Enabled());
}

TEST_F(CargoElevatorTest, TheGatesSlideApartWhileTheCarStandsAndCloseForARide) {
    EXPECT_FLOAT_EQ(gates[0]->LocalPosition().x, -0.6f - 1.45f);
    EXPECT_FLOAT_EQ(gates[1]->LocalPosition().x, 0.6f + 1.45f);
    ASSERT_TRUE(lift->TryTravelTo(3));
    for (int frame = 0; frame < 27; ++frame) {
        lift->Tick(Step);
    }
    EXPECT_NEAR(gates[0]->LocalPosition().x, -0.6f, 1e-4f);
    EXPECT_NEAR(gates[1]->LocalPosition().x, 0.6f, 1e-4f);
}

TEST_F(CargoElevatorTest, UsingTheStandingCarOpensTheDisplaysLiftPanel) {
    lift->Interact();
    ASSERT_EQ(liftHud->opened.size(), 1u);
    EXPECT_EQ(liftHud->opened[0], lift);
    ASSERT_TRUE(lift->TryTravelTo(3));
    lift->Interact();
    EXPECT_EQ(liftHud->opened.size(), 1u) << "not while the car moves";
}

TEST_F(CargoElevatorTest, TheFloorDisplayShowsTheStopAndDuringARideTheTarget) {
    auto& display = engine::GameObject::Create("Floor display").AddComponent<ElevatorFloorIndicator>();
    display.Configure(lift, nullptr);
    EXPECT_EQ(display.Reading(), "00");
    ASSERT_TRUE(lift->TryTravelTo(0));
    EXPECT_EQ(display.Reading(), "00  >  05");
}

TEST_F(CargoElevatorTest, ButtonsNameTheirStopAndTheirLampsShowItsState) {
    auto& call = engine::GameObject::Create("Call button").AddComponent<ElevatorControl>();
    call.Configure(lift, 2, true, nullptr, nullptr);
    auto& ride = engine::GameObject::Create("Cabin button").AddComponent<ElevatorControl>();
    ride.Configure(lift, 2, false, nullptr, nullptr);
    EXPECT_EQ(call.Prompt(), "E • CALL 03");
    EXPECT_EQ(ride.Prompt(), "E • 03");

    engine::GameObject& bottom = engine::GameObject::Create("Bottom call button");
    auto& lamp = bottom.AddComponent<engine::MeshRenderer>();
    auto& button = bottom.AddComponent<ElevatorControl>();
    button.Configure(lift, 0, true, nullptr, &lamp);
    const auto lampColour = [&] {
        button.Refresh();
        engine::MaterialPropertyBlock block;
        lamp.GetPropertyBlock(block);
        return block.GetColor("_BaseColor");
    };
    const engine::Color available = lampColour();
    EXPECT_FLOAT_EQ(available.r, 0.4f);
    EXPECT_FLOAT_EQ(available.g, 0.85f);
    EXPECT_FLOAT_EQ(available.b, 0.64f);
    Bury(60); // coins over the bottom stop
    const engine::Color blocked = lampColour();
    EXPECT_FLOAT_EQ(blocked.r, 1.0f);
    EXPECT_FLOAT_EQ(blocked.g, 0.59f);
    EXPECT_FLOAT_EQ(blocked.b, 0.15f);
}

TEST_F(CargoElevatorTest, ALandingBarrierOpensOnlyWhileTheCarStandsAtItsStop) {
    engine::GameObject& barrier = engine::GameObject::Create("Barrier");
    auto& top = barrier.AddComponent<ElevatorLandingGate>();
    top.Configure(lift, 5, &barrier.GetTransform());
    top.Tick(1.0f);
    EXPECT_FLOAT_EQ(barrier.GetTransform().LocalPosition().x, 3.1f);
    ASSERT_TRUE(lift->TryTravelTo(4));
    top.Tick(0.25f);
    EXPECT_FLOAT_EQ(barrier.GetTransform().LocalPosition().x, 1.6f) << "6 m/s toward shut";
}

} // namespace
} // namespace velmora::test
