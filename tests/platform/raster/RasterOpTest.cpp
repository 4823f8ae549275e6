// Raster operations, checked through BitBlt against independent formulas.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/raster/Blit.h"
#include "platform/raster/Colour.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/Image.h"
#include "platform/raster/RasterOp.h"

namespace platform {
namespace {

// The three colours of the sample strip. Black has no bits set and white has all of them, while
// grey has only the top two of each channel (192 = 0xC0), so it mixes both inputs of a
// recolouring.
constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kGrey = Rgb(192, 192, 192);
constexpr Colour kWhite = Rgb(255, 255, 255);
// The index is also the column in the strip, which lets the tests find the source colour of column
// x.
constexpr Colour kStripColours[] = {kBlack, kGrey, kWhite};

// The strip's three colours side by side, one pixel each.
Image StripSample() {
  Image strip(3, 1);
  for (int x = 0; x < 3; ++x) strip.SetPixel(x, 0, kStripColours[x]);
  return strip;
}

// The five-copy recolouring of a three-colour picture: T2 = B AND NOT S,
// T1 = F AND S, P = T2 OR T1. The sizes passed are far larger than the
// images, as the callers pass twips; the copies clip.
Image Recolour(const Image& strip, Colour fore, Colour back) {
  // The strip is copied because a device context needs an image that is not const. The first white
  // fill is overwritten by the NOTSRCCOPY that follows.
  Image original = strip, work1(strip.Width(), strip.Height(), kWhite),
        work2(strip.Width(), strip.Height()), result(strip.Width(), strip.Height());
  ScopedDeviceContext s(original), t1(work1), t2(work2), p(result);
  work2.Fill(back);
  // T1 first serves as a mask, NOT S, and the next copy reduces the background in T2 to B AND NOT
  // S.
  EXPECT_NE(BitBlt(t1.Handle(), 0, 0, 3390, 750, s.Handle(), 0, 0, NOTSRCCOPY), 0);
  EXPECT_NE(BitBlt(t2.Handle(), 0, 0, 3390, 750, t1.Handle(), 0, 0, SRCAND), 0);
  // T1 is used again for the foreground, so this fill must come after the mask has been combined
  // into T2.
  work1.Fill(fore);
  EXPECT_NE(BitBlt(t1.Handle(), 0, 0, 3390, 750, s.Handle(), 0, 0, SRCAND), 0);
  EXPECT_NE(BitBlt(p.Handle(), 0, 0, 3390, 750, t2.Handle(), 0, 0, SRCCOPY), 0);
  // T2 has bits only where S is 0 and T1 only where S is 1, so the OR joins them without overlap.
  EXPECT_NE(BitBlt(p.Handle(), 0, 0, 3390, 750, t1.Handle(), 0, 0, SRCPAINT), 0);
  return result;
}

struct RecolourCase {
  const char* name;
  Colour fore, back;
  Colour black, grey, white;  // what each strip colour becomes
};

TEST(RasterOp, RecolouringGivesTheStripTable) {
  // Black gives the back colour and white the fore colour; grey takes the top two bits from fore
  // and the low six from back. For black on white that is 0xFF AND 0x3F = 63 per channel. In the
  // mixed case green is 0x5E AND 0x3F = 0x1E, joined with 0x9A AND 0xC0 = 0x80.
  const RecolourCase cases[] = {
      {"white on black keeps the strip", kWhite, kBlack, kBlack, kGrey, kWhite},
      {"green on black", Rgb(0, 255, 0), kBlack, kBlack, Rgb(0, 192, 0), Rgb(0, 255, 0)},
      {"red on black", Rgb(255, 0, 0), kBlack, kBlack, Rgb(192, 0, 0), Rgb(255, 0, 0)},
      {"black on white", kBlack, kWhite, kWhite, Rgb(63, 63, 63), kBlack},
      {"fore equal to back is solid", Rgb(10, 200, 70), Rgb(10, 200, 70), Rgb(10, 200, 70),
       Rgb(10, 200, 70), Rgb(10, 200, 70)},
      {"mixed", Rgb(0x12, 0x9A, 0xF0), Rgb(0xC3, 0x5E, 0x27), Rgb(0xC3, 0x5E, 0x27),
       Rgb(0x03 | 0x00, 0x1E | 0x80, 0x27 | 0xC0), Rgb(0x12, 0x9A, 0xF0)},
  };
  for (const RecolourCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Image result = Recolour(StripSample(), c.fore, c.back);
    EXPECT_EQ(result.Pixel(0, 0), c.black);
    EXPECT_EQ(result.Pixel(1, 0), c.grey);
    EXPECT_EQ(result.Pixel(2, 0), c.white);
  }
}

// The expected grey is worked out by channel here, independent of the table above.
TEST(RasterOp, GreyBecomesMaskedMixturePerChannel) {
  const Colour pairs[][2] = {{0x00FFFFFF, 0}, {0x00123456, 0x00FEDCBA}, {0x0000FF00, 0x00FF00FF}};
  for (const auto& pair : pairs) {
    const Colour fore = pair[0], back = pair[1];
    auto mix = [](std::uint8_t b, std::uint8_t f) { return static_cast<std::uint8_t>((b & 63) | (f & 192)); };
    const Colour expected = Rgb(mix(RedOf(back), RedOf(fore)), mix(GreenOf(back), GreenOf(fore)),
                                mix(BlueOf(back), BlueOf(fore)));
    EXPECT_EQ(Recolour(StripSample(), fore, back).Pixel(1, 0), expected) << std::hex << fore << " " << back;
  }
}

// A raster code beside the formula it should compute on whole 32-bit values, with S as source and
// D as destination.
struct OpCase {
  const char* name;
  std::uint32_t rop;
  std::function<std::uint32_t(std::uint32_t s, std::uint32_t d)> formula;
};

TEST(RasterOp, EverySixteenOpsMatchItsBooleanFormula) {
  // The rows follow the third byte of the code, from 0x00 to 0xFF in steps of 0x11. That byte is
  // the truth table: SRCCOPY has 0xCC, the pattern that follows S whatever D is.
  const OpCase cases[] = {
      {"BLACKNESS", BLACKNESS, [](auto, auto) { return 0u; }},
      {"NOTSRCERASE", NOTSRCERASE, [](auto s, auto d) { return ~(s | d); }},
      {"NOT S AND D", 0x00220326, [](auto s, auto d) { return ~s & d; }},
      {"NOTSRCCOPY", NOTSRCCOPY, [](auto s, auto) { return ~s; }},
      {"SRCERASE", SRCERASE, [](auto s, auto d) { return s & ~d; }},
      {"DSTINVERT", DSTINVERT, [](auto, auto d) { return ~d; }},
      {"SRCINVERT", SRCINVERT, [](auto s, auto d) { return s ^ d; }},
      {"NOT (S AND D)", 0x007700E6, [](auto s, auto d) { return ~(s & d); }},
      {"SRCAND", SRCAND, [](auto s, auto d) { return s & d; }},
      {"NOT (S XOR D)", 0x00990066, [](auto s, auto d) { return ~(s ^ d); }},
      {"D", 0x00AA0029, [](auto, auto d) { return d; }},
      {"MERGEPAINT", MERGEPAINT, [](auto s, auto d) { return ~s | d; }},
      {"SRCCOPY", SRCCOPY, [](auto s, auto) { return s; }},
      {"S OR NOT D", 0x00DD0228, [](auto s, auto d) { return s | ~d; }},
      {"SRCPAINT", SRCPAINT, [](auto s, auto d) { return s | d; }},
      {"WHITENESS", WHITENESS, [](auto, auto) { return ~0u; }},
  };
  const Colour destinations[] = {kBlack, kGrey, kWhite, Rgb(0x12, 0x9A, 0xF0), Rgb(0xC3, 0x5E, 0x27)};
  Image source = StripSample();
  ScopedDeviceContext s(source);
  for (const OpCase& c : cases) {
    // The optional is dereferenced below, so a code without a table must end the test here.
    ASSERT_TRUE(TruthTableOf(c.rop).has_value()) << c.name;
    for (const Colour d : destinations) {
      // A new target for each colour, since the copy overwrites the destination the formula needs.
      Image target(3, 1, d);
      ScopedDeviceContext t(target);
      ASSERT_NE(BitBlt(t.Handle(), 0, 0, 3, 1, s.Handle(), 0, 0, c.rop), 0) << c.name;
      for (int x = 0; x < 3; ++x) {
        // A formula with NOT also sets the top byte, which colours do not use, so only 24 bits are
        // compared.
        EXPECT_EQ(target.Pixel(x, 0), c.formula(kStripColours[x], d) & 0x00FFFFFFu)
            << c.name << " source " << std::hex << kStripColours[x] << " destination " << d;
        // The same answer is asked of the table directly, which separates a wrong table from a
        // wrong copy.
        EXPECT_EQ(ApplyTruthTable(*TruthTableOf(c.rop), kStripColours[x], d),
                  c.formula(kStripColours[x], d) & 0x00FFFFFFu)
            << c.name;
      }
    }
  }
}

TEST(RasterOp, CodesThatUseABrushAreNotAmongTheSixteen) {
  EXPECT_FALSE(TruthTableOf(0x00F00021).has_value());  // PATCOPY
  EXPECT_FALSE(TruthTableOf(0x005A0049).has_value());  // PATINVERT
  // This differs from SRCCOPY only in the top byte, so the whole code has to match and not just
  // its table byte.
  EXPECT_FALSE(TruthTableOf(0x01CC0020).has_value());  // stray high byte
  EXPECT_EQ(TruthTableOf(SRCCOPY), std::uint8_t{0xCC});
}

}  // namespace
}  // namespace platform
