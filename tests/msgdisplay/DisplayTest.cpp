/*
 * Drives a display object attached to a picture box and checks what the box then shows. Most tests
 * share the fixture's form, box and display: Attach sizes the box and makes it the container,
 * property setters and Caption draw into it, and Matches compares its pixels with a model such as
 * StaticPixel or BlankPixel. The container has to be set before a caption is, since Caption raises
 * an error without one. Refused calls go through ErrorOf, which hands back the raised error for
 * comparison. The last tests cover the published member table, calls by dispatch id, and the text
 * and status the box offers to assistive technologies.
 */
#include <gtest/gtest.h>

#include <vector>

#include "automation/ClassRegistry.h"
#include "automation/InterfaceInfo.h"
#include "platform/forms/Label.h"
#include "SignFixture.h"

using automation::MemberKind;
using automation::Variant;
using msgdisplay::CElectronicDisplay;
using namespace signmodel;

namespace {

using DisplayObject = SignTest;

// The outer width is rounded down to a multiple of 3 and the border then comes off it: 350 becomes
// 348, which leaves 346 inside a flat border (1 pixel a side) and 344 inside a 3-D one (2 a side).
// The height is 28 plus the same border, whatever the box had before. A width of 2 rounds down to
// 0, and the inside stays at 0 instead of going negative.
TEST_F(DisplayObject, ContainerIsTrimmedToWholeDotColumnsAndOneRowOfCells) {
  struct Case {
    int width;
    Border border;
    int trimmedWidth, height, inside;
  };
  const Case cases[] = {
      {350, Border::None, 348, 28, 348},
      {350, Border::Flat, 348, 30, 346},
      {350, Border::ThreeD, 348, 32, 344},
      {100, Border::None, 99, 28, 99},
      {2, Border::ThreeD, 0, 32, 0},
  };
  for (const Case& c : cases) {
    // Both settings start each pass away from the values expected after attaching, so a pass
    // cannot succeed on what the previous one left behind.
    box->Align(1);
    box->ScaleMode(platform::ScaleMode::Twips);
    Attach(c.width, c.border);
    EXPECT_EQ(box->WidthTwips(), c.trimmedWidth * 15.0) << c.width;
    EXPECT_EQ(box->HeightTwips(), c.height * 15.0) << c.width;
    EXPECT_EQ(box->PersistentImage().Width(), c.inside);
    // The 2-pixel case has no inside width, so its picture height is left unchecked.
    if (c.inside > 0) {
      EXPECT_EQ(box->PersistentImage().Height(), 28);
    }
    EXPECT_EQ(box->ScaleMode(), 3);
    EXPECT_TRUE(box->AutoRedraw());
    EXPECT_EQ(box->Align(), 0);
  }
}

TEST_F(DisplayObject, RaisesItsOwnErrorsAndChangesNothing) {
  const Raised early = ErrorOf([&] { display->Caption("A"); });
  EXPECT_EQ(early.number, -2147221503);
  EXPECT_EQ(early.source, "Tarnwick");
  EXPECT_EQ(early.description, "The Container property has not been set!");
  EXPECT_EQ(display->Caption(), "");

  Attach();
  auto label = form->Add<platform::Label>("lblNotASign");
  using automation::ObjectRef;
  // A label, a form and an empty reference must all be refused with the same error.
  for (const ObjectRef& wrong : {ObjectRef(label), ObjectRef(form), ObjectRef()}) {
    const Raised raised = ErrorOf([&] { display->Container(wrong); });
    EXPECT_EQ(raised.number, -2147221502);
    EXPECT_EQ(raised.source, "Tarnwick");
    EXPECT_EQ(raised.description, "Container is not a PictureBox!");
  }
  // The late-bound route with a plain number has to end in the container error too, not in a
  // general conversion error.
  const Raised byName = ErrorOf([&] { display->Set("Container", Variant(std::int16_t{5})); });
  EXPECT_EQ(byName.number, -2147221502);

  display->Effect(1);
  display->Caption("A");  // the first box is still the container
  EXPECT_TRUE(Matches(*box, [](int x, int y) { return StaticPixel("A", 163, x, y, 1); }, 0, 0, 345, 28));
}

// A box refers to its form, so the display keeps the form while it uses the box.
TEST_F(DisplayObject, KeepsTheContainersFormWhileItUsesTheBox) {
  Attach();
  const std::weak_ptr<platform::Form> client = form;
  // With the fixture's own references gone, only the display can keep the form alive while the
  // caption is drawn and a tick runs.
  form.reset();
  box.reset();
  display->Caption("AE");
  Tick();
  EXPECT_FALSE(client.expired());
  // The form has to be gone once the display is both shut down and released; the test does not
  // tell which of the two steps lets it go.
  display->Shutdown();
  display.reset();
  EXPECT_TRUE(client.expired());
}

// The right edge of a cell falls on the inside width (one pixel beyond it
// without a border), so the dot columns start at 1 (mod 3), or 2 (mod 3)
// inside a 3-D border, and cells reach the left edge.
TEST_F(DisplayObject, ClsPaintsBlankCellsOnTheDotPhase) {
  struct Case {
    Border border;
    int phase;
  };
  // Cells are 18 pixels wide. Without a border the last one starts at 346 - 18 = 328, which is 1
  // (mod 3); a flat border gives 343 - 18 = 325, also 1; a 3-D border gives 341 - 18 = 323, which
  // is 2.
  for (const Case c : {Case{Border::None, 1}, Case{Border::Flat, 1}, Case{Border::ThreeD, 2}}) {
    Attach(345, c.border);
    // The fill makes unpainted pixels visible. Cells are 27 rows high, so row 27 must still hold
    // it after Cls.
    box->PersistentImage().Fill(0x00123456);
    display->Cls();
    EXPECT_TRUE(Matches(*box, [&](int x, int y) { return y < 27 ? BlankPixel(x, y, c.phase) : 0x00123456; }, 0, 0,
                        inside(), 28));
  }
}

TEST_F(DisplayObject, ClsTakesAnotherPictureBoxButNothingElse) {
  Attach();
  auto other = form->Add<platform::PictureBox>("picOther");
  other->SetBoundsTwips(0, 600, 100 * 15.0, 30 * 15.0);  // twips scale, 3-D border: inside 96 x 26
  other->PersistentImage().Fill(0x00FF0000);
  // The phase comes from this box's own inside width, 96 - 18 = 78, and so is 0 where the
  // container's is 1. The box is 26 rows high inside, one short of a cell, so the bottom row is
  // cut off.
  display->Cls(Variant(other));
  // Six cells from the inside width leftward: the first at 78, the last at -12.
  EXPECT_TRUE(Matches(*other, [](int x, int y) { return BlankPixel(x, y, 78 % 3); }, 0, 0, 96, 26));

  // A box given as Nothing is no box: the container is left alone too.
  box->PersistentImage().Fill(0x00123456);
  display->Cls(Variant::Nothing());
  EXPECT_EQ(box->Point(1, 1), 0x00123456u);
  // A wrong kind of object and a plain number give the same error here, and it is not the one
  // Container raises for them.
  const Raised raised = ErrorOf([&] { display->Cls(Variant(form->Add<platform::Label>("lbl"))); });
  EXPECT_EQ(raised.number, 13);
  EXPECT_EQ(ErrorOf([&] { display->Call("Cls", {Variant(std::int16_t{3})}); }).number, 13);
}

// The expected left edge is half the spare width with the fraction dropped, moved right to the
// next column on the phase. For AE in a flat border, (343 - 36) / 2 drops to 153 and moves to 154.
// For the 22 Ms, (345 - 396) / 2 drops to -25 and moves to -23. A alone lands on 163, already on
// the phase.
TEST_F(DisplayObject, StaticCaptionIsCentredOnTheDotPhase) {
  struct Case {
    const char* caption;
    Border border;
    int left, phase;
  };
  const Case cases[] = {
      {"A", Border::None, 163, 1},
      {"A", Border::ThreeD, 161, 2},
      {"AE", Border::Flat, 154, 1},
      {"MMMMMMMMMMMMMMMMMMMMMM", Border::None, -23, 1},  // wider than the box: cut on both sides
  };
  // Effect 1 draws the caption in place without a tick, so the box can be compared straight after
  // Caption. The setting outlasts each new Attach.
  display->Effect(1);
  for (const Case& c : cases) {
    Attach(345, c.border);
    display->Caption(c.caption);
    EXPECT_TRUE(Matches(*box, [&](int x, int y) { return StaticPixel(c.caption, c.left, x, y, c.phase); }, 0, 0,
                        inside(), 27))
        << c.caption;
    EXPECT_FALSE(scrolling());
  }
}

// With the grid on, each channel of an unlit dot takes the bits set in 0xC0 from the foreground
// and the rest from the background. Navy on 0xE1FFFF gives blue (0x80 & 0xC0) | (0xE1 & 0x3F) =
// 0xA1, and 0x3F in green and red. With the grid off, unlit dots are plain background.
TEST_F(DisplayObject, RecolouringMixesTheUnlitDotsFromBothColours) {
  struct Case {
    platform::Colour fore, back;
    bool grid;
    platform::Colour lit, unlit;
  };
  const Case cases[] = {
      {0x00FFFFFF, 0x00000000, true, 0x00FFFFFF, 0x00C0C0C0},
      {0x000000FF, 0x00000000, true, 0x000000FF, 0x000000C0},
      {0x000000FF, 0x00000000, false, 0x000000FF, 0x00000000},
      {0x0000FFFF, 0x00400000, true, 0x0000FFFF, 0x0000C0C0},
      {0x80000002, 0x80000018, true, 0x00800000, 0x00A13F3F},  // system colours: navy on 0xE1FFFF
  };
  display->Effect(1);
  Attach();
  display->Caption("A");
  for (const Case& c : cases) {
    // ShowGrid goes first because it leaves a static caption cleared; the colour setters after it
    // bring the caption back. In the third case neither colour changes, so the setters must redraw
    // even for an equal value.
    display->ShowGrid(c.grid);
    display->ForeColor(c.fore);
    display->BackColor(c.back);
    const platform::Colour fore = platform::ResolveColour(c.fore), back = platform::ResolveColour(c.back);
    EXPECT_EQ(box->Point(167, 13), c.lit) << "a lit dot of A's full row";
    EXPECT_EQ(box->Point(1, 1), c.unlit) << "an unlit dot of the blank edge";
    EXPECT_TRUE(Matches(*box, [&](int x, int y) {
      const Colour model = StaticPixel("A", 163, x, y, 1);
      // With the grid off, the model's grey becomes black before recolouring and so ends up as the
      // background.
      return Recolour(c.grid ? model : (model == kGrey ? kBlack : model), fore, back);
    }, 0, 0, 345, 28)) << std::hex << c.fore << " on " << c.back;
    // The getters return the value as it was given: 0x80000002 stays a system colour, and only the
    // pixels use the resolved one.
    EXPECT_EQ(display->ForeColor(), c.fore);
    EXPECT_EQ(display->BackColor(), c.back);
  }
}

TEST_F(DisplayObject, ShowGridLeavesAStaticCaptionCleared) {
  display->Effect(1);
  Attach();
  display->Caption("A");
  display->ShowGrid(false);
  EXPECT_TRUE(Matches(*box, [](int x, int y) { return BlankPixel(x, y, 1, false); }, 0, 0, 345, 28));
  EXPECT_FALSE(display->ShowGrid());
}

TEST_F(DisplayObject, SelectColourAsksTheDialogAndRedrawsOnlyOnAChange) {
  platform::ScriptedDialogs dialogs;
  // The dialogs object is declared before this scope, so it is destroyed after it and outlives its
  // use as the service.
  platform::ServiceScope<platform::DialogService> useDialogs(&dialogs);
  display->Effect(1);
  Attach();
  display->Caption("A");
  struct Case {
    std::optional<platform::Colour> answer;
    platform::Colour foreAfter;
    bool redrawn;
  };
  const Case cases[] = {
      {std::nullopt, 0x00FFFFFF, false},  // cancelled
      {0x00FFFFFF, 0x00FFFFFF, false},    // the colour it had
      {0x0000FF00, 0x0000FF00, true},
  };
  for (const Case& c : cases) {
    dialogs.colourAnswers.push_back(c.answer);
    // Row 27 lies below the cells, where Cls paints nothing, but a redrawn caption covers it.
    box->PSet(0, 27, 0x00ABCDEF);  // a mark that only a redraw removes
    display->SelectForeColor();
    EXPECT_EQ(display->ForeColor(), c.foreAfter);
    EXPECT_EQ(box->Point(0, 27) != 0x00ABCDEF, c.redrawn);
  }
  // Cancelled and unchanged answers count as well: each call asks exactly once.
  ASSERT_EQ(dialogs.requests.size(), 3u);
  EXPECT_EQ(dialogs.requests[0].title, "Select Color");
  EXPECT_EQ(dialogs.requests[0].flags, 1);
  EXPECT_EQ(dialogs.requests[0].colour, 0x00FFFFFFu);

  dialogs.colourAnswers.push_back(0x00400000);
  display->SelectBackColor();
  EXPECT_EQ(display->BackColor(), 0x00400000u);
  // The background dialog opens on the background's colour, not on the green just chosen for the
  // foreground.
  EXPECT_EQ(dialogs.requests.back().colour, 0x00000000u);
}

TEST(DisplayInterface, PublishesTheMembersInSlotOrder) {
  struct Slot {
    const char* name;
    MemberKind kind;
    automation::DispId id;
  };
  constexpr MemberKind M = MemberKind::Method, G = MemberKind::PropertyGet, L = MemberKind::PropertyLet,
                       S = MemberKind::PropertySet;
  // The low part of an id climbs by 4 with each row from 0x1C. A property's second accessor uses
  // up a step but shares the first one's id: ForeColor has 0x30 for both, and SelectForeColor
  // follows at 0x38. A row added in the middle would shift the ids after it.
  const Slot slots[] = {
      {"Shutdown", M, 0x6003001C},
      {"Caption", L, 0x68030020},
      {"Caption", G, 0x68030020},
      {"Container", S, 0x68030028},
      {"Cls", M, 0x6003002C},
      {"ForeColor", G, 0x68030030},
      {"ForeColor", L, 0x68030030},
      {"SelectForeColor", M, 0x60030038},
      {"BackColor", G, 0x6803003C},
      {"BackColor", L, 0x6803003C},
      {"SelectBackColor", M, 0x60030044},
      {"NotifyDisplayFinishedEvent", M, 0x60030048},
      {"Interval", G, 0x6803004C},
      {"Interval", L, 0x6803004C},
      {"ScrollAmount", G, 0x68030054},
      {"ScrollAmount", L, 0x68030054},
      {"NotifyWhenFinished", G, 0x6803005C},
      {"NotifyWhenFinished", L, 0x6803005C},
      {"Pause", M, 0x60030064},
      {"Restart", M, 0x60030068},
      {"ShowGrid", G, 0x6803006C},
      {"ShowGrid", L, 0x6803006C},
      {"Effect", G, 0x68030074},
      {"Effect", L, 0x68030074},
      {"Animate", M, 0x6003007C},
      {"NotifyDelay", G, 0x68030080},
      {"NotifyDelay", L, 0x68030080},
      {"FlashCount", G, 0x68030088},
      {"FlashCount", L, 0x68030088},
  };
  const automation::InterfaceInfo& info = CElectronicDisplay::TypeInfo();
  EXPECT_EQ(info.name, "_CElectronicDisplay");
  EXPECT_EQ(info.className, "CElectronicDisplay");
  EXPECT_EQ(info.iid, "{C78B5FDD-0909-11D0-A1DE-444553540000}");
  EXPECT_EQ(info.clsid, "{C78B5FDE-0909-11D0-A1DE-444553540000}");
  EXPECT_EQ(info.description, "Dorvel Electronic Message Display");
  // The loop indexes both lists by the table's length, so a different count has to stop the test
  // here.
  ASSERT_EQ(info.members.size(), std::size(slots));
  for (std::size_t i = 0; i < std::size(slots); ++i) {
    EXPECT_EQ(info.members[i].name, slots[i].name) << i;
    EXPECT_EQ(info.members[i].kind, slots[i].kind) << i;
    EXPECT_EQ(info.members[i].dispId, slots[i].id) << i;
    const bool silent = info.members[i].name == "NotifyDisplayFinishedEvent" || info.members[i].name == "Animate";
    EXPECT_EQ(info.members[i].help.empty(), silent) << i;
  }
  EXPECT_EQ(info.members[0].help,
            "Terminates an Electronic Message Display object after performing all the necessary clean-up routines.");
  EXPECT_EQ(info.members[27].help,
            "Sets or returns a value that determines the number of times a message will flash when using the "
            "flashing message special effect.");
  // Positions follow the table: 4 is Cls, 18 is Pause and 24 is Animate, whose argument cannot be
  // left out.
  EXPECT_TRUE(info.members[4].parameters.at(0).optional);
  EXPECT_TRUE(info.members[18].parameters.at(0).optional);
  EXPECT_FALSE(info.members[24].parameters.at(0).optional);
}

TEST_F(DisplayObject, InvokeByDispIdReachesTheMembers) {
  CElectronicDisplay::Register();
  const automation::ObjectRef object =
      automation::ClassRegistry::Instance().CreateObject("Tarnwick.CElectronicDisplay");
  auto created = std::dynamic_pointer_cast<CElectronicDisplay>(object);
  ASSERT_TRUE(created);
  const auto invoke = [&](automation::DispId id, MemberKind kind, std::vector<Variant> args = {}) {
    return automation::Invoke(*object, id, kind, args);
  };
  // This object comes from the registry and not from the fixture, so the box is prepared by hand:
  // 345 pixels without a border, which puts A at 163 again.
  box->SetBoundsTwips(0, 0, 345 * 15.0, 600);
  box->BorderStyle(0);
  invoke(0x68030028, MemberKind::PropertySet, {Variant(box)});
  invoke(0x68030074, MemberKind::PropertyLet, {Variant(std::int16_t{1})});
  invoke(0x68030020, MemberKind::PropertyLet, {Variant("A")});
  EXPECT_EQ(invoke(0x68030020, MemberKind::PropertyGet).ToString(), "A");
  EXPECT_EQ(invoke(0x68030074, MemberKind::PropertyGet).ToInteger(), 1);
  EXPECT_EQ(invoke(0x6803004C, MemberKind::PropertyGet).ToInteger(), 1) << "a new object's interval";
  EXPECT_TRUE(Matches(*box, [](int x, int y) { return StaticPixel("A", 163, x, y, 1); }, 0, 0, 345, 27));

  // The helper above takes its arguments by value, which would hide a write to them, so this call
  // passes its own vector directly.
  std::vector<Variant> count{Variant(std::int16_t{9})};
  automation::Invoke(*object, 0x6003007C, MemberKind::Method, count);
  EXPECT_EQ(count[0].ToInteger(), 9) << "Animate leaves its by-reference count alone";
  EXPECT_EQ(ErrorOf([&] { invoke(0x6003007C, MemberKind::Method); }).number, 449);
  // Container is published with a setter only, so reading it fails.
  EXPECT_EQ(ErrorOf([&] { invoke(0x68030028, MemberKind::PropertyGet); }).number, 438);
  EXPECT_EQ(ErrorOf([&] { invoke(0x68030080, MemberKind::PropertyLet, {Variant(std::int32_t{40})}); }).number, 6);
  // The object made here is separate from the fixture's display, so the test shuts it down itself.
  invoke(0x6003001C, MemberKind::Method);
}

// Assistive technologies read the whole caption, not the part scrolled into
// view, and hear that a sign is paused until it restarts.
TEST_F(DisplayObject, TheBoxCarriesTheWholeCaptionAndThePause) {
  Attach();
  // The text has 44 characters and the box has room for 19 whole cells. No tick runs in this test,
  // so text and status must reach the box within the calls themselves.
  display->Caption("A caption longer than the sign shows at once");
  EXPECT_EQ(box->ShownText(), "A caption longer than the sign shows at once");
  EXPECT_EQ(box->Role(), platform::AccessibleRole::StaticText);
  display->Pause();
  EXPECT_EQ(box->ShownStatus(), "Paused");
  display->Restart();
  EXPECT_EQ(box->ShownStatus(), "");
}

}  // namespace
