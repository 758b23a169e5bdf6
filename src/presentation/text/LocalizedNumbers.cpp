#include "presentation/text/LocalizedNumbers.h"

#include "presentation/text/GameLocalization.h"

namespace velmora {

namespace {

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string LocalizedNumbers::Localize(std::string_view invariant) {
    return Localize(invariant, GameLocalization::Language());
}

std::string LocalizedNumbers::Localize(std::string_view invariant, std::string_view languageId) {
    std::string_view group;
    std::string_view decimal = ",";
    if (languageId == "de") {
        group = ".";
    } else if (languageId == "ru") {
        group = "\u00A0";
    } else {
        return std::string(invariant);
    }
    std::string result;
    result.reserve(invariant.size() + 8);
    for (std::size_t i = 0; i < invariant.size(); ++i) {
        const char c = invariant[i];
        const bool between = (c == ',' || c == '.') && i > 0 && i + 1 < invariant.size() && Digit(invariant[i - 1]) &&
                             Digit(invariant[i + 1]);
        if (!between) {
            result += c;
        } else {
            result += c == ',' ? group : decimal;
        }
    }
    return result;
}

} // namespace velmora
