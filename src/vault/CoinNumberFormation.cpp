#include "vault/CoinNumberFormation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/SeededRandom.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

namespace velmora {

namespace {

constexpr float MinimumDiameter = 0.02f;

/// How a coin mesh lies flat: its thinnest axis turned to up, and its sizes.
struct CoinLay {
    engine::Quaternion rotation = engine::Quat::Identity;
    float scale = 1.0f;
    float thickness = 0.0f;
};

CoinLay LayFlat(const engine::Mesh& mesh, float diameter) {
    const engine::Vector3 size = mesh.GetBounds().Size();
    engine::Vector3 thinAxis = engine::Vec3::Forward;
    if (size.x <= size.y && size.x <= size.z) {
        thinAxis = engine::Vec3::Right;
    } else if (size.y <= size.z) {
        thinAxis = engine::Vec3::Up;
    }
    CoinLay lay;
    lay.rotation = engine::Quat::FromToRotation(thinAxis, engine::Vec3::Up);
    const float largest = std::max({size.x, size.y, size.z});
    lay.scale = largest > 0.0f ? diameter / largest : 0.0f;
    lay.thickness = lay.scale * std::min({size.x, size.y, size.z});
    return lay;
}

} // namespace

void CoinNumberFormation::Configure(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                                    const std::string& value, float diameter, int stacks, int randomSeed,
                                    bool organic) {
    ValidateNumber(value);
    if (!mesh || !material) {
        throw std::invalid_argument("Assign the game coin mesh and material.");
    }
    if (!std::isfinite(diameter) || diameter < MinimumDiameter) {
        throw std::out_of_range("diameter");
    }
    _coinMesh = std::move(mesh);
    _coinMaterial = std::move(material);
    _number = value;
    _coinDiameter = diameter;
    _maximumStack = std::clamp(stacks, 1, 5);
    _seed = randomSeed;
    _organicPile = organic;
}

void CoinNumberFormation::SetNumber(const std::string& value) {
    ValidateNumber(value);
    _number = value;
    Rebuild();
}

void CoinNumberFormation::Awake() {
    if (engine::GameObject* built = GetGameObject().FindChild(GeneratedName)) {
        _generated = built;
        return;
    }
    if (!_coinMesh || !_coinMaterial) {
        return;
    }
    // A sculpture that cannot be built leaves the floor bare; the scene still loads.
    try {
        Rebuild();
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("The coin number was not built: ") + error.what());
    }
}

void CoinNumberFormation::Rebuild() {
    ValidateNumber(_number);
    if (!_coinMesh || !_coinMaterial) {
        throw std::logic_error("Assign a coin mesh and material before rebuilding.");
    }
    if (!std::isfinite(_coinDiameter) || _coinDiameter < MinimumDiameter) {
        throw std::logic_error("Coin diameter must be finite and at least 0.02.");
    }
    const std::vector<Column> columns = _organicPile ? MakeOrganicColumns(_number, _coinDiameter, _seed, _maximumStack)
                                                     : MakeColumns(_number, _coinDiameter, _seed, _maximumStack);
    const CoinLay lay = LayFlat(*_coinMesh, _coinDiameter);
    if (!(lay.thickness > 0.0f)) {
        throw std::logic_error("The coin mesh has no thickness.");
    }
    Build();

    engine::SeededRandom spins(_seed);
    const Offsets offsets = _organicPile ? OrganicOffsets(columns, _coinDiameter, _seed) : Offsets{};
    const engine::Vector3 centre = _coinMesh->GetBounds().center * lay.scale;
    engine::GameObject& generated = *_generated.Get();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& column = columns[i];
        engine::GameObject& stack = generated.CreateChild("Stack " + std::to_string(i));
        stack.GetTransform().SetLocalPosition({column.position.x, 0.0f, column.position.y});
        const std::size_t coins = _organicPile ? offsets[i].size() : static_cast<std::size_t>(column.height);
        for (std::size_t k = 0; k < coins; ++k) {
            const engine::Quaternion rotation =
                engine::Quat::AngleAxis(spins.Value() * 360.0f, engine::Vec3::Up) * lay.rotation;
            const engine::Vector2 offset = _organicPile ? offsets[i][k] : engine::Vector2{0.0f};
            engine::GameObject& coin = stack.CreateChild("Coin " + std::to_string(k));
            engine::Transform& transform = coin.GetTransform();
            transform.SetLocalPosition(
                engine::Vector3{offset.x, lay.thickness * (static_cast<float>(k) + 0.5f), offset.y} -
                rotation * centre);
            transform.SetLocalRotation(rotation);
            transform.SetLocalScale({lay.scale, lay.scale, lay.scale});
            coin.AddComponent<engine::MeshFilter>(_coinMesh);
            auto& renderer = coin.AddComponent<engine::MeshRenderer>(_coinMaterial);
            renderer.SetShadowCasting(engine::ShadowCastingMode::On);
            renderer.SetReceiveShadows(true);
        }
    }
}

void CoinNumberFormation::Build() {
    // The old sculpture leaves the hierarchy at once, so the new one is the only child of its name.
    engine::GameObject& self = GetGameObject();
    if (engine::GameObject* old = self.FindChild(GeneratedName)) {
        old->SetActive(false);
        old->SetParent(nullptr, false);
        engine::Object::Destroy(*old);
    }
    engine::GameObject& generated = self.CreateChild(std::string(GeneratedName));
    _generated = &generated;
}

engine::Transform* CoinNumberFormation::Generated() const {
    engine::GameObject* generated = _generated.Get();
    return generated != nullptr && !generated->IsDestroyPending() ? &generated->GetTransform() : nullptr;
}

int CoinNumberFormation::CoinCount() const {
    engine::GameObject* generated = _generated.Get();
    if (generated == nullptr || generated->IsDestroyPending()) {
        return 0;
    }
    int count = 0;
    for (std::size_t i = 0; i < generated->ChildCount(); ++i) {
        count += static_cast<int>(generated->Child(i).ChildCount());
    }
    return count;
}

} // namespace velmora
