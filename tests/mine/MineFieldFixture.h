#pragma once

// A small mine on a real physics world: a 40 m floor with one wide carpet deposit holding the million coins.

#include "mine/MineCoinDeposit.h"
#include "mine/MineCoinField.h"

#include "mine/MineSceneTest.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

class MineFieldTest : public MineSceneTest {
public:
    /// A deposit object at `position`.
    static MineCoinDeposit& Deposit(const std::string& id, const engine::Vector3& position, MineDepositForm form,
                                    float radius) {
        engine::GameObject& object = engine::GameObject::Create("Deposit " + id);
        object.GetTransform().SetPosition(position);
        auto& deposit = object.AddComponent<MineCoinDeposit>();
        deposit.stableId = id;
        deposit.form = form;
        deposit.radius = radius;
        return deposit;
    }

    static std::shared_ptr<engine::Material> Surface() {
        return std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Lit"));
    }

    /// The floor under "Geometry" and a field over it with `deposits` (a wide carpet when none are given) and the
    /// optional coin renderer.
    MineCoinField& Field(std::vector<MineCoinDeposit*> deposits = {}, MineCoinRenderer* renderer = nullptr) {
        geometry = &engine::GameObject::Create("Geometry");
        Box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, geometry);
        if (deposits.empty()) {
            MineCoinDeposit& carpet = Deposit("carpet", {0.0f, 0.0f, 0.0f}, MineDepositForm::Carpet, 12.0f);
            carpet.heading = 90.0f;
            deposits.push_back(&carpet);
        }
        auto& field = engine::GameObject::Create("Mine field").AddComponent<MineCoinField>();
        field.Configure(std::move(deposits), geometry, Surface(), renderer);
        return field;
    }

    engine::GameObject* geometry = nullptr;
};

} // namespace velmora::test
