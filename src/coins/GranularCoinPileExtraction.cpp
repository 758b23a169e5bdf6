/*
 * Takes coins out of the pile for scoops, beams and wall intakes, and shakes coins loose around a
 * point. The three extraction methods follow one path: gather candidate layers or columns into the
 * shared _candidates, order them by distance, then take coins from the top while their surfaces
 * still pass the method's tests. Each returns the number taken and clears the caller's feedback
 * first. As _candidates is scratch space for all of them, its contents do not outlive a call.
 */
#include "coins/GranularCoinPile.h"

#include "coins/PileGrid.h"

#include "engine/core/Profiler.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

namespace {

// Per-coin passes hand out this many poses before bulk digging may take over.
constexpr int CoinsBeforeBulk = 24;
// Bulk digging needs at least this many coins still wanted, however few candidates there are.
constexpr int MinimumBulkRemainder = 256;
// Static colliders this close to the sphere may stand in the way of its coins, metres.
constexpr float BlockerMargin = 0.03f;
// Paths to the coins start this far above the aimed point, so a scoop that touches the floor still sees its coins.
constexpr float PathLift = 0.02f;
// A cone beam starts this wide at its origin, metres.
constexpr float ConeOriginRadius = 0.12f;
constexpr int MostAgitatedPerNeighbour = 3;

float SquaredDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const engine::Vector3 d = a - b;
    return glm::dot(d, d);
}

// Length of the matrix row that yields the given local axis: how far one world metre reaches along it.
float AxisScale(const engine::Matrix4x4& worldToLocal, int axis) {
    // For a pile scaled by 2 the row length is 0.5, so a radius of 1 metre reaches 0.5 local
    // units.
    return glm::length(engine::Vector3(worldToLocal[0][axis], worldToLocal[1][axis], worldToLocal[2][axis]));
}

} // namespace

// The limits of one scoop, fixed while it is dug, so that DigPockets and its helpers test against
// the same values. Without a rangeOrigin the maximumRange has no effect.
struct GranularCoinPile::Pocket {
    Frame frame;
    engine::Vector3 center;
    engine::Vector3 pathOrigin;
    float radiusSquared;
    float minimumWorldY;
    std::optional<engine::Vector3> rangeOrigin;
    float maximumRange;
};

