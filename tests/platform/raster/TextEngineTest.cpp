// The Qt text engine, seen through the TextEngine interface and our images.
#include <gtest/gtest.h>

#include <string>

#include "platform/qt/QtTextEngine.h"
#include "platform/raster/Font.h"
#include "platform/raster/Image.h"
#include "platform/raster/TextEngine.h"

namespace platform {
namespace {

// The three colours differ, so counting them tells background, glyphs and cell apart.
constexpr Colour kPaper = 0x00123456;
constexpr Colour kInk = 0x000000FF;
constexpr Colour kCell = 0x0000FF00;

// Each comparison adds 0 or 1. Tests add up the counts of several colours and compare the sum with
// the image's area to show that no other colour occurs.
int Count(const Image& image, Colour colour) {
  int count = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) count += image.Pixel(x, y) == colour;
  return count;
}

TEST(TextEngine, MeasuresWidthThatGrowsWithTheText) {
  TextEngine& engine = CurrentTextEngine();
  const Font font;  // MS Sans Serif 8.25, drawn by a substitute
  const TextExtent one = engine.Measure(font, "Memory");
  const TextExtent more = engine.Measure(font, "Memory load");
  EXPECT_GT(one.width, 0);
  EXPECT_GT(more.width, one.width);
  EXPECT_GT(one.height, 0);
  // The height belongs to the font and not to the text, so a longer line is no taller.
  EXPECT_EQ(more.height, one.height);
  EXPECT_EQ(engine.Measure(font, "").width, 0);
  EXPECT_EQ(engine.Measure(font, "Mem\nory").width, one.width) << "a line break takes no room";

  Font bold = font;
  bold.bold = true;
  EXPECT_GT(engine.Measure(bold, "Memory load").width, more.width);
  Font large = font;
  large.size = 24;
  EXPECT_GT(engine.Measure(large, "Memory").height, one.height);
}

TEST(TextEngine, TransparentTextSetsOnlyForeColourPixels) {
  Image image(80, 30, kPaper);
  CurrentTextEngine().Draw(image, 4, 5, Font{}, "Tarnwick 95", kInk, true, kCell);
  EXPECT_GT(Count(image, kInk), 20);
  // kCell was passed to Draw but is not in this sum, so the check also shows that transparent text
  // leaves the cell unpainted.
  EXPECT_EQ(Count(image, kInk) + Count(image, kPaper), 80 * 30) << "aliased: no other colours";
}

TEST(TextEngine, OpaqueTextFillsItsCellFirst) {
  const Font font;
  const TextExtent extent = CurrentTextEngine().Measure(font, "Tarnwick 95");
  Image image(80, 30, kPaper);
  CurrentTextEngine().Draw(image, 4, 5, font, "Tarnwick 95", kInk, false, kCell);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      // The cell is half open: it starts at 4, 5 and ends just before the measured width and
      // height. Ink is accepted on both sides of that edge because glyphs may overhang, but the
      // cell colour is not accepted outside it.
      const bool inCell = x >= 4 && y >= 5 && x < 4 + extent.width && y < 5 + extent.height;
      const Colour pixel = image.Pixel(x, y);
      if (inCell)
        EXPECT_TRUE(pixel == kCell || pixel == kInk) << x << "," << y;
      else
        EXPECT_TRUE(pixel == kPaper || pixel == kInk) << x << "," << y;
    }
  EXPECT_GT(Count(image, kInk), 20);
  // Ink must cover less than half of the cell, so the fill has to show between the glyphs.
  EXPECT_GT(Count(image, kCell), extent.width * extent.height / 2);
}

TEST(TextEngine, DecorationsAddInk) {
  const Font plain;
  Font underline = plain, strikethru = plain;
  underline.underline = true;
  strikethru.strikethru = true;
  // Every call draws on a new image, so the counts differ only by what the font adds.
  auto ink = [](const Font& font) {
    Image image(80, 30, kPaper);
    CurrentTextEngine().Draw(image, 2, 2, font, "Tarnwick", kInk, true, kCell);
    return Count(image, kInk);
  };
  EXPECT_GT(ink(underline), ink(plain));
  EXPECT_GT(ink(strikethru), ink(plain));
}

TEST(TextEngine, TextIsClippedToTheImage) {
  Image image(10, 6, kPaper);
  CurrentTextEngine().Draw(image, -20, -4, Font{}, "Tarnwick 95", kInk, false, kCell);
  // These positions lie near the ends of the int range, where careless arithmetic on them could
  // overflow. Nothing of the line can land on the image.
  CurrentTextEngine().Draw(image, 2000000000, -2000000000, Font{}, "Tarnwick", kInk, false, kCell);
  // 60 is the area of the 10 by 6 image, so each pixel has one of the three colours.
  EXPECT_EQ(Count(image, kCell) + Count(image, kInk) + Count(image, kPaper), 60);
}

