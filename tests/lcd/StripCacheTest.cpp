#include <gtest/gtest.h>

#include <memory>

#include "lcd/RecolouredStrip.h"
#include "lcd/StripCache.h"
#include "platform/raster/Colour.h"

namespace {

using lcd::RecolouredStrip;
using lcd::StripCache;
using platform::Rgb;

constexpr RecolouredStrip::ColourPair kGreenOnBlack{Rgb(0, 255, 0), 0};
constexpr RecolouredStrip::ColourPair kBlackOnGreen{0, Rgb(0, 255, 0)};
constexpr RecolouredStrip::ColourPair kWhiteOnBlack{Rgb(255, 255, 255), 0};

std::shared_ptr<RecolouredStrip> Strip(RecolouredStrip::ColourPair colours) {
  auto strip = std::make_shared<RecolouredStrip>();
  strip->Colours(colours);
  return strip;
}

// The cache hands out a strip only while someone holds it, keyed by both
// colours in order, the latest published strip for a pair winning.
TEST(StripCache, HandsOutHeldStripsByTheirColoursOnly) {
  StripCache cache;
  EXPECT_EQ(cache.Find(kGreenOnBlack), nullptr);

  std::shared_ptr<const RecolouredStrip> green = Strip(kGreenOnBlack);
  cache.Publish(green);
  EXPECT_EQ(cache.Find(kGreenOnBlack), green);
  EXPECT_EQ(cache.Find(kBlackOnGreen), nullptr) << "the same colours the other way round are another strip";
  EXPECT_EQ(cache.Holders(kGreenOnBlack), 1);

  std::shared_ptr<const RecolouredStrip> swapped = Strip(kBlackOnGreen);
  cache.Publish(swapped);
  std::shared_ptr<const RecolouredStrip> again = Strip(kGreenOnBlack);
  cache.Publish(again);
  EXPECT_EQ(cache.Find(kGreenOnBlack), again);
  EXPECT_EQ(cache.Find(kBlackOnGreen), swapped);
  EXPECT_EQ(cache.Holders(kGreenOnBlack), 1) << "the strip published last";

  // Nothing is kept alive by the cache itself.
  const std::weak_ptr<const RecolouredStrip> watched = swapped;
  swapped.reset();
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(cache.Find(kBlackOnGreen), nullptr);
  again.reset();
  EXPECT_EQ(cache.Find(kGreenOnBlack), nullptr) << "an older strip replaced for its colours is not handed out again";
  green.reset();
  EXPECT_EQ(cache.Holders(kGreenOnBlack), 0);
}

// A strip recoloured where it stands and published again answers only for
// its new colours.
TEST(StripCache, AStripRecolouredInPlaceLeavesItsOldColours) {
  StripCache cache;
  std::shared_ptr<RecolouredStrip> strip = Strip(kGreenOnBlack);
  cache.Publish(strip);
  strip->Colours(kWhiteOnBlack);
  cache.Publish(strip);
  EXPECT_EQ(cache.Find(kGreenOnBlack), nullptr);
  EXPECT_EQ(cache.Find(kWhiteOnBlack), strip);
  EXPECT_EQ(cache.Holders(kGreenOnBlack), 0);
}

}  // namespace
