#pragma once

#include <string>
#include <string_view>

namespace velmora {

/// Translation of the English texts that the save slots show ("Slot ", "Empty slot", ...). The localization service
/// implements it and registers it with `SaveServices`; without one the English text is shown.
class ISaveTexts {
public:
    virtual ~ISaveTexts() = default;

    /// The translation of `english` into the current language, or `english` itself when there is none.
    virtual std::string Text(std::string_view english) const = 0;
};

} // namespace velmora
