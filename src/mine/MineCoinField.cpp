/*
 * Samples the deposits onto a grid of cells, hands these to a pile model, and keeps surface chunks
 * in step with the model as it moves. Initialize runs once: it seeds the cells, settles the model,
 * groups the cells into chunks and last of all starts the renderer. From then on Tick advances the
 * model on scaled time and refreshes the surfaces on unscaled time. Between the two stand the
 * model's dirty cells, which a table made with the chunks translates into the chunks to rebuild.
 */
#include "mine/MineCoinField.h"

#include "mine/MineCart.h"
#include "mine/MineCellMap.h"
#include "mine/MineCoinDeposit.h"
#include "mine/MineCoinRenderer.h"
#include "mine/MineScatterLayout.h"
#include "mine/MineSupport.h"
#include "mine/MineSurfaceChunk.h"

#include "tools/player/FirstPersonController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>

namespace velmora {

namespace {

// An empty text counts as blank as well. The unsigned parameter keeps characters above 127 from
// reaching isspace as negative values.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

/// Growth of the surfaces' box for the coins drawn over them (full size, m).
const engine::Vector3 CoinRoom{1.0f, 9.0f, 1.0f};

} // namespace

// Only stores its arguments; Initialize checks them. It has to come before Initialize, which
// samples the deposits once and returns at once when a model exists.
void MineCoinField::Configure(std::vector<MineCoinDeposit*> deposits, engine::GameObject* staticGeometry,
                              std::shared_ptr<engine::Material> surface, MineCoinRenderer* renderer) {
    _deposits = std::move(deposits);
    _geometry = staticGeometry;
    _surfaceMaterial = std::move(surface);
    _coinRenderer = renderer;
}

// The pitch must be positive, as SampleCells divides by it, and set before Initialize, because
// cells and model are made with it.
void MineCoinField::ConfigureGrid(float pitch, float rise) {
    _pitch = pitch;
    _rise = rise;
}

// A chunk spans 8 x 8 grid points. Rounding down instead of cutting off keeps negative ones apart:
// 7 goes to chunk 0 and 8 to chunk 1, but -1 goes to chunk -1.
MineCoinField::ChunkKey MineCoinField::KeyOf(engine::Vector2Int grid) {
    return {static_cast<int>(std::floor(static_cast<float>(grid.x) * 0.125f)),
            static_cast<int>(std::floor(static_cast<float>(grid.y) * 0.125f))};
}

void MineCoinField::Start() {
    // A failure before the model is stored leaves _model null, and Tick and the refreshes then do
    // nothing.
    try {
        Initialize();
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
    }
}

void MineCoinField::Update() {
    Tick(engine::Time::deltaTime(), engine::Time::unscaledTime());
}

void MineCoinField::Initialize() {
    if (_model) {
        return;
    }
    engine::Physics::SyncTransforms();
    if (_deposits.empty() || _geometry == nullptr || !_surfaceMaterial) {
        throw std::logic_error("The Mine requires authored deposits, geometry, and its own surface material.");
    }
    std::vector<engine::Collider*> supports = _geometry->GetComponentsInChildren<engine::Collider>();

    std::vector<MineCellSeed> cells = SampleCells(supports);
    // Built and settled in a local, so that a throw on the way does not leave a half-made model
    // behind in _model.
    auto model = std::make_unique<MinePileModel>(std::move(cells), _pitch, _rise, Inventory);
    model->Settle(1024);

    _supports = std::unordered_set<const engine::Collider*>(supports.begin(), supports.end());
    _model = std::move(model);
    _surface = std::make_shared<engine::Material>(*_surfaceMaterial);
    _surface->SetName("Mine surface (scene instance)");
    BuildChunks();
    _model->TakeDirtyCells(_dirtyCells);
    // Comes last because the renderer is handed the field itself, whose model and chunks must
    // exist by then.
    if (_coinRenderer != nullptr) {
        _coinRenderer->Initialize(*this);
    }
}

std::vector<MineCellSeed> MineCoinField::SampleCells(std::span<engine::Collider* const> supports) {
    std::vector<MineCoinDeposit*> deposits = _deposits;
    // Must precede the sort, whose comparison reads through the pointers.
    if (std::any_of(deposits.begin(), deposits.end(), [](const MineCoinDeposit* d) { return d == nullptr; })) {
        throw std::logic_error("The Mine requires authored deposits, geometry, and its own surface material.");
    }
    // Where deposits overlap, the later one decides the floor and normal of a cell, so the order
    // must not depend on how the list was configured. Sorting also puts equal names side by side
    // for the check below.
    std::sort(deposits.begin(), deposits.end(),
              [](const MineCoinDeposit* a, const MineCoinDeposit* b) { return a->stableId < b->stableId; });
    for (std::size_t i = 0; i < deposits.size(); ++i) {
        if (IsBlank(deposits[i]->stableId) || (i > 0 && deposits[i]->stableId == deposits[i - 1]->stableId)) {
            throw std::logic_error("Mine deposits require unique stable IDs.");
        }
    }

    MineCellMap cells;
    for (MineCoinDeposit* deposit : deposits) {
        const float y = deposit->GetTransform().Position().y;
        const engine::Bounds box = deposit->SamplingBounds();
        // Rounding inwards keeps to grid points within the box: at a pitch of 0.5, a box from -1.2
        // to 1.2 gives -2 to 2, which is -1.0 m to 1.0 m.
        const int firstX = static_cast<int>(std::ceil((box.center.x - box.extents.x) / _pitch));
        const int lastX = static_cast<int>(std::floor((box.center.x + box.extents.x) / _pitch));
        const int firstZ = static_cast<int>(std::ceil((box.center.z - box.extents.z) / _pitch));
        const int lastZ = static_cast<int>(std::floor((box.center.z + box.extents.z) / _pitch));
        const float apron = deposit->Apron();
        for (int gz = firstZ; gz <= lastZ; ++gz) {
            for (int gx = firstX; gx <= lastX; ++gx) {
                const engine::Vector3 point{_pitch * static_cast<float>(gx), y, _pitch * static_cast<float>(gz)};
                const engine::Vector2 local = deposit->ToLocal(point);
                const float inside = deposit->SignedDistance(local);
                float floor = 0.0f;
                engine::Vector3 normal;
                // The distance is tested first, so the support search runs only for points within
                // the apron. A point without support gets no cell.
                if (inside < -apron || !FindMineSupport(supports, point, floor, normal)) {
                    continue;
                }
                float weight = deposit->StartingWeight(local, inside);
                const engine::Vector2Int grid{gx, gz};
                // Weights add up where deposits overlap: 0.3 from one and 0.2 from the next make
                // 0.5, while the floor and normal are replaced by the later ones.
                if (const auto found = cells.find(MineCellKey(grid)); found != cells.end()) {
                    weight += found->second.Weight;
                }
                cells.insert_or_assign(MineCellKey(grid), MineCellSeed(grid, floor, weight, 0, normal));
            }
        }
    }

    _initialScatterCoins = 0;
    if (_scatter.enabled) {
        std::vector<MineCart*> carts;
        std::vector<engine::Vector3> players;
        for (engine::GameObject* root : GetGameObject().GetScene().RootGameObjects()) {
            for (MineCart* cart : root->GetComponentsInChildren<MineCart>(true)) {
                carts.push_back(cart);
            }
            for (FirstPersonController* player : root->GetComponentsInChildren<FirstPersonController>(true)) {
                players.push_back(player->GetTransform().Position());
            }
        }
        // Runs after all deposits, since it works on the cell map they have filled.
        _initialScatterCoins =
            MineScatterLayout::Add(cells, supports, carts, players, _pitch, _scatter, FindMineSupport);
    }

    std::vector<MineCellSeed> ordered;
    ordered.reserve(cells.size());
    for (const auto& [key, cell] : cells) {
        ordered.push_back(cell);
    }
    return ordered;
}

// Groups cells by chunk key. The separate order list keeps the keys as first met, because the map
// would walk them sorted; chunk indices follow that list.
void MineCoinField::BuildChunks() {
    std::vector<ChunkKey> order;
    std::map<ChunkKey, std::vector<int>> groups;
    const std::vector<MineCellSeed>& cells = _model->Cells();
    for (int cell = 0; cell < static_cast<int>(cells.size()); ++cell) {
        const ChunkKey key = KeyOf(cells[cell].Grid);
        auto [group, added] = groups.try_emplace(key);
        if (added) {
            order.push_back(key);
        }
        group->second.push_back(cell);
    }
    std::map<ChunkKey, int> indices;
    bool first = true;
    for (const ChunkKey& key : order) {
        engine::GameObject& object = GetGameObject().CreateChild("Mine surface (" + std::to_string(key.first) + ", " +
                                                                 std::to_string(key.second) + ")");
        auto& chunk = object.AddComponent<MineSurfaceChunk>();
        // Each key stands in the list once, so its group can be moved out here.
        chunk.Configure(this, *_model, std::move(groups[key]), _surface);
        indices.emplace(key, static_cast<int>(_chunks.size()));
        _chunks.push_back(&chunk);
        // The first chunk starts the box, so that the box's earlier contents do not count towards
        // it.
        if (first) {
            _worldBounds = chunk.WorldBounds();
            first = false;
        } else {
            _worldBounds.Encapsulate(chunk.WorldBounds());
        }
    }
    _worldBounds.Expand(CoinRoom);

    // A changed cell rebuilds the chunks of the 3 x 3 grid points around it; they are looked up once, here.
    _cellChunks.assign(cells.size() * ChunksPerCell, -1);
    // Each cell owns a row of ChunksPerCell slots, filled from the front, with -1 for unused.
    // Three neighbouring grid points cross at most one chunk border per axis, so a row needs up to
    // four slots: grid point (7, 7) touches chunks (0, 0), (1, 0), (0, 1) and (1, 1). With fewer
    // slots the search for a free one would run off the row.
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        int* const marked = &_cellChunks[cell * ChunksPerCell];
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const auto found = indices.find(KeyOf(cells[cell].Grid + engine::Vector2Int{dx, dy}));
                // Skips neighbours in chunks that hold no cells, and chunks already in the row.
                if (found != indices.end() &&
                    std::find(marked, marked + ChunksPerCell, found->second) == marked + ChunksPerCell) {
                    *std::find(marked, marked + ChunksPerCell, -1) = found->second;
                }
            }
        }
    }
    _chunkMarks.assign(_chunks.size(), 0);
}

