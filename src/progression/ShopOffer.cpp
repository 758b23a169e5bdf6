/*
 * Stores one offer and settles odd input at two points: a negative price at construction, a
 * missing or blank name when it is read.
 */
#include "progression/ShopOffer.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace velmora {

namespace {
// An empty string counts as blank too, since all_of holds for an empty range. The cast keeps
// negative char values out of isspace, for which they are undefined.
bool IsBlank(const std::optional<std::string>& text) {
    return !text || std::all_of(text->begin(), text->end(),
                                [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}
} // namespace

ShopOffer::ShopOffer(ItemId item, std::optional<std::string> displayName, std::optional<std::string> description,
                     std::int32_t price)
    : _item(item), _displayName(std::move(displayName)), _description(std::move(description)),
      _price(std::max(price, 0)) {}

// Delegates, so the price clamp stays in one constructor.
ShopOffer::ShopOffer(ToolId tool, std::optional<std::string> displayName, std::optional<std::string> description,
                     std::int32_t price)
    : ShopOffer(ToItemId(tool), std::move(displayName), std::move(description), price) {}

std::string ShopOffer::DisplayName() const {
    if (!IsBlank(_displayName)) {
        return *_displayName;
    }
    // Enumeration names are ASCII, so upper-casing them byte by byte is the invariant upper case.
    std::string name = ItemIdName(_item);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

} // namespace velmora
