#pragma once

// Scenes for the pile component: an empty scene with a fresh physics world, helpers for static boxes and for a
// small pile configured before it wakes up, and a stand-in for the player's casts.

#include "coins/GranularCoinPile.h"

#include "engine/physics/PhysicsTestFixture.h"

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

/// The player's casts as a test controls them: every sight line is blocked or free, and chosen colliders are
/// fixtures. Records the far end of every sight line it is asked about.
class ScriptedWorldCasts : public IPileWorldCasts {
public:
    struct Script {
        bool blocked = false;
        std::function<bool(const engine::Collider&)> fixture;
        std::vector<engine::Vector3> targets;
    };

    explicit ScriptedWorldCasts(std::shared_ptr<Script> script) : _script(std::move(script)) {}

    bool CastCoinBlocker(const engine::Transform&, const engine::Ray& ray, float distance,
                         engine::RaycastHit& hit) override {
        _script->targets.push_back(ray.GetPoint(distance));
        hit = engine::RaycastHit{};
        if (_script->blocked) {
            hit.point = ray.GetPoint(distance * 0.5f);
            hit.distance = distance * 0.5f;
        }
        return _script->blocked;
    }
    bool IsFixture(const engine::Collider& collider) const override {
        return _script->fixture && _script->fixture(collider);
    }

private:
    std::shared_ptr<Script> _script;
};

/// Each case starts with an empty scene, clocks at zero and a fresh physics world (see `PhysicsTest`).
class PileScene : public PhysicsTest {
protected:
    /// A box spanning two corners.
    static engine::GameObject& MakeSlab(const std::string& name, const engine::Vector3& low,
                                        const engine::Vector3& high) {
        return MakeBox(name, (low + high) * 0.5f, high - low);
    }

    /// A pile of `size` x `size` columns with the vault's pitch and coin height holding `coinsPerColumn` on average,
    /// configured before it wakes (and so samples the scene's supports).
    GranularCoinPile& MakePile(int size, int coinsPerColumn, const engine::Vector3& position = {0.0f, 0.0f, 0.0f}) {
        engine::GameObject& object = engine::GameObject::Create("Granular pile");
        object.GetTransform().SetPosition(position);
        engine::BuildScope build;
        GranularCoinPile& pile = object.AddComponent<GranularCoinPile>();
        pile.ConfigureVolume(size, 0.245f, 0.055f);
        pile.ConfigureInventory(size * size * coinsPerColumn, 0);
        auto mesh = std::make_shared<engine::Mesh>("Coin");
        // A coin modelled upright in the mesh's x-y plane; the pile's mesh rotation of 270 degrees lays it flat.
        mesh->SetBounds(engine::Bounds::FromCenterSize({0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.03f}));
        pile.Configure(mesh, nullptr, {0.7f, 0.7f, 0.7f}, {270.0f, 0.0f, 0.0f});
        script = std::make_shared<ScriptedWorldCasts::Script>();
        pile.SetWorldCasts(std::make_unique<ScriptedWorldCasts>(script));
        return pile;
    }

    /// Every column holds `count` coins, freshly numbered (the pile is left unsettled).
    static void Level(GranularCoinPile& pile, int count) {
        GranularPileModel& model = *pile.Model();
        const std::vector<int> counts(static_cast<std::size_t>(model.Size() * model.Size()), count);
        model.ImportCounts(counts, count * model.Size() * model.Size());
    }

    std::shared_ptr<ScriptedWorldCasts::Script> script;
};

} // namespace velmora::test
