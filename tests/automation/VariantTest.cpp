/*
 * Pins down how a Variant converts to integers, singles, longs, text, booleans and objects, and
 * how the rounding helpers behave. A conversion either yields a value or raises a numbered error,
 * which ErrorOf hands back, with 0 meaning that nothing was raised.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "automation/AutomationError.h"
#include "automation/Rounding.h"
#include "automation/Variant.h"
#include "tests/support/ErrorOf.h"

using automation::AutomationError;
using automation::Variant;

namespace {

using test_support::ErrorOf;

struct IntegerCase {
  const char* name;
  Variant value;
  std::int16_t expected;  // when error == 0
  std::int32_t error;
};

TEST(Variant, ConvertsToIntegerLikeTheRunTime) {
  // Text is parsed whole and then rounded like a number, so "3.5" gives 4 but "12abc" raises 13.
  // Values outside 16 bits raise 6 instead of wrapping: 32768 is one too many. An empty Variant
  // counts as 0, while null, an object and a missing argument each raise.
  const IntegerCase cases[] = {
      {"half down to even", Variant(10.5), 10, 0},
      {"half up to even", Variant(11.5), 12, 0},
      {"negative half", Variant(-2.5), -2, 0},
      {"8.25 points", Variant(8.25f), 8, 0},
      {"true is -1", Variant(true), -1, 0},
      {"numeric text", Variant(" 42 "), 42, 0},
      {"real text", Variant("3.5"), 4, 0},
      {"empty is 0", Variant(), 0, 0},
      {"too large", Variant(32768.0), 0, 6},
      {"long too large", Variant(std::int32_t{40000}), 0, 6},
      {"not a number", Variant("12abc"), 0, 13},
      {"empty text", Variant(""), 0, 13},
      {"null", Variant::Null(), 0, 94},
      {"object", Variant::Nothing(), 0, 13},
      {"missing", Variant::Missing(), 0, 449},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::int16_t result = 0;
    EXPECT_EQ(ErrorOf([&] { result = c.value.ToInteger(); }), c.error);
    // After an expected error the result still holds its initial 0, which says nothing about the
    // conversion.
    if (c.error == 0) {
      EXPECT_EQ(result, c.expected);
    }
  }
}

TEST(Variant, SinglesKeepTheirWholeRange) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  EXPECT_EQ(Variant(kLargest).ToSingle(), kLargest);
  EXPECT_EQ(Variant(-kLargest).ToSingle(), -kLargest);
  EXPECT_EQ(Variant(static_cast<double>(kLargest)).ToSingle(), kLargest);
  // 3.5e38 fits a double but lies above the largest single, about 3.4028e38, so it raises 6
  // instead of turning into infinity.
  EXPECT_EQ(ErrorOf([] { (void)Variant(3.5e38).ToSingle(); }), 6);
  EXPECT_EQ(ErrorOf([] { (void)Variant("-1e39").ToSingle(); }), 6);
}

TEST(Variant, ConvertsBetweenTextBooleansAndLongs) {
  EXPECT_EQ(Variant(true).ToString(), "True");
  EXPECT_EQ(Variant(std::int16_t{-7}).ToString(), "-7");
  EXPECT_EQ(Variant(2940.0f).ToString(), "2940");
  EXPECT_EQ(Variant(8.25).ToString(), "8.25");
  EXPECT_EQ(Variant(4275.5f).ToString(), "4275.5");
  EXPECT_EQ(Variant(0.1 + 0.2).ToString(), "0.3") << "fifteen significant digits";
  EXPECT_EQ(Variant(1e20).ToString(), "1E+20");
  EXPECT_TRUE(Variant("true").ToBool());
  EXPECT_FALSE(Variant(std::int32_t{0}).ToBool());
  EXPECT_TRUE(Variant(std::int32_t{5}).ToBool());
  // The fraction rounds away before it can overflow: 2147483647.4 becomes the largest Long, while
  // 2147483648 is one past it.
  EXPECT_EQ(Variant(2147483647.4).ToLong(), 2147483647);
  EXPECT_EQ(ErrorOf([] { (void)Variant(2147483648.0).ToLong(); }), 6);
  EXPECT_EQ(ErrorOf([] { (void)Variant("yes").ToBool(); }), 13);
  EXPECT_EQ(ErrorOf([] { (void)Variant::Null().ToString(); }), 94);
  EXPECT_EQ(ErrorOf([] { (void)Variant(1.0).ToObject(); }), 13);
}

TEST(Rounding, HalvesGoToTheEvenNeighbourAndDivisionTruncates) {
  EXPECT_EQ(automation::ToInteger(0.5), 0);
  EXPECT_EQ(automation::ToInteger(1.5), 2);
  EXPECT_EQ(automation::ToLong(93.87), 94);
  // -7 / 2 is -3.5, and cutting towards zero gives -3 where rounding down would give -4. A zero
  // divisor raises 11.
  EXPECT_EQ(automation::IntDiv(-7, 2), -3);
  EXPECT_EQ(automation::IntDiv(43, 2), 21);
  EXPECT_EQ(ErrorOf([] { (void)automation::IntDiv(1, 0); }), 11);
}

}  // namespace
