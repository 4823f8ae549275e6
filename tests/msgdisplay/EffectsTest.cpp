#include <gtest/gtest.h>

#include <algorithm>

#include "SignFixture.h"

using namespace signmodel;

namespace {

using Effects = SignTest;

// "AE" on a 345-pixel box: the static display puts it at 154 (152 inside a
// 3-D border); the work picture, borderless, always has it at 154.
const std::string kCaption = "AE";
constexpr int kLeft = 154;

PixelModel StaticModel(int left = kLeft, int phase = 1) {
  return [=](int x, int y) { return StaticPixel(kCaption, left, x, y, phase); };
}
PixelModel BlankModel(int phase = 1) {
  return [=](int x, int y) { return BlankPixel(x, y, phase); };
}

// Runs an effect on a caption from a blank display (or, for those that act
// on what is shown, on the static caption).
void Start(msgdisplay::CElectronicDisplay& display, std::int16_t effect) {
  const bool atOnce = (effect >= 10 && effect <= 17) || (effect >= 26 && effect <= 33);
  display.Effect(atOnce ? 1 : effect);
  display.Caption(kCaption);
  if (atOnce) display.Effect(effect);
}

TEST_F(Effects, MoveInFromTopDrawsOneMoreDotRowPerStep) {
  Attach();
  display->Effect(3);
  display->Caption(kCaption);
  EXPECT_EQ(display->Interval(), 100);
  for (int s = 1; s <= 8; ++s) {
    Tick();
    ASSERT_TRUE(Matches(*box, [&](int x, int y) {
      return y < 3 * s ? StaticPixel(kCaption, kLeft, x, y + 24 - 3 * s, 1) : BlankPixel(x, y, 1);
    }, 0, 0, 345, 28)) << "step " << s;
  }
  const platform::Image last = Shown();
  Tick();
  EXPECT_EQ(Shown(), last) << "step 9 draws nothing";
  EXPECT_FALSE(scrolling());
  EXPECT_EQ(display->Interval(), 1);
}

// N = 115, L = 163, o = 2: steps 1 to 60 copy the work picture from x = 165
// to x = 342, 339, ..., 165; step 61 finishes.
TEST_F(Effects, MoveInFromRightSlidesAOneDotColumnPerStep) {
  Attach();
  display->Effect(5);
  display->Caption("A");
  for (int s = 1; s <= 60; ++s) {
    Tick();
    const int at = 345 - 3 * s;
    ASSERT_TRUE(Matches(*box, [&](int x, int y) {
      return x < at ? BlankPixel(x, y, 1) : StaticPixel("A", 163, 165 + x - at, y, 1);
    }, 0, 0, 345, 27)) << "step " << s;
  }
  EXPECT_TRUE(scrolling());
  Tick();
  EXPECT_FALSE(scrolling());
  EXPECT_TRUE(Matches(*box, [](int x, int y) { return StaticPixel("A", 163, x, y, 1); }, 0, 0, 345, 27));
}

TEST_F(Effects, MoveOutRightTakes39StepsOn115Columns) {
  Attach();
  Start(*display, 13);
  for (int s = 1; s <= 39; ++s) {
    Tick();
    ASSERT_TRUE(Matches(*box, [&](int x, int y) {
      return x < 9 * s ? BlankPixel(x, y, 1) : StaticPixel(kCaption, kLeft, x - 9 * s, y, 1);
    }, 0, 0, 345, 27)) << "step " << s;
  }
  Tick();
  EXPECT_FALSE(scrolling());
}

// The first step of a move out shifts what is shown by a dot row (and two
// dot columns sideways); the edge it uncovers keeps what it had, except for
// the blank strip the sideways moves lay at the edge they leave.
TEST_F(Effects, MoveOutFirstStepShiftsTheShownPicture) {
  struct Case {
    std::int16_t effect;
    int dx, dy;       // where a shown pixel goes
    int stripLeft;    // the blank strip, -1 for none
  };
  const Case cases[] = {
      {10, -6, -3, 340}, {11, 0, -3, -1}, {12, 6, -3, 340}, {14, 6, 3, 0}, {15, 0, 3, -1}, {16, -6, 3, 0},
  };
  for (const Case& c : cases) {
    Attach();
    Start(*display, c.effect);
    Tick();
    const PixelModel before = StaticModel();
    EXPECT_TRUE(Matches(*box, [&](int x, int y) {
      if (c.stripLeft >= 0 && x >= c.stripLeft && x < c.stripLeft + 6) return BlankPixel(x, y, 1);
      const int fromX = x - c.dx, fromY = y - c.dy;
      const bool moved = y >= std::max(0, c.dy) && y < std::max(0, c.dy) + 24 && x >= std::max(0, c.dx) &&
                         fromX >= 0 && fromX < 345 && fromY >= 0 && fromY < 28;
      return moved ? before(fromX, fromY) : before(x, y);
    }, 0, 0, 345, 28)) << "effect " << c.effect;
  }
}

TEST_F(Effects, WipeCentreRowsOutwardRevealsInFourSteps) {
  Attach();
  display->Effect(24);
  display->Caption(kCaption);
  for (int s = 1; s <= 4; ++s) {
    Tick();
    ASSERT_TRUE(Matches(*box, [&](int x, int y) {
      const bool revealed = (y >= 15 - 3 * s && y < 15) || (y >= 12 && y < 12 + 3 * s);
      return revealed ? StaticPixel(kCaption, kLeft, x, y, 1) : BlankPixel(x, y, 1);
    }, 0, 0, 345, 27)) << "step " << s;
  }
  Tick();
  EXPECT_FALSE(scrolling());
}

// Each timed effect's pace, counted at the scroll timer's event on the
// manual clock: the first step comes exactly one interval after the start,
// not a millisecond earlier, and the next one a further interval on.
TEST_F(Effects, EachEffectStepsAtItsOwnInterval) {
  struct Case {
    std::int16_t effect;
    int interval;  // ms
  };
  const Case cases[] = {
      {2, 100},  {3, 100},  {4, 100},  {5, 1},    {6, 100},  {7, 100},  {8, 100},  {9, 1},   {10, 100},
      {11, 100}, {12, 100}, {13, 1},   {14, 100}, {15, 100}, {16, 100}, {17, 1},   {18, 100}, {19, 1},
      {20, 100}, {21, 1},   {22, 125}, {23, 1},   {24, 125}, {25, 1},   {26, 100}, {27, 1},  {28, 100},
      {29, 1},   {30, 125}, {31, 1},   {32, 125}, {33, 1},   {34, 500},
  };
  Attach();
  int ticks = 0;
  auto step = hidden().timScroll->onTimer;
  hidden().timScroll->onTimer = [&] {
    ++ticks;
    step();
  };
  for (const Case& c : cases) {
    Start(*display, c.effect);
    ticks = 0;
    scheduler.Advance(c.interval - 1);
    EXPECT_EQ(ticks, 0) << "effect " << c.effect << " a millisecond early";
    scheduler.Advance(1);
    EXPECT_EQ(ticks, 1) << "effect " << c.effect;
    scheduler.Advance(c.interval);
    EXPECT_EQ(ticks, 2) << "effect " << c.effect;
    TicksUntilStopped();
  }
}

// How every timed effect ends, and after how many ticks, from the static
// caption or a blank display: each shows the static display or blank cells.
TEST_F(Effects, EveryEffectEndsInItsFinalPicture) {
  struct Case {
    std::int16_t effect;
    int ticks;   // borderless
    bool shows;  // ends on the caption, else on blank cells
  };
  const Case cases[] = {
      {2, 9, true},   {3, 9, true},   {4, 9, true},   {5, 64, true},  {6, 9, true},   {7, 9, true},
      {8, 9, true},   {9, 65, true},  {10, 9, false}, {11, 9, false}, {12, 9, false}, {13, 40, false},
      {14, 9, false}, {15, 9, false}, {16, 9, false}, {17, 40, false}, {18, 9, true}, {19, 5, true},
      {20, 9, true},  {21, 5, true},  {22, 9, true},  {23, 4, true},  {24, 5, true},  {25, 3, true},
      {26, 9, false}, {27, 21, false}, {28, 9, false}, {29, 20, false}, {30, 9, false}, {31, 21, false},
      {32, 5, false}, {33, 20, false},
  };
  struct Layout {
    Border border;
    int left, phase;
  };
  for (const Layout g : {Layout{Border::None, 154, 1}, Layout{Border::Flat, 154, 1}, Layout{Border::ThreeD, 152, 2}}) {
    for (const Case& c : cases) {
      Attach(345, g.border);
      Start(*display, c.effect);
      const int ticks = TicksUntilStopped(1000);
      if (g.border == Border::None) {
        EXPECT_EQ(ticks, c.ticks) << "effect " << c.effect;
      }
      // With a 3-D border the reveal from the middle ends one dot column right.
      const int left = c.effect == 25 && g.border == Border::ThreeD ? g.left + 3 : g.left;
      EXPECT_TRUE(Matches(*box, c.shows ? StaticModel(left, g.phase) : BlankModel(g.phase), 0, 0, inside(), 27))
          << "effect " << c.effect << " border " << static_cast<int>(g.border);
      EXPECT_EQ(display->Interval(), 1);
    }
  }
}

TEST_F(Effects, FlashingShowsTheCaptionFlashCountTimes) {
  Attach();
  display->FlashCount(3);
  display->Effect(34);
  display->Caption(kCaption);
  EXPECT_EQ(display->Interval(), 500);
  for (int phase = 1; phase <= 5; ++phase) {
    Tick();
    const bool shown = phase % 2 == 1;
    ASSERT_TRUE(Matches(*box, shown ? StaticModel() : BlankModel(), 0, 0, 345, 27)) << "phase " << phase;
  }
  EXPECT_EQ(display->Effect(), 1);
  EXPECT_EQ(display->FlashCount(), 0);
  EXPECT_TRUE(scrolling());
  Tick();
  EXPECT_FALSE(scrolling());
  EXPECT_TRUE(Matches(*box, StaticModel(), 0, 0, 345, 27));

  // The phase carries over: the next run starts hidden and still ends shown.
  display->FlashCount(0);
  display->Effect(34);
  display->Caption(kCaption);
  Tick();
  EXPECT_TRUE(Matches(*box, BlankModel(), 0, 0, 345, 27));
  Tick();
  EXPECT_TRUE(Matches(*box, StaticModel(), 0, 0, 345, 27));
  EXPECT_EQ(display->Effect(), 1);
}

// A timed effect runs on its own interval and gives the client's back when it
// ends, even after the client tried a negative one (which the timer refused).
TEST_F(Effects, IntervalReadsTheEffectsOwnWhileItRuns) {
  Attach();
  display->Interval(50);
  display->Effect(2);
  display->Caption(kCaption);
  EXPECT_EQ(display->Interval(), 100);
  TicksUntilStopped();
  EXPECT_EQ(display->Interval(), 50);

  EXPECT_EQ(ErrorOf([&] { display->Interval(-5); }).number, 380);
  display->NotifyWhenFinished(true);
  display->Caption(kCaption);
  EXPECT_EQ(TicksUntilStopped(), 9);
  EXPECT_EQ(display->Interval(), 50);
  EXPECT_TRUE(noticeArmed());
}

// Flashing ends on a shown phase rather than through the end of a step
// routine; once its timers stop, a scroll after it still runs at the client's pace.
TEST_F(Effects, FlashingGivesTheClientsIntervalBack) {
  for (const bool notify : {false, true}) {
    Attach();
    display->Interval(50);
    display->NotifyWhenFinished(notify);
    display->FlashCount(1);
    display->Effect(34);
    display->Caption(kCaption);
    TicksUntilStopped();
    EXPECT_EQ(display->Interval(), 50) << "notice " << notify;
    EXPECT_EQ(noticeArmed(), notify);
  }
}

// With the timers stopped a client can play an eight-step effect by hand.
TEST_F(Effects, AnimateByHandPlaysAnEffect) {
  Attach();
  display->Effect(18);
  display->Caption(kCaption);
  display->Shutdown();
  for (std::int16_t s = 1; s <= 9; ++s) display->Animate(s);
  EXPECT_TRUE(Matches(*box, StaticModel(), 0, 0, 345, 27));
  EXPECT_FALSE(scrolling());
}

}  // namespace