void MineCoinField::Tick(float scaledSeconds, double unscaledTime) {
    // With no scaled time passing, neither the model nor the surfaces are updated.
    if (!_model || scaledSeconds <= 0.0f) {
        return;
    }
    // At most one step runs per tick and the rest stays owed. A frame of two and a half steps runs
    // one and carries one and a half over, if the cap allows; the cap keeps a long frame from
    // leaving an endless backlog.
    _step = std::min(_step + scaledSeconds, MostOwedSeconds);
    if (_step >= StepSeconds) {
        _model->Step(StepBudget);
        _step -= StepSeconds;
    }
    if (unscaledTime >= _nextSurface) {
        RefreshSurfacesAt(false, unscaledTime);
    }
}

void MineCoinField::RefreshSurfaces(bool force) {
    RefreshSurfacesAt(force, engine::Time::unscaledTime());
}

void MineCoinField::RefreshSurfacesAt(bool force, double unscaledTime) {
    if (!_model) {
        return;
    }
    _model->TakeDirtyCells(_dirtyCells);
    _dirtyChunks.clear();
    if (force) {
        _dirtyChunks = _chunks;
    } else {
        // The new number makes all marks of earlier refreshes stale, so they need no clearing.
        ++_refreshes;
        for (const int cell : _dirtyCells) {
            for (int k = 0; k < ChunksPerCell; ++k) {
                const int chunk = _cellChunks[static_cast<std::size_t>(cell) * ChunksPerCell + k];
                // Queues a chunk once however many of its cells changed. This also keeps two
                // workers from building the same chunk at the same time.
                if (chunk >= 0 && _chunkMarks[chunk] != _refreshes) {
                    _chunkMarks[chunk] = _refreshes;
                    _dirtyChunks.push_back(_chunks[chunk]);
                }
            }
        }
    }
    // The surfaces are made on worker threads; the meshes and colliders take them on this one, in order.
    tbb::parallel_for(std::size_t{0}, _dirtyChunks.size(), [this](std::size_t i) { _dirtyChunks[i]->Build(); });
    // The parallel loop returns only when every build is done, so no chunk is applied half built.
    for (MineSurfaceChunk* chunk : _dirtyChunks) {
        chunk->Apply();
    }
    _dirtyChunks.clear();
    // Counted from this refresh, not from the missed deadline, so a late one is not followed by a
    // burst.
    _nextSurface = unscaledTime + SurfaceInterval;
}

// An empty cell is not loose, and before the model exists no cell is.
bool MineCoinField::IsLooseCell(int cell) const {
    const int count = _model ? _model->Count(cell) : 0;
    return count >= 1 && count <= LooseLayers;
}

} // namespace velmora
