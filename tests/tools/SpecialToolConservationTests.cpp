#include "tools/SpecialToolScene.h"

#include "tools/coins/CoinObjectTemplates.h"
#include "tools/coins/CosmeticCoinPool.h"

#include "progression/ItemId.h"

#include "engine/core/Time.h"
#include "engine/math/SeededRandom.h"
#include "engine/render/RenderSystem.h"

#include <array>
#include <cmath>

namespace velmora::test {
namespace {

using engine::ScriptedInput;

/// Every special tool on the pile with cosmetic flights, the player on a gallery 2 m up looking down onto it, checked
/// after every frame: coins gone from the pile are the run's collected coins (bag, grenade, spills and bank), no
/// reservation outlives a frame, and no more cosmetic coins fly than left the pile. The thumper's slam needs the body,
/// whose landing its own cases check frame by frame.
class SpecialToolConservation : public SpecialToolScene {
protected:
    void SetUp() override {
        SpecialToolScene::SetUp();
        engine::RenderSystem::StartHeadless();
        CoinObjectTemplates::Register();
        StandBeforePile(1.0f);
        player->GetTransform().SetPosition(player->GetTransform().Position() + engine::Vector3{0.0f, 2.0f, 0.0f});
        MakeBox("Gallery", player->GetTransform().Position() - engine::Vector3{0.0f, 0.1f, 0.0f}, {3.0f, 0.2f, 1.0f});
        Aim(0.0f, 0.0f);
        flights = &engine::GameObject::Create("Flying coins").AddComponent<CosmeticCoinPool>();
        flights->Configure(CoinObjectTemplates::FlyingCoinPath, CosmeticCoinPool::DefaultCapacity);
        flights->Initialize();
        tools->Flights().SetCoinPool(flights);
        ASSERT_EQ(flights->AvailableCount(), CosmeticCoinPool::DefaultCapacity);
    }
    void TearDown() override {
        SpecialToolScene::TearDown();
        engine::RenderSystem::Reset();
    }
    void CheckedFrames(int count, double seconds = 1.0 / 60.0) {
        for (int frame = 0; frame < count; ++frame) {
            Frame(seconds);
            ExpectConserved();
            EXPECT_LE(CosmeticCoinPool::DefaultCapacity - flights->AvailableCount(), startCoins - PileCoins());
            if (HasFailure()) {
                return;
            }
        }
    }
    void Aim(float dx, float dz) { AimAt(middle + engine::Vector3{dx, 0.0f, dz}); }

    CosmeticCoinPool* flights = nullptr;
};

constexpr std::array<ToolId, 11> SpecialTools{
    ToolId::CoinShotgun, ToolId::CoinRailgun,   ToolId::DrillVac,      ToolId::CoinRake,
    ToolId::TinyMagnet,  ToolId::Vortex,        ToolId::Vacuum,        ToolId::TeslaFork,
    ToolId::PrismRail,   ToolId::GravityAnchor, ToolId::VacuumGrenade,
};

TEST_F(SpecialToolConservation, EachToolUsedForTwoSecondsTakesOnlyWhatTheRunCounts) {
    for (std::size_t index = 0; index < SpecialTools.size(); ++index) {
        const ToolId tool = SpecialTools[index];
        SCOPED_TRACE(ItemIdName(static_cast<ItemId>(tool)));
        const int before = PileCoins();
        // Each tool works its own patch of the pile.
        const auto patch = static_cast<float>(index);
        Aim(std::fmod(patch * 1.3f, 4.0f) - 2.0f, std::fmod(patch * 2.1f, 4.0f) - 2.0f);
        if (tool == ToolId::VacuumGrenade) {
            ScriptedInput::PressKey("g");
            CheckedFrames(1);
            ScriptedInput::ReleaseKey("g");
            CheckedFrames(90);
            ScriptedInput::PressMouseButton("rightButton");
            CheckedFrames(1);
            ScriptedInput::ReleaseMouseButton("rightButton");
            CheckedFrames(60);
        } else {
            // The drill bores straight down: it is used standing on the pile.
            const engine::Vector3 gallery = player->GetTransform().Position();
            if (tool == ToolId::DrillVac) {
                player->GetTransform().SetPosition(middle);
            }
            Hold(tool);
            PressPrimary();
            for (int step = 0; step < 12 && !HasFailure(); ++step) {
                // The rake strokes only while walking.
                player->GetTransform().SetPosition(player->GetTransform().Position() +
                                                   engine::Vector3{step % 2 == 0 ? 0.12f : -0.12f, 0.0f, 0.0f});
                CheckedFrames(10);
            }
            ReleasePrimary();
            CheckedFrames(60);
            player->GetTransform().SetPosition(gallery);
        }
        EXPECT_LT(PileCoins(), before) << "the tool took gold";
        ASSERT_FALSE(HasFailure());
        // Room for the next tool.
        run().PumpCarriedCoins(run().CarriedCoins());
    }
}

TEST_F(SpecialToolConservation, ARandomMixOfEveryToolWithBurstsRecoveriesAndRecallsLosesAndMakesNoCoin) {
    engine::SeededRandom script(7177);
    for (int turn = 0; turn < 90 && !HasFailure(); ++turn) {
        Hold(SpecialTools[static_cast<std::size_t>(script.Range(0, static_cast<int>(SpecialTools.size())))]);
        Aim(script.Range(-2.0f, 2.0f), script.Range(-2.0f, 2.0f));
        switch (script.Range(0, 6)) {
        case 0:
            ScriptedInput::PressKey("g");
            CheckedFrames(1);
            ScriptedInput::ReleaseKey("g");
            break;
        case 1:
            ScriptedInput::PressMouseButton("rightButton");
            CheckedFrames(1);
            ScriptedInput::ReleaseMouseButton("rightButton");
            break;
        case 2:
            tools->Vacuum().BurstSuction();
            break;
        case 3:
            run().PumpCarriedCoins(run().CarriedCoins());
            break;
        default:
            PressPrimary();
            break;
        }
        CheckedFrames(script.Range(1, 30), script.Range(0, 4) == 0 ? 0.1 : 1.0 / 60.0);
        ReleasePrimary();
        CheckedFrames(script.Range(1, 10));
    }
    EXPECT_GT(run().CollectedCoins(), 0);
}

} // namespace
} // namespace velmora::test
