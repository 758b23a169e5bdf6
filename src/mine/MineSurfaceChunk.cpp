#include "mine/MineSurfaceChunk.h"

#include "mine/MinePileModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <array>

namespace velmora {

namespace {

/// Below this many coins a stack is loose and gets no surface.
constexpr int SolidCoins = 4;
/// Cells whose floors differ by less than this share corners and have no wall between them (m).
constexpr float SameFloor = 0.08f;
/// The surface sits this far under the stack top, so the top coins show through it (m).
constexpr float TopInset = 0.009f;

} // namespace

void MineSurfaceChunk::Configure(MineCoinField* field, const MinePileModel& model, std::vector<int> cells,
                                 std::shared_ptr<engine::Material> material) {
    _field = field;
    _model = &model;
    _cells = std::move(cells);
    _mesh = std::make_shared<engine::Mesh>("Mine heap surface");
    _mesh->MarkDynamic();
    engine::GameObject& object = GetGameObject();
    object.AddComponent<engine::MeshFilter>(_mesh);
    _renderer = &object.AddComponent<engine::MeshRenderer>(std::move(material));
    _renderer->SetShadowCasting(engine::ShadowCastingMode::Off);
    _collider = &object.AddComponent<engine::MeshCollider>();
    Refresh();
}

float MineSurfaceChunk::Corner(int cell, int corner, float floor) const {
    // The cells around each corner of a cell, in the order (x, z), (x - 1, z), (x, z - 1), (x - 1, z - 1) from the
    // corner's grid point: the model's neighbour directions, or -1 for the cell itself.
    static constexpr std::array<std::array<int, 4>, 4> Around{
        {{-1, 2, 3, 6}, {1, 5, -1, 2}, {4, 1, 0, -1}, {0, -1, 7, 3}}};
    float sum = 0.0f;
    int count = 0;
    for (const int direction : Around[corner]) {
        const int other = direction < 0 ? cell : _model->Neighbour(cell, direction);
        if (other >= 0 && std::abs(_model->Cells()[other].Floor - floor) < SameFloor) {
            sum += std::max(_model->Height(other) - TopInset, floor);
            ++count;
        }
    }
    return count == 0 ? floor : sum / static_cast<float>(count);
}

void MineSurfaceChunk::AddCell(int cell, const engine::Matrix4x4& worldToLocal) {
    const MinePileModel& model = *_model;
    const engine::Vector3 centre = model.Center(cell);
    const float floor = centre.y;
    const float g = model.Pitch() * 0.5f;
    const float top = std::max(model.Height(cell) - TopInset, floor + 0.001f);
    const auto add = [&](const engine::Vector3& world) {
        _vertices.push_back(engine::Mat4::MultiplyPoint(worldToLocal, world));
        return static_cast<std::uint32_t>(_vertices.size() - 1);
    };

    const std::uint32_t middle = add({centre.x, top, centre.z});
    const std::array<engine::Vector3, 4> corners{{
        {centre.x - g, Corner(cell, 0, floor), centre.z - g},
        {centre.x - g, Corner(cell, 1, floor), centre.z + g},
        {centre.x + g, Corner(cell, 2, floor), centre.z + g},
        {centre.x + g, Corner(cell, 3, floor), centre.z - g},
    }};
    const std::uint32_t first = add(corners[0]);
    for (int k = 1; k < 4; ++k) {
        add(corners[k]);
    }
    for (std::uint32_t k = 0; k < 4; ++k) {
        _indices.insert(_indices.end(), {middle, first + k, first + (k + 1) % 4});
    }

    // The edge from corner k to k + 1 faces the neighbour in model direction -x, +z, +x, -z.
    constexpr std::array<int, 4> Facing{2, 1, 0, 3};
    for (int k = 0; k < 4; ++k) {
        const int b = model.Neighbour(cell, Facing[k]);
        float bottom = floor;
        if (b >= 0) {
            const int count = model.Count(b);
            const bool solid = count >= SolidCoins;
            const bool sameFloor = std::abs(model.Cells()[b].Floor - floor) < SameFloor;
            if (solid && sameFloor) {
                continue;
            }
            if (count == 0 || solid) {
                bottom = std::min(top, std::max(model.Height(b) - TopInset, floor));
            }
        }
        const engine::Vector3& a = corners[k];
        const engine::Vector3& c = corners[(k + 1) % 4];
        if (bottom + 0.001f >= std::max(a.y, c.y)) {
            continue;
        }
        const std::uint32_t m = add(a);
        add({a.x, bottom, a.z});
        add({c.x, bottom, c.z});
        add(c);
        _indices.insert(_indices.end(), {m, m + 1, m + 2, m, m + 2, m + 3});
    }
}

void MineSurfaceChunk::Refresh() {
    Build();
    Apply();
}

void MineSurfaceChunk::Build() {
    _vertices.clear();
    _indices.clear();
    const MinePileModel& model = *_model;
    const float pitch = model.Pitch();
    _worldBounds = engine::Bounds{model.Center(_cells.front()), engine::Vec3::Zero};
    for (const int cell : _cells) {
        const engine::Vector3 centre = model.Center(cell);
        _worldBounds.Encapsulate(centre);
        _worldBounds.Encapsulate(engine::Vector3{centre.x, model.Height(cell), centre.z});
    }
    _worldBounds.Expand(engine::Vector3{pitch + 0.4f, 0.4f, pitch + 0.4f});
    const engine::Transform& transform = GetTransform();
    const engine::Matrix4x4 worldToLocal = transform.WorldToLocalMatrix();
    for (const int cell : _cells) {
        if (model.Count(cell) >= SolidCoins) {
            AddCell(cell, worldToLocal);
        }
    }

    _mesh->Clear();
    _mesh->SetVertices(_vertices);
    // The bounds are computed once, below, after the normals.
    _mesh->SetTriangles(_indices, 0, false);
    if (!_vertices.empty()) {
        _mesh->RecalculateNormals();
        _mesh->RecalculateBounds();
        engine::Bounds bounds = _mesh->GetBounds();
        bounds.Expand(0.3f);
        _mesh->SetBounds(bounds);
    }
    _hasSurface = !_vertices.empty();
    _collision = engine::PreparedTriangleMesh(_vertices, _indices, transform.LossyScale());
}

void MineSurfaceChunk::Apply() {
    if (_collision) {
        _collider->SetMesh(std::move(*_collision));
        _collision.reset();
    }
    _renderer->SetEnabled(_hasSurface);
    _collider->SetEnabled(_hasSurface);
    ++_revision;
}

void MineSurfaceChunk::SetCoinCoverage(bool covered) {
    if (_hasCoverageBlock && covered == _hasCoinCoverage) {
        return;
    }
    _hasCoinCoverage = covered;
    _hasCoverageBlock = true;
    _coverage.SetFloat("_CoinCoverage", covered ? 1.0f : 0.0f);
    _renderer->SetPropertyBlock(_coverage);
}

} // namespace velmora
