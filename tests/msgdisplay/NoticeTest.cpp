/*
 * Checks the notice a display gives its client once a caption is done, and how a display pauses
 * and restarts. A test sets the notice options, attaches the box and sets the caption, which
 * starts the run; advancing the manual clock then brings the call to the routine registered on the
 * form. That routine files what it is handed in `calls`, while errors raised from a timer tick
 * land in `errors`.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SignFixture.h"

using automation::Variant;
using namespace signmodel;

namespace {

constexpr const char* kRoutine = "DorvelElectronicDisplay_Finished";

class Notice : public SignTest {
 protected:
  // The client's call-back routine on the form that holds the box.
  void CodeRoutine(std::function<void()> body = {}) {
    form->RegisterRoutine(kRoutine, [this, body](std::span<Variant> arguments) {
      calls.push_back(arguments.empty() ? nullptr : arguments[0].ToObject());
      if (body) body();
      return Variant();
    });
  }
  std::vector<automation::ObjectRef> calls;
  platform::RecordingErrorReporter errors;
  // Declared after `errors` because it points to it: members are destroyed in reverse order, so
  // the scope ends before the reporter goes.
  platform::ServiceScope<platform::ErrorReporter> useErrors{&errors};
};

TEST_F(Notice, FollowsTheDelayAfterAStaticCaption) {
  struct Case {
    std::optional<std::int16_t> seconds;  // nothing: never set
    std::int16_t readBack;
    int waitMs;
  };
  // A delay that was never set reads back 0 but waits 1000 ms, whereas an explicit 0 waits 1 ms; 5
  // waits 5 x 1000 ms.
  for (const Case& c : {Case{std::nullopt, 0, 1000}, Case{0, 0, 1}, Case{5, 5, 5000}}) {
    // The never-set case needs a display whose delay has not been touched, so each round makes a
    // new one; after the swap `fresh` holds the previous display, which is shut down.
    auto fresh = msgdisplay::CElectronicDisplay::Create();
    display.swap(fresh);
    fresh->Shutdown();
    calls.clear();
    CodeRoutine();
    if (c.seconds) display->NotifyDelay(*c.seconds);
    EXPECT_EQ(display->NotifyDelay(), c.readBack);
    display->NotifyWhenFinished(true);
    display->Effect(1);
    Attach();
    display->Caption("A");
    EXPECT_TRUE(noticeArmed());
    scheduler.Advance(c.waitMs - 1);
    EXPECT_TRUE(calls.empty());
    scheduler.Advance(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], display) << "the display hands itself over";
    EXPECT_FALSE(noticeArmed()) << "the notice comes once";
    EXPECT_TRUE(errors.reported.empty());
  }
}

TEST_F(Notice, DelayIsKeptInSixteenBitMilliseconds) {
  display->NotifyDelay(32);
  // The delay is held as seconds x 1000: 32 gives 32000, which fits below 32767, while 33 would
  // give 33000 and overflows before anything is stored. With -1 the stored value changes but the
  // timer keeps its 32000.
  EXPECT_EQ(ErrorOf([&] { display->NotifyDelay(33); }).number, 6);
  EXPECT_EQ(display->NotifyDelay(), 32);
  EXPECT_EQ(ErrorOf([&] { display->NotifyDelay(-1); }).number, 380) << "stored, but the timer refuses it";
  EXPECT_EQ(display->NotifyDelay(), -1);
  EXPECT_EQ(hidden().timNotify->Interval(), 32000);
}

// From a tick no caller waits, so the errors go to the error reporter.
TEST_F(Notice, CallBackMissingOrFailingIsReported) {
  struct Case {
    const char* name;
    bool coded;
    std::function<void()> body;
    std::int32_t number;
    std::string description;
  };
  // The last case raises 438 from inside an existing routine and expects it passed on as it is,
  // not turned into the message about a routine that was not coded.
  const Case cases[] = {
      {"missing", false, {}, -2147221501,
       "In order to use NotifyWhenFinished, you have to code a 'Public Sub DorvelElectronicDisplay_Finished' routine "
       "in your form."},
      {"failing", true, [] { throw automation::AutomationError(1234, "Client", "Out of paper"); }, 1234,
       "Out of paper"},
      {"failing within", true, [this] { form->Call("NoSuchRoutine"); }, 438,
       "Object doesn't support this property or method (NoSuchRoutine)"},
  };
  for (const Case& c : cases) {
    form = std::make_shared<platform::Form>("frmClient");
    box = form->Add<platform::PictureBox>("picSign");
    if (c.coded) CodeRoutine(c.body);
    errors.reported.clear();
    display->NotifyWhenFinished(true);
    display->NotifyDelay(0);
    display->Effect(1);
    Attach();
    display->Caption("A");
    scheduler.Advance(1);
    ASSERT_EQ(errors.reported.size(), 1u) << c.name;
    EXPECT_EQ(errors.reported[0].Number(), c.number) << c.name;
    // The source is the display's own even when the routine raised its error as "Client"; number
    // and description come through unchanged.
    EXPECT_EQ(errors.reported[0].Source(), "Tarnwick") << c.name;
    EXPECT_EQ(errors.reported[0].Description(), c.description) << c.name;
    EXPECT_FALSE(noticeArmed()) << c.name;
  }
  // Called by the client, the error is raised to it.
  EXPECT_EQ(ErrorOf([&] { display->NotifyDisplayFinishedEvent(); }).number, 438);
  // This display was given no container, so there is no form to call and error 91, object variable
  // not set, results.
  auto unset = msgdisplay::CElectronicDisplay::Create();
  const Raised notSet = ErrorOf([&] { unset->NotifyDisplayFinishedEvent(); });
  EXPECT_EQ(notSet.number, 91);
  EXPECT_EQ(notSet.source, "Tarnwick");
}

// Only true (-1) arms the notice; a Boolean holding 1 does not.
TEST_F(Notice, ArmedOnlyByTrue) {
  CodeRoutine();
  display->Effect(1);
  Attach();
  display->Let("NotifyWhenFinished", Variant(std::int16_t{1}));
  display->Caption("A");
  EXPECT_FALSE(noticeArmed());
  display->Let("NotifyWhenFinished", Variant(true));
  display->Caption("A");
  EXPECT_TRUE(noticeArmed());
}

// While the count is 1 or more, scroll ticks are ignored and do not count.
TEST_F(Notice, TimedPauseHoldsTheScrollThenItMovesOn) {
  Attach();
  display->Interval(100);
  display->Caption("AE");
  for (int tick = 0; tick < 3; ++tick) Tick();
  display->Pause(Variant(std::int16_t{3}));
  EXPECT_EQ(hidden().PauseInterval(), 3);
  const platform::Image held = Shown();
  for (const std::int32_t left : {2, 1}) {
    scheduler.Advance(1000);
    EXPECT_EQ(hidden().PauseInterval(), left);
    EXPECT_EQ(Shown(), held);
  }
  // The scroll ticks at 100, 200 and so on up to 2900 ms of the pause have no effect; at 3000 ms
  // the count reaches 0 and column 4 comes in within that same millisecond.
  scheduler.Advance(999);
  EXPECT_EQ(Shown(), held);
  scheduler.Advance(1);
  EXPECT_EQ(hidden().PauseInterval(), 0);
  EXPECT_TRUE(Matches(*box, [](int x, int y) { return ScrollPixel("AE", 4, 343, x, y, 1); }, 0, 0, 345, 28));
}

TEST_F(Notice, TimedPauseEndsOnZeroAnEmptyTextOrAStop) {
  Attach();
  display->Caption("AE");
  const std::function<void()> ends[] = {
      [&] { display->Pause(Variant(std::int16_t{0})); },
      [&] { display->Pause(Variant("")); },
      [&] { display->Pause(Variant()); },
      [&] { display->Caption("AE"); },
  };
  for (const auto& end : ends) {
    display->Pause(Variant(std::int32_t{500}));
    Tick();
    ASSERT_EQ(hidden().PauseInterval(), 500);
    end();
    EXPECT_EQ(hidden().PauseInterval(), 0);
  }
  EXPECT_EQ(ErrorOf([&] { display->Pause(Variant("soon")); }).number, 13);
  EXPECT_EQ(ErrorOf([&] { display->Pause(Variant::Null()); }).number, 94);
  display->Pause(Variant(std::int16_t{-4}));
  const platform::Image before = Shown();
  Tick();
  EXPECT_NE(Shown(), before) << "a negative count pauses nothing";
}

TEST_F(Notice, PauseAndRestartMidScrollAndMidEffect) {
  Attach();
  display->Caption("AE");
  for (int tick = 0; tick < 3; ++tick) Tick();
  display->Pause();
  EXPECT_FALSE(scrolling());
  scheduler.Advance(1000);
  display->Restart();
  display->Restart();  // a running display is left as it is
  Tick();
  EXPECT_TRUE(Matches(*box, [](int x, int y) { return ScrollPixel("AE", 4, 343, x, y, 1); }, 0, 0, 345, 28));

  display->Effect(3);
  display->Caption("AE");
  for (int step = 0; step < 4; ++step) Tick();
  display->Pause();
  display->Restart();
  // A full run is eight drawing steps and a ninth tick that ends it; going on from where it was
  // paused would take five.
  EXPECT_EQ(TicksUntilStopped(), 9) << "the effect plays again from step 1";
}

// A finished scroll whose notice was cancelled: Restart arms it again, or,
// with the notice now off, starts the caption over.
TEST_F(Notice, RestartAfterAFinishedScroll) {
  CodeRoutine();
  display->NotifyWhenFinished(true);
  Attach();
  display->Caption("A");
  // Six ticks bring in the six dot columns of "A"; the seventh ends the scroll and arms the
  // notice, whose default delay of 1000 ms does not run out in this test.
  for (int tick = 0; tick < 7; ++tick) Tick();
  ASSERT_TRUE(noticeArmed());
  display->Pause();
  EXPECT_FALSE(noticeArmed());
  const platform::Image end = Shown();
  display->Restart();
  Tick();
  EXPECT_TRUE(noticeArmed());
  EXPECT_EQ(Shown(), end);

  display->Pause();
  display->NotifyWhenFinished(false);
  display->Restart();
  Tick();
  EXPECT_TRUE(scrolling());
  EXPECT_TRUE(Matches(*box, [](int x, int y) { return ScrollPixel("A", 7, 343, x, y, 1); }, 0, 0, 345, 28));
  EXPECT_TRUE(calls.empty());
}

// The hidden form holds a running display, so one its client let go of
// finishes its scroll, delivers its notice and only then goes, clearing its box.
TEST_F(Notice, ALetGoDisplayRunsToItsNoticeThenEnds) {
  CodeRoutine();
  display->BackColor(0x00FF0000);
  display->NotifyWhenFinished(true);
  display->NotifyDelay(0);
  Attach();
  display->Caption("A");
  const std::weak_ptr<msgdisplay::CElectronicDisplay> running = display;
  display.reset();
  // Tick() works through `display`, which is now null, so the clock is advanced directly, 1 ms for
  // each scroll tick.
  for (int tick = 0; tick < 7; ++tick) scheduler.Advance(1);
  EXPECT_FALSE(running.expired());
  scheduler.Advance(1);
  ASSERT_EQ(calls.size(), 1u);
  // The recorded argument is itself a reference to the display and would keep it alive past the
  // next check.
  calls.clear();
  EXPECT_TRUE(running.expired());
  EXPECT_TRUE(Matches(*box, [](int, int) { return Colour{0x00FF0000}; }, 0, 0, 345, 28));
  EXPECT_EQ(scheduler.RunningCount(), 0u);
}

TEST_F(Notice, ShutdownLetsARunningDisplayGo) {
  Attach();
  display->Caption("A");
  const std::weak_ptr<msgdisplay::CElectronicDisplay> running = display;
  display->Shutdown();
  display.reset();
  EXPECT_TRUE(running.expired());
  EXPECT_EQ(scheduler.RunningCount(), 0u);
}

}  // namespace
