#include "mine/MineCoinCulling.h"

#include <cmath>

namespace velmora {

MineCoinCulling::MineCoinCulling(const engine::FrustumPlanes& planes, const engine::Vector3& eye,
                                 const engine::Vector3& forward, float projection)
    : _planes(planes), _eye(eye), _forward(forward), _projection(projection) {
    for (std::size_t i = 0; i < _planes.size(); ++i) {
        const engine::Vector3 reach = glm::abs(_planes[i].normal);
        _reach[i] = reach.x + reach.y + reach.z;
    }
}

float MineCoinCulling::Projection(int pixelHeight, float verticalFieldOfViewDegrees) {
    return static_cast<float>(pixelHeight) / (2.0f * std::tan(verticalFieldOfViewDegrees * 0.017453292f * 0.5f));
}

} // namespace velmora
