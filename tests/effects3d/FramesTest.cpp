// Frame and StatusBar: the frame's two rectangles, the gap and caption for
// each alignment, the caption shortened in place; the status line's ring,
// its text, and the settings it borrows.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "effects3d/C3D.h"

using automation::Variant;
using effects3d::C3D;
using namespace fixtures;

namespace {

constexpr int kL = 40, kT = 40, kW = 160, kH = 50;
constexpr const char* kCaption = "Options";

struct Scene {
  std::shared_ptr<platform::Form> form = Canvas(260, 120);
  std::shared_ptr<platform::Label> label = LabelAt(*form, kL, kT, kW, kH, "label");
  C3D c3d;
  Scene() {
    c3d.FontSize(12);
    c3d.ForeColor(kRed);
  }
  Colour At(int x, int y) const { return PixelAt(*form, x, y); }
  // Width and height of `text` in the object's font, as the frame measures them.
  std::pair<int, int> Measure(const std::string& text) {
    form->FontSize(12);
    const std::pair<int, int> extent{static_cast<int>(form->TextWidth(text) / 15), static_cast<int>(form->TextHeight(text) / 15)};
    form->FontSize(8.25);
    return extent;
  }
};

TEST(Frame, EngravedOrRaisedRectangles) {
  struct Case {
    Variant bStyle;
    Colour outer, inner;  // the rectangle up and left, and the one a pixel right and down
  };
  for (const Case& c : {Case{Variant::Missing(), kGrey, kWhite}, Case{std::int16_t{1}, kWhite, kGrey},
                        Case{std::int16_t{-1}, kGrey, kWhite}, Case{true, kGrey, kWhite},
                        Case{"1", kWhite, kGrey}, Case{"-1", kGrey, kWhite}}) {
    Scene s;
    std::string text;
    s.c3d.Frame(s.label, text, c.bStyle);
    const int midY = kT + kH / 2, midX = kL + kW / 2;
    EXPECT_EQ(s.At(kL - 2, midY), c.outer);
    EXPECT_EQ(s.At(kL - 1, midY), c.inner);
    EXPECT_EQ(s.At(kL + kW, midY), c.outer);
    EXPECT_EQ(s.At(kL + kW + 1, midY), c.inner);
    EXPECT_EQ(s.At(midX, kT + kH), c.outer);
    EXPECT_EQ(s.At(midX, kT + kH + 1), c.inner);
    // No caption: no gap, and the top edge sits two pixels above the control.
    for (int x = kL - 2; x <= kL + kW + 2; ++x) ASSERT_EQ(s.At(x, kT - 2), c.outer) << x;
    EXPECT_EQ(s.At(midX, kT - 1), c.inner);
    EXPECT_TRUE(s.label->Visible());
  }
}

// The gap in the top edge and the caption in it, for each alignment: the
// frame drawn with a style that prints nothing, plus the drop-shadow passes
// printed alone at the gap's left end, is the frame with its caption.
TEST(Frame, CaptionPlaceForEachAlignment) {
  for (std::int16_t alignment : {0, 1, 2, 7}) {
    Scene framed;
    const auto [tw, th] = framed.Measure(kCaption);
    const int hh = th / 2 + 1;
    const int lm = (kW - tw) / 2;
    const int cx = alignment == 1 ? kL + kW - tw - 8 : alignment == 2 ? kL - 2 + lm : kL + 8;

    Scene bare;
    bare.c3d.Style(99);
    bare.c3d.Alignment(alignment);
    std::string text = kCaption;
    bare.c3d.Frame(bare.label, text);
    const int edge = kT - hh - 2;
    EXPECT_EQ(bare.At(cx, edge), kGrey) << alignment;
    EXPECT_EQ(bare.At(cx + 1, edge), kGreen) << alignment;
    EXPECT_EQ(bare.At(cx + tw - 1, edge), kGreen) << alignment;
    EXPECT_EQ(bare.At(cx + tw, edge), kGrey) << alignment;
    EXPECT_EQ(bare.At(kL + kW + 2, edge), kGrey) << alignment;

    platform::Form& form = *bare.form;
    form.ScaleMode(3);
    form.FontSize(12);
    const int ty = kT - 2 * hh;
    for (const auto& [dx, colour] : {std::pair<int, Colour>{3, 0x80000010}, {0, kRed}}) {
      form.CurrentX(cx + dx);
      form.CurrentY(ty + dx);
      form.ForeColor(colour);
      form.Print(kCaption);
    }
    framed.c3d.Style(5);
    framed.c3d.Alignment(alignment);
    framed.c3d.Frame(framed.label, text);
    EXPECT_EQ(framed.form->PersistentImage(), form.PersistentImage()) << alignment;
  }
}

// The top edge of each ring, pixel by pixel, for each alignment: the first
// piece runs from the ring's corner (L - 2 outer, L - 1 inner) by 10 and 9
// (left), W - tw - 6 (right) or lm (centred); the gap is tw wide after it;
// the second piece ends at L + W + 2. The inner ring's row also holds the
// outer ring's left edge at L - 2.
TEST(Frame, TopEdgeOfBothRingsForEachAlignment) {
  struct Case {
    std::int16_t alignment;
    int outerFirst, innerFirst;  // the first piece's length, given tw and lm
  };
  Scene probe;
  const auto [tw, th] = probe.Measure(kCaption);
  const int hh = th / 2 + 1;
  const int lm = (kW - tw) / 2;
  const Case cases[] = {{0, 10, 9}, {1, kW - tw - 6, kW - tw - 6}, {2, lm, lm}, {7, 10, 9}};
  for (const Case& c : cases) {
    Scene s;
    s.c3d.Style(99);  // no caption painter: the gaps stay empty
    s.c3d.Alignment(c.alignment);
    std::string text = kCaption;
    s.c3d.Frame(s.label, text);
    struct Row {
      int y, corner, first;
      Colour colour;
    };
    for (const Row& row : {Row{kT - hh - 2, kL - 2, c.outerFirst, kGrey}, Row{kT - hh - 1, kL - 1, c.innerFirst, kWhite}}) {
      const int gapFrom = row.corner + row.first + 1, gapTo = row.corner + row.first + tw - 1;
      for (int x = 0; x < 260; ++x) {
        Colour expected = kGreen;
        if (x >= row.corner && x <= kL + kW + 2 && (x < gapFrom || x > gapTo)) expected = row.colour;
        if (row.corner == kL - 1 && x == kL - 2) expected = kGrey;
        ASSERT_EQ(s.At(x, row.y), expected) << "alignment " << c.alignment << " row " << row.y << " x " << x;
      }
    }
  }
}

// The plain style has no extra pixel in hh and prints one pixel higher: the
// caption's pixels are those of the text printed alone at (L + 8, T - 2hh - 1).
TEST(Frame, PlainCaptionSitsOnePixelHigher) {
  Scene framed;
  const int hh = framed.Measure(kCaption).second / 2;
  std::string text = kCaption;
  framed.c3d.Frame(framed.label, text);

  auto alone = Canvas(260, 120);
  alone->ScaleMode(3);
  alone->FontSize(12);
  alone->CurrentX(kL + 8);
  alone->CurrentY(kT - 2 * hh - 1);
  alone->ForeColor(kRed);
  alone->Print(kCaption);
  int glyphPixels = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 260; ++x) {
      const bool inText = PixelAt(*alone, x, y) == kRed;
      glyphPixels += inText;
      ASSERT_EQ(framed.At(x, y) == kRed, inText) << x << "," << y;
    }
  }
  EXPECT_GT(glyphPixels, 0);
  EXPECT_EQ(framed.At(kL - 2, kT - hh - 2), kGrey);
}

