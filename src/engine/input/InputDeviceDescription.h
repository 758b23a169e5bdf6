#pragma once

#include <string>

namespace engine {

/// What the platform tells about a device; the prompt layer reads it to tell pad families apart.
struct InputDeviceDescription {
    /// Product name ("Xbox One Controller", "PS5 Controller"); empty when unknown.
    std::string Product;
    /// Maker ("Microsoft", "Sony Interactive Entertainment", "Nintendo"); empty when unknown.
    std::string Manufacturer;
    /// The platform interface the device came through ("SDL"); empty for scripted devices.
    std::string InterfaceName;
    /// USB vendor and product ids, 0 when unknown.
    int VendorId = 0;
    int ProductId = 0;
};

} // namespace engine
