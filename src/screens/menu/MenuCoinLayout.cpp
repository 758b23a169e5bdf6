#include "screens/menu/MenuCoinLayout.h"

#include "coins/CoinAssets.h"
#include "coins/CoinMeshBuilder.h"

#include "engine/math/SeededRandom.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <string>
#include <utility>

namespace velmora {
namespace {

// The largest tilt of a coin away from lying flat, degrees; the heights stagger by up to this much, metres.
constexpr float MaximumTilt = 16.0f;
constexpr float MaximumLift = 0.05f;

// A grid of cells one gap wide over the carpet's plane, each holding the centres placed in it, so a candidate is
// checked against its nine neighbouring cells only.
class GapGrid {
public:
    GapGrid()
        : _columns(static_cast<int>(std::ceil(2.0f * MenuCoinLayout::HalfWidth / MenuCoinLayout::MinimumGap)) + 1),
          _rows(static_cast<int>(
                    std::ceil((MenuCoinLayout::FarEdge - MenuCoinLayout::NearEdge) / MenuCoinLayout::MinimumGap)) +
                1),
          _cells(static_cast<std::size_t>(_columns * _rows)) {}

    bool Free(float x, float z) const {
        const int column = Column(x);
        const int row = Row(z);
        for (int r = std::max(0, row - 1); r <= std::min(_rows - 1, row + 1); ++r) {
            for (int c = std::max(0, column - 1); c <= std::min(_columns - 1, column + 1); ++c) {
                for (const engine::Vector2& other : _cells[static_cast<std::size_t>(r * _columns + c)]) {
                    const float dx = other.x - x;
                    const float dz = other.y - z;
                    if (dx * dx + dz * dz < MenuCoinLayout::MinimumGap * MenuCoinLayout::MinimumGap) {
                        return false;
                    }
                }
            }
        }
        return true;
    }

    void Add(float x, float z) {
        _cells[static_cast<std::size_t>(Row(z) * _columns + Column(x))].push_back(engine::Vector2{x, z});
    }

private:
    int Column(float x) const {
        return std::clamp(static_cast<int>((x + MenuCoinLayout::HalfWidth) / MenuCoinLayout::MinimumGap), 0,
                          _columns - 1);
    }
    int Row(float z) const {
        return std::clamp(static_cast<int>((z - MenuCoinLayout::NearEdge) / MenuCoinLayout::MinimumGap), 0, _rows - 1);
    }

    int _columns;
    int _rows;
    std::vector<std::vector<engine::Vector2>> _cells;
};

// The coins' local matrices and their bounds, laid out from the fixed seed.
struct Placements {
    std::vector<engine::Matrix4x4> matrices;
    engine::Bounds bounds;
};

Placements Place() {
    Placements placements;
    engine::SeededRandom random(MenuCoinLayout::Seed);
    GapGrid grid;
    bool first = true;
    for (int attempt = 0; attempt < MenuCoinLayout::Attempts; ++attempt) {
        const float x = random.Range(-MenuCoinLayout::HalfWidth, MenuCoinLayout::HalfWidth);
        const float z = random.Range(MenuCoinLayout::NearEdge, MenuCoinLayout::FarEdge);
        const float tiltX = random.Range(-MaximumTilt, MaximumTilt);
        const float tiltZ = random.Range(-MaximumTilt, MaximumTilt);
        const float spin = random.Range(0.0f, 360.0f);
        const float lift = random.Range(0.0f, MaximumLift);
        if (!grid.Free(x, z)) {
            continue;
        }
        grid.Add(x, z);
        // The coin's faces look along its z axis: a quarter turn about x lays it on the floor, face up.
        const engine::Quaternion rotation =
            engine::Quat::Euler(tiltX, spin, tiltZ) * engine::Quat::Euler(90.0f, 0.0f, 0.0f);
        const engine::Vector3 position{x, lift, z};
        placements.matrices.push_back(engine::Mat4::TRS(position, rotation, engine::Vector3{1.0f}));
        const engine::Bounds coin =
            engine::Bounds::FromCenterSize(position, engine::Vector3{2.0f * CoinMeshBuilder::Radius});
        if (first) {
            placements.bounds = coin;
            first = false;
        } else {
            placements.bounds.Encapsulate(coin);
        }
    }
    return placements;
}

// The placements begun on a worker by `PlaceOnWorker`, kept for the process; invalid until then.
std::shared_future<Placements>& StartedPlacements() {
    static std::shared_future<Placements> placements;
    return placements;
}

} // namespace

void MenuCoinLayout::PlaceOnWorker() {
    if (!StartedPlacements().valid()) {
        StartedPlacements() = std::async(std::launch::async, Place).share();
    }
}

std::shared_ptr<MenuCoinLayout> MenuCoinLayout::Generate() {
    auto layout = std::make_shared<MenuCoinLayout>();
    layout->mesh = engine::Resources::Load<engine::Mesh>(CoinAssets::CoinMeshPath);
    layout->material = engine::Resources::Load<engine::Material>(CoinAssets::CoinMaterialPath);
    layout->minimumGap = MinimumGap;
    const std::shared_future<Placements>& started = StartedPlacements();
    Placements placements = started.valid() ? started.get() : Place();
    layout->matrices = std::move(placements.matrices);
    layout->bounds = placements.bounds;
    return layout;
}

void MenuCoinLayout::Register() {
    engine::Resources::RegisterGenerator<MenuCoinLayout>(ResourcePath, [] { return Generate(); });
}

} // namespace velmora
