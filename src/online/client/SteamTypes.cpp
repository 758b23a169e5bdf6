/*
 * Turns a numeric Steam result code into text for messages, using a small table indexed by the
 * code and a numbered text for whatever the table does not name.
 */
#include "online/client/SteamTypes.h"

#include <array>
#include <string_view>

namespace velmora {

std::string SteamResultName(std::int32_t code) {
    // The codes the stats-stored notice reports in practice.
    static constexpr std::array<std::string_view, 11> Names{"None",
                                                            "OK",
                                                            "Fail",
                                                            "NoConnection",
                                                            "",
                                                            "InvalidPassword",
                                                            "LoggedInElsewhere",
                                                            "InvalidProtocolVer",
                                                            "InvalidParam",
                                                            "FileNotFound",
                                                            "Busy"};
    // Both bounds are tested before the table is indexed, since a negative or large code would
    // read outside it. A slot without a name also falls through to the numbered form.
    if (code >= 0 && code < static_cast<std::int32_t>(Names.size()) && !Names[code].empty()) {
        return std::string(Names[code]);
    }
    // Keeps the raw number visible: code 11 is one past the table and gives "Result 11".
    return "Result " + std::to_string(code);
}

} // namespace velmora
