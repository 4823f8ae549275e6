#include <gtest/gtest.h>

#include <string>

#include "platform/raster/SavePicture.h"
#include "resources/Icons.h"

namespace {

using platform::Rgb;

// The images are their own source; a golden copy in the tree guards against
// an accidental edit of the art.
TEST(Icons, MatchTheirGoldenImages) {
  const std::string folder = TARNWICK_SOURCE_DIR "/tests/resources/";
  EXPECT_EQ(resources::IdleImage(), platform::LoadPicture(folder + "idle.png"));
  EXPECT_EQ(resources::BusyImage(), platform::LoadPicture(folder + "busy.png"));
}

TEST(Icons, IdleIsAGreenRingAndBusyIsHalfBlueHalfRed) {
  const platform::Image idle = resources::IdleImage();
  const platform::Image busy = resources::BusyImage();
  ASSERT_EQ(idle.Width(), 32);
  ASSERT_EQ(busy.Height(), 32);
  EXPECT_EQ(platform::GreenOf(idle.Pixel(0, 16)), 96) << "ring at the left edge";
  EXPECT_EQ(platform::RedOf(idle.Pixel(0, 16)), 0);
  EXPECT_EQ(busy.Pixel(8, 16), Rgb(0, 0, 224));
  EXPECT_EQ(busy.Pixel(24, 16), Rgb(224, 0, 0));
}

}  // namespace
