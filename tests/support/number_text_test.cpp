// Figures written as each language writes them.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "support/NumberText.h"

namespace {

// The flag picks the separator: true gives the English comma, false the Spanish point. The minus
// sign is not counted as a digit, so -5000 becomes "-5.000". The smallest int64_t is included
// because its positive value does not fit the type.
TEST(NumberText, ThousandsAreGroupedWithAPointInSpanishAndACommaInEnglish) {
    struct Case {
        int64_t value;
        const char* spanish;
        const char* english;
    };
    const Case cases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {1000, "1.000", "1,000"},
        {100000, "100.000", "100,000"},
        {1234567, "1.234.567", "1,234,567"},
        {-5000, "-5.000", "-5,000"},
        {std::numeric_limits<int64_t>::min(), "-9.223.372.036.854.775.808", "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(zb::GroupedNumber(c.value, false), c.spanish);
        EXPECT_EQ(zb::GroupedNumber(c.value, true), c.english);
    }
}

}  // namespace
