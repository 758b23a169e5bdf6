#include "engine/core/SystemInfo.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

} // namespace

std::string SystemInfo::ProcessorNameFrom(std::string_view cpuinfo) {
    while (!cpuinfo.empty()) {
        const auto end = cpuinfo.find('\n');
        const std::string_view line = cpuinfo.substr(0, end);
        cpuinfo = end == std::string_view::npos ? std::string_view{} : cpuinfo.substr(end + 1);
        const auto colon = line.find(':');
        if (colon != std::string_view::npos && Trim(line.substr(0, colon)) == "model name") {
            return std::string(Trim(line.substr(colon + 1)));
        }
    }
    return {};
}

std::string SystemInfo::ProcessorName() {
    std::ifstream file("/proc/cpuinfo");
    std::ostringstream text;
    text << file.rdbuf();
    const std::string name = ProcessorNameFrom(text.str());
    return name.empty() ? "Unknown processor" : name;
}

} // namespace engine
