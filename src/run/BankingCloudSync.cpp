#include "run/BankingCloudSync.h"

#include "run/BankingProfiles.h"
#include "run/BankingReceipt.h"

#include "engine/core/Log.h"
#include "engine/io/Guid.h"
#include "engine/io/PlayerPrefs.h"

#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <system_error>

namespace velmora {

namespace {

constexpr std::string_view CloudPrefix = "banking-v2-";

std::map<std::string, std::string>& DeviceCache() {
    static std::map<std::string, std::string> devices;
    return devices;
}

std::string FullPath(const std::filesystem::path& root) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(root, error);
    return (error ? root : full).lexically_normal().string();
}

bool IsCandidate(std::string_view name) {
    return name.starts_with(CloudPrefix) && (name.ends_with(".json") || name.ends_with(".json.bak"));
}

std::string BaseName(std::string_view name) {
    return std::string(name.ends_with(".bak") ? name.substr(0, name.size() - 4) : name);
}

// One sync, with the cloud's texts kept by name so that nothing is read twice.
class CloudMerge {
public:
    CloudMerge(LifetimeCoinStats& local, IBankingCloud& cloud, std::int32_t recoveryScore)
        : _local(local), _cloud(cloud), _recoveryScore(recoveryScore), _recoveryMet(recoveryScore < 0) {}

    BankingCloudResult Run(const std::string& deviceId) {
        std::vector<std::string> candidates;
        const std::vector<std::string> names = _cloud.Files();
        _listed.insert(names.begin(), names.end());
        std::copy_if(names.begin(), names.end(), std::back_inserter(candidates), IsCandidate);
        if (candidates.size() > BankingCloudSync::MaximumFiles) {
            return BankingCloudResult::RecoveryNeeded;
        }
        std::size_t bytes = 0;
        for (const std::string& name : candidates) {
            std::optional<std::string> text = _cloud.Read(name);
            if (!text) {
                return BankingCloudResult::Unavailable;
            }
            bytes += text->size();
            if (bytes > BankingCloudSync::MaximumReadBytes) {
                return BankingCloudResult::RecoveryNeeded;
            }
            MergeCandidate(name, *text);
            _texts.emplace(name, std::move(*text));
        }
        if (!_local.Flush()) {
            return BankingCloudResult::LocalSaveFailed;
        }
        const bool unreadable = std::any_of(candidates.begin(), candidates.end(), [&](const std::string& name) {
            const std::string base = BaseName(name);
            return !_valid.contains(base) && !_valid.contains(base + ".bak");
        });
        if (_future || unreadable || !_local.UploadEligible() || !_recoveryMet) {
            return BankingCloudResult::RecoveryNeeded;
        }
        return Upload(std::string(CloudPrefix) + deviceId + ".json");
    }

private:
    void MergeCandidate(const std::string& name, const std::string& text) {
        bool future = false;
        const std::string& owner = _local.OwnerId();
        if (LifetimeCoinStats::ValidSnapshot(text, owner, future) && _local.MergeSnapshot(text)) {
            _valid.insert(name);
            std::int32_t score = -1;
            LifetimeCoinStats::SnapshotScore(text, owner, score);
            _recoveryMet = _recoveryMet || score >= _recoveryScore;
        }
        _future = _future || future;
    }

    const std::string* Text(const std::string& name) const {
        const auto found = _texts.find(name);
        return found == _texts.end() ? nullptr : &found->second;
    }

    // Keeps a cloud text that is about to be written over under its digest, unless that copy exists already.
    bool KeepAside(const std::string& name, const std::string& text) {
        const std::string aside = name + ".unreadable-" + BankingReceipt::Hash(text);
        return _listed.contains(aside) || _cloud.Write(aside, text);
    }

    BankingCloudResult Upload(const std::string& file) {
        const std::string snapshot = _local.Snapshot();
        if (snapshot.size() > BankingCloudSync::MaximumUploadBytes) {
            return BankingCloudResult::Unavailable;
        }
        const std::string backup = file + ".bak";
        if (const std::string* old = Text(backup); old != nullptr && !_valid.contains(backup)) {
            if (!KeepAside(backup, *old) || !_cloud.Write(backup, snapshot)) {
                return BankingCloudResult::Unavailable;
            }
        }
        const std::string* old = Text(file);
        if (old != nullptr && *old == snapshot) {
            return BankingCloudResult::Saved;
        }
        if (old != nullptr) {
            const bool kept = _valid.contains(file) ? _cloud.Write(backup, *old) : KeepAside(file, *old);
            if (!kept) {
                return BankingCloudResult::Unavailable;
            }
        }
        return _cloud.Write(file, snapshot) ? BankingCloudResult::Saved : BankingCloudResult::Unavailable;
    }

    LifetimeCoinStats& _local;
    IBankingCloud& _cloud;
    std::int32_t _recoveryScore;
    bool _recoveryMet;
    bool _future = false;
    std::set<std::string> _listed;
    std::set<std::string> _valid;
    std::map<std::string, std::string> _texts;
};

} // namespace

bool BankingCloudSync::IsDeviceId(std::string_view id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

std::string BankingCloudSync::DeviceId(const std::filesystem::path& root) {
    const std::string full = FullPath(root);
    auto& cache = DeviceCache();
    if (const auto found = cache.find(full); found != cache.end()) {
        return found->second;
    }
    const std::string key = "Banking.Device." + BankingReceipt::Hash(full);
    std::string device = engine::PlayerPrefs::GetString(key);
    if (!IsDeviceId(device)) {
        device = engine::Guid::NewGuid();
        engine::PlayerPrefs::SetString(key, device);
        if (!engine::PlayerPrefs::Save()) {
            engine::Log::Warning("Banking installation identity could not be saved; local recovery files remain "
                                 "usable: the preferences could not be written");
        }
    }
    cache.emplace(full, device);
    return device;
}

BankingCloudResult BankingCloudSync::Sync(LifetimeCoinStats& local, IBankingCloud& cloud, const std::string& deviceId,
                                          std::int32_t recoveryScore) {
    if (!BankingProfiles::ValidOwner(local.OwnerId()) || !IsDeviceId(deviceId) || !cloud.Enabled()) {
        return BankingCloudResult::Unavailable;
    }
    try {
        return CloudMerge(local, cloud, recoveryScore).Run(deviceId);
    } catch (const std::exception& error) {
        // The cloud store is another layer's code; whatever it throws, the sync simply waits for the next try.
        engine::Log::Warning(std::string("Banking cloud sync failed: ") + error.what());
        return BankingCloudResult::Unavailable;
    }
}

} // namespace velmora
