// Border, Panel, DropShadow, FormBorder and Line3D: ring positions and colours.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "effects3d/C3D.h"
#include "platform/forms/LineControl.h"
#include "platform/forms/PictureBox.h"

using effects3d::C3D;
using namespace fixtures;

namespace {

// The control's box in pixels. Its middle row is y = 40 and its middle column x = 70.
constexpr int kL = 40, kT = 30, kW = 60, kH = 20;

// Colours along the row through the control's middle, from `first` pixels
// left of it (x = L - first .. L - 1), and right of it (x = L + W + 1 ..).
struct Profile {
  // Index 0 is the pixel nearest the control; top runs upwards along the middle column.
  std::vector<Colour> left, right, top;
};

// With these constants left starts at x = 39, top at y = 29 and right at x = 101. The pixel at x =
// 100, just past the width, is not sampled.
Profile ProfileOf(const platform::Form& form, int count) {
  Profile p;
  const int midY = kT + kH / 2, midX = kL + kW / 2;
  for (int i = 1; i <= count; ++i) {
    p.left.push_back(PixelAt(form, kL - i, midY));
    p.right.push_back(PixelAt(form, kL + kW + i, midY));
    p.top.push_back(PixelAt(form, midX, kT - i));
  }
  return p;
}

// The inner ring starts at position 1 and the outer one at Width + 1, both Depth pixels thick.
// Depth 2 and width 3 give positions 1 and 2, a green gap at 3, then 4 and 5. Width 0 puts the
// outer ring at position 1 as well, so its colour is the one that shows.
TEST(Border, RingsByDepthWidthAndStyle) {
  struct Case {
    const char* name;
    std::int16_t depth, width, style;
    // Going outwards from the control: left (and top) edges, then right edges.
    std::vector<Colour> left, right;
  };
  const Colour G = kGreen, D = kGrey, W = kWhite;
  const Case cases[] = {
      {"depth 2 width 3 sunk", 2, 3, 0, {W, W, G, D, D, G}, {D, D, G, W, W, G}},
      {"depth 2 width 3 raised", 2, 3, 1, {D, D, G, W, W, G}, {W, W, G, D, D, G}},
      {"width 0 shows the outer ring", 1, 0, 0, {D, G}, {W, G}},
      {"depth 0 draws nothing", 0, 3, 0, {G, G, G, G, G}, {G, G, G, G, G}},
      {"negative depth draws nothing", -2, 3, 0, {G, G, G, G, G}, {G, G, G, G, G}},
  };
  // A new form for each case keeps rings from an earlier one out of the samples.
  for (const Case& c : cases) {
    auto form = Canvas();
    auto label = LabelAt(*form, kL, kT, kW, kH);
    C3D c3d;
    c3d.Depth(c.depth);
    c3d.Width(c.width);
    c3d.Style(c.style);
    c3d.Border(label);
    // The left list sets the number of samples for all sides, so both lists of a case need the
    // same length.
    const Profile p = ProfileOf(*form, static_cast<int>(c.left.size()));
    EXPECT_EQ(p.left, c.left) << c.name;
    // The top edge is coloured like the left one, so one list serves for both.
    EXPECT_EQ(p.top, c.left) << c.name;
    EXPECT_EQ(p.right, c.right) << c.name;
    EXPECT_TRUE(label->Visible()) << c.name;
  }
}

TEST(Border, PanelHidesTheControlAndBordersIt) {
  auto form = Canvas();
  auto label = LabelAt(*form, kL, kT, kW, kH);
  C3D c3d;
  // With depth 0 there is no ring to draw, yet the control must still be hidden.
  c3d.Depth(0);
  c3d.Panel(label);
  EXPECT_FALSE(label->Visible());
  c3d.Depth(1);
  c3d.Width(2);
  c3d.Panel(label);
  // Depth 1 and width 2 give the inner ring at 1, a gap at 2 and the outer ring at Width + 1 = 3.
  EXPECT_EQ(ProfileOf(*form, 3).left, (std::vector<Colour>{kWhite, kGreen, kGrey}));
}

TEST(DropShadow, BoxAtTheOffset) {
  for (std::int16_t offset : {3, 0, -2}) {
    auto form = Canvas();
    auto label = LabelAt(*form, kL, kT, kW, kH);
    C3D c3d;
    c3d.Offset(offset);
    c3d.Shadow(1);
    c3d.DropShadow(label);
    // The box includes both corners, so it is one pixel wider and higher than the control. Offset
    // 3 gives (43, 33) to (103, 53), with green expected at x = 42 and x = 104.
    const int x = kL + offset, y = kT + offset;
    EXPECT_EQ(PixelAt(*form, x, y), kBlack) << offset;
    EXPECT_EQ(PixelAt(*form, x + kW, y + kH), kBlack) << offset;
    EXPECT_EQ(PixelAt(*form, x - 1, y), kGreen) << offset;
    EXPECT_EQ(PixelAt(*form, x, y - 1), kGreen) << offset;
    EXPECT_EQ(PixelAt(*form, x + kW + 1, y + kH), kGreen) << offset;
    EXPECT_TRUE(label->Visible());
  }
}

// Outermost pixels in the button face, then Depth raised rings, and Depth
// sunken rings from Width + 1 in; right and bottom at the mirrored places.
TEST(FormBorder, RingsAlongTheInsideEdge) {
  const Colour G = kGreen, F = kFace, D = kGrey, W = kWhite;
  auto form = Canvas(100, 60);
  C3D c3d;
  c3d.Depth(2);
  c3d.Width(3);
  c3d.FormBorder(form);
  std::vector<Colour> left, right;
  // The form is 100 pixels wide, so 99 - i mirrors i. Position 0 is the face, 1 and 2 the raised
  // rings, 3 the gap, 4 and 5 the sunken rings, and 6 is untouched.
  for (int i = 0; i < 7; ++i) {
    left.push_back(PixelAt(*form, i, 30));
    right.push_back(PixelAt(*form, 99 - i, 30));
  }
  EXPECT_EQ(left, (std::vector<Colour>{F, W, W, G, D, D, G}));
  EXPECT_EQ(right, (std::vector<Colour>{F, D, D, G, W, W, G}));
  EXPECT_EQ(PixelAt(*form, 50, 0), F);
  EXPECT_EQ(PixelAt(*form, 50, 59), F);

  // Depth 0 leaves out the rings but still paints the outermost pixel. A second form is needed
  // because the first already carries rings.
  auto flat = Canvas(100, 60);
  c3d.Depth(0);
  c3d.FormBorder(flat);
  EXPECT_EQ(PixelAt(*flat, 0, 30), F);
  EXPECT_EQ(PixelAt(*flat, 1, 30), G);
}

TEST(FormBorder, AContainerTakesTheBorderInstead) {
  auto form = Canvas(200, 100);
  auto box = form->Add<platform::PictureBox>("Picture1");
  // Bounds are in twips, 15 to the pixel. The sunken edge takes 2 pixels on each side, so 84 x 44
  // leaves 80 x 40 and the last column is 79.
  box->SetBoundsTwips(20 * 15, 20 * 15, 84 * 15, 44 * 15);  // 80 x 40 inside its sunken edge
  box->BackColor(kGreen);
  C3D c3d;
  c3d.Width(2);
  c3d.Container(box);
  // The form is passed as before, but the rings must land in the box and the form's own edge stay
  // green.
  c3d.FormBorder(form);
  EXPECT_EQ(PixelAt(*box, 0, 20), kFace);
  EXPECT_EQ(PixelAt(*box, 79, 20), kFace);
  EXPECT_EQ(PixelAt(*box, 1, 20), kWhite);
  EXPECT_EQ(PixelAt(*box, 78, 20), kGrey);
  EXPECT_EQ(PixelAt(*box, 3, 20), kGrey);
  EXPECT_EQ(PixelAt(*box, 76, 20), kWhite);
  EXPECT_EQ(PixelAt(*form, 0, 50), kGreen);
  // Drawing must not leave the box in another unit than twips.
  EXPECT_EQ(box->ScaleMode(), 1);
}

TEST(Line3D, PartnerOnePixelRightAndDown) {
  for (std::int16_t style : {0, 1}) {
    auto form = Canvas();
    auto line = form->Add<platform::LineControl>("Line1");
    // Mode 3 counts in pixels, so the line runs from (10, 20) to (110, 20); mode 1, twips, is
    // restored before the call.
    form->ScaleMode(3);
    line->X1(10);
    line->Y1(20);
    line->X2(110);
    line->Y2(20);
    form->ScaleMode(1);
    C3D c3d;
    c3d.Style(style);
    c3d.Line3D(line);
    const Colour partner = style == 1 ? kGrey : kWhite;
    EXPECT_EQ(line->BorderColor(), style == 1 ? 0x80000014u : 0x80000010u);
    // The partner covers x = 11 to 111 on row 21, both ends included, and the pixels on either
    // side stay green.
    EXPECT_EQ(PixelAt(*form, 11, 21), partner);
    EXPECT_EQ(PixelAt(*form, 111, 21), partner);
    EXPECT_EQ(PixelAt(*form, 10, 21), kGreen);
    EXPECT_EQ(PixelAt(*form, 112, 21), kGreen);
    // This point lies on the line itself. Green here shows that the partner alone is painted on
    // the form.
    EXPECT_EQ(PixelAt(*form, 50, 20), kGreen);
  }
}

}  // namespace
