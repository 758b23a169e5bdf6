/*
 * Supplies the one out-of-line method of the Steam-less client.
 */
#include "online/client/NoSteamClient.h"

namespace velmora {

// The kind and the message are fixed, so repeated calls give the same answer.
SteamStartResult NoSteamClient::Start() {
    return SteamStartResult{SteamStartKind::Unavailable, "this build has no Steam client library."};
}

} // namespace velmora
