#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Facts about the machine the game runs on.
class SystemInfo {
public:
    SystemInfo() = delete;

    /// The processor's name ("model name" of /proc/cpuinfo), or "Unknown processor" when it cannot be read.
    static std::string ProcessorName();
    /// The "model name" value of the first processor in the text of a cpuinfo file; empty when it has none.
    static std::string ProcessorNameFrom(std::string_view cpuinfo);
};

} // namespace engine
