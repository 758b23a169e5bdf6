#include "engine/io/Sha256.h"

#include "engine/io/HexText.h"

#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>

namespace engine::Sha256 {

std::array<std::uint8_t, 32> Digest(std::string_view bytes) {
    std::uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1 || length != 32) {
        // Only a broken OpenSSL installation fails here; a digest must never silently come out empty.
        throw std::runtime_error("SHA-256 is unavailable.");
    }
    std::array<std::uint8_t, 32> result{};
    std::copy(digest, digest + 32, result.begin());
    return result;
}

std::string Hex(std::string_view bytes) {
    const auto digest = Digest(bytes);
    return LowerHex(std::span<const std::uint8_t>(digest));
}

} // namespace engine::Sha256