// Coins come off in passes of at most one per candidate layer, which lowers the surface evenly
// instead of drilling a hole under the nearest coin. Coins dug in bulk add no poses, so the
// returned count can exceed the size of feedback.
int GranularCoinPile::Extract(const engine::Vector3& worldCenter, float radius, int maximum,
                              std::vector<GranularCoinPose>& feedback, bool surfaceOnly, float minimumWorldY,
                              std::optional<engine::Vector3> rangeOrigin, float maximumRange) {
    VELMORA_PROFILE("Velmora.Pile.Extract");
    feedback.clear();
    if (maximum < 1) {
        return 0;
    }
    GranularPileModel* model = Live();
    if (model == nullptr || model->Remaining() == 0) {
        return 0;
    }
    _candidates.clear();
    const Frame frame = CurrentFrame();
    // Blockers are gathered once, before the first path test, and serve the whole scoop.
    CollectBlockers(&worldCenter, radius + BlockerMargin);
    const Pocket pocket{frame,       worldCenter, worldCenter + frame.up * PathLift, radius * radius, minimumWorldY,
                        rangeOrigin, maximumRange};

    // Only the rows and columns the radius can reach, one more on the low side.
    const engine::Vector3 local = frame.ToLocal(worldCenter);
    const float reachZ = radius * AxisScale(frame.worldToLocal, 2);
    const float reachX = radius * AxisScale(frame.worldToLocal, 0);
    const int size = model->Size();
    const float rowPitch = model->RowPitch();
    const float pitch = model->Pitch();
    // With a depth of 10, a row pitch of 0.5, a centre at z = 0 and a reach of 1, this gives
    // floor(4 / 0.5) - 1 = 7, and the last row is ceil(6 / 0.5) = 12. Both ends are clamped to the
    // grid, so a sphere beside the pile yields an empty range or rows that fail the distance test.
    const int zFirst =
        std::max(engine::Mathf::FloorToInt((local.z - reachZ + model->Depth() * 0.5f) / rowPitch) - 1, 0);
    const int zLast =
        std::min(size - 1, engine::Mathf::CeilToInt((local.z + reachZ + model->Depth() * 0.5f) / rowPitch));
    for (int z = zFirst; z <= zLast; ++z) {
        // Shifted rows sit half a pitch further along x, so the same local x falls half a column
        // earlier in them.
        const float shift = PileGrid::IsShiftedRow(z) ? 0.5f : 0.0f;
        const int xFirst =
            std::max(engine::Mathf::FloorToInt((local.x - reachX + model->Width() * 0.5f) / pitch - shift) - 1, 0);
        const int xLast =
            std::min(size - 1, engine::Mathf::CeilToInt((local.x + reachX + model->Width() * 0.5f) / pitch - shift));
        for (int x = xFirst; x <= xLast; ++x) {
            const int column = x + z * size;
            for (int layer = model->LayerStart(column); layer < model->LayerEnd(column); ++layer) {
                if (model->LayerCounts()[static_cast<std::size_t>(layer)] == 0) {
                    continue;
                }
                const float distance = SquaredDistance(frame.ToWorld(model->LayerCenter(layer)), worldCenter);
                if (distance <= pocket.radiusSquared) {
                    _candidates.push_back({layer, distance});
                }
            }
        }
    }
    SortCandidates();

    int taken = 0;
    // A pass that removes nothing ends the loop, since another would meet the same surfaces.
    for (bool removed = true; removed && taken < maximum;) {
        removed = false;
        const int wanted = maximum - taken;
        // With 200 candidates at least 400 coins must still be wanted; with 100 the floor of 256
        // applies. The test stands between passes, so a pass under way is finished first.
        if (taken >= CoinsBeforeBulk && !surfaceOnly &&
            wanted >= std::max(2 * static_cast<int>(_candidates.size()), MinimumBulkRemainder)) {
            taken += DigPockets(pocket, wanted);
            break;
        }
        for (Candidate& candidate : _candidates) {
            if (taken >= maximum) {
                break;
            }
            if (candidate.cell < 0) {
                continue;
            }
            const int layer = candidate.cell;
            const engine::Vector3 surface = frame.ToWorld(model->LayerCenter(layer));
            // Everything is tested again on each pass, because taking coins moves a layer's top
            // and may carry it out of the sphere or below the minimum height.
            if (model->LayerCounts()[static_cast<std::size_t>(layer)] == 0 || surface.y < minimumWorldY ||
                SquaredDistance(surface, worldCenter) > pocket.radiusSquared ||
                (rangeOrigin && glm::length(surface - *rangeOrigin) > maximumRange) ||
                StaticPathBlocked(pocket.pathOrigin, surface)) {
                // Retires the layer for the rest of the scoop; DigPockets skips negative cells as
                // well.
                candidate.cell = -1;
                continue;
            }
            GranularCoinPose coin;
            if (model->ExtractLayerTop(layer, coin)) {
                ++taken;
                removed = true;
                AddFeedback(feedback, frame, coin, FeedbackLimit);
            }
        }
        // A surface scoop ends after one pass, so no layer gives more than its top coin.
        if (surfaceOnly) {
            break;
        }
    }
    return taken;
}

// Bulk digging: every reachable layer in turn gives an even share of what is still wanted, as deep as its coins stay
// inside the sphere (and above the floor and within range) and visible from the scoop, until none can give more.
int GranularCoinPile::DigPockets(const Pocket& pocket, int wanted) {
    // Shares are worked out anew in each cycle. With 300 coins wanted and 40 live layers the share
    // is 7, so the first cycle takes up to 280; the remaining 20 then go out one by one to the
    // nearest layers. A cycle that takes nothing ends the dig.
    int taken = 0;
    for (int cycleTaken = 1; cycleTaken > 0;) {
        cycleTaken = 0;
        const auto live = std::count_if(_candidates.begin(), _candidates.end(), [this](const Candidate& c) {
            return c.cell >= 0 && _model->LayerCounts()[static_cast<std::size_t>(c.cell)] > 0;
        });
        if (live == 0 || taken >= wanted) {
            break;
        }
        const int share = std::max(1, (wanted - taken) / static_cast<int>(live));
        for (Candidate& candidate : _candidates) {
            if (taken >= wanted) {
                break;
            }
            if (candidate.cell < 0) {
                continue;
            }
            // The last layers served may get less than a full share, so the total asked for never
            // passes what is wanted.
            const int want = std::min(share, wanted - taken);
            const int depth = EligiblePocketDepth(pocket, candidate.cell, want);
            if (depth > 0) {
                const int removed = _model->ExtractLayerTopRange(candidate.cell, depth);
                taken += removed;
                cycleTaken += removed;
            }
            // Less depth than asked for means that the stock, the pocket or a blocker set the
            // limit, so the layer has no more to give.
            if (depth < want || _model->LayerCounts()[static_cast<std::size_t>(candidate.cell)] == 0) {
                candidate.cell = -1;
            }
        }
    }
    return taken;
}

