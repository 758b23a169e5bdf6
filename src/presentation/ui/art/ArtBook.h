#pragma once

#include "presentation/ui/art/ComicArt.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace velmora {

/// A set of square pictures painted on demand, one drawing per key, each on a fresh comic canvas of one size and
/// outline width.
template <class Key> class ArtBook {
public:
    using Drawing = std::function<void(ComicArt&)>;

    ArtBook(int size, float outline, std::map<Key, Drawing> drawings)
        : _size(size), _outline(outline), _drawings(std::move(drawings)) {}

    /// The keys that have a drawing, in order.
    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        for (const auto& [key, drawing] : _drawings) {
            keys.push_back(key);
        }
        return keys;
    }

    /// The picture of `key`; null for a key without a drawing.
    std::shared_ptr<engine::Texture2D> Paint(const Key& key) const {
        const auto found = _drawings.find(key);
        if (found == _drawings.end()) {
            return nullptr;
        }
        ComicArt art(_size, _size, _outline);
        found->second(art);
        return art.Texture();
    }

private:
    int _size;
    float _outline;
    std::map<Key, Drawing> _drawings;
};

} // namespace velmora
