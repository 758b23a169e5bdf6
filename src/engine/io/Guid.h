#pragma once

#include <string>

namespace engine::Guid {

/// A fresh random (version 4) GUID as 32 lowercase hexadecimal digits without separators, from the operating
/// system's secure random source.
std::string NewGuid();

} // namespace engine::Guid
