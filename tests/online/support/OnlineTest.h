#pragma once

#include "online/SteamService.h"
#include "online/support/FakeSteamClient.h"

#include "run/GameProgressManager.h"
#include "run/GameSaveData.h"

#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

/// Each case starts on a clean engine, an empty preference store and manual clocks; `StartService` creates the
/// Steam service over a fake client that the case sets up first.
class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Creates "Steam services" over `fake` (taken over by the service) and runs one frame.
    SteamService& StartService();
    /// Destroys the live service now.
    void StopService();
    /// The fake the next `StartService` takes, for the case to set up.
    FakeSteamClient& next() { return *_next; }
    /// Replaces the next fake by a fresh one.
    FakeSteamClient& NewClient();
    /// Advances real time by `seconds` and runs one frame.
    void Step(double seconds = 0.016);
    /// Runs frames of `step` seconds until `seconds` have passed.
    void Advance(double seconds, double step = 0.25);

    /// A completed vault run of ruleset "vault-1.2" played in `seconds`, in the scene, as the live run state.
    GameProgressManager& CompletedVaultRun(double seconds = 3000.0);
    /// The signed-in account's lifetime ledger with `banked` coins in one run, on disk before the service starts.
    static void Ledger(std::int64_t banked);
    /// The save record of that completed run.
    static GameSaveData CompletedVaultSave(double seconds);

    SteamService& steam() { return *SteamService::Instance(); }
    /// The running service's fake, or before `StartService` the one it will take.
    FakeSteamClient& fake() { return _fake != nullptr ? *_fake : *_next; }

    double realTime = 0.0;
    double utcSeconds = 1800000000.0;
    /// Warnings logged since the case began.
    std::vector<std::string> warnings;

private:
    engine::Subscription _log;
    std::unique_ptr<FakeSteamClient> _next;
    FakeSteamClient* _fake = nullptr;
};

} // namespace velmora::test
