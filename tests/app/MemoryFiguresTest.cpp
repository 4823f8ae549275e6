/*
 * Checks, by tables of cases, how a text becomes a whole number and how total and free bytes
 * become a percentage in use.
 */
#include <gtest/gtest.h>

#include "app/MemoryFigures.h"

namespace {

TEST(MemoryFigures, TextsReadBackAsTheirLeadingNumber) {
  struct Case {
    const char* text;
    std::int64_t expected;
  };
  // Reading stops at the first character that cannot continue the number, so "16,318" gives 16;
  // halves go to even, 10.5 to 10 and 11.5 to 12.
  const Case cases[] = {
      {"25273036800", 25273036800}, {"  42", 42}, {"12abc", 12}, {"abc", 0}, {"", 0},
      {"-7", -7},                   {"10.5", 10}, {"11.5", 12}, {"16,318", 16},
  };
  for (const Case& c : cases) EXPECT_EQ(app::ReadLeadingNumber(c.text), c.expected) << c.text;
}

TEST(MemoryFigures, LoadsRoundHalfToEven) {
  // Exact halves go to the even neighbour, below (12.5, 62.5) or above (37.5, 87.5).
  struct Load {
    std::int64_t total, free, percent;
  };
  // For {8, 5}, 3 of 8 are used: 37.5 becomes 38.
  const Load loads[] = {{8, 7, 12},         {8, 3, 62},  {8, 5, 38}, {8, 1, 88}, {16318464, 1000000, 94},
                        {0, 0, 0} /* no paging memory */, {25273036800, 24774828032, 2} /* beyond 32 bits */};
  for (const Load& l : loads) EXPECT_EQ(app::LoadPercent(l.total, l.free), l.percent) << l.total << " " << l.free;
}

}  // namespace
