/*
 * Turns a table of spots into the coin deposits of the mine. The table gives only place and
 * radius; id, form, heading, seed, stretch and depth follow from an entry's index, so the layout
 * is the same at each build. Inserting or removing an entry therefore renames and reshapes those
 * after it.
 */
#include "scenes/mine/MineSceneParts.h"

#include "mine/MineCoinDeposit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <array>
#include <string>

namespace velmora::mine_scene {

namespace {

// The table's size is fixed at 50: a missing entry would be zero-filled and give a deposit of
// radius 0 at the origin. The y is the height of the surface below, such as 0.4 on the gallery
// stage or -1.5 in the pit.
struct DepositSpot {
    engine::Vector3 position;
    float radius;
};

/// Where the deposits lie: over the main floor, on the ledges, down in the pit and on the gallery stage. Their form
/// cycles heap, carpet, spill, ridge along the list.
constexpr std::array<DepositSpot, 50> Spots{{
    {{-4.0f, 0.0f, -10.0f}, 2.8f}, {{6.0f, 0.0f, -8.0f}, 2.4f},    {{-14.0f, 0.0f, -9.0f}, 2.2f},
    {{14.0f, 0.0f, -17.0f}, 2.6f}, {{24.0f, 0.0f, -6.0f}, 2.8f},   {{-24.0f, 0.0f, -15.0f}, 2.0f},
    {{-31.0f, 0.0f, 2.0f}, 1.8f},  {{-20.0f, 0.0f, -2.0f}, 2.6f},  {{-7.0f, 0.0f, 1.0f}, 2.4f},
    {{10.0f, 0.0f, 2.0f}, 2.2f},   {{24.0f, 0.0f, 6.0f}, 2.0f},    {{-26.0f, 0.0f, 9.0f}, 2.8f},
    {{-13.0f, 0.0f, 11.0f}, 2.0f}, {{-4.0f, 0.0f, 11.0f}, 2.6f},   {{26.0f, 0.0f, 16.0f}, 2.2f},
    {{-30.0f, 0.0f, 18.0f}, 2.0f}, {{-7.0f, 0.0f, 20.0f}, 2.8f},   {{-21.0f, 0.0f, 23.0f}, 2.2f},
    {{24.0f, 0.0f, 24.0f}, 2.4f},  {{0.0f, 0.0f, 30.0f}, 2.8f},    {{10.0f, 0.0f, 32.0f}, 2.0f},
    {{18.0f, 0.0f, 37.0f}, 2.6f},  {{-10.0f, 0.0f, 34.0f}, 2.2f},  {{-5.0f, 0.0f, 45.0f}, 2.8f},
    {{6.0f, 0.0f, 46.0f}, 2.4f},   {{16.0f, 0.0f, 46.0f}, 2.0f},   {{26.0f, 0.0f, 44.0f}, 2.2f},
    {{-14.0f, 0.0f, 46.0f}, 2.6f}, {{9.0f, 0.0f, -17.0f}, 2.0f},   {{-9.0f, 0.0f, 27.0f}, 1.8f},
    {{27.0f, 0.0f, -17.0f}, 2.0f}, {{-31.0f, 0.0f, -17.0f}, 2.2f}, {{-3.0f, 0.0f, 36.0f}, 2.0f},
    {{12.0f, 0.0f, 40.0f}, 1.8f},  {{27.0f, 0.0f, 33.0f}, 2.2f},   {{-28.0f, 0.9f, -6.0f}, 1.6f},
    {{20.0f, 0.6f, -12.0f}, 1.6f}, {{8.0f, -1.5f, 12.0f}, 2.6f},   {{12.0f, -1.5f, 20.0f}, 2.2f},
    {{22.0f, 0.0f, 13.0f}, 1.8f},  {{-20.0f, 0.0f, 12.0f}, 2.2f},  {{-1.0f, 0.0f, 4.0f}, 1.8f},
    {{-28.0f, 0.0f, 32.0f}, 2.0f}, {{-13.0f, 0.0f, 39.0f}, 2.2f},  {{-27.0f, 0.4f, 44.0f}, 2.8f},
    {{-31.0f, 0.4f, 39.5f}, 2.0f}, {{-23.0f, 0.4f, 48.0f}, 2.2f},  {{-30.5f, 0.4f, 49.0f}, 1.8f},
    {{-22.5f, 0.4f, 39.5f}, 2.0f}, {{-12.0f, 0.0f, -3.0f}, 2.0f},
}};

constexpr std::array<MineDepositForm, 4> Forms{MineDepositForm::Heap, MineDepositForm::Carpet, MineDepositForm::Spill,
                                               MineDepositForm::Ridge};

} // namespace

std::vector<MineCoinDeposit*> BuildDeposits(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateGameObject("Mine deposits");
    std::vector<MineCoinDeposit*> deposits;
    for (std::size_t i = 0; i < Spots.size(); ++i) {
        // Pads to two digits: index 8 gives "deposit-09" and index 9 gives "deposit-10".
        const std::string id = (i + 1 < 10 ? "deposit-0" : "deposit-") + std::to_string(i + 1);
        engine::GameObject& object = root.CreateChild(id);
        object.GetTransform().SetPosition(Spots[i].position);
        auto& deposit = object.AddComponent<MineCoinDeposit>();
        deposit.stableId = id;
        deposit.form = Forms[i % Forms.size()];
        deposit.radius = Spots[i].radius;
        // 47 and 180 share no factor, so the fifty entries get fifty different headings; index 4
        // gives 188 % 180 = 8.
        deposit.heading = static_cast<float>((i * 47) % 180);
        deposit.shapeSeed = static_cast<int>(i * 13 + 5);
        // The pairs repeat every six entries; index 5 gets 1.2 by 0.92.
        deposit.stretch = {1.0f + 0.1f * static_cast<float>(i % 3), 1.0f - 0.08f * static_cast<float>(i % 2)};
        // Forms and depths both repeat every four entries, so each form has one depth: heap 1.2,
        // carpet 0.75, spill 0.8 and ridge 0.85.
        deposit.depth = deposit.form == MineDepositForm::Heap ? 1.2f : 0.7f + 0.05f * static_cast<float>(i % 4);
        deposits.push_back(&deposit);
    }
    return deposits;
}

} // namespace velmora::mine_scene
