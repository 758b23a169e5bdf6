// Rebuilding a walkable surface mesh collider of the pile's size (about 10,000 triangles, up to 13,000), which
// happens up to 12.5 times a second while the player digs: Bullet's own BVH builds (quantized and not), a refit
// of an existing tree (only possible while the triangle layout stays the same), the engine's linear-time build,
// the whole MeshCollider::SetMesh path, and what a ray costs on each tree.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriangleMeshShape.h"

#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using engine::Vector3;

/// A terraced surface over a square grid, two triangles per cell, with a wall quad wherever neighbouring heights
/// step by more than 0.25 m, as on a dug coin pile. `columns` sets the size; `phase` reshapes it.
struct PileLikeMesh {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;

    // Grid vertices go in first, row by row, so the vertex of column (x, z) keeps index x +
    // columns * z. Wall vertices are appended behind them and leave those indices valid.
    PileLikeMesh(int columns, float phase) {
        const float pitch = 0.245f;
        const auto height = [&](int x, int z) {
            const float rolling = 3.0f * std::sin(0.21f * x + phase) * std::cos(0.17f * z - 0.5f * phase);
            // Rounds down to terraces of 0.25 m: a rolling value of 1.3 gives floor(5.2) / 4 =
            // 1.25 and a height of 9.25. Heights stay between 5 and 11.
            return 8.0f + std::floor(rolling * 4.0f) / 4.0f;
        };
        for (int z = 0; z < columns; ++z) {
            for (int x = 0; x < columns; ++x) {
                vertices.push_back({x * pitch, height(x, z), z * pitch});
            }
        }
        const auto at = [columns](int x, int z) { return static_cast<std::uint32_t>(x + columns * z); };
        for (int z = 0; z + 1 < columns; ++z) {
            for (int x = 0; x + 1 < columns; ++x) {
                // Both triangles are wound so that their normals point up. The ray benchmarks
                // filter back faces, so reversing the order would make rays from above pass
                // through the surface.
                indices.insert(indices.end(),
                               {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
                const float step = height(x + 1, z) - height(x, z);
                // Heights are multiples of 0.25, which floats hold exactly, so a single terrace
                // step gets no wall and the smallest walled step is 0.5 m.
                if (std::fabs(step) > 0.25f) {
                    // Must be read before the insert below, as it is the index of the first of the
                    // four new wall vertices.
                    const auto base = static_cast<std::uint32_t>(vertices.size());
                    const float wallX = (x + 0.5f) * pitch;
                    const float low = std::min(height(x, z), height(x + 1, z));
                    const float high = std::max(height(x, z), height(x + 1, z));
                    vertices.insert(vertices.end(), {{wallX, low, z * pitch},
                                                     {wallX, high, z * pitch},
                                                     {wallX, high, (z + 1) * pitch},
                                                     {wallX, low, (z + 1) * pitch}});
                    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
                }
            }
        }
    }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
};

/// Column counts giving about 10,000 and about 13,000 triangles.
void PileSizes(benchmark::internal::Benchmark* benchmark) {
    // The grid alone gives 63 * 63 * 2 = 7,938 triangles for 64 columns and 71 * 71 * 2 = 10,082
    // for 72; each wall quad adds two more.
    benchmark->Arg(64)->Arg(72)->Unit(benchmark::kMillisecond);
}

btTriangleIndexVertexArray BulletView(PileLikeMesh& mesh) {
    // Bullet keeps these pointers instead of copying the data, so the mesh must outlive the view
    // and its vectors must not reallocate. The mesh must also have at least one vertex.
    return btTriangleIndexVertexArray(mesh.TriangleCount(), reinterpret_cast<int*>(mesh.indices.data()),
                                      3 * sizeof(int), static_cast<int>(mesh.vertices.size()), &mesh.vertices[0].x,
                                      sizeof(Vector3));
}

void BulletBuild(benchmark::State& state, bool quantized) {
    PileLikeMesh mesh(static_cast<int>(state.range(0)), 0.0f);
    btTriangleIndexVertexArray view = BulletView(mesh);
    for (auto _ : state) {
        // The last argument makes the constructor build the tree. The shape is destroyed at the
        // end of each iteration, so its teardown is timed as well.
        btBvhTriangleMeshShape shape(&view, quantized, true);
        benchmark::DoNotOptimize(&shape);
    }
    state.counters["triangles"] = mesh.TriangleCount();
}

void BM_PhysicsBulletBvhBuildQuantized(benchmark::State& state) {
    BulletBuild(state, true);
}
BENCHMARK(BM_PhysicsBulletBvhBuildQuantized)->Apply(PileSizes);

void BM_PhysicsBulletBvhBuildUnquantized(benchmark::State& state) {
    BulletBuild(state, false);
}
BENCHMARK(BM_PhysicsBulletBvhBuildUnquantized)->Apply(PileSizes);

void BM_PhysicsBulletBvhRefit(benchmark::State& state) {
    PileLikeMesh mesh(static_cast<int>(state.range(0)), 0.0f);
    btTriangleIndexVertexArray view = BulletView(mesh);
    btBvhTriangleMeshShape shape(&view, true, true);
    // A refit of a quantized tree scales its nodes to this box, so it has to enclose every vertex.
    // The larger mesh spans about 17.4 m across and stays below 12 m in height.
    const btVector3 low(-100.0f, -100.0f, -100.0f);
    const btVector3 high(100.0f, 100.0f, 100.0f);
    float lift = 0.001f;
    for (auto _ : state) {
        // The shape reads these vertices through the view, so moving them in place is enough for
        // the refit to see new heights. This loop is part of the measured time.
        for (Vector3& vertex : mesh.vertices) {
            vertex.y += lift;
        }
        // Alternating the sign moves the surface up and down by 1 mm, so it does not drift out of
        // the refit box over many iterations.
        lift = -lift;
        shape.refitTree(low, high);
    }
    state.counters["triangles"] = mesh.TriangleCount();
}
BENCHMARK(BM_PhysicsBulletBvhRefit)->Apply(PileSizes);

void BM_PhysicsQuickBvhRebuild(benchmark::State& state) {
    // Two surfaces of different phase are built outside the timing and swapped every iteration, so
    // each rebuild receives geometry other than the last. The triangle counter reports the first
    // one only.
    PileLikeMesh meshes[] = {PileLikeMesh(static_cast<int>(state.range(0)), 0.0f),
                             PileLikeMesh(static_cast<int>(state.range(0)), 0.4f)};
    engine::physics_detail::TriangleMeshShape shape;
    int which = 0;
    for (auto _ : state) {
        which ^= 1;
        shape.Rebuild(meshes[which].vertices, meshes[which].indices, engine::Vec3::One);
        benchmark::DoNotOptimize(&shape.Shape());
    }
    state.counters["triangles"] = meshes[0].TriangleCount();
}
BENCHMARK(BM_PhysicsQuickBvhRebuild)->Apply(PileSizes);

void BM_PhysicsMeshColliderSetMesh(benchmark::State& state) {
    PileLikeMesh meshes[] = {PileLikeMesh(static_cast<int>(state.range(0)), 0.0f),
                             PileLikeMesh(static_cast<int>(state.range(0)), 0.4f)};
    auto& collider = engine::GameObject::Create("pile").AddComponent<engine::MeshCollider>();
    int which = 0;
    for (auto _ : state) {
        which ^= 1;
        collider.SetMesh(meshes[which].vertices, meshes[which].indices);
    }
    state.counters["triangles"] = meshes[0].TriangleCount();
    // The benchmark library can call this function several times per size, and each call creates
    // another object, so the scene and the physics state are cleared at the end.
    engine::SceneManager::Reset();
    engine::Physics::Reset();
}
BENCHMARK(BM_PhysicsMeshColliderSetMesh)->Apply(PileSizes);

/// Rays from above the pile towards random points on it, some steep, some shallow.
std::vector<std::pair<btVector3, btVector3>> PileRays(float size) {
    // The fixed seed gives the tree benchmarks the same rays for the same size, which keeps their
    // figures comparable.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> across(0.0f, size);
    std::vector<std::pair<btVector3, btVector3>> rays;
    for (int i = 0; i < 1024; ++i) {
        const btVector3 target(across(random), 0.0f, across(random));
        const btVector3 from(across(random), 14.0f, across(random));
        // Lengthening the ray by half takes it from y = 14 through the target at y = 0 down to y =
        // -7, so it crosses the whole height range of the surface instead of ending inside it.
        rays.emplace_back(from, from + (target - from) * 1.5f);
    }
    return rays;
}

struct NearestHit final : btTriangleRaycastCallback {
    using btTriangleRaycastCallback::btTriangleRaycastCallback;
    // Bullet stores the returned value as the new hit fraction and ignores triangles beyond it, so
    // the nearest hit remains at the end.
    btScalar reportHit(const btVector3&, btScalar fraction, int, int) override { return fraction; }
};

void CastRays(benchmark::State& state, btBvhTriangleMeshShape& shape, float size) {
    const auto rays = PileRays(size);
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& [from, to] = rays[next++ % rays.size()];
        // A new callback is needed for each ray, because the hit fraction left by the previous one
        // would hide farther hits.
        NearestHit callback(from, to, btTriangleRaycastCallback::kF_FilterBackfaces);
        shape.performRaycast(&callback, from, to);
        benchmark::DoNotOptimize(callback.m_hitFraction);
    }
}

void BM_PhysicsRayOnBulletTree(benchmark::State& state) {
    PileLikeMesh mesh(static_cast<int>(state.range(0)), 0.0f);
    btTriangleIndexVertexArray view = BulletView(mesh);
    btBvhTriangleMeshShape shape(&view, true, true);
    CastRays(state, shape, state.range(0) * 0.245f);
}
BENCHMARK(BM_PhysicsRayOnBulletTree)->Arg(64)->Arg(72)->Unit(benchmark::kMicrosecond);

void BM_PhysicsRayOnQuickTree(benchmark::State& state) {
    PileLikeMesh mesh(static_cast<int>(state.range(0)), 0.0f);
    engine::physics_detail::TriangleMeshShape shape;
    shape.Rebuild(mesh.vertices, mesh.indices, engine::Vec3::One);
    // Same mesh, rays and casting loop as for Bullet's tree, so only the way the tree was built
    // differs.
    CastRays(state, shape.Shape(), state.range(0) * 0.245f);
}
BENCHMARK(BM_PhysicsRayOnQuickTree)->Arg(64)->Arg(72)->Unit(benchmark::kMicrosecond);

} // namespace
