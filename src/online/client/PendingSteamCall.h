#pragma once

#include "online/client/ISteamClient.h"

#include <utility>

namespace velmora {

/// One awaited call result of a kind: setting a new call drops the one awaited before, and the handler runs at most
/// once, inside the client's callback pump. Cancelled when destroyed, so a result never reaches a gone owner.
template <class Result> class PendingSteamCall {
public:
    using Handler = ISteamClient::Handler<Result>;

    explicit PendingSteamCall(ISteamClient& client) : _client(&client) {}
    ~PendingSteamCall() { Cancel(); }
    PendingSteamCall(const PendingSteamCall&) = delete;
    PendingSteamCall& operator=(const PendingSteamCall&) = delete;

    /// Awaits `call` with `handler`; false (and nothing awaited) for a refused call.
    bool Set(SteamCall call, Handler handler) {
        Cancel();
        if (call == 0) {
            return false;
        }
        _call = call;
        _client->Await(call, [this, call, handler = std::move(handler)](const Result& result, bool failed) {
            if (_call == call) {
                _call = 0;
                handler(result, failed);
            }
        });
        return true;
    }

    /// Stops awaiting the current call, if any.
    void Cancel() {
        if (_call != 0) {
            _client->Cancel(std::exchange(_call, 0));
        }
    }

private:
    ISteamClient* _client;
    SteamCall _call = 0;
};

} // namespace velmora