TEST(Frame, CaptionShortenedInTheCallersVariable) {
  Scene s;
  const std::string wide = "A caption much wider than the frame that holds it";
  std::string text = wide;
  s.label->SetBoundsTwips(kL * 15.0, kT * 15.0, 90 * 15.0, kH * 15.0);
  s.c3d.Frame(s.label, text);
  ASSERT_LT(text.size(), wide.size());
  EXPECT_EQ(wide.rfind(text, 0), 0u);
  EXPECT_LE(s.Measure(text).first, 80);
  EXPECT_GT(s.Measure(wide.substr(0, text.size() + 1)).first, 80);

  // A very long caption comes down to the same text.
  std::string longText = wide;
  while (longText.size() < 5000) longText += " and so on";
  Scene t;
  t.label->SetBoundsTwips(kL * 15.0, kT * 15.0, 90 * 15.0, kH * 15.0);
  t.c3d.Frame(t.label, longText);
  EXPECT_EQ(longText, text);
  EXPECT_EQ(t.form->PersistentImage(), s.form->PersistentImage());
}

TEST(Frame, TooNarrowForAnyCharacterDrawsTheFrameAlone) {
  Scene s;
  s.label->SetBoundsTwips(kL * 15.0, kT * 15.0, 8 * 15.0, kH * 15.0);
  std::string text = "Wide";
  s.c3d.Style(1);
  s.c3d.Frame(s.label, text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(s.At(kL - 2, kT + 10), kGrey);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 260; ++x) ASSERT_NE(s.At(x, y), kRed);
}

// A sunken ring one pixel out and the message with a leading blank: Style 0
// prints it flat a pixel down, any other style at the label's corner.
TEST(StatusBar, RingAndMessage) {
  for (std::int16_t style : {0, 5}) {
    Scene s;
    s.c3d.Style(style);
    s.c3d.Depth(4);
    s.c3d.Width(7);
    s.c3d.StatusBar(s.label, "Ready");
    EXPECT_FALSE(s.label->Visible());
    EXPECT_EQ(s.label->Caption(), " Ready");
    EXPECT_EQ(s.c3d.Style(), style);
    EXPECT_EQ(s.c3d.Depth(), 4);
    EXPECT_EQ(s.c3d.Width(), 7);

    Scene expected;
    expected.c3d.Style(2);
    expected.c3d.Border(expected.label);
    platform::Form& form = *expected.form;
    form.ScaleMode(3);
    form.FontSize(12);
    const std::vector<std::pair<int, Colour>> passes =
        style == 0 ? std::vector<std::pair<int, Colour>>{{0, kRed}}
                   : std::vector<std::pair<int, Colour>>{{3, 0x80000010}, {0, kRed}};
    for (const auto& [d, colour] : passes) {
      form.CurrentX(kL + d);
      form.CurrentY(kT + d + (style == 0 ? 1 : 0));
      form.ForeColor(colour);
      form.Print(" Ready");
    }
    EXPECT_EQ(s.form->PersistentImage(), form.PersistentImage()) << style;
    EXPECT_EQ(s.At(kL - 1, kT + 10), kGrey);
    EXPECT_EQ(s.At(kL + kW + 1, kT + 10), kWhite);
  }
}

}  // namespace
