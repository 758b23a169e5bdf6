#pragma once

namespace velmora {

/// The Steam service as the run state sees it: whether its overlay is shown. The online layer implements it and
/// registers it with `RunServices` while the service exists; without Steam no overlay can be open.
class ISteamOverlay {
public:
    virtual ~ISteamOverlay() = default;

    /// True while the Steam overlay is shown.
    virtual bool OverlayOpen() const = 0;
};

} // namespace velmora
