#pragma once

// The special tools' scene: the floor, a wall, a square pile in front of the player with every special tool, the
// Wormhole Coil (unless a case leaves it out) and two bags (3,775 coins of room) learned, a manual game clock run one
// frame at a time and the effect objects found by name.

#include "tools/ToolSceneFixture.h"

#include "tools/ToolController.h"

#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"

#include <string_view>
#include <vector>

namespace velmora::test {

class SpecialToolScene : public ToolScene {
protected:
    /// Columns along each side of the pile, and its average depth.
    static constexpr int PileSize = 24;
    static constexpr int PileDepth = 30;

    void SetUp() override {
        ToolScene::SetUp();
        MakeFloor();
        MakeAudio();
        MakePile(PileSize, PileDepth, {0, 0, 2});
        middle = PileTop(PileSize / 2, PileSize / 2);
        Unlock({ItemId::Vortex, ItemId::CoinRake, ItemId::CoinRailgun, ItemId::DrillVac, ItemId::CoinShotgun,
                ItemId::TeslaFork, ItemId::SeismicThumper, ItemId::PrismRail, ItemId::GravityAnchor,
                ItemId::VacuumGrenade, ItemId::Vacuum, ItemId::TinyMagnet, ItemId::Pouch, ItemId::Backpack});
        if (recallCoil) {
            Unlock({ItemId::RecallCoil});
        }
        startCoins = PileCoins();
    }

    /// The player standing `back` metres in front of the pile's middle, on the floor, looking at it.
    void StandBeforePile(float back, bool withBody = false, bool recordImpacts = true) {
        MakePlayer({middle.x, 0.0f, PileTop(PileSize / 2, 0).z - back}, withBody, recordImpacts);
        AimAt(middle);
    }
    void Hold(ToolId id) {
        tools->Select(id);
        ASSERT_EQ(tools->CurrentTool().id, id);
    }
    static void PressPrimary() { engine::ScriptedInput::PressMouseButton("leftButton"); }
    static void ReleasePrimary() { engine::ScriptedInput::ReleaseMouseButton("leftButton"); }
    /// Fills the bag to `carried` coins (coins that never were in the pile).
    void FillBag(int carried) { run().CollectCoinsImmediately(carried - run().CarriedCoins()); }
    /// Uses recorded for the tool so far.
    int Uses(ToolId id) const { return tools->MotionState(static_cast<ItemId>(id), false, false).Sequence; }
    /// The first object of that name with a line, enabled or not; null when none was made.
    static engine::LineRenderer* Line(std::string_view name) {
        for (engine::LineRenderer* line : engine::SceneManager::FindObjectsOfType<engine::LineRenderer>(true)) {
            if (line->GetGameObject().Name() == name && !line->GetGameObject().IsDestroyPending()) {
                return line;
            }
        }
        return nullptr;
    }
    static std::vector<engine::LineRenderer*> Lines(std::string_view name) {
        std::vector<engine::LineRenderer*> found;
        for (engine::LineRenderer* line : engine::SceneManager::FindObjectsOfType<engine::LineRenderer>(true)) {
            if (line->GetGameObject().Name() == name && !line->GetGameObject().IsDestroyPending()) {
                found.push_back(line);
            }
        }
        return found;
    }
    static bool Shown(const engine::LineRenderer* line) {
        return line != nullptr && line->Enabled() && line->GetGameObject().ActiveInHierarchy();
    }
    /// Coins gone from the pile equal the growth of the run's collected coins and no reservation is left.
    void ExpectConserved() {
        EXPECT_EQ(startCoins - PileCoins(), run().CollectedCoins());
        EXPECT_EQ(run().ReservedCarryCoins(), 0);
    }
    /// Set before `SetUp` to play without the Wormhole Coil.
    bool recallCoil = true;
    engine::Vector3 middle;
    int startCoins = 0;
};

} // namespace velmora::test
