/*
 * Checks forms, their controls and the services they use: measures, drawing, the pixel budget,
 * fonts, timers, dialogs, composing and window stacking. Tests that count exact pixels start from
 * SmallForm, change the form or a control, then read the result back through properties, Point or
 * ComposeForm, which gives the form and its visible controls as one image. Refused calls are read
 * as error numbers through ErrorOf. A scheduler, dialog service or view factory is put in place by
 * a ServiceScope declared before the form, so the form is destroyed while the service still
 * exists. The sums rest on 15 twips to a pixel.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/AutomationError.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Compose.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/LineControl.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/PixelBudget.h"
#include "platform/forms/Recorders.h"
#include "platform/forms/Services.h"
#include "platform/forms/Timer.h"
#include "platform/forms/WindowStacking.h"
#include "platform/raster/TextEngine.h"
#include "tests/support/ErrorOf.h"

using automation::Variant;
using namespace platform;

namespace {

using test_support::ErrorOf;

// A borderless 200 x 100 pixel form: its inside is its whole size.
std::shared_ptr<Form> SmallForm() {
  auto form = std::make_shared<Form>("frmTest");
  form->BorderStyle(FormBorder::kNone);
  // 200 * 15 is 3000 twips. With no frame to take off, exactly 200 x 100 pixels are left, which is
  // also the 20,000 the pixel budget test counts on.
  form->Move(0, 0, 200 * 15, 100 * 15);
  form->AutoRedraw(true);
  return form;
}

// The fixed frame takes 8 pixels of width and 27 of height: 3645 / 15 = 243 less 8 is 235, and
// 2940 / 15 = 196 less 27 is 169. Setting the client size runs the same sum backwards, so 3525 x
// 2535 twips inside must give the outer 3645 x 2940 again.
TEST(Form, OuterSizeLessTheFixedFrameIsTheClientArea) {
  auto form = std::make_shared<Form>("Main");
  form->BorderStyle(FormBorder::kFixedDialog);
  form->Move(0, 0, 3645, 2940);
  EXPECT_EQ(form->ClientPixelWidth(), 235);
  EXPECT_EQ(form->ClientPixelHeight(), 169);
  form->SetClientSizeTwips(3525, 2535);
  EXPECT_EQ(form->Width(), 3645);
  EXPECT_EQ(form->Height(), 2940);
  form->Move(0, 0, 5595, 4830);
  EXPECT_EQ(form->ClientPixelWidth(), 365);
  EXPECT_EQ(form->ClientPixelHeight(), 295);
}

TEST(Form, ControlMeasuresFollowTheHolderScale) {
  auto form = SmallForm();
  auto box = form->Add<PictureBox>("Scan", 0);
  box->Move(45, 2790, 1695, 315);
  EXPECT_DOUBLE_EQ(box->Width(), 1695);

  // A new scale on the form changes the unit the box is read in, not its place: 45 / 15 = 3, 1695
  // / 15 = 113 and 315 / 15 = 21.
  form->ScaleMode(ScaleMode::Pixels);
  EXPECT_DOUBLE_EQ(box->Left(), 3);
  EXPECT_DOUBLE_EQ(box->Width(), 113);
  EXPECT_DOUBLE_EQ(box->Height(), 21);
  // A measure is written in the holder's unit as well: 29 pixels x 15 = 435 twips.
  box->Height(29);
  EXPECT_DOUBLE_EQ(box->HeightTwips(), 435);

  // A sunken border takes 2 pixels a side, a flat one 1, none 0.
  box->ScaleMode(ScaleMode::Pixels);
  // ScaleWidth is the inside, in the box's own unit: 113 pixels less 2 a side is 109, and less 1 a
  // side is 111.
  EXPECT_DOUBLE_EQ(box->ScaleWidth(), 109);
  box->Appearance(0);
  EXPECT_DOUBLE_EQ(box->ScaleWidth(), 111);
  box->BorderStyle(0);
  EXPECT_DOUBLE_EQ(box->ScaleWidth(), 113);
  box->ScaleMode(ScaleMode::Twips);
  EXPECT_DOUBLE_EQ(box->ScaleWidth(), 1695);

  // Inside a picture box, a control counts in the box's scale.
  auto inner = form->Add<PictureBox>("Inner", -1, box.get());
  // Moved while the box still counts in twips, so 315 / 15 gives the 21 that is read once the box
  // counts in pixels.
  inner->Move(0, 0, 315, 315);
  box->ScaleMode(ScaleMode::Pixels);
  EXPECT_DOUBLE_EQ(inner->Height(), 21);
  EXPECT_EQ(inner->Container(), box);
  EXPECT_EQ(inner->Parent(), form);
  EXPECT_EQ(ErrorOf([&] { form->ScaleMode(std::int16_t{9}); }), 380);
}

TEST(Surface, BackColorClearsAndClsHomesTheCurrentPoint) {
  auto form = SmallForm();
  form->ScaleMode(ScaleMode::Pixels);
  // The filled box leaves the current point at its end, (10, 10). That lets the checks below tell
  // the two ways of clearing apart: BackColor wipes the drawing and keeps the point, Cls sends it
  // back to (0, 0).
  form->Line(0, 0, 10, 10, Rgb(255, 0, 0), LineStyle::FilledBox);
  form->BackColor(Rgb(0, 0, 255));
  EXPECT_EQ(form->Point(5, 5), Rgb(0, 0, 255));
  EXPECT_DOUBLE_EQ(form->CurrentX(), 10) << "BackColor leaves the current point";
  form->BackColor(0x8000000F);
  EXPECT_EQ(form->Point(199, 99), Rgb(192, 192, 192)) << "system colours resolve when drawn";
  form->Cls();
  EXPECT_DOUBLE_EQ(form->CurrentX(), 0);
  EXPECT_DOUBLE_EQ(form->CurrentY(), 0);
  // A finite point outside the surface reads as -1 and raises no error.
  EXPECT_EQ(form->Point(-1, 0), -1);
}

TEST(Surface, LineFormsCoverBothEndsAndMoveTheCurrentPoint) {
  auto form = SmallForm();
  form->ScaleMode(ScaleMode::Pixels);
  // Black is 0, so a pixel that no line touched reads as 0.
  form->BackColor(0);
  const Colour red = Rgb(255, 0, 0);

  form->Line(2, 3, 6, 3, red);
  EXPECT_EQ(form->Point(2, 3), red);
  EXPECT_EQ(form->Point(6, 3), red);
  EXPECT_EQ(form->Point(7, 3), 0);
  EXPECT_DOUBLE_EQ(form->CurrentX(), 6);

  form->LineStep(0, 4, red);  // on down from (6, 3)
  EXPECT_EQ(form->Point(6, 7), red);
  EXPECT_DOUBLE_EQ(form->CurrentY(), 7);

  // LineBy takes a start and an offset, not an end: (20, 20) with 3 and 2 ends at (23, 22). Both
  // ends are painted, so the box is 4 pixels by 3 and column 24 stays black.
  form->LineBy(20, 20, 3, 2, red, LineStyle::FilledBox);
  EXPECT_EQ(form->Point(20, 20), red);
  EXPECT_EQ(form->Point(23, 22), red);
  EXPECT_EQ(form->Point(24, 22), 0);
  EXPECT_DOUBLE_EQ(form->CurrentX(), 23);
  EXPECT_DOUBLE_EQ(form->CurrentY(), 22);

  form->LineBy(40, 40, 4, 4, red, LineStyle::Box);
  EXPECT_EQ(form->Point(44, 42), red);
  EXPECT_EQ(form->Point(42, 42), 0) << "an outline leaves the inside";

  // Twips: 15 to a pixel.
  form->ScaleMode(ScaleMode::Twips);
  // 1500 - 15 = 1485 twips is row 99, the last of the form's 100 rows, and 150 twips is column 10.
  form->Line(0, 1500 - 15, 150, 1500 - 15, red);
  form->ScaleMode(ScaleMode::Pixels);
  EXPECT_EQ(form->Point(10, 99), red);
}

// A coordinate that is not finite has no pixel: it is refused before
// anything is drawn or the current point moves.
TEST(Surface, ACoordinateThatIsNotFiniteIsRefusedWithNothingDrawn) {
  auto form = SmallForm();
  form->ScaleMode(ScaleMode::Pixels);
  form->BackColor(0);
  // A known point away from (0, 0), so a refused call that moved it or sent it home would show.
  form->CurrentX(5);
  form->CurrentY(6);
  auto line = form->Add<LineControl>("Line1");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Colour red = Rgb(255, 0, 0);
  // Some of these start from finite numbers and overflow on the way: 1e308 + 1e308 passes the
  // largest double, about 1.8e308, and 1e306 inches at 1440 twips an inch is 1.44e309. Checking
  // the arguments alone would let both through. The last entry changes the form's scale, so it has
  // to stay last or the calls after it would run in inches.
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"Line from NaN", [&] { form->Line(nan, 1, 3, 3, red); }},
      {"Line to infinity", [&] { form->Line(1, 1, 3, -inf, red, LineStyle::FilledBox); }},
      {"a Step past the largest number", [&] { form->LineBy(1e308, 1, 1e308, 0, red); }},
      {"a Step of NaN", [&] { form->LineStep(nan, 0, red); }},
      {"PSet", [&] { form->PSet(2, nan, red); }},
      {"Point", [&] { form->Point(inf, 2); }},
      {"CurrentX", [&] { form->CurrentX(nan); }},
      {"CurrentY", [&] { form->CurrentY(-inf); }},
      {"a Line control's end", [&] { line->X2(nan); }},
      {"a Line control's end in twips", [&] { form->ScaleMode(ScaleMode::Inches); line->Y1(1e306); }},
  };
  for (const auto& [what, call] : calls) {
    EXPECT_EQ(ErrorOf(call), 380) << what;
  }
  // Undoes the inches set by the last call, so the point is read in the unit it was set in.
  form->ScaleMode(ScaleMode::Pixels);
  EXPECT_DOUBLE_EQ(form->CurrentX(), 5);
  EXPECT_DOUBLE_EQ(form->CurrentY(), 6);
  const Image shown = ComposeForm(*form);
  // ASSERT stops at the first wrong pixel, where EXPECT could report 20,000 of them.
  for (int y = 0; y < shown.Height(); ++y)
    for (int x = 0; x < shown.Width(); ++x) ASSERT_EQ(shown.Pixel(x, y), 0u) << x << ", " << y;
}

// Labels and buttons are drawn in a picture of their whole size, so their
// sizes count with the surfaces' images; a size past the budget is refused
// and leaves the control as it was.
TEST(PixelBudget, EveryPictureCountsAndARefusedSizeLeavesTheOldOne) {
  // The limit is shared by the whole test program, so a destructor lifts it: that also runs when
  // an exception ends the test early. Declared first, it is destroyed last, after the form and
  // controls below.
  struct Unlimited {
    ~Unlimited() { PixelBudget::Limit(INT64_MAX); }
  } restore;
  auto form = SmallForm();  // 20,000 pixels
  // Room for the form and three controls of 50 x 50 = 2,500 pixels: 27,500 in all, with nothing to
  // spare.
  PixelBudget::Limit(20000 + 3 * 2500);
  auto label = form->Add<Label>("Label1");
  auto button = form->Add<CommandButton>("Command1");
  auto box = form->Add<PictureBox>("Picture1");
  box->BorderStyle(0);
  // All three have to reach full size before the next loop starts. While one was still small,
  // another could grow into its share and would not be refused.
  for (VisualControl* control : {static_cast<VisualControl*>(label.get()), static_cast<VisualControl*>(button.get()),
                                 static_cast<VisualControl*>(box.get())}) {
    control->Move(0, 0, 50 * 15, 50 * 15);
  }
  for (VisualControl* control : {static_cast<VisualControl*>(label.get()), static_cast<VisualControl*>(button.get()),
                                 static_cast<VisualControl*>(box.get())}) {
    // 51 x 50 = 2,550 is 50 pixels more than the control holds, which is enough for error 7. The
    // old width of 50 must still stand afterwards.
    EXPECT_EQ(ErrorOf([&] { control->Move(0, 0, 51 * 15, 50 * 15); }), 7) << control->Name();
    EXPECT_EQ(control->PixelWidth(), 50) << control->Name();
  }
  // 201 x 100 asks for 100 pixels more than the form has, so the form is held to the same limit as
  // its controls.
  EXPECT_EQ(ErrorOf([&] { form->Move(0, 0, 201 * 15, 100 * 15); }), 7);
  // With the budget full, a second form cannot be set up, even one that is to be a single pixel.
  EXPECT_EQ(ErrorOf([&] {
    auto more = std::make_shared<Form>("frmMore");
    more->BorderStyle(FormBorder::kNone);
    more->Move(0, 0, 15, 15);
  }),
            7);
  // What a control lets go of is free for another.
  label->Move(0, 0, 0, 0);
  // The 2,500 pixels the label gave up and the box's own 2,500 just cover 50 x 100 = 5,000.
  box->Move(0, 0, 50 * 15, 100 * 15);
  button.reset();
  // The test still holds the box with its 5,000 pixels, which leaves 22,500 of the 27,500. The
  // next form's 20,000 fit only if this one has given its own back.
  form.reset();
  auto next = SmallForm();
  EXPECT_EQ(next->ClientPixelWidth(), 200);
}

TEST(Members, ByNameAndMissingMembers) {
  auto form = SmallForm();
  auto line = form->Add<LineControl>("Line1");
  auto timer = form->Add<Timer>("Timer1");
  auto label = form->Add<Label>("Label1", 6);

  // Names are matched whatever their case: "caption" finds Caption here, and "dosomething" finds
  // the routine registered as DoSomething below. A name the object lacks gives error 438.
  label->Let("caption", Variant("Total Memory Load"));
  EXPECT_EQ(label->Caption(), "Total Memory Load");
  EXPECT_EQ(label->Get("Parent").ToObject(), form);
  EXPECT_EQ(ErrorOf([&] { line->Get("Left"); }), 438);
  EXPECT_EQ(ErrorOf([&] { timer->Call("Refresh"); }), 438);
  EXPECT_EQ(ErrorOf([&] { label->Get("hDC"); }), 438);
  EXPECT_EQ(form->Get("ScaleMode").ToInteger(), 1);

  ASSERT_EQ(form->ControlsCount(), 3);
  // Controls counts from 0 in the order of adding, so the label is number 2. The 6 passed to Add
  // does not set its place, and index 3 is already past the end.
  EXPECT_EQ(form->Controls(2), label);
  EXPECT_EQ(ErrorOf([&] { form->Controls(3); }), 9);

  int calls = 0;
  // The argument is added to the count, so a total of 2 shows both that it arrived and that the
  // routine ran once.
  form->RegisterRoutine("DoSomething", [&](std::span<Variant> args) {
    calls += args[0].ToInteger();
    return Variant();
  });
  form->Call("dosomething", {Variant(std::int16_t{2})});
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(ErrorOf([&] { form->Call("Missing"); }), 438);
}

// Surfaces, labels and buttons refuse a size outside (0, 2160] and keep the
// one they had; the dialog holds whatever was chosen. A label or button
// starts in its form's font, and an auto-sized label fits every font change.
TEST(Fonts, SizesAreCheckedExceptTheDialogsAndALabelFitsEachChange) {
  auto form = SmallForm();
  // Set before the label and the button are added, because the font they start in is what is
  // checked.
  form->FontName("Arial");
  auto box = form->Add<PictureBox>("Picture1");
  auto label = form->Add<Label>("Label1");
  auto button = form->Add<CommandButton>("Command1");
  auto dialog = form->Add<CommonDialog>("CommonDialog1");
  EXPECT_EQ(label->FontName(), "Arial");
  EXPECT_EQ(button->FontName(), "Arial");

  // Plain Object pointers let one loop set and read FontSize by name on four classes. The shared
  // pointers above keep the objects alive.
  const std::vector<std::pair<const char*, automation::Object*>> checked = {
      {"form", form.get()}, {"picture box", box.get()}, {"label", label.get()}, {"button", button.get()}};
  for (const auto& [name, object] : checked) {
    SCOPED_TRACE(name);
    for (const double refused : {0.0, -1.0, 2160.5}) {
      EXPECT_EQ(ErrorOf([&] { object->Let("FontSize", Variant(refused)); }), 380) << refused;
    }
    // The starting size has outlasted all three refusals. 2160 itself is then taken, since the
    // upper limit is included while 0 is not.
    EXPECT_DOUBLE_EQ(object->Get("FontSize").ToDouble(), 8.25);
    object->Let("FontSize", Variant(2160.0));
    EXPECT_DOUBLE_EQ(object->Get("FontSize").ToDouble(), 2160);
  }
  dialog->FontSize(0);
  EXPECT_DOUBLE_EQ(dialog->FontSize(), 0);

  // Ten pixels a character a point, so every font member's change shows.
  struct Wide : TextEngine {
    // Bold adds 1 to the size and italic 2, so the two can be told apart in the width.
    TextExtent Measure(const Font& font, std::string_view text) override {
      const int size = static_cast<int>(font.size) + (font.bold ? 1 : 0) + (font.italic ? 2 : 0);
      return {static_cast<int>(text.size()) * size * 10, 20};
    }
    void Draw(Image&, int, int, const Font&, std::string_view, Colour, bool, Colour) override {}
  } wide;
  TextEngine* const previous = InstallTextEngine(&wide);
  label->Caption("ab");
  label->AutoSize(true);
  // Two characters at size 2 give 2 x 2 x 10 = 40 pixels, and bold makes that 2 x 3 x 10 = 60.
  label->FontSize(2);
  EXPECT_DOUBLE_EQ(label->WidthTwips(), 40 * 15);
  label->FontBold(true);
  EXPECT_DOUBLE_EQ(label->WidthTwips(), 60 * 15);
  // Size 1 in italic comes to 2 x (1 + 2) x 10 = 60 as well. The 20 that is left once italic is
  // taken off shows that the size and the missing bold came from this font too.
  label->SetFont(Font{"Arial", 1, false, true, false, false});
  EXPECT_DOUBLE_EQ(label->WidthTwips(), 60 * 15);
  label->FontItalic(false);
  EXPECT_DOUBLE_EQ(label->WidthTwips(), 20 * 15);
  // The installed engine is a local, so it must be replaced before the test returns. The checks in
  // between use EXPECT, which carries on after a failure, so that this line is still reached.
  InstallTextEngine(previous);
}

TEST(Timer, FiresOnScheduleOnlyWithAPositiveInterval) {
  ManualScheduler scheduler;
  ServiceScope<Scheduler> scope(&scheduler);
  RecordingErrorReporter errors;
  ServiceScope<ErrorReporter> errorScope(&errors);
  auto form = SmallForm();
  auto timer = form->Add<Timer>("Timer1");
  int ticks = 0;
  timer->onTimer = [&] { ++ticks; };

  scheduler.Advance(5000);
  EXPECT_EQ(ticks, 0) << "interval 0 never fires";
  EXPECT_EQ(scheduler.NextDue(), std::nullopt);

  // The clock stands at 5000 by now, so the first tick is due at 6000: the count starts when the
  // interval is set, not when the timer was added.
  timer->Interval(1000);
  EXPECT_EQ(scheduler.NextDue(), 6000);
  scheduler.Advance(999);
  EXPECT_EQ(ticks, 0);
  scheduler.Advance(1);
  EXPECT_EQ(ticks, 1);
  // Passes 7000 and 8000 in one jump, and each due time gets its own tick.
  scheduler.Advance(2000);
  EXPECT_EQ(ticks, 3);

  EXPECT_EQ(ErrorOf([&] { timer->Interval(-5); }), 380);
  EXPECT_EQ(timer->Interval(), 1000);

  // At 8500 the timer is halfway to its next tick at 9000. If Enabled(true) started the count
  // again, that tick would move to 9500 and the total would still be 3.
  scheduler.Advance(500);
  timer->Enabled(true);  // already running: the count goes on
  scheduler.Advance(500);
  EXPECT_EQ(ticks, 4);

  timer->Enabled(false);
  EXPECT_EQ(scheduler.NextDue(), std::nullopt);
  scheduler.Advance(5000);
  EXPECT_EQ(ticks, 4);

  // A tick's error has no caller: it goes to the reporter and the timer runs on.
  timer->onTimer = [&] {
    ++ticks;
    throw automation::AutomationError(0x80040003, "Tarnwick", "failed");
  };
  // The count starts afresh at 14000, so ticks fall at 15000 and 16000 and both throw. Two reports
  // show that the first error neither stopped the timer nor came out of Advance.
  timer->Enabled(true);
  scheduler.Advance(2000);
  EXPECT_EQ(ticks, 6);
  ASSERT_EQ(errors.reported.size(), 2u);
  EXPECT_EQ(errors.reported[0].Description(), "failed");

  form->Unload();
  // The test's own pointer to the timer is still held here, so leaving the scheduler cannot wait
  // for the last pointer to go.
  form.reset();
  EXPECT_EQ(scheduler.RunningCount(), 0u) << "a destroyed timer leaves the scheduler";
}

TEST(CommonDialog, CancelLeavesColourAndFontAsTheyWere) {
  ScriptedDialogs dialogs;
  ServiceScope<DialogService> scope(&dialogs);
  auto form = SmallForm();
  auto dialog = form->Add<CommonDialog>("CommonDialog1");
  dialog->DialogTitle("Select Color");
  dialog->Flags(1);
  dialog->Color(0x123456);

  // An empty answer stands for Cancel. Answers are queued before the dialog is shown, since the
  // call that shows it also uses them up.
  dialogs.colourAnswers.push_back(std::nullopt);
  dialog->ShowColor();
  EXPECT_EQ(dialog->Color(), 0x123456u);
  ASSERT_EQ(dialogs.requests.size(), 1u);
  // The request carries the title and the colour held at that moment, and it is recorded even when
  // the answer is Cancel.
  EXPECT_EQ(dialogs.requests[0].title, "Select Color");
  EXPECT_EQ(dialogs.requests[0].colour, 0x123456u);

  dialogs.colourAnswers.push_back(Colour{0x00FF00});
  dialog->ShowColor();
  EXPECT_EQ(dialog->Color(), 0x00FF00u);

  dialog->Flags(0x10102);
  dialog->FontName("Arial");
  dialog->FontSize(12);
  dialogs.fontAnswers.push_back(std::nullopt);
  dialog->ShowFont();
  EXPECT_EQ(dialog->FontName(), "Arial");
  EXPECT_DOUBLE_EQ(dialog->FontSize(), 12);

  // An accepted font replaces name, size and style together, and the colour that comes with it
  // takes the place of the 0x00FF00 chosen earlier.
  dialogs.fontAnswers.push_back(FontChoice{Font{"Serif", 14.5, true, false, true, false}, Colour{255}});
  dialog->ShowFont();
  EXPECT_EQ(dialog->FontName(), "Serif");
  EXPECT_TRUE(dialog->FontBold());
  EXPECT_TRUE(dialog->FontUnderline());
  EXPECT_EQ(dialog->Color(), 255u) << "the effects flag brings the colour back";
}

TEST(Compose, PictureBoxBordersAndInsides) {
  auto form = SmallForm();
  form->BackColor(Rgb(192, 192, 192));
  auto box = form->Add<PictureBox>("Picture1");
  box->Move(150, 150, 10 * 15, 8 * 15);  // at pixel (10, 10), 10 x 8
  box->BackColor(Rgb(0, 255, 0));
  // The box covers columns 10 to 19 and rows 10 to 17, which makes (19, 17) its last corner. The
  // sunken edge is two rings of one pixel each, so the inside begins at (12, 12).
  const Image shown = ComposeForm(*form);
  EXPECT_EQ(shown.Pixel(10, 10), Rgb(128, 128, 128)) << "sunken: shadow outside top-left";
  EXPECT_EQ(shown.Pixel(11, 11), Rgb(0, 0, 0)) << "dark shadow inside it";
  EXPECT_EQ(shown.Pixel(19, 17), Rgb(255, 255, 255)) << "highlight bottom-right";
  EXPECT_EQ(shown.Pixel(12, 12), Rgb(0, 255, 0)) << "the inside starts 2 pixels in";
  EXPECT_EQ(shown.Pixel(9, 9), Rgb(192, 192, 192));

  box->Visible(false);
  EXPECT_EQ(ComposeForm(*form).Pixel(12, 12), Rgb(192, 192, 192));
}

TEST(Compose, AClipDrawsOnlyTheControlsItReaches) {
  auto form = SmallForm();
  form->BackColor(Rgb(192, 192, 192));
  auto left = form->Add<PictureBox>("Left");
  left->Move(0, 0, 10 * 15, 10 * 15);
  left->BackColor(Rgb(255, 0, 0));
  auto right = form->Add<PictureBox>("Right");
  right->Move(100 * 15, 0, 10 * 15, 10 * 15);
  right->BackColor(Rgb(0, 0, 255));
  // The clip starts at column 3, so 3 is added to find the window's column: 2 is window column 5
  // in the left box, 50 is bare form, and 98 is window column 101, the second column of the right
  // box.
  const Image clipped = ComposeForm(*form, 3, 0, 100, 20);
  ASSERT_EQ(clipped.Width(), 100);
  EXPECT_EQ(clipped.Pixel(2, 5), Rgb(255, 0, 0)) << "(5, 5) of the window";
  EXPECT_EQ(clipped.Pixel(50, 5), Rgb(192, 192, 192));
  EXPECT_EQ(clipped.Pixel(98, 5), Rgb(0, 0, 0)) << "the right box's dark inner edge";
  // Composing must leave nothing behind that changes the next result, so the same clip gives equal
  // images twice.
  EXPECT_EQ(ComposeForm(*form, 90, 0, 100, 20), ComposeForm(*form, 90, 0, 100, 20));
  int x = 0, y = 0, w = 0, h = 0;
  auto inner = form->Add<PictureBox>("Inner", -1, right.get());
  inner->Move(2 * 15, 3 * 15, 4 * 15, 4 * 15);
  // The answer is in the form's pixels: 100 for the holder, 2 for its border and 2 for the inner
  // box's own place make 104, and 0 + 2 + 3 = 5 down. The width of 4 is the whole control, with
  // its own border not taken off.
  inner->ClientRect(x, y, w, h);
  EXPECT_EQ(x, 104) << "inside the holder's sunken border";
  EXPECT_EQ(y, 5);
  EXPECT_EQ(w, 4);
}

// A window that recomposes only the rectangles it is asked to repaint: after
// each change it must show what composing the whole form shows.
class RepaintingView : public FormView {
 public:
  RepaintingView(Form& form, Image& shown) : form_(form), shown_(shown) {}
  void Invalidate() override { shown_ = ComposeForm(form_); }
  // Composes just the asked part and copies it to its place, so (0, 0) of the part lands on (x,
  // y). The rectangle may reach past the window, and Contains skips those pixels.
  void InvalidateRect(int x, int y, int width, int height) override {
    const Image part = ComposeForm(form_, x, y, width, height);
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        if (shown_.Contains(x + column, y + row)) shown_.SetPixel(x + column, y + row, part.Pixel(column, row));
      }
    }
  }
  void GeometryChanged() override {}
  void SetOnTop(bool) override {}
  void Raise() override {}

 private:
  // Both are borrowed. The image belongs to the factory, which therefore has to outlive the views
  // it makes.
  Form& form_;
  Image& shown_;
};

struct RepaintingViews : ViewFactory {
  // Views made here share the one image, so a factory can serve one open form at a time.
  std::unique_ptr<FormView> CreateView(Form& form) override { return std::make_unique<RepaintingView>(form, shown); }
  Image shown;
};

TEST(PictureBox, ADrawingOrABorderChangedReachesTheWindow) {
  RepaintingViews views;
  ServiceScope<ViewFactory> scope(&views);
  auto form = SmallForm();
  form->BackColor(Rgb(192, 192, 192));
  auto box = form->Add<PictureBox>("Picture1");
  box->ScaleMode(ScaleMode::Pixels);
  box->Move(150, 150, 20 * 15, 12 * 15);
  form->Show();
  // Puts the window in step with the form. From here on it changes only through what gets
  // invalidated, so a change that reports too small an area, or none, leaves old pixels behind and
  // the comparison fails.
  views.shown = ComposeForm(*form);
  // The entries run in order on one box, each starting from the look the last one left. The move
  // takes a 20 x 12 box from pixel (10, 10) to (20, 20), so the area it leaves needs repainting as
  // well as the area it reaches.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"a point drawn", [&] { box->PSet(0, 0, Rgb(255, 0, 0)); }},
      {"cleared to a new colour", [&] { box->BackColor(Rgb(0, 0, 255)); }},
      {"refreshed", [&] { box->Refresh(); }},
      {"flat", [&] { box->Appearance(0); }},
      {"no border", [&] { box->BorderStyle(0); }},
      {"a border again", [&] { box->BorderStyle(1); }},
      {"three-dimensional", [&] { box->Appearance(1); }},
      {"moved", [&] { box->Move(300, 300, 20 * 15, 12 * 15); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_EQ(views.shown, ComposeForm(*form)) << what;
  }
}

TEST(PictureBox, ResizingKeepsTheDrawingAndShowsThePictureInTheNewArea) {
  auto form = SmallForm();
  auto box = form->Add<PictureBox>("Picture1");
  box->BorderStyle(0);
  box->ScaleMode(ScaleMode::Pixels);
  box->Move(0, 0, 4 * 15, 4 * 15);
  box->BackColor(0);
  box->PSet(1, 1, Rgb(255, 0, 0));
  // The 8 x 8 picture is larger than the 4 x 4 box. Once the box grows to 10 x 10, (6, 6) lies
  // within the picture, while (9, 9) lies past it and gets the back colour.
  box->Picture(StdPicture::FromImage(Image(8, 8, Rgb(0, 255, 0))));
  box->PSet(2, 2, Rgb(255, 0, 0));
  box->Move(0, 0, 10 * 15, 10 * 15);
  EXPECT_EQ(box->Point(2, 2), Rgb(255, 0, 0)) << "what was drawn stays";
  EXPECT_EQ(box->Point(6, 6), Rgb(0, 255, 0)) << "the picture fills the new area it reaches";
  EXPECT_EQ(box->Point(9, 9), 0);
}

TEST(Control, OneThatOutlivesItsFormIsDetached) {
  std::shared_ptr<PictureBox> box;
  {
    // The form is destroyed at the end of this block, while the outer pointer keeps the box alive.
    auto form = SmallForm();
    box = form->Add<PictureBox>("Picture1");
    box->Move(0, 0, 150, 150);
  }
  EXPECT_FALSE(box->Attached());
  EXPECT_EQ(ErrorOf([&] { box->Get("Parent"); }), 91);
  // Left is counted in the holder's scale, so without a holder it gives error 91, as Parent does.
  EXPECT_EQ(ErrorOf([&] { box->Get("Left"); }), 91);
  box->BackColor(Rgb(255, 0, 0));  // its own image still takes drawing
  box->Refresh();
  EXPECT_EQ(box->PersistentImage().Pixel(0, 0), Rgb(255, 0, 0));
}

TEST(WindowStacking, TopMostBandByHandle) {
  auto form = SmallForm();
  // The form is found by its handle. The result is 1 when a form has that handle and 0 when none
  // does, as in the last check.
  EXPECT_EQ(SetWindowPos(form->hWnd(), HWND_TOPMOST, 0, 0, 0, 0, 0x53), 1);
  EXPECT_TRUE(form->TopMost());
  SetWindowPos(form->hWnd(), HWND_TOP, 0, 0, 0, 0, 0x53);
  EXPECT_TRUE(form->TopMost()) << "HWND_TOP raises within the band";
  SetWindowPos(form->hWnd(), HWND_NOTOPMOST, 0, 0, 0, 0, 0x53);
  EXPECT_FALSE(form->TopMost());
  // The calls above passed 0 for width and height, yet the form keeps its 200 x 15 = 3000 twips.
  EXPECT_DOUBLE_EQ(form->Width(), 3000) << "SWP_NOSIZE";
  EXPECT_EQ(SetWindowPos(12345, HWND_TOPMOST, 0, 0, 0, 0, 0x53), 0);
}

}  // namespace
