#include "presentation/text/LocalizedNumbers.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::test {
namespace {

struct NumberCase {
    const char* language;
    const char* invariant;
    const char* shown;
};

TEST(LocalizedNumbersTest, SeparatorsBetweenDigitsFollowTheLanguage) {
    const NumberCase cases[] = {
        {"en", "1,000,000", "1,000,000"},
        {"zh-Hans", "1.00×", "1.00×"},
        {"de", "1.00×", "1,00×"},
        {"de", "1,000,000", "1.000.000"},
        {"de", "Total banked: 12,345.5 coins.", "Total banked: 12.345,5 coins."},
        {"ru", "1,234.5", "1\u00A0234,5"},
        {"ru", "Banking · 2.5s", "Banking · 2,5s"},
        // Marks that do not stand between two digits belong to the words around them.
        {"de", "Pump in 3.", "Pump in 3."},
        {"de", ", 5, .5 and 7.", ", 5, .5 and 7."},
        {"fr", "1,000.5", "1,000.5"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(LocalizedNumbers::Localize(c.invariant, c.language), c.shown) << c.language << " " << c.invariant;
    }
}

} // namespace
} // namespace velmora::test
