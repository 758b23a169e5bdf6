#pragma once

#include <string>
#include <string_view>

namespace velmora {

/// Numbers shown to the player in the interface language's convention. The game formats numbers in the invariant
/// culture ("1,234.5"); these functions rewrite the separators of such a text for the current language: German
/// "1.234,5", Russian "1 234,5" (a no-break space groups the digits), English and Simplified Chinese unchanged.
/// Only a full stop or comma standing between two digits is a separator, so words and sentence ends keep their
/// marks. Texts whose format a design fixes as invariant (ids, versions, skill descriptions) do not come here.
class LocalizedNumbers {
public:
    /// `invariant` (a number, or a text whose only full stops and commas between digits belong to numbers) with the
    /// current language's separators.
    static std::string Localize(std::string_view invariant);
    /// The same rewrite for the language with id `languageId` ("en", "de", "ru", "zh-Hans"; others as English).
    static std::string Localize(std::string_view invariant, std::string_view languageId);
};

} // namespace velmora
