/*
 * Finds and caches small Steam avatars as textures, and keeps shown player names current. One map
 * leads from user to image handle and a second from handle to texture, so GetAvatar can answer
 * repeat calls without asking Steam again. An image that is not ready yields null, and
 * OnPersonaChanged reads it again when Steam reports a change.
 */
#include "online/SteamService.h"

#include <cstring>
#include <vector>

namespace velmora {
namespace {

constexpr std::size_t AvatarCacheLimit = 256;
constexpr std::uint32_t LargestAvatar = 256;

} // namespace

std::shared_ptr<engine::Texture2D> SteamService::GetAvatar(std::uint64_t userId) {
    if (userId == 0 || !_initialized) {
        return nullptr;
    }
    auto found = _avatarHandles.find(userId);
    if (found == _avatarHandles.end()) {
        // Both maps are emptied together at 256 entries, so no user keeps a handle whose texture
        // was dropped.
        if (_avatarHandles.size() >= AvatarCacheLimit || _avatarImages.size() >= AvatarCacheLimit) {
            ClearAvatarCache();
        }
        // Recording the user even without an image stops later calls from repeating the request,
        // and lets OnPersonaChanged recognise the user.
        _avatarHandles[userId] = 0;
        _client->RequestUserInformation(userId, false);
        ReadAvatar(userId);
        found = _avatarHandles.find(userId);
    }
    if (found->second <= 0) {
        return nullptr;
    }
    const auto image = _avatarImages.find(found->second);
    return image == _avatarImages.end() ? nullptr : image->second;
}

void SteamService::ReadAvatar(std::uint64_t user) {
    const std::int32_t handle = user == _userId ? _client->MediumAvatar(user) : _client->SmallAvatar(user);
    _avatarHandles[user] = handle;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // A handle already in the image map is not read again, so users with the same handle share one
    // texture.
    if (handle <= 0 || _avatarImages.contains(handle) || !_client->ImageSize(handle, width, height)) {
        return;
    }
    if (width < 1 || width > LargestAvatar || height < 1 || height > LargestAvatar) {
        return;
    }
    // Four bytes per pixel: a 64 by 64 image has rows of 256 bytes and 16384 bytes in all.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> rgba(rowBytes * height);
    if (!_client->ImageRgba(handle, rgba)) {
        return;
    }
    // The client's first row is the top of the image; the texture's first row is its bottom.
    std::vector<std::byte> flipped(rgba.size());
    // With a height of 64, texture row 0 takes source row 63 and texture row 63 takes source row
    // 0.
    for (std::uint32_t row = 0; row < height; ++row) {
        std::memcpy(flipped.data() + row * rowBytes, rgba.data() + (height - 1 - row) * rowBytes, rowBytes);
    }
    auto texture = std::make_shared<engine::Texture2D>(static_cast<int>(width), static_cast<int>(height),
                                                       engine::TextureFormat::RGBA32, false);
    texture->SetName("Steam avatar");
    texture->SetFilterMode(engine::FilterMode::Bilinear);
    texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    texture->SetPixelData(std::span<const std::byte>(flipped));
    texture->Apply(false);
    _avatarImages[handle] = std::move(texture);
}

void SteamService::ClearAvatarCache() {
    _avatarImages.clear();
    _avatarHandles.clear();
}

void SteamService::OnPersonaChanged(std::uint64_t user) {
    if (user == _userId) {
        _playerName = _client->PersonaName();
    }
    // Users without an entry in the handle map are skipped, so a change starts no image read for
    // people never asked about.
    if (!_avatarHandles.contains(user)) {
        return;
    }
    ReadAvatar(user);
    RenameEntries(user, _client->FriendPersonaName(user));
}

void SteamService::RenameEntries(std::uint64_t user, const std::string& name) {
    for (const auto* list : {&_global, &_friends}) {
        for (const std::shared_ptr<SpeedrunEntry>& entry : *list) {
            if (entry->SteamId == user) {
                entry->Name = name;
            }
        }
    }
    // The own row can be an object outside both lists, so it is renamed separately.
    if (_ownEntry && _ownEntry->SteamId == user) {
        _ownEntry->Name = name;
    }
}

} // namespace velmora
