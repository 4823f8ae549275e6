// Caption's nine styles, each checked against its passes printed one by one
// on a second surface: the same points, colours and order, whatever the font.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "effects3d/C3D.h"
#include "platform/forms/CommandButton.h"

using automation::Variant;
using effects3d::C3D;
using namespace fixtures;

namespace {

// Compares what Caption paints on one form with the same text printed directly on another, pixel
// by pixel. kStylePasses lists what each style should print, Printed turns such a list into an
// image, and Scene supplies a form, a label and a C3D whose font and colour match those Printed
// uses. Later tests shift the origin, switch the font source or leave nothing to print. Each also
// checks that the control is hidden after the call.
enum class Ink { Highlight, Shadow, Text, Background };
struct Pass {
  int dx, dy;
  Ink ink;
};

// The index is the Style value. Order matters because a later pass covers the earlier ones where
// glyphs overlap: with the label at (12, 10), style 1 prints the highlight at (12, 10), the shadow
// at (14, 12) and the text last at (13, 11).
const std::vector<Pass> kStylePasses[9] = {
    {{0, 0, Ink::Text}},
    {{0, 0, Ink::Highlight}, {2, 2, Ink::Shadow}, {1, 1, Ink::Text}},
    {{2, 2, Ink::Highlight}, {0, 0, Ink::Shadow}, {1, 1, Ink::Text}},
    {{0, 0, Ink::Highlight}, {2, 2, Ink::Shadow}, {1, 1, Ink::Background}},
    {{0, 0, Ink::Shadow}, {2, 2, Ink::Highlight}, {1, 1, Ink::Background}},
    {{3, 3, Ink::Shadow}, {0, 0, Ink::Text}},
    {{2, 2, Ink::Text}, {0, 0, Ink::Background}},
    {{0, 0, Ink::Text}, {2, 2, Ink::Background}},
    {{0, 2, Ink::Highlight}, {2, 0, Ink::Text}},
};

constexpr const char* kText = "Embossed Wg";

// A canvas with `passes` of kText printed at (x, y) in a 14-point bold font.
platform::Image Printed(const std::vector<Pass>& passes, int x, int y, Colour text, Colour shadow) {
  auto form = Canvas(200, 60);
  // Pixels must be set before CurrentX and CurrentY, which are read in the current scale; the form
  // starts in twips.
  form->ScaleMode(3);
  form->FontSize(14);
  form->FontBold(true);
  for (const Pass& pass : passes) {
    form->CurrentX(x + pass.dx);
    form->CurrentY(y + pass.dy);
    // A Background pass prints in the form's own green, so it cuts the glyph out of the passes
    // below and leaves only their edges showing.
    form->ForeColor(pass.ink == Ink::Highlight ? 0x80000014
                    : pass.ink == Ink::Shadow  ? shadow
                    : pass.ink == Ink::Text    ? text
                                               : form->BackColor());
    form->Print(kText);
  }
  return form->PersistentImage();
}

// The form is declared before the label because members are initialised in declaration order and
// LabelAt needs the form.
struct Scene {
  std::shared_ptr<platform::Form> form = Canvas(200, 60);
  std::shared_ptr<platform::Label> label = LabelAt(*form, 12, 10, 150, 30, kText);
  C3D c3d;
  Scene() {
    // Set explicitly, since an empty font would be filled from the surface and no longer match the
    // 14-point bold of Printed.
    c3d.FontSize(14);
    c3d.FontBold(true);
    c3d.ForeColor(kRed);
  }
};

TEST(Caption, EachStylePrintsItsPasses) {
  for (std::int16_t style = 0; style <= 8; ++style) {
    for (std::int16_t shadow : {0, 1}) {
      Scene scene;
      scene.c3d.Style(style);
      scene.c3d.Shadow(shadow);
      scene.c3d.Caption(scene.label);
      // Styles 0, 6, 7 and 8 have no Shadow pass, so for them both settings must give the same
      // picture.
      const Colour shadowColour = shadow == 0 ? 0x80000010 : 0x80000015;
      EXPECT_EQ(scene.form->PersistentImage(), Printed(kStylePasses[style], 12, 10, kRed, shadowColour))
          << "style " << style << " shadow " << shadow;
      // Guards the comparison above, which would also hold if both sides had printed nothing.
      EXPECT_NE(scene.form->PersistentImage(), Canvas(200, 60)->PersistentImage()) << style;
      EXPECT_FALSE(scene.label->Visible());
    }
  }
}

TEST(Caption, Offsets) {
  struct Case {
    Variant x, y;
    int expectedX, expectedY;
  };
  const Case cases[] = {
      {std::int16_t{4}, std::int16_t{-2}, 16, 8},
      {std::int16_t{4}, Variant::Missing(), 16, 10},  // no vertical offset given: none
      {Variant::Missing(), std::int16_t{7}, 12, 10},   // without vXOffset both are ignored
      {2.5, 1.5, 14, 12},                              // L + 2.5 = 14.5 and T + 1.5 = 11.5 round to even
  };
  for (const Case& c : cases) {
    Scene scene;
    // Style 5 prints two passes, so an offset has to move both: in the first case the text lands
    // at (16, 8) and its shadow at (19, 11).
    scene.c3d.Style(5);
    scene.c3d.Caption(scene.label, Variant::Missing(), c.x, c.y);
    EXPECT_EQ(scene.form->PersistentImage(),
              Printed(kStylePasses[5], c.expectedX, c.expectedY, kRed, 0x80000010))
        << c.expectedX << "," << c.expectedY;
  }
}

TEST(Caption, FontSwitchTakesOverALabelsFontOnlyForOne) {
  // A true switch is expected not to copy because an automation True counts as -1, not 1.
  struct Case {
    Variant fontSwitch;
    bool copies;
  };
  // Text that reads as a number compares as that number.
  for (const Case& c : {Case{std::int16_t{1}, true}, Case{1.0, true}, Case{" 1", true}, Case{true, false},
                        Case{std::int16_t{2}, false}, Case{"2", false}, Case{Variant(), false},
                        Case{Variant::Null(), false}, Case{Variant::Missing(), false}}) {
    Scene scene;
    scene.label->FontName("DejaVu Serif");
    // Half a point rounds to even, so 11.5 is expected back as 12 when copied; otherwise the
    // scene's 14 stays.
    scene.label->FontSize(11.5);
    scene.label->FontItalic(true);
    scene.label->FontUnderline(true);
    scene.label->ForeColor(0x00654321);
    scene.c3d.Caption(scene.label, c.fontSwitch);
    EXPECT_EQ(scene.c3d.FontName() == "DejaVu Serif", c.copies);
    EXPECT_EQ(scene.c3d.FontSize(), c.copies ? 12 : 14);
    EXPECT_EQ(scene.c3d.FontItalic(), c.copies);
    // The label is not bold, so taking its font turns the object's bold off.
    EXPECT_EQ(scene.c3d.FontBold(), !c.copies);
    EXPECT_EQ(scene.c3d.ForeColor(), c.copies ? 0x00654321u : kRed);
    // The label is underlined in every case, yet underline is not among the attributes taken over.
    EXPECT_FALSE(scene.c3d.FontUnderline());
  }

  // Any other text cannot be compared with a number.
  {
    Scene scene;
    EXPECT_EQ(ErrorOf([&] { scene.c3d.Caption(scene.label, "one"); }), 13);
  }

  // A command button is no label: its caption is printed, its font not taken.
  Scene scene;
  auto button = scene.form->Add<platform::CommandButton>("Command1");
  // At 15 twips to a pixel this puts the button where the label stands, so Printed can use the
  // same origin.
  button->SetBoundsTwips(12 * 15, 10 * 15, 150 * 15, 30 * 15);
  button->Caption(kText);
  button->FontName("DejaVu Serif");
  scene.c3d.Caption(button, std::int16_t{1});
  // Scene sets no font name, so this one was filled in from the form during the call and not from
  // the button.
  EXPECT_EQ(scene.c3d.FontName(), "MS Sans Serif");
  EXPECT_FALSE(button->Visible());
  EXPECT_EQ(scene.form->PersistentImage(), Printed(kStylePasses[0], 12, 10, kRed, 0x80000010));
}

TEST(Caption, NothingPrintedForAnEmptyCaptionOrAnUnknownStyle) {
  // The first two pairs have text but a style outside 0 to 8; the third has a valid style, so only
  // the empty caption can keep the form blank.
  for (const auto& [style, caption] : {std::pair<std::int16_t, const char*>{9, kText}, {-1, kText}, {1, ""}}) {
    Scene scene;
    scene.label->Caption(caption);
    scene.c3d.Style(style);
    scene.c3d.Caption(scene.label);
    EXPECT_EQ(scene.form->PersistentImage(), Canvas(200, 60)->PersistentImage()) << style;
    EXPECT_FALSE(scene.label->Visible());
  }
}

}  // namespace
