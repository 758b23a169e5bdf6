/*
 * Stores shader property values in a vector sorted by id, so lookups are binary searches and
 * iteration runs in id order. The setters for non-null values and Overlay go through Slot, which
 * finds or inserts the entry and advances the revision; Remove and Clear advance it only when
 * something was there to drop.
 */
#include "engine/render/PropertySheet.h"

#include <algorithm>

namespace engine {
namespace {

// The first entry whose id is not below `id` (values are kept sorted by id).
template <class Values> auto Position(Values& values, int id) {
    // With ids 2, 5 and 9, looking for 6 yields the entry of 9, so callers must compare the id
    // themselves.
    return std::lower_bound(
        values.begin(), values.end(), id,
        [](const std::pair<int, ShaderPropertyValue>& entry, int key) { return entry.first < key; });
}

} // namespace

// Resets an existing entry, so nothing of an earlier kind, such as a held texture, survives. The
// reference is good only until the next insertion or removal.
ShaderPropertyValue& PropertySheet::Slot(int id, ShaderPropertyType type) {
    ++_revision;
    auto at = Position(_values, id);
    if (at == _values.end() || at->first != id) {
        at = _values.insert(at, {id, ShaderPropertyValue{}});
    } else {
        at->second = ShaderPropertyValue{};
    }
    at->second.type = type;
    return at->second;
}

void PropertySheet::SetFloat(int id, float value) {
    Slot(id, ShaderPropertyType::Float).vector.x = value;
}

void PropertySheet::SetInt(int id, int value) {
    ShaderPropertyValue& slot = Slot(id, ShaderPropertyType::Int);
    slot.integer = value;
    // Kept as a float too, so 3 can also be read as 3.0 from `vector.x`.
    slot.vector.x = static_cast<float>(value);
}

void PropertySheet::SetColor(int id, const Color& value) {
    Slot(id, ShaderPropertyType::Color).vector = Vector4{value.r, value.g, value.b, value.a};
}

void PropertySheet::SetVector(int id, const Vector4& value) {
    Slot(id, ShaderPropertyType::Vector).vector = value;
}

void PropertySheet::SetMatrix(int id, const Matrix4x4& value) {
    Slot(id, ShaderPropertyType::Matrix).matrix = value;
}

void PropertySheet::SetTexture(int id, std::shared_ptr<Texture> texture) {
    if (!texture) {
        Remove(id);
        return;
    }
    Slot(id, ShaderPropertyType::Texture).texture = std::move(texture);
}

void PropertySheet::SetBuffer(int id, std::shared_ptr<GraphicsBuffer> buffer) {
    if (!buffer) {
        Remove(id);
        return;
    }
    Slot(id, ShaderPropertyType::Buffer).buffer = std::move(buffer);
}

void PropertySheet::SetVectorArray(int id, std::span<const Vector4> values) {
    Slot(id, ShaderPropertyType::VectorArray).array.assign(values.begin(), values.end());
}

void PropertySheet::Overlay(const PropertySheet& top) {
    for (const auto& [id, value] : top._values) {
        // `top` must be another sheet: Slot blanks the entry before the value is copied in.
        Slot(id, value.type) = value;
    }
}

void PropertySheet::Remove(int id) {
    auto at = Position(_values, id);
    if (at != _values.end() && at->first == id) {
        _values.erase(at);
        ++_revision;
    }
}

void PropertySheet::Clear() {
    if (!_values.empty()) {
        _values.clear();
        ++_revision;
    }
}

// The pointer leads into the vector, so don't keep it across changes to the sheet.
const ShaderPropertyValue* PropertySheet::Find(int id) const {
    auto at = Position(_values, id);
    return at != _values.end() && at->first == id ? &at->second : nullptr;
}

} // namespace engine
