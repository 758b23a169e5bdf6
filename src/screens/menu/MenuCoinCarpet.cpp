#include "screens/menu/MenuCoinCarpet.h"

#include "coins/CoinDetail.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

#include <algorithm>
#include <numeric>
#include <span>

namespace velmora {
namespace {

// Two world matrices are the same placement when each column differs by a squared length of at most 1e-10.
bool SamePlacement(const engine::Matrix4x4& a, const engine::Matrix4x4& b) {
    for (int column = 0; column < 4; ++column) {
        const glm::vec4 difference = a[column] - b[column];
        if (glm::dot(difference, difference) > 1e-10f) {
            return false;
        }
    }
    return true;
}

} // namespace

void MenuCoinCarpet::Configure(std::shared_ptr<const MenuCoinLayout> value) {
    _layout = std::move(value);
    _instances.clear();
}

int MenuCoinCarpet::Count() const {
    return _layout != nullptr ? static_cast<int>(_layout->matrices.size()) : 0;
}

void MenuCoinCarpet::Prepare() {
    if (Count() == 0) {
        return;
    }
    const engine::Matrix4x4 world = GetTransform().LocalToWorldMatrix();
    if (!_instances.empty() && SamePlacement(world, _world)) {
        return;
    }
    _world = world;
    std::vector<std::size_t> order(_layout->matrices.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return _layout->matrices[a][3].z < _layout->matrices[b][3].z;
    });
    _instances.resize(order.size());
    for (std::size_t i = 0; i < _instances.size(); ++i) {
        _instances[i].objectToWorld = _world * _layout->matrices[order[i]];
    }
    // Each coin counts as a cube its diameter wide round its centre, however it is turned.
    const float radius = _layout->mesh ? CoinDetail::Radius(*_layout->mesh, GetTransform().LossyScale()) : 0.0f;
    const auto coinBox = [&](const Instance& coin) {
        return engine::Bounds{engine::Vector3{coin.objectToWorld[3]}, engine::Vector3{radius}};
    };
    _batchBounds.clear();
    for (std::size_t start = 0; start < _instances.size(); start += BatchSize) {
        const std::size_t end = std::min<std::size_t>(start + BatchSize, _instances.size());
        engine::Bounds box = coinBox(_instances[start]);
        for (std::size_t i = start + 1; i < end; ++i) {
            box.Encapsulate(coinBox(_instances[i]));
        }
        _batchBounds.push_back(box);
    }
    const engine::Vector3 min = _layout->bounds.Min();
    const engine::Vector3 max = _layout->bounds.Max();
    _worldBounds = engine::Bounds::FromCenterSize(engine::Mat4::MultiplyPoint(_world, _layout->bounds.center),
                                                  engine::Vector3{0.0f});
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector3 local{(corner & 1) != 0 ? max.x : min.x, (corner & 2) != 0 ? max.y : min.y,
                                    (corner & 4) != 0 ? max.z : min.z};
        _worldBounds.Encapsulate(engine::Mat4::MultiplyPoint(_world, local));
    }
}

void MenuCoinCarpet::Draw(engine::Camera* camera) {
    if (camera == nullptr || _layout == nullptr || _layout->mesh == nullptr || _layout->material == nullptr) {
        return;
    }
    Prepare();
    if (_instances.empty()) {
        return;
    }
    engine::RenderParams params;
    params.material = _layout->material;
    params.camera = camera;
    params.worldBounds = _worldBounds;
    params.layer = GetGameObject().Layer();
    params.shadowCastingMode = engine::ShadowCastingMode::Off;
    params.receiveShadows = true;
    _renderedBatches = 0;
    const engine::Vector3 eye = camera->GetTransform().Position();
    const float coinRadius = CoinDetail::Radius(*_layout->mesh, GetTransform().LossyScale());
    const std::span<const Instance> all(_instances);
    for (std::size_t start = 0; start < all.size(); start += BatchSize) {
        const std::size_t count = std::min<std::size_t>(BatchSize, all.size() - start);
        const engine::Bounds& strip = _batchBounds[start / BatchSize];
        params.worldBounds = strip;
        engine::Graphics::RenderMeshInstanced(params, CoinDetail::ForBatch(_layout->mesh, strip, eye, coinRadius), 0,
                                              all.subspan(start, count));
        ++_renderedBatches;
    }
}

} // namespace velmora
