#include "coins/CoinFieldManager.h"

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

} // namespace

int CoinFieldManager::ExtractGranular(const engine::Vector3& point, float radius, int maximum,
                                      std::vector<GranularCoinPose>& feedback, bool surfaceOnly, float minimumWorldY,
                                      std::optional<engine::Vector3> rangeOrigin, float maximumRange) {
    GranularCoinPile* pile = Granular();
    if (pile == nullptr) {
        feedback.clear();
        return 0;
    }
    const float reach = std::max(radius, pile->MinimumPickupRadius());
    return Changed(
        pile->Extract(point, reach, maximum, feedback, surfaceOnly, minimumWorldY, rangeOrigin, maximumRange));
}

int CoinFieldManager::ExtractGranularRay(const engine::Ray& ray, float reach, float radius, int maximum,
                                         std::vector<GranularCoinPose>& feedback, bool cone) {
    GranularCoinPile* pile = Granular();
    if (pile == nullptr) {
        feedback.clear();
        return 0;
    }
    return Changed(pile->ExtractRay(ray, reach, radius, maximum, feedback, cone));
}

int CoinFieldManager::ExtractWallCoins(const engine::Vector3& intake, float floorY, float ceilingY, int maximum,
                                       std::vector<GranularCoinPose>& feedback) {
    GranularCoinPile* pile = Granular();
    if (pile == nullptr) {
        feedback.clear();
        return 0;
    }
    return Changed(pile->ExtractWallCoins(intake, floorY, ceilingY, maximum, feedback));
}

int CoinFieldManager::ExtractExposedGranular(const engine::Ray& ray, float reach,
                                             std::vector<GranularCoinPose>& feedback) {
    GranularCoinPile* pile = Granular();
    if (pile == nullptr) {
        feedback.clear();
        return 0;
    }
    return Changed(pile->ExtractExposedFromRay(ray, reach, feedback));
}

int CoinFieldManager::ExtractExposedGranularNearPoint(const engine::Transform& player, const engine::Vector3& eye,
                                                      float reach, const engine::Vector3& focus, float radius,
                                                      std::vector<GranularCoinPose>& feedback) {
    GranularCoinPile* pile = Granular();
    if (pile == nullptr) {
        feedback.clear();
        return 0;
    }
    const float reachOfFocus = std::max(radius, pile->MinimumPickupRadius());
    return Changed(pile->ExtractExposedNearPoint(player, eye, reach, focus, reachOfFocus, feedback));
}

CoinRemovalResult CoinFieldManager::RemoveSphere(const engine::Vector3& worldCenter, float radius, int strength,
                                                 int maximumCoins) {
    Initialize();
    if (UsesGranularPile()) {
        const int removed = ExtractGranular(worldCenter, radius, std::min(strength, maximumCoins), _granularFeedback,
                                            false, -Infinity, std::nullopt, Infinity);
        return {removed, 1, worldCenter};
    }
    const CoinRemovalResult result = _heightfield.RemoveSphere(Frame(), worldCenter, radius, strength, maximumCoins);
    Changed(result.Coins);
    return result;
}

int CoinFieldManager::RemoveSingleCoin(int x, int z) {
    Initialize();
    if (GranularCoinPile* pile = Granular()) {
        GranularPileModel* model = pile->Model();
        if (model == nullptr || x < 0 || x >= model->Size() || z < 0 || z >= model->Size()) {
            return 0;
        }
        GranularCoinPose coin;
        if (!model->ExtractTop(x + z * model->Size(), coin)) {
            return 0;
        }
        RefreshPile(*pile);
        return Changed(1);
    }
    return Changed(_heightfield.RemoveSingleCoin(x, z));
}

bool CoinFieldManager::ReleaseFinalCoin() {
    if (TotalRemaining() != 1) {
        return false;
    }
    if (GranularCoinPile* pile = Granular()) {
        if (_finalCoinRelease == nullptr || !_finalCoinRelease->ReleaseFromPile(pile)) {
            return false;
        }
    } else {
        if (!_heightfield.ReleaseFinalCoin()) {
            return false;
        }
        UploadSurface(true);
    }
    _fieldChanged.Raise();
    return true;
}

} // namespace velmora
