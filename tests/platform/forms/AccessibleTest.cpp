/*
 * Builds small forms in memory and checks two views of them: what assistive technology is offered,
 * and how keys move the focus and press buttons. The accessibility tests read the ordered control
 * list, roles and spoken names, then listen for change notices while properties are altered. The
 * keyboard tests send keys straight to a form through PressKey and read back the clicks, the
 * focused button and the composed picture. Positions are given in pixels and turned into twips at
 * 15 to the pixel.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/CommandButton.h"
#include "platform/forms/Compose.h"
#include "platform/forms/Form.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Label.h"
#include "platform/forms/LineControl.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"

using namespace platform;

namespace {

// A borderless 200 x 100 pixel form.
std::shared_ptr<Form> SmallForm() {
  // With no border the client area is the whole 200 x 100, so a control at y = 100 lies just
  // outside it.
  auto form = std::make_shared<Form>("frmTest");
  form->BorderStyle(FormBorder::kNone);
  form->Move(0, 0, 200 * 15, 100 * 15);
  return form;
}

// The form keeps the control as well, so callers may drop the returned pointer and still find the
// control listed.
template <typename C>
std::shared_ptr<C> At(Form& form, const char* name, int x, int y, int w, int h) {
  auto control = form.Add<C>(name);
  control->SetBoundsTwips(x * 15, y * 15, w * 15, h * 15);
  return control;
}

std::vector<std::string> Names(const Form& form) {
  std::vector<std::string> names;
  for (const VisualControl* control : form.AccessibleControls()) names.push_back(control->Name());
  return names;
}

// A null control stands for the form itself: its set of controls, or its own name. The defaulted
// comparison lets whole notice lists be compared in one expectation.
struct Notice {
  const VisualControl* control;
  AccessibleChange change;
  bool operator==(const Notice&) const = default;
};

// Keeps raw control pointers, so the notices are only meaningful while the form that owns those
// controls lives.
class Recorder : public AccessibleListener {
 public:
  void AccessibleChanged(const VisualControl* control, AccessibleChange change) override {
    notices.push_back({control, change});
  }
  std::vector<Notice> notices;
};

TEST(AccessibleControls, OfferWhatTheClientAreaShowsInReadingOrder) {
  auto form = SmallForm();
  // Rows a pixel or two apart read as one line, left to right.
  At<Label>(*form, "right", 120, 11, 40, 13);
  // Added after "right" but expected before it, so the order in the list cannot be the order of
  // adding.
  At<Label>(*form, "left", 5, 10, 40, 13);
  At<CommandButton>(*form, "top", 60, 0, 30, 8);
  At<PictureBox>(*form, "below", 5, 40, 50, 20);
  At<Label>(*form, "hidden", 5, 70, 40, 13)->Visible(false);
  auto painted = At<Label>(*form, "painted", 60, 70, 40, 13);
  painted->Visible(false);
  // This is what sets "painted" apart from "hidden": both are invisible, but a control marked as
  // painted in place is still offered.
  painted->PaintedInPlace();
  At<Label>(*form, "outside", 5, 100, 40, 13);  // starts on the client area's bottom edge
  At<Label>(*form, "empty", 5, 80, 0, 13);
  form->Add<LineControl>("line");
  form->Add<Timer>("timer");
  EXPECT_EQ(Names(*form), (std::vector<std::string>{"top", "left", "right", "below", "painted"}));

  // A larger client area shows the control below the old edge.
  form->Move(0, 0, 200 * 15, 120 * 15);
  // At 120 pixels high the client area takes in y = 100, and as the lowest control "outside" comes
  // last.
  EXPECT_EQ(Names(*form).back(), "outside");
}

TEST(AccessibleControls, RolesAndNames) {
  auto form = SmallForm();
  auto label = At<Label>(*form, "label", 0, 0, 10, 10);
  label->Caption("Time");
  auto button = At<CommandButton>(*form, "button", 0, 0, 10, 10);
  button->Caption("E");
  auto box = At<PictureBox>(*form, "box", 0, 0, 10, 10);
  EXPECT_EQ(label->Role(), AccessibleRole::Label);
  EXPECT_EQ(button->Role(), AccessibleRole::PushButton);
  EXPECT_EQ(box->Role(), AccessibleRole::Graphic);
  EXPECT_EQ(label->SpokenName(), "Time");
  EXPECT_EQ(button->SpokenName(), "E");

  // Text drawn in a box makes it a text, even when cleared later; a meter makes a label a progress bar.
  box->ShownText("12:30");
  EXPECT_EQ(box->Role(), AccessibleRole::StaticText);
  EXPECT_EQ(box->SpokenName(), "12:30");
  box->ShownText("");
  EXPECT_EQ(box->Role(), AccessibleRole::StaticText);
  label->ShownValue(140);
  // Giving the label a value changes its role. Values are held to 0 to 100, so 140 reads back as
  // 100 and -3 as 0.
  EXPECT_EQ(label->Role(), AccessibleRole::ProgressBar);
  EXPECT_EQ(label->ShownValue(), 100);
  label->ShownValue(-3);
  EXPECT_EQ(label->ShownValue(), 0);

  // A name of the program's own wins over the control's text; an empty one gives it back.
  box->AccessibleName("Time");
  EXPECT_EQ(box->SpokenName(), "Time");
  box->AccessibleName("");
  // The fallback is the box's shown text, which was emptied above, hence an empty name rather than
  // "12:30".
  EXPECT_EQ(box->SpokenName(), "");
  // The member table reaches both, as a client over the bus does.
  button->Let("AccessibleName", automation::Variant(std::string("Enlarge")));
  button->Let("AccessibleDescription", automation::Variant(std::string("Show every read-out")));
  EXPECT_EQ(button->SpokenName(), "Enlarge");
  EXPECT_EQ(button->Get("AccessibleDescription").ToString(), "Show every read-out");
}

TEST(AccessibleControls, EachChangeIsOneNoticeAndNoChangeNone) {
  auto form = SmallForm();
  auto label = At<Label>(*form, "label", 0, 0, 10, 10);
  auto box = At<PictureBox>(*form, "box", 0, 20, 10, 10);
  auto meter = At<Label>(*form, "meter", 0, 40, 10, 10);
  Recorder recorder;
  form->Listen(&recorder);
  using C = AccessibleChange;
  struct Step {
    const char* what;
    std::function<void()> action;
    std::vector<Notice> expected;
  };
  // The steps share one form and build on each other, so their order matters. The first text or
  // value changes a control's role and is reported as a change of the controls; later ones report
  // only the text or value. "caption under a name" expects nothing because "Today", set two steps
  // before, still is the spoken name.
  const Step steps[] = {
      {"first text", [&] { box->ShownText("100"); }, {{nullptr, C::Controls}}},
      {"same text", [&] { box->ShownText("100"); }, {}},
      {"new text", [&] { box->ShownText("101"); }, {{box.get(), C::Text}}},
      {"first value", [&] { meter->ShownValue(40); }, {{nullptr, C::Controls}}},
      {"same value", [&] { meter->ShownValue(40); }, {}},
      {"new value", [&] { meter->ShownValue(41); }, {{meter.get(), C::Value}}},
      {"caption", [&] { label->Caption("Date"); }, {{label.get(), C::Name}}},
      {"same caption", [&] { label->Caption("Date"); }, {}},
      {"own name", [&] { label->AccessibleName("Today"); }, {{label.get(), C::Name}}},
      {"caption under a name", [&] { label->Caption("Day"); }, {}},
      {"description", [&] { label->AccessibleDescription("the date"); }, {{label.get(), C::Description}}},
      {"hidden", [&] { label->Visible(false); }, {{nullptr, C::Controls}}},
      {"moved", [&] { box->Move(15, 300); }, {{nullptr, C::Controls}}},
      {"form caption", [&] { form->Caption("Tarnwick 95"); }, {{nullptr, C::Name}}},
      {"form resized", [&] { form->Move(0, 0, 3000, 3000); }, {{nullptr, C::Controls}}},
  };
  for (const Step& step : steps) {
    // Cleared before each action so that a step is compared with its own notices alone.
    recorder.notices.clear();
    step.action();
    EXPECT_EQ(recorder.notices, step.expected) << step.what;
  }
  // Detaches the recorder, which is destroyed before the form because it was declared after it.
  form->Listen(nullptr);
}

// Three buttons as the monitor has them, each counting its clicks.
struct ButtonRow {
  // The click handlers capture this, so a row must stay where it was built and not be copied.
  std::shared_ptr<Form> form = SmallForm();
  std::shared_ptr<CommandButton> buttons[3];
  std::string clicks;
  ButtonRow() {
    const char* captions[] = {"E", "O", "X"};
    for (int i = 0; i < 3; ++i) {
      // All three share the name "Command"; the tests tell them apart by caption. They start at x
      // = 100, 132 and 164.
      buttons[i] = At<CommandButton>(*form, "Command", 100 + 32 * i, 2, 31, 21);
      buttons[i]->Caption(captions[i]);
      buttons[i]->onClick = [this, i] { clicks += "EOX"[i]; };
    }
  }
};

TEST(Keys, MoveTheFocusAndPressButtons) {
  struct Case {
    const char* keys;  // T Tab, B Backtab, S Space, R Return, ! Escape, a letter itself
    std::string clicks;
    const char* focused;
  };
  // The focus starts on "E" and Tab wraps round, so "TTTR" is back on "E" when Return presses it.
  // In "Oe" the letter O clicks "O" and takes the focus there, then e, matched without regard to
  // case, clicks "E" and moves it back. An unmatched letter or Escape changes nothing.
  const Case cases[] = {
      {"S", "E", "E"},  {"R", "E", "E"},   {"TS", "O", "O"},   {"TTTR", "E", "E"},
      {"BS", "X", "X"}, {"x", "X", "X"},   {"Oe", "OE", "E"},  {"q", "", "E"},
      {"TBS", "E", "E"}, {"!", "", "E"},
  };
  for (const Case& c : cases) {
    // A new row for each case, so focus and clicks start afresh.
    ButtonRow row;
    for (const char* k = c.keys; *k; ++k) {
      switch (*k) {
        case 'T': PressKey(*row.form, Key::Tab); break;
        case 'B': PressKey(*row.form, Key::Backtab); break;
        case 'S': PressKey(*row.form, Key::Space); break;
        case 'R': PressKey(*row.form, Key::Return); break;
        case '!': PressKey(*row.form, Key::Escape); break;
        default: PressKey(*row.form, Key::Character, *k);
      }
    }
    EXPECT_EQ(row.clicks, c.clicks) << c.keys;
    ASSERT_NE(row.form->FocusedButton(), nullptr);
    EXPECT_EQ(row.form->FocusedButton()->Caption(), c.focused) << c.keys;
  }
}

TEST(Keys, PassOverButtonsThatCannotTakeTheFocus) {
  ButtonRow row;
  row.buttons[1]->Enabled(false);
  PressKey(*row.form, Key::Tab);
  EXPECT_EQ(row.form->FocusedButton(), row.buttons[2].get());
  // A disabled button's letter is not taken, and PressKey says so by returning false.
  EXPECT_FALSE(PressKey(*row.form, Key::Character, 'O'));
  // The focused button going away hands the focus to the first that can take it.
  row.buttons[2]->Visible(false);
  EXPECT_EQ(row.form->FocusedButton(), row.buttons[0].get());
  // Captions change under the focus, as "E" becomes "C".
  row.buttons[0]->onClick = [&] { row.buttons[0]->Caption("C"); };
  // The handler renames the button during its own click, so the next key must match the new
  // caption "C".
  PressKey(*row.form, Key::Character, 'e');
  EXPECT_EQ(row.form->FocusedButton()->Caption(), "C");
  EXPECT_TRUE(PressKey(*row.form, Key::Character, 'c'));
}

TEST(Keys, TheFocusShowsOnlyAfterAKeyInTheActiveWindow) {
  ButtonRow row;
  Form& form = *row.form;
  // The picture before any key or activation is the baseline for the comparisons below.
  const Image designed = ComposeForm(form);
  form.Active(true);
  EXPECT_EQ(ComposeForm(form), designed) << "no key used yet";
  PressKey(form, Key::Tab);
  const Image focused = ComposeForm(form);
  form.Active(false);
  EXPECT_EQ(ComposeForm(form), designed) << "another window is active";

  // The ring: every other pixel one inside the two-pixel bevel of "O"
  // (x 132 to 162, y 2 to 22), counted from its corner, in black; nothing else differs.
  const int left = 132 + 3, top = 2 + 3, right = 162 - 3, bottom = 22 - 3;
  // The ring runs from (135, 5) to (159, 19). Counting from its corner, (135, 5) is black, (136,
  // 5) keeps its designed colour and (137, 5) is black again. Scanning the whole form also catches
  // stray changes, such as a mark left on "E", which Tab has just left.
  for (int y = 0; y < designed.Height(); ++y) {
    for (int x = 0; x < designed.Width(); ++x) {
      const bool onRing = (x == left || x == right) ? (y >= top && y <= bottom)
                                                    : (y == top || y == bottom) && x >= left && x <= right;
      const bool dot = onRing && (x - left + y - top) % 2 == 0;
      ASSERT_EQ(focused.Pixel(x, y), dot ? 0u : designed.Pixel(x, y)) << x << ", " << y;
    }
  }
}

}  // namespace
