#include "presentation/ui/MenuNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

namespace {

using Control = MenuNavigation::Control;

float ContentCenterY(const Control& control) {
    return control.ContentRect.y + control.ContentRect.height * 0.5f;
}

/// Vertical moves inside a scroll group follow the content order, whatever the view clamped onto its edges.
int NearestInContent(const std::vector<Control>& controls, int current, float directionY) {
    const Control& from = controls[current];
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int index = 0; index < static_cast<int>(controls.size()); ++index) {
        const Control& candidate = controls[index];
        if (index == current || candidate.ScrollGroup != from.ScrollGroup) {
            continue;
        }
        const float distance = directionY * (ContentCenterY(candidate) - ContentCenterY(from));
        if (distance > 1.0f && distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

bool NearlyEqual(float a, float b) {
    return std::abs(a - b) <= 1e-6f * std::max(std::abs(a), std::abs(b));
}

} // namespace

int MenuNavigation::FindNeighbor(const std::vector<Control>& controls, int current, engine::Vector2 direction) {
    if (current < 0 || current >= static_cast<int>(controls.size())) {
        return current;
    }
    const Control& from = controls[current];
    if (direction.y != 0.0f && !from.ScrollGroup.empty()) {
        const int inContent = NearestInContent(controls, current, direction.y);
        if (inContent >= 0) {
            return inContent;
        }
    }

    // Straight ahead is cheap; sideways drift costs far more on a horizontal move than on a vertical one.
    const engine::Vector2 origin = from.Rect.Center();
    const float sideWeight = direction.x != 0.0f ? 3.0f : 0.35f;
    int best = -1;
    float bestScore = std::numeric_limits<float>::infinity();
    for (int index = 0; index < static_cast<int>(controls.size()); ++index) {
        if (index == current) {
            continue;
        }
        const Control& candidate = controls[index];
        const engine::Vector2 offset = candidate.Rect.Center() - origin;
        const float forward = direction.x * offset.x + direction.y * offset.y;
        if (forward <= 1.0f) {
            continue;
        }
        const float side = std::abs(direction.y * offset.x - direction.x * offset.y);
        const float score = forward + sideWeight * side + 0.1f * glm::length(offset);
        // Controls clamped onto a scroll view's top edge tie; moving up takes the one nearest above in the content.
        const bool upwardTie = best >= 0 && NearlyEqual(score, bestScore) && direction.y < 0.0f &&
                               candidate.ScrollGroup == controls[best].ScrollGroup &&
                               candidate.ContentRect.y > controls[best].ContentRect.y;
        if (score < bestScore || upwardTie) {
            best = index;
            bestScore = score;
        }
    }
    return best >= 0 ? best : current;
}

} // namespace velmora
