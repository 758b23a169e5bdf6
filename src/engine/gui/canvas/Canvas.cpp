/*
 * Keeps the list of enabled canvases and turns their graphics into screen triangles for a
 * GuiDrawList. OnEnable and OnDisable maintain the list, and ActiveCanvases hands out a sorted
 * copy that RenderAll walks from bottom to top. For each graphic, RenderAll fetches the cached
 * mesh (rebuilt there if stale), carries its vertices into pixels and appends the triangles,
 * followed by an item recording what was drawn.
 */
#include "engine/gui/canvas/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Window.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/gui/canvas/CanvasScaler.h"
#include "engine/gui/canvas/Graphic.h"
#include "engine/gui/canvas/RectTransform.h"

#include <algorithm>

namespace engine::gui {
namespace {

// Non-owning pointers. A function-local static is constructed on first use, so the list exists
// however early a canvas is enabled.
std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

} // namespace

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = GetGameObject().GetComponent<CanvasScaler>();
    const float scale = scaler != nullptr ? scaler->ScaleFor(ScreenSize()) : 1.0f;
    // The floor keeps Size() from dividing by zero, for example when a minimised window reports 0
    // pixels or the scaler's constant is 0.
    return std::max(scale, 1e-4f);
}

Vector2 Canvas::ScreenSize() {
    return {static_cast<float>(Window::Width()), static_cast<float>(Window::Height())};
}

Vector2 Canvas::Size() const {
    return ScreenSize() / ScaleFactor();
}

std::vector<Graphic*> Canvas::Graphics() const {
    std::vector<Graphic*> graphics;
    for (Graphic* graphic : GetGameObject().GetComponentsInChildren<Graphic>(false)) {
        if (graphic->IsActiveAndEnabled()) {
            graphics.push_back(graphic);
        }
    }
    return graphics;
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    // Sorting a copy leaves the shared list in order of enabling, which stable_sort keeps for
    // ties: A(1), B(0), C(1) come out as B, A, C.
    std::vector<Canvas*> canvases = EnabledCanvases();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return canvases;
}

void Canvas::RenderAll(GuiDrawList& list) {
    const float screenHeight = ScreenSize().y;
    const Rect fullScreen{0.0f, 0.0f, ScreenSize().x, screenHeight};
    std::vector<GuiVertex> vertices;
    for (Canvas* canvas : ActiveCanvases()) {
        for (Graphic* graphic : canvas->Graphics()) {
            const CanvasMesh& mesh = graphic->BuiltMesh();
            if (mesh.indices.empty()) {
                continue;
            }
            const Matrix4x4 toScreen = graphic->GetRectTransform().LocalToScreenMatrix();
            // Emptied for each graphic because mesh.indices count from that mesh's own first
            // vertex.
            vertices.clear();
            for (const UIVertex& vertex : mesh.vertices) {
                const Vector4 screen = toScreen * Vector4{vertex.position.x, vertex.position.y, 0.0f, 1.0f};
                // Canvases count y up from the bottom; the draw list counts it down from the top.
                vertices.push_back(GuiVertex{{screen.x, screenHeight - screen.y}, vertex.uv0, vertex.color});
            }
            list.AddTriangles(vertices, mesh.indices, mesh.texture, fullScreen, 0);

            const std::array<Vector2, 4> corners = graphic->GetRectTransform().ScreenCorners();
            GuiDrawnItem item;
            item.kind = GuiDrawnKind::Mesh;
            Vector2 low = corners[0];
            Vector2 high = corners[0];
            for (const Vector2& corner : corners) {
                low = glm::min(low, corner);
                high = glm::max(high, corner);
            }
            // Flipping y swaps the edges, so the highest corner gives the top: on a 600-pixel
            // screen, y from 100 to 150 becomes 450 to 500.
            item.rect = Rect::MinMaxRect(low.x, screenHeight - high.y, high.x, screenHeight - low.y);
            item.guiRect = graphic->GetRectTransform().GetRect();
            item.clip = fullScreen;
            item.texture = mesh.texture;
            item.color = graphic->GetColor();
            item.text = mesh.text;
            list.AddItem(std::move(item));
        }
    }
}

void Canvas::OnEnable() {
    RectTransform::Of(GetGameObject());
    EnabledCanvases().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases(), this);
}

} // namespace engine::gui
