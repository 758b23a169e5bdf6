#pragma once

#include <string>

namespace velmora {

/// The cargo lift as its floor panel on the heads-up display sees it: the layers it serves (0 the lowest), where
/// the car stands and which layers it may go to. The vault's lift implements it.
class ICargoElevator {
public:
    virtual ~ICargoElevator() = default;

    virtual int LayerCount() const = 0;
    /// The layer's name as the panel lists it (English, translated when drawn).
    virtual std::string GetLayerName(int layer) const = 0;
    virtual int CurrentFloor() const = 0;
    /// The run has authorised the lift to stop at the layer.
    virtual bool IsAuthorized(int layer) const = 0;
    /// The landing of the layer is dug free.
    virtual bool IsLayerAccessible(int layer) const = 0;
    /// Starts a ride to the layer.
    virtual void TravelTo(int layer) = 0;
    /// Stops a ride in progress.
    virtual void CancelTravel() = 0;
};

} // namespace velmora
