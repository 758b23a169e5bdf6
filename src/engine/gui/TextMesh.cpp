#include "engine/gui/TextMesh.h"

#include "engine/core/Transform.h"
#include "engine/gui/text/Font.h"
#include "engine/gui/text/GlyphAtlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::gui {
namespace {

// One alpha-blended material per atlas texture, alive while some text mesh draws with it. A grown atlas is a new
// texture, so meshes built before the growth keep the material (and texture) their UVs were made for.
std::shared_ptr<Material> AtlasMaterial(const std::shared_ptr<Texture>& texture) {
    static std::vector<std::pair<std::weak_ptr<Texture>, std::weak_ptr<Material>>> cache;
    std::erase_if(cache, [](const auto& entry) { return entry.first.expired() || entry.second.expired(); });
    for (const auto& [atlas, material] : cache) {
        if (atlas.lock() == texture) {
            return material.lock();
        }
    }
    std::shared_ptr<Shader> shader = Shader::Find("Velmora/Unlit/Transparent");
    if (!shader) {
        return nullptr;
    }
    auto material = std::make_shared<Material>(std::move(shader));
    material->SetName("Text Mesh Atlas");
    material->SetMainTexture(texture);
    cache.emplace_back(texture, material);
    return material;
}

} // namespace

TextMesh::TextMesh() : _mesh("Text Mesh") {
    _mesh.MarkDynamic();
    SetShadowCasting(ShadowCastingMode::Off);
    SetReceiveShadows(false);
}

template <class T> void TextMesh::Change(T& field, T value) {
    if (field != value) {
        field = std::move(value);
        _dirty = true;
    }
}

void TextMesh::SetText(std::string text) {
    Change(_text, std::move(text));
}

void TextMesh::SetFont(std::shared_ptr<Font> font) {
    Change(_font, std::move(font));
}

void TextMesh::SetFontSize(int size) {
    Change(_fontSize, std::max(size, 1));
}

void TextMesh::SetCharacterSize(float size) {
    Change(_characterSize, size);
}

void TextMesh::SetAnchor(TextAnchor anchor) {
    Change(_anchor, anchor);
}

void TextMesh::SetLineSpacing(float spacing) {
    Change(_lineSpacing, spacing);
}

void TextMesh::SetColor(const Color& color) {
    Change(_color, color);
}

void TextMesh::SetRichText(bool value) {
    Change(_richText, value);
}

void TextMesh::SetMaterialOverride(std::shared_ptr<Material> material) {
    _materialOverride = std::move(material);
    if (!_dirty && _mesh.VertexCount() > 0) {
        SetSharedMaterial(_materialOverride ? _materialOverride : AtlasMaterial(_generator.GlyphTexture()));
    }
}

const Mesh& TextMesh::GeneratedMesh() {
    if (_dirty) {
        Rebuild();
    }
    return _mesh;
}

void TextMesh::Rebuild() {
    _dirty = false;
    std::shared_ptr<Font> font = _font ? _font : Font::Default();
    if (font != _builtFont) {
        _builtFont = font;
        _fontRebuilt = font ? font->TextureReplaced().Subscribe([this] { _dirty = true; }) : Subscription{};
    }
    _mesh.Clear();
    TextGenerationSettings settings;
    settings.font = font;
    settings.color = _color;
    settings.fontSize = _fontSize;
    settings.lineSpacing = _lineSpacing;
    settings.richText = _richText;
    settings.textAnchor = _anchor;
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    // An area of no size: the anchor then places the block (and each line) around the origin.
    settings.generationExtents = Vector2{0.0f};
    if (!_generator.Populate(_text, settings)) {
        SetSharedMaterial(nullptr);
        return;
    }
    // The glyphs just placed must be in the texture before this frame's draws sample it.
    font->Atlas().Flush();

    const std::vector<UIVertex>& quads = _generator.Verts();
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<Vector3> normals(quads.size(), Vector3{0.0f, 0.0f, -1.0f});
    std::vector<std::uint32_t> indices;
    positions.reserve(quads.size());
    uvs.reserve(quads.size());
    colors.reserve(quads.size());
    indices.reserve(quads.size() / 4 * 6);
    for (const UIVertex& vertex : quads) {
        positions.push_back(vertex.position * _characterSize);
        uvs.push_back(vertex.uv0);
        colors.push_back(vertex.color.ToColor());
    }
    // Corners run clockwise as seen from -Z, the front of the text.
    for (std::uint32_t first = 0; first < quads.size(); first += 4) {
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    _mesh.SetVertices(std::move(positions));
    _mesh.SetUVs(std::move(uvs));
    _mesh.SetColors(std::move(colors));
    _mesh.SetNormals(std::move(normals));
    _mesh.SetTriangles(indices);
    SetSharedMaterial(_materialOverride ? _materialOverride : AtlasMaterial(_generator.GlyphTexture()));
}

Bounds TextMesh::WorldBounds() const {
    return TransformBounds(_mesh.GetBounds(), GetTransform().LocalToWorldMatrix());
}

void TextMesh::PrepareFrame() {
    GeneratedMesh();
}

void TextMesh::CollectDraws(DrawList& list) {
    const Mesh& mesh = GeneratedMesh();
    if (mesh.VertexCount() > 0) {
        AddMeshDraws(list, mesh);
    }
}

} // namespace engine::gui
