// SPDX-License-Identifier: MIT
#include "PolishCount.h"

#include <gtest/gtest.h>

namespace {

// The teens take the many form whatever their last digit; 2 to 4 in the ones the few.
TEST(PolishCount, EachNumberTakesItsForm)
{
    struct Case {
        qsizetype count;
        const char* form;
    };
    const Case cases[] = {
        {0, "porad"},    {1, "poradę"},  {2, "porady"},   {4, "porady"},    {5, "porad"},
        {11, "porad"},   {12, "porad"},  {14, "porad"},   {21, "porad"},    {22, "porady"},
        {104, "porady"}, {112, "porad"}, {1001, "porad"}, {1003, "porady"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(PolishCount::form<const char*>(c.count, "poradę", "porady", "porad"), c.form)
            << c.count;
}

} // namespace