// Only the part of a line that lands on the image is drawn, so a line far
// larger than any image costs no more than the image: what lands inks the
// same pixels as on an image that holds the whole line.
TEST(TextEngine, APartlyShownLineInksWhatTheWholeLineInksThere) {
  Font font;
  font.italic = true;
  font.size = 14;
  Image whole(200, 60, kPaper), part(20, 8, kPaper);
  CurrentTextEngine().Draw(whole, 7, 5, font, "Tarnwick 95", kInk, true, kCell);
  // The small image stands for the part of the whole one that starts at 20, 8, so the origin 7, 5
  // moves to 7 - 20 = -13 and 5 - 8 = -3.
  CurrentTextEngine().Draw(part, -13, -3, font, "Tarnwick 95", kInk, true, kCell);
  for (int y = 0; y < part.Height(); ++y)
    for (int x = 0; x < part.Width(); ++x) ASSERT_EQ(part.Pixel(x, y), whole.Pixel(x + 20, y + 8)) << x << ", " << y;
  EXPECT_GT(Count(part, kInk), 0);

  Font huge;
  huge.size = 2000;
  Image small(40, 20, kPaper);
  // At 96 per inch, 2000 points are about 2667 pixels, so from -500, -900 the cell covers the 40
  // by 20 image on every side. All 800 pixels must be cell or ink, with no paper left.
  CurrentTextEngine().Draw(small, -500, -900, huge, std::string(2000, 'W'), kInk, false, kCell);
  EXPECT_EQ(Count(small, kCell) + Count(small, kInk), 800);
}

// A line whose cell lies just off the image may still reach it with an
// overhang: a strip along each side of the cell inks what the whole image
// inks there.
TEST(TextEngine, ALineJustOffTheImageInksWhatItsOverhangReaches) {
  struct Case {
    bool bold, italic;
    double size;
    const char* text;
  };
  // A leading j reaches left of its cell, a stacked accent above it.
  constexpr Case kCases[] = {{false, false, 8.25, "jWfy/"}, {true, false, 20, "jAVf_"}, {false, true, 20, "fjW/"},
                             {false, false, 40, "jẤǺʃ"}, {true, false, 40, "ẤjǺ"}};
  for (const Case& c : kCases) {
    Font font;
    font.bold = c.bold;
    font.italic = c.italic;
    font.size = c.size;
    const TextExtent cell = CurrentTextEngine().Measure(font, c.text);
    // The margins around the cell are far wider than a strip, so each strip below lies wholly
    // inside the large image.
    constexpr int kX = 60, kY = 40, kStrip = 4;
    Image whole(kX * 2 + cell.width, kY * 2 + cell.height, kPaper);
    CurrentTextEngine().Draw(whole, kX, kY, font, c.text, kInk, true, kCell);
    // Left, right, above and below the cell, each as wide as the whole image.
    const int strips[][4] = {{kX - kStrip, 0, kStrip, whole.Height()},
                             {kX + cell.width, 0, kStrip, whole.Height()},
                             {0, kY - kStrip, whole.Width(), kStrip},
                             {0, kY + cell.height, whole.Width(), kStrip}};
    for (const auto& strip : strips) {
      Image part(strip[2], strip[3], kPaper);
      // Moving the origin by the strip's corner keeps the text in the same place. For the left
      // strip, which starts at column 56, the text is drawn at column 4 of an image 4 wide, so its
      // cell begins exactly at the edge and only an overhang can leave ink.
      CurrentTextEngine().Draw(part, kX - strip[0], kY - strip[1], font, c.text, kInk, true, kCell);
      for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x)
          ASSERT_EQ(part.Pixel(x, y), whole.Pixel(x + strip[0], y + strip[1]))
              << c.text << " strip at " << strip[0] << ", " << strip[1] << ": " << x << ", " << y;
    }
  }
}

TEST(QtTextEngine, MapsMissingFamiliesAndSizesAt96PerInch) {
  QtTextEngine engine;
  EXPECT_EQ(engine.ResolvedFamily("DejaVu Sans"), "DejaVu Sans");
  const std::string substitute = engine.ResolvedFamily("MS Sans Serif");
  EXPECT_NE(substitute, "MS Sans Serif");
  // Resolving a family that was already resolved must give the same name again.
  EXPECT_EQ(engine.ResolvedFamily(substitute), substitute) << "the substitute is installed";
  EXPECT_EQ(engine.ResolvedFamily(engine.ResolvedFamily("No Such Family Anywhere")),
            engine.ResolvedFamily("No Such Family Anywhere"));
  // Points become pixels by 96 / 72, so 8.25 gives 11 and 12 gives 16. A size of 0 still gives one
  // pixel.
  EXPECT_EQ(QtTextEngine::PixelSizeOf(8.25), 11);
  EXPECT_EQ(QtTextEngine::PixelSizeOf(12), 16);
  EXPECT_EQ(QtTextEngine::PixelSizeOf(7.875), 10);  // 10.5: a half goes to the even neighbour
  EXPECT_EQ(QtTextEngine::PixelSizeOf(0), 1);
}

// Answers the same 7 by 3 extent for any font and text and draws nothing, so a measured width of 7
// shows that the call reached this engine.
struct RecordingEngine : TextEngine {
  TextExtent Measure(const Font&, std::string_view) override { return {7, 3}; }
  void Draw(Image&, int, int, const Font&, std::string_view, Colour, bool, Colour) override {}
};

TEST(TextEngine, InstalledEngineReplacesTheDefaultUntilRestored) {
  RecordingEngine recorder;
  TextEngine* previous = InstallTextEngine(&recorder);
  EXPECT_EQ(&CurrentTextEngine(), &recorder);
  EXPECT_EQ(CurrentTextEngine().Measure(Font{}, "x").width, 7);
  // The installed pointer refers to a local object, so the earlier engine must be back before the
  // test returns. The checks above are EXPECTs, which let a failing test still get here.
  InstallTextEngine(previous);
  EXPECT_NE(&CurrentTextEngine(), &recorder);
}

}  // namespace
}  // namespace platform
