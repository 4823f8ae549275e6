/*
 * Compares the box, tick by tick, with a model that knows how many dot columns of the looping
 * caption have come in at the right edge, six to a character. No effect is set, so a caption on an
 * attached box scrolls; the tests then vary amount, notice, colour or interval and check which
 * column comes next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SignFixture.h"

using automation::Variant;
using namespace signmodel;

namespace {

using Scroll = SignTest;

// The scroll edge, where the newest dot column comes in, and the dot phase
// of each border; the window spans the whole inside.
struct Geometry {
  Border border;
  int edge, phase;
};
// The phase is the edge modulo 3 (343 and 340 give 1, 338 gives 2), which keeps incoming columns
// on the dots of the blank grid.
constexpr Geometry kBorderless{Border::None, 343, 1};
constexpr Geometry kFlat{Border::Flat, 340, 1};
constexpr Geometry kThreeD{Border::ThreeD, 338, 2};

TEST_F(Scroll, EachStepAmountMovesTheTextOn) {
  struct Case {
    std::int16_t amount;
    Geometry geometry;
    int columnsPerTick;
  };
  // Amounts 0, 1 and 2 give 1, 2 and 3 columns; the others tried, negative or above 2, give 6, a
  // whole character. Even at one column, 24 ticks bring in four characters, so the three-letter
  // caption wraps.
  const Case cases[] = {
      {0, kBorderless, 1}, {1, kBorderless, 2}, {2, kBorderless, 3}, {3, kBorderless, 6},
      {-1, kBorderless, 6}, {0, kThreeD, 1}, {2, kFlat, 3}, {5, kThreeD, 6},
  };
  const std::string caption = "A2k";
  for (const Case& c : cases) {
    display->ScrollAmount(c.amount);
    Attach(345, c.geometry.border);
    display->Caption(caption);
    ASSERT_TRUE(scrolling());
    for (int tick = 1; tick <= 24; ++tick) {
      Tick();
      ASSERT_TRUE(Matches(*box, [&](int x, int y) {
        return ScrollPixel(caption, tick * c.columnsPerTick, c.geometry.edge, x, y, c.geometry.phase);
      }, 0, 0, inside(), 28)) << "amount " << c.amount << ", tick " << tick;
    }
  }
}

// The step amount is read when a character begins.
TEST_F(Scroll, AChangedAmountTakesEffectAtTheNextCharacter) {
  Attach();
  display->Caption("AE");
  // The amount changes after tick 2, yet "A" still finishes singly at 6; "E" then goes by twos to
  // 12 and the looping "A" to 18.
  const std::vector<int> columns = {1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 18};
  for (std::size_t tick = 0; tick < columns.size(); ++tick) {
    if (tick == 2) display->ScrollAmount(1);
    Tick();
    ASSERT_TRUE(Matches(*box, [&](int x, int y) { return ScrollPixel("AE", columns[tick], 343, x, y, 1); }, 0, 0,
                        345, 28))
        << "tick " << tick + 1;
  }
}

TEST_F(Scroll, ALoneCharacterLoopsEverySixTicksOrStopsForTheNotice) {
  for (const bool notify : {false, true}) {
    display->NotifyWhenFinished(notify);
    Attach();
    display->Caption("A");
    for (int tick = 0; tick < 6; ++tick) Tick();
    const platform::Image passed = Shown();
    Tick();
    if (notify) {
      EXPECT_FALSE(scrolling());
      EXPECT_TRUE(noticeArmed());
      EXPECT_EQ(Shown(), passed) << "the last column stays where it entered";
    } else {
      EXPECT_TRUE(scrolling());
      EXPECT_TRUE(Matches(*box, [](int x, int y) { return ScrollPixel("A", 7, 343, x, y, 1); }, 0, 0, 345, 28));
    }
  }
}

TEST_F(Scroll, RecolouringStartsOverFromTheFirstCharacter) {
  Attach();
  display->Caption("AE");
  for (int tick = 0; tick < 8; ++tick) Tick();
  display->ForeColor(0x000000FF);
  // The new colour blanks the window without waiting for a tick; grey 0xC0C0C0 becomes 0x0000C0.
  EXPECT_TRUE(Matches(*box, [](int x, int y) { return Recolour(BlankPixel(x, y, 1), 0xFF, 0); }, 0, 0, 345, 28));
  Tick();
  EXPECT_TRUE(Matches(*box, [](int x, int y) { return Recolour(ScrollPixel("AE", 1, 343, x, y, 1), 0xFF, 0); }, 0, 0,
                      345, 28));
}

TEST_F(Scroll, IntervalZeroStopsTheTicks) {
  Attach();
  display->Interval(0);
  display->Caption("A");
  const platform::Image before = Shown();
  scheduler.Advance(10000);
  EXPECT_EQ(Shown(), before);
  // A non-zero interval sets the waiting scroll going without a new caption or a Restart.
  display->Interval(5);
  scheduler.Advance(5);
  EXPECT_TRUE(Matches(*box, [](int x, int y) { return ScrollPixel("A", 1, 343, x, y, 1); }, 0, 0, 345, 28));
}

}  // namespace
