#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "SignFixture.h"

using automation::Variant;
using namespace signmodel;

namespace {

using BadInput = SignTest;

std::string Mixed(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(32 + (i * 7) % 95);
  return text;
}

// Every caption with every effect number ends (or, scrolling, keeps going)
// without a crash, an endless effect or a write outside a picture.
TEST_F(BadInput, AnyCaptionWithAnyEffectNumber) {
  const std::string captions[] = {
      "",
      "\t\n\r\x01\x1f\x7f",
      "\x80\xff\xc3\xa9 caf\xc3\xa9 \xe2\x82\xac \xe6\xbc\xa2 \xf0\x9f\x98\x80 \xc3",
      Mixed(3000),
  };
  const std::int16_t effects[] = {-32768, -1, 0,  1,  2,  5,  9,  10, 13, 17, 19,
                                  21,     23, 24, 25, 27, 29, 31, 33, 34, 35, 32767};
  for (const Border border : {Border::None, Border::ThreeD}) {
    for (const std::string& caption : captions) {
      for (const std::int16_t effect : effects) {
        display->Effect(effect);
        Attach(345, border);
        display->Caption(caption);
        const int ticks = TicksUntilStopped(effect == 0 ? 50 : 40000);
        EXPECT_LE(ticks, 32767) << "effect " << effect;
        EXPECT_EQ(display->Caption(), caption);
      }
    }
  }
}

// A caption so long that an effect would still run when the step counter
// wraps is finished at that step, in its final picture.
TEST_F(BadInput, AnEffectTooLongForTheStepCounterIsFinished) {
  const std::string caption(20000, 'M');
  for (const std::int16_t effect : {std::int16_t{9}, std::int16_t{19}}) {
    display->NotifyWhenFinished(true);
    display->Effect(effect);
    Attach();
    display->Caption(caption);
    EXPECT_EQ(TicksUntilStopped(40000), 32767) << effect;
    EXPECT_TRUE(noticeArmed());
    EXPECT_EQ(display->Interval(), 1);
    // Laid out from x = -179825; on the box that is whole cells from x = -5.
    const std::string shown(21, 'M');
    EXPECT_TRUE(Matches(*box, [&](int x, int y) { return StaticPixel(shown, -5, x, y, 1); }, 0, 0, 345, 27));
  }
}

TEST_F(BadInput, ExtremeSettingsAreTakenOrRefused) {
  Attach(3);
  display->ScrollAmount(std::numeric_limits<std::int16_t>::min());
  display->Caption("tiny box");
  EXPECT_EQ(TicksUntilStopped(20), 20);

  Attach();
  display->FlashCount(std::numeric_limits<std::int16_t>::min());
  display->Effect(34);
  display->Caption("A");
  EXPECT_EQ(TicksUntilStopped(), 2) << "shown once, then stopped";
  EXPECT_EQ(display->FlashCount(), std::numeric_limits<std::int16_t>::min());

  EXPECT_EQ(ErrorOf([&] { display->NotifyDelay(std::numeric_limits<std::int16_t>::min()); }).number, 6);
  EXPECT_EQ(ErrorOf([&] { display->Let("Interval", Variant(std::int32_t{40000})); }).number, 6);
  display->Effect(0);
  display->Caption("A");
  display->Pause(Variant(std::numeric_limits<std::int32_t>::min()));
  Tick();
  scheduler.Advance(1000);
  EXPECT_EQ(hidden().PauseInterval(), std::numeric_limits<std::int32_t>::min());
  display->Pause(Variant(std::numeric_limits<std::int32_t>::max()));
  EXPECT_EQ(hidden().PauseInterval(), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
