#include <gtest/gtest.h>

#include "app/ClockTexts.h"

namespace {

TEST(ClockTexts, DateAndTimeInTwoDigitParts) {
  EXPECT_EQ(app::DateText({2026, 1, 5, 0, 0, 0}), "01-05-26");
  EXPECT_EQ(app::DateText({2000, 12, 31, 0, 0, 0}), "12-31-00");
  EXPECT_EQ(app::TimeText({2026, 1, 5, 23, 59, 58}, ':'), "23:59:58");
  EXPECT_EQ(app::TimeText({2026, 1, 5, 0, 0, 7}, '.'), "00.00.07");
}

// How a locale writes a time, and the separator the clock takes from it.
TEST(ClockTexts, SeparatorFollowsTheFirstNumberOfALocaleTime) {
  struct Case {
    const char* formatted;
    char separator;
  };
  const Case cases[] = {
      {"13:24:35", ':'},
      {"13.24.35", '.'},
      {"01:24:35 PM", ':'},
      {"PM 01.24.35", '.'},
      {"13\xE6\x99\x82" "24\xE5\x88\x86" "35\xE7\xA7\x92", ':'},  // signs beyond ASCII draw nothing
      {"13 24 35", ':'},
      {"132435", ':'},
      {"", ':'},
  };
  for (const Case& c : cases) EXPECT_EQ(app::TimeSeparatorOf(c.formatted), c.separator) << c.formatted;
}

}  // namespace
