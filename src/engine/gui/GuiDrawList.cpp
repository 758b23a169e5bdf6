#include "engine/gui/GuiDrawList.h"

#include <algorithm>

namespace engine::gui {

void GuiDrawList::AddTriangles(std::span<const GuiVertex> vertices, std::span<const std::uint32_t> indices,
                               std::shared_ptr<Texture> texture, const Rect& clip, int depth) {
    if (vertices.empty() || indices.empty()) {
        return;
    }
    const auto base = static_cast<std::uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    const auto first = static_cast<std::uint32_t>(_indices.size());
    _indices.resize(_indices.size() + indices.size());
    std::transform(indices.begin(), indices.end(), _indices.begin() + first,
                   [base](std::uint32_t index) { return base + index; });
    if (!_commands.empty()) {
        GuiDrawCommand& last = _commands.back();
        if (last.texture == texture && last.clip == clip && last.depth == depth &&
            last.firstIndex + last.indexCount == first) {
            last.indexCount += static_cast<std::uint32_t>(indices.size());
            return;
        }
    }
    _commands.push_back(
        GuiDrawCommand{std::move(texture), clip, first, static_cast<std::uint32_t>(indices.size()), depth});
}

void GuiDrawList::AddItem(GuiDrawnItem item) {
    _items.push_back(std::move(item));
}

void GuiDrawList::Append(const GuiDrawList& other) {
    const auto vertexBase = static_cast<std::uint32_t>(_vertices.size());
    const auto indexBase = static_cast<std::uint32_t>(_indices.size());
    _vertices.insert(_vertices.end(), other._vertices.begin(), other._vertices.end());
    for (std::uint32_t index : other._indices) {
        _indices.push_back(vertexBase + index);
    }
    for (GuiDrawCommand command : other._commands) {
        command.firstIndex += indexBase;
        _commands.push_back(std::move(command));
    }
    _items.insert(_items.end(), other._items.begin(), other._items.end());
}

void GuiDrawList::SortByDepth() {
    std::stable_sort(_commands.begin(), _commands.end(),
                     [](const GuiDrawCommand& a, const GuiDrawCommand& b) { return a.depth > b.depth; });
}

void GuiDrawList::Clear() {
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    _items.clear();
}

} // namespace engine::gui
