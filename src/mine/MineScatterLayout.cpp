#include "mine/MineScatterLayout.h"

#include "mine/MineCart.h"
#include "mine/MinePileModel.h"

#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora {

namespace {

constexpr float PlayerClearance = 1.5f;
constexpr float BlockerClearance = 0.22f;
constexpr float PathReach = 1.4f;
constexpr float FloorLift = 0.03f;
constexpr float LedgeTolerance = 0.12f;

struct Candidate {
    std::uint32_t key;
    engine::Vector2Int grid;
};

struct Segment {
    engine::Vector3 from;
    engine::Vector3 to;
};

/// One scatter pass: the layout's inputs and the coins added so far.
class Scatter {
public:
    Scatter(MineCellMap& cells, std::span<engine::Collider* const> geometry, std::span<const engine::Vector3> players,
            float pitch, const MineScatterSettings& settings, const FindSupport& support)
        : _cells(cells), _geometry(geometry), _players(players), _pitch(pitch), _settings(settings), _support(support) {
    }

    std::vector<engine::Bounds> blockers;
    int added = 0;

    bool Place(engine::Vector2Int g) {
        if (added >= _settings.maximumCoins) {
            return false;
        }
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const auto found = _cells.find(MineCellKey(g + engine::Vector2Int{dx, dy}));
                if (found != _cells.end() && (found->second.Weight > 0.0f || found->second.LooseCoins > 0)) {
                    return false;
                }
            }
        }
        engine::Vector3 point{_pitch * static_cast<float>(g.x), 0.0f, _pitch * static_cast<float>(g.y)};
        for (const engine::Vector3& player : _players) {
            const float dx = player.x - point.x;
            const float dz = player.z - point.z;
            if (dx * dx + dz * dz < PlayerClearance * PlayerClearance) {
                return false;
            }
        }
        float floor = 0.0f;
        engine::Vector3 normal;
        if (!_support(_geometry, point, floor, normal)) {
            return false;
        }
        point.y = floor + FloorLift;
        for (const engine::Bounds& blocker : blockers) {
            if (blocker.SqrDistance(point) < BlockerClearance * BlockerClearance) {
                return false;
            }
        }
        const float r = _pitch * 1.5f * 0.55f;
        for (const engine::Vector3 offset : {engine::Vector3{r, 0.0f, 0.0f}, engine::Vector3{-r, 0.0f, 0.0f},
                                             engine::Vector3{0.0f, 0.0f, r}, engine::Vector3{0.0f, 0.0f, -r}}) {
            float around = 0.0f;
            engine::Vector3 aroundNormal;
            if (!_support(_geometry, point + offset, around, aroundNormal) ||
                std::abs(around - floor) > LedgeTolerance) {
                return false;
            }
        }
        _cells.insert_or_assign(MineCellKey(g), MineCellSeed(g, floor, 0.0f, 1, normal));
        ++added;
        return true;
    }

private:
    MineCellMap& _cells;
    std::span<engine::Collider* const> _geometry;
    std::span<const engine::Vector3> _players;
    float _pitch;
    const MineScatterSettings& _settings;
    const FindSupport& _support;
};

float SqrDistanceToSegment(const engine::Vector3& point, const Segment& path) {
    const engine::Vector3 ab = path.to - path.from;
    const float t = std::clamp(glm::dot(point - path.from, ab) / std::max(glm::dot(ab, ab), 0.001f), 0.0f, 1.0f);
    const engine::Vector3 offset = point - (path.from + ab * t);
    return glm::dot(offset, offset);
}

} // namespace