// Applies the height, sphere and range limits of Extract's per-coin pass; the path test is left to
// EligiblePocketDepth because it costs more.
bool GranularCoinPile::InPocket(const Pocket& pocket, const engine::Vector3& point) const {
    return point.y >= pocket.minimumWorldY && SquaredDistance(point, pocket.center) <= pocket.radiusSquared &&
           (!pocket.rangeOrigin || glm::length(point - *pocket.rangeOrigin) <= pocket.maximumRange);
}

// How many coins from the top of `layer` (up to `want`) have their tops inside the pocket and a clear path from the
// scoop: a binary search for the deepest one inside, then, only when a blocker touches the column, a walk down.
int GranularCoinPile::EligiblePocketDepth(const Pocket& pocket, int layer, int want) {
    const int stock = _model->LayerCounts()[static_cast<std::size_t>(layer)];
    const int limit = std::min(stock, want);
    if (limit <= 0) {
        return 0;
    }
    engine::Vector3 centre = _model->LayerCenter(layer);
    const float base = _model->LayerBase(layer);
    const float rise = _model->PackedRise();
    const auto pointAt = [&](int depth) {
        // Depth 1 is the present top: with a stock of 10 it lies 10 rises above the base, and
        // depth 3 lies 8 above.
        centre.y = base + rise * static_cast<float>(stock - depth + 1);
        return pocket.frame.ToWorld(centre);
    };
    // Coins leave from the top down, so a top outside the pocket shuts off whatever lies beneath
    // it.
    if (!InPocket(pocket, pointAt(1))) {
        return 0;
    }
    // Sphere, height limit and range are all convex and the points lie on a straight line, so once
    // one is outside, every deeper one is too. That is what makes the binary search valid. If the
    // deepest point fits, low equals high and the search is skipped.
    int low = InPocket(pocket, pointAt(limit)) ? limit : 1;
    int high = limit;
    while (low < high) {
        // Rounded up so that the range shrinks each time: with low 4 and high 5 a mid of 4 could
        // leave low unchanged forever.
        const int mid = low + (high - low + 1) / 2;
        if (InPocket(pocket, pointAt(mid))) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    const int deepest = low;

    // The box holds the scoop's origin and both ends of the column section, hence every path
    // between them. A blocker whose bounds miss it cannot cut any of these paths.
    engine::Bounds column = engine::Bounds::FromMinMax(pocket.pathOrigin, pocket.pathOrigin);
    column.Encapsulate(pointAt(1));
    column.Encapsulate(pointAt(deepest));
    _columnBlockers.clear();
    for (const StaticBlocker& blocker : _pickupBlockers) {
        if (blocker.bounds.Intersects(column)) {
            _columnBlockers.push_back(blocker);
        }
    }
    if (_columnBlockers.empty()) {
        return deepest;
    }
    // Unlike the pocket limits, sight can be lost and regained further down, so depths are tried
    // in order. The first blocked coin ends the count, as those below it cannot leave before it.
    for (int depth = 1; depth <= deepest; ++depth) {
        if (StaticPathBlockedBy(_columnBlockers, pocket.pathOrigin, pointAt(depth))) {
            return depth - 1;
        }
    }
    return deepest;
}

// Works along the beam from its origin and digs each layer as deep as the beam allows before going
// on to the next, where Extract spreads its coins over many layers.
int GranularCoinPile::ExtractRay(const engine::Ray& ray, float reach, float radius, int maximum,
                                 std::vector<GranularCoinPose>& feedback, bool cone) {
    GranularPileModel* model = Live();
    feedback.clear();
    _candidates.clear();
    _pickupBlockers.clear();
    // Written as a negated comparison so that a NaN reach is rejected too.
    if (!(reach > 0.0f) || maximum < 1 || model == nullptr || model->Remaining() == 0) {
        return 0;
    }
    const engine::Vector3 direction = engine::Vec3::Normalize(ray.direction);
    const engine::Vector3 origin = ray.origin;
    CollectBlockers(nullptr, 0.0f);
    const Frame frame = CurrentFrame();
    const auto along = [&](const engine::Vector3& point) { return glm::dot(point - origin, direction); };
    const auto inBeam = [&](const engine::Vector3& point) {
        const float t = along(point);
        if (!(t >= 0.0f && t <= reach)) {
            return false;
        }
        // A cone with radius 0.6 and reach 4 is 0.12 wide at the origin, 0.36 at t = 2 and 0.6 at
        // the end; a straight beam keeps its radius.
        const float width =
            cone ? (radius - ConeOriginRadius) * engine::Mathf::Clamp01(t / reach) + ConeOriginRadius : radius;
        return SquaredDistance(point, origin + direction * t) <= width * width;
    };

    for (int layer = 0; layer < model->LayerCount(); ++layer) {
        if (model->LayerCounts()[static_cast<std::size_t>(layer)] == 0) {
            continue;
        }
        const engine::Vector3 surface = frame.ToWorld(model->LayerCenter(layer));
        if (inBeam(surface)) {
            // Sorted by distance along the beam, not by distance from its axis.
            _candidates.push_back({layer, along(surface)});
        }
    }
    SortCandidates();

    int taken = 0;
    for (const Candidate& candidate : _candidates) {
        if (taken >= maximum) {
            break;
        }
        GranularCoinPose coin;
        // The surface is read again after each coin, so digging stops when the top sinks out of
        // the beam, goes behind a blocker or runs out.
        while (taken < maximum && model->LayerCounts()[static_cast<std::size_t>(candidate.cell)] > 0) {
            const engine::Vector3 surface = frame.ToWorld(model->LayerCenter(candidate.cell));
            if (!inBeam(surface) || StaticPathBlocked(origin, surface) ||
                !model->ExtractLayerTop(candidate.cell, coin)) {
                break;
            }
            ++taken;
            AddFeedback(feedback, frame, coin, FeedbackLimit);
        }
    }
    return taken;
}

// Returns the columns sorted by horizontal distance from the intake, or null when the pile is
// tilted and the caller must sort for itself. The pointer leads into _wallOrders and may dangle
// after the next call, which can clear, erase or grow that list.
const std::vector<int>* GranularCoinPile::WallColumnOrder(const Frame& frame, const engine::Vector3& intake) {
    // With the local up axis free of world x and z, a column's world x and z do not depend on its height, so its
    // distance from the intake, and the order, hold until the pile moves.
    if (frame.localToWorld[1][0] != 0.0f || frame.localToWorld[1][2] != 0.0f) {
        return nullptr;
    }
    const std::uint64_t stamp = GetTransform().ChangeStamp();
    if (stamp != _wallOrderStamp) {
        _wallOrders.clear();
        _wallOrderStamp = stamp;
    }
    for (const WallOrder& order : _wallOrders) {
        // An exact match on x and z; the intake's height is left out because the sort key does not
        // use it.
        if (order.x == intake.x && order.z == intake.z) {
            return &order.columns;
        }
    }
    // A handful of intakes ask; a caller that moves its intake every call would otherwise grow the cache.
    constexpr std::size_t MostIntakes = 16;
    if (_wallOrders.size() >= MostIntakes) {
        // Drops the order that was added first, even if it was used recently.
        _wallOrders.erase(_wallOrders.begin());
    }
    const GranularPileModel& model = *_model;
    const int size = model.Size();
    _candidates.clear();
    // Empty columns are listed too, since the order outlives changes in the counts; the caller
    // filters them.
    for (int column = 0; column < size * size; ++column) {
        const engine::Vector3 top = frame.ToWorld(PileGrid::Center(column % size, column / size, size, model.Pitch()));
        const float dx = top.x - intake.x;
        const float dz = top.z - intake.z;
        _candidates.push_back({column, dx * dx + dz * dz});
    }
    SortCandidates();
    WallOrder& order = _wallOrders.emplace_back(WallOrder{intake.x, intake.z, {}});
    order.columns.reserve(_candidates.size());
    for (const Candidate& candidate : _candidates) {
        order.columns.push_back(candidate.cell);
    }
    // Left empty because ExtractWallCoins goes on to gather its band's columns in the same list.
    _candidates.clear();
    return &order.columns;
}

int GranularCoinPile::ExtractWallCoins(const engine::Vector3& intake, float floorY, float ceilingY, int maximum,
                                       std::vector<GranularCoinPose>& feedback) {
    VELMORA_PROFILE("Velmora.Chutes.Extract");
    GranularPileModel* model = Live();
    feedback.clear();
    _candidates.clear();
    if (maximum < 1 || model == nullptr || model->Remaining() == 0) {
        return 0;
    }
    const Frame frame = CurrentFrame();
    const auto inBand = [&](int column) {
        if (model->Counts()[static_cast<std::size_t>(column)] == 0) {
            return false;
        }
        const float y = frame.ToWorld(model->Center(column)).y;
        // The band is half-open, so a column exactly at the shared edge of two stacked bands
        // belongs to the upper one.
        return y >= floorY && y < ceilingY;
    };
    int taken = 0;
    const auto takeTop = [&](int column) {
        GranularCoinPose coin;
        if (!model->ExtractTop(column, coin)) {
            return false;
        }
        ++taken;
        AddFeedback(feedback, frame, coin, WallFeedbackLimit);
        return true;
    };
    // The first pass takes one top coin from each column in the band, nearest first. With the intake's cached order
    // it walks the columns until enough are taken, gathering the band's columns for further passes as it goes;
    // otherwise the band's columns are found and sorted first.
    bool removed = false;
    if (const std::vector<int>* order = WallColumnOrder(frame, intake)) {
        for (const int column : *order) {
            if (taken >= maximum) {
                break;
            }
            if (inBand(column)) {
                _candidates.push_back({column, 0.0f});
                // takeTop stands first so that it runs for every column; the other way round, ||
                // would skip it after the first success. The column is stored with key 0 because
                // the walk is already in order and the list is not sorted again.
                removed = takeTop(column) || removed;
            }
        }
    } else {
        const int columns = model->Size() * model->Size();
        for (int column = 0; column < columns; ++column) {
            if (inBand(column)) {
                const engine::Vector3 top = frame.ToWorld(model->Center(column));
                const float dx = top.x - intake.x;
                const float dz = top.z - intake.z;
                _candidates.push_back({column, dx * dx + dz * dz});
            }
        }
        SortCandidates();
        // Nothing has been taken on this branch yet; the flag just lets the loop below make the
        // first pass.
        removed = true;
    }
    // If the walk above stopped early, the maximum was reached and this loop does not run, so a
    // partly gathered list is never used. With 50 wanted and 20 columns that stay in the band, the
    // passes take 20, 20 and 10.
    while (removed && taken < maximum) {
        removed = false;
        for (const Candidate& candidate : _candidates) {
            if (taken >= maximum) {
                break;
            }
            // Columns sink as they give coins, so one that has dropped below the floor is passed
            // over.
            if (inBand(candidate.cell)) {
                removed = takeTop(candidate.cell) || removed;
            }
        }
    }
    return taken;
}

// Moves coins from the layer at the point to the four neighbouring columns, asking for at most 3
// each and so 12 in all. A point off the grid, or one with no layer at its height, does nothing.
void GranularCoinPile::Agitate(const engine::Vector3& point, int amount) {
    GranularPileModel* model = Live();
    if (model == nullptr) {
        return;
    }
    const engine::Vector3 local = CurrentFrame().ToLocal(point);
    int column = 0;
    if (!model->TryCell(local, column)) {
        return;
    }
    const int layer = model->FindLayer(column, local.y);
    if (layer < 0) {
        return;
    }
    const int moving = std::min(amount, MostAgitatedPerNeighbour);
    const int size = model->Size();
    const int x = column % size;
    const int z = column / size;
    // The edge tests keep a step from wrapping into another row: in a grid of size 20, column 20
    // starts row 1, and column 19 is the far end of row 0.
    if (x > 0) {
        model->DislodgeLayer(layer, column - 1, moving);
    }
    if (x + 1 < size) {
        model->DislodgeLayer(layer, column + 1, moving);
    }
    if (z > 0) {
        model->DislodgeLayer(layer, column - size, moving);
    }
    if (z + 1 < size) {
        model->DislodgeLayer(layer, column + size, moving);
    }
}

} // namespace velmora
