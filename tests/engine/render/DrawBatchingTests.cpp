/*
 * Checks how a list of draws is sorted and then grouped into calls, without any renderer running.
 * BatchDraws joins neighbouring items that agree in mesh, material and properties, so the order of
 * the list decides how much can merge. SortDraws supplies that order: by render queue first, then
 * equal opaque draws side by side and transparent ones from far to near. Most tests compare just
 * the sizes of the resulting batches.
 */
#include "engine/render/DrawBatching.h"

#include "engine/render/GraphicsBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using namespace engine;

// Empty stages are enough, because the tests sort and group draws but do not execute them.
constexpr const char* PlainShader = "#pragma vertex\nvoid main() {}\n#pragma fragment\nvoid main() {}\n";

class DrawBatchingTest : public ::testing::Test {
protected:
    std::shared_ptr<Mesh> cube = Primitives::CreateMesh(PrimitiveType::Cube);
    std::shared_ptr<Mesh> sphere = Primitives::CreateMesh(PrimitiveType::Sphere);
    std::shared_ptr<Shader> shader = Shader::FromSource("Plain", PlainShader);
    // Both materials share one shader, so draws with them differ by material alone.
    Material gold{shader};
    Material silver{shader};
    PropertySheet tint;

    // Stores plain pointers, so the mesh and material must outlive the item. The render state is
    // resolved here, which is why tests set a material's queue before making items from it.
    DrawItem Item(const Mesh& mesh, const Material& material) {
        DrawItem item;
        item.mesh = &mesh;
        item.material = &material;
        item.state = material.ResolveRenderState();
        return item;
    }
};

// Keeps the batch order, so a comparison checks both the sizes and the sequence of calls.
std::vector<int> Counts(const std::vector<DrawBatch>& batches) {
    std::vector<int> counts;
    for (const DrawBatch& batch : batches) {
        counts.push_back(batch.count);
    }
    return counts;
}

TEST_F(DrawBatchingTest, EqualSingleDrawsMergeIntoOneInstancedCall) {
    const std::vector<DrawItem> items(5, Item(*cube, gold));
    EXPECT_EQ(Counts(BatchDraws(items, 4096)), std::vector<int>{5});
}

TEST_F(DrawBatchingTest, MergedCallsStopAtTheInstanceLimit) {
    const std::vector<DrawItem> items(10, Item(*cube, gold));
    // Ten draws with a limit of four split into 4 + 4 + 2; the remainder gets its own call.
    EXPECT_EQ(Counts(BatchDraws(items, 4)), (std::vector<int>{4, 4, 2}));
}

TEST_F(DrawBatchingTest, OtherMeshesMaterialsOrPropertyBlocksStartANewCall) {
    std::vector<DrawItem> items{Item(*cube, gold),     Item(*cube, gold),     Item(*sphere, gold),
                                Item(*sphere, silver), Item(*sphere, silver), Item(*sphere, silver)};
    // The last sphere matches its neighbours in mesh and material, so the property pointer alone
    // splits the three silver spheres into 2 and 1.
    items.back().properties = &tint;
    EXPECT_EQ(Counts(BatchDraws(items, 4096)), (std::vector<int>{2, 1, 2, 1}));
}

TEST_F(DrawBatchingTest, InstancedAndIndirectDrawsAreNeverMerged) {
    std::vector<DrawItem> items(3, Item(*cube, gold));
    items[0].matrices.count = 1023;
    items[1].matrices.count = 1023;
    const GraphicsBuffer arguments(GraphicsBufferTarget::IndirectArguments, 1, sizeof(IndirectDrawIndexedArgs));
    items[2].indirectArguments = &arguments;
    // The items agree in mesh and material, yet each keeps its own batch. The count is the number
    // of items joined, so it is 1 even for a draw of 1023 matrices.
    EXPECT_EQ(Counts(BatchDraws(items, 4096)), (std::vector<int>{1, 1, 1}));
}

TEST_F(DrawBatchingTest, SortingDrawsLowerQueuesFirstAndTransparentOnesFarthestFirst) {
    Material glass{shader};
    glass.SetRenderQueue(RenderQueue::Transparent);
    Material background{shader};
    background.SetRenderQueue(RenderQueue::Background);
    // The list starts in the wrong order, with the nearer glass cube first, so a sort that did
    // nothing would fail.
    std::vector<DrawItem> items{Item(*cube, glass), Item(*cube, gold), Item(*cube, glass), Item(*cube, background)};
    items[0].viewDistance = 4.0f;
    items[2].viewDistance = 9.0f;
    SortDraws(items);
    EXPECT_EQ(items[0].material, &background);
    EXPECT_EQ(items[1].material, &gold);
    EXPECT_EQ(items[2].viewDistance, 9.0f);
    EXPECT_EQ(items[3].viewDistance, 4.0f);
}

TEST_F(DrawBatchingTest, SortingBringsEqualOpaqueDrawsTogether) {
    // The draws alternate, so without sorting no neighbours match and there would be four batches
    // of one.
    std::vector<DrawItem> items{Item(*cube, gold), Item(*sphere, silver), Item(*cube, gold), Item(*sphere, silver)};
    SortDraws(items);
    EXPECT_EQ(Counts(BatchDraws(items, 4096)), (std::vector<int>{2, 2}));
}

} // namespace
} // namespace velmora::test