int MineScatterLayout::Add(MineCellMap& cells, std::span<engine::Collider* const> geometry,
                           std::span<MineCart* const> carts, std::span<const engine::Vector3> players, float pitch,
                           const MineScatterSettings& settings, const FindSupport& support) {
    if (settings.maximumCoins < 1 || settings.coverage <= 0.0f || geometry.empty()) {
        return 0;
    }
    engine::Bounds area = geometry.front()->WorldBounds();
    for (engine::Collider* collider : geometry) {
        area.Encapsulate(collider->WorldBounds());
    }

    Scatter scatter(cells, geometry, players, pitch, settings, support);
    std::vector<Segment> paths;
    for (MineCart* cart : carts) {
        for (engine::Collider* collider : cart->GetGameObject().GetComponentsInChildren<engine::Collider>()) {
            scatter.blockers.push_back(collider->WorldBounds());
        }
    }
    for (MineCart* cart : carts) {
        const engine::Vector3 position = cart->GetTransform().Position();
        engine::Vector3 target = engine::Vec3::Zero;
        float nearest = engine::Mathf::Infinity;
        for (const auto& [key, cell] : cells) {
            if (cell.Weight <= 0.02f) {
                continue;
            }
            const engine::Vector3 ground{pitch * static_cast<float>(cell.Grid.x), 0.0f,
                                         pitch * static_cast<float>(cell.Grid.y)};
            const float distance = engine::Vec3::SqrMagnitude(ground - position);
            if (distance < nearest) {
                nearest = distance;
                target = ground;
            }
        }
        paths.push_back({position, target});
    }

    const float block = 4.0f * pitch;
    const auto seed = static_cast<std::uint32_t>(settings.seed);
    std::vector<Candidate> candidates;
    const int firstRow = static_cast<int>(std::floor((area.center.z - area.extents.z) / block));
    const int lastRow = static_cast<int>(std::ceil((area.center.z + area.extents.z) / block));
    const int firstColumn = static_cast<int>(std::floor((area.center.x - area.extents.x) / block));
    const int lastColumn = static_cast<int>(std::ceil((area.center.x + area.extents.x) / block));
    for (int bz = firstRow; bz <= lastRow; ++bz) {
        for (int bx = firstColumn; bx <= lastColumn; ++bx) {
            const std::uint32_t key = MinePileModel::Hash(seed ^ (static_cast<std::uint32_t>(bz) * 19349663u) ^
                                                          (static_cast<std::uint32_t>(bx) * 73856093u));
            candidates.push_back(
                {key, {4 * bx + static_cast<int>(key & 3u), 4 * bz + static_cast<int>((key >> 8) & 3u)}});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.key < b.key; });

    for (const Candidate& candidate : candidates) {
        const engine::Vector2Int g = candidate.grid;
        const float wx = pitch * static_cast<float>(g.x);
        const float wz = pitch * static_cast<float>(g.y);
        const float n = engine::Mathf::Clamp01(
            engine::Mathf::PerlinNoise(wx * 0.15f + static_cast<float>(settings.seed) * 0.013f, wz * 0.15f + 31.0f));
        float chance = settings.coverage * (n * 0.62f + 0.38f);
        const engine::Vector3 ground{wx, 0.0f, wz};
        if (std::any_of(paths.begin(), paths.end(), [&](const Segment& path) {
                return SqrDistanceToSegment(ground, path) < PathReach * PathReach;
            })) {
            chance += 0.18f;
        }
        const std::uint32_t key = candidate.key;
        if (MinePileModel::UnitRandom(key + 17u) > chance || !scatter.Place(g)) {
            continue;
        }
        if (MinePileModel::UnitRandom(key + 29u) < settings.clusterChance) {
            const int more = static_cast<int>(key & 3u) + 1;
            std::uint32_t h = key + 117u;
            for (int i = 0; i < more; ++i, ++h) {
                const std::uint32_t spot = MinePileModel::Hash(h);
                scatter.Place(
                    {g.x - 4 + static_cast<int>(spot % 5u) * 2, g.y - 4 + static_cast<int>((spot >> 8) % 5u) * 2});
            }
        }
        if (scatter.added >= settings.maximumCoins) {
            break;
        }
    }
    return scatter.added;
}

} // namespace velmora
