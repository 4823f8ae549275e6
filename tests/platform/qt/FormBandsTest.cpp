// What a form window sends its X window: bands of whole squares, small
// enough for one request each, and nothing for a rectangle whose pixels
// were sent already.
#include <gtest/gtest.h>

#include <QRect>

#include <memory>
#include <vector>

#include "platform/forms/Compose.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/qt/FormBands.h"
#include "platform/qt/ImageConversion.h"

namespace {

using platform::FormBands;

// One call of the callback given to Present, kept for checking. The pixels lie row by row with no
// padding, and device is the rectangle they cover in device pixels.
struct Band {
  std::vector<std::uint32_t> pixels;
  QRect device;
};

class Bands : public testing::Test {
 protected:
  // At 15 twips to a pixel the form is 300 x 200 pixels and the box 200 x 150 at (10, 10). The
  // pattern puts x in red and y in green, so a pixel sent to the wrong place has the wrong colour.
  Bands() {
    form_->SetClientSizeTwips(300 * 15.0, 200 * 15.0);
    auto box = form_->Add<platform::PictureBox>("picPattern");
    box->SetBoundsTwips(10 * 15.0, 10 * 15.0, 200 * 15.0, 150 * 15.0);
    platform::Image& inside = box->PersistentImage();
    for (int y = 0; y < inside.Height(); ++y)
      for (int x = 0; x < inside.Width(); ++x)
        inside.SetPixel(x, y, platform::Rgb(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7));
  }

  // Collects the bands of one call in the order they were sent; an empty result means nothing was
  // sent.
  std::vector<Band> Present(const QRect& part, int scale, FormBands::Content content) {
    std::vector<Band> sent;
    bands_.Present(*form_, part, scale, content, [&](const std::uint32_t* pixels, int width, int height, int x, int y) {
      sent.push_back({std::vector<std::uint32_t>(pixels, pixels + width * height), QRect(x, y, width, height)});
    });
    return sent;
  }

  std::shared_ptr<platform::Form> form_ = std::make_shared<platform::Form>("frmBands");
  // Remembers what it sent between calls, so the order of Present calls within a test matters.
  FormBands bands_;
};

TEST_F(Bands, CoverThePartInWholeSquaresWithinTheBandSize) {
  for (const int scale : {1, 2, 3}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    // Starts outside the box and ends beyond it, so the bands carry form background as well as the
    // pattern.
    const QRect part(5, 7, 250, 180);
    const platform::Image picture = platform::ComposeForm(*form_);
    const std::vector<Band> sent = Present(part, scale, FormBands::Content::Exposed);
    // With a single band the test would say nothing about splitting.
    ASSERT_GT(sent.size(), 1u);
    QRect covered;
    for (const Band& band : sent) {
      EXPECT_LE(band.pixels.size() * 4, static_cast<std::size_t>(FormBands::kBandBytes));
      // Grows to the rectangle around all bands so far. At scale 3 it must end as (15, 21) with
      // size 750 x 540.
      covered = covered.united(band.device);
      for (int y = 0; y < band.device.height(); ++y) {
        for (int x = 0; x < band.device.width(); ++x) {
          // Whole-number division maps a square of device pixels to one form pixel: at scale 3,
          // device columns 15, 16 and 17 all give 5.
          const int formX = (band.device.x() + x) / scale, formY = (band.device.y() + y) / scale;
          // The mask drops the top byte, which holds no colour.
          ASSERT_EQ(band.pixels[y * band.device.width() + x] & 0xFFFFFF,
                    platform::ToQRgb(picture.Pixel(formX, formY)) & 0xFFFFFF)
              << "device pixel " << band.device.x() + x << "," << band.device.y() + y;
        }
      }
    }
    EXPECT_EQ(covered, QRect(part.topLeft() * scale, part.size() * scale));
  }
}

TEST_F(Bands, AChangedRectangleIsSentAndAnUnchangedOneIsNot) {
  const QRect readout(20, 30, 113, 21);
  EXPECT_EQ(Present(readout, 1, FormBands::Content::MayHaveChanged).size(), 1u);
  // The same call as before with the same pixels, so nothing may be sent.
  EXPECT_TRUE(Present(readout, 1, FormBands::Content::MayHaveChanged).empty());
  EXPECT_EQ(Present(readout, 1, FormBands::Content::Exposed).size(), 1u) << "an exposed part is always sent";
  // Drops the memory of what was sent, so the next call sends although no pixel has changed.
  bands_.Forget();
  EXPECT_EQ(Present(readout, 1, FormBands::Content::MayHaveChanged).size(), 1u) << "sent after Forget";
}

// Every single pixel changed, wherever it lies (vector lanes, the tail, the
// odd last pixel), gives another digest; so do two pixels swapped.
TEST(Digest, ChangesWithAnySinglePixelAndWithSwappedPixels) {
  for (const auto& [width, height] : {std::pair{113, 21}, std::pair{7, 3}, std::pair{33, 1}}) {
    platform::Image image(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) image.SetPixel(x, y, static_cast<platform::Colour>((x * 31 + y * 7) & 0xFFFFFF));
    const std::uint64_t original = FormBands::Digest(image);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const platform::Colour was = image.Pixel(x, y);
        // Flips a single bit, the smallest change a pixel can have. The old colour is put back
        // afterwards, so each digest differs from the original by one pixel only.
        image.SetPixel(x, y, was ^ 0x010000);
        ASSERT_NE(FormBands::Digest(image), original) << width << "x" << height << " pixel " << x << "," << y;
        image.SetPixel(x, y, was);
      }
    }
    const platform::Colour first = image.Pixel(0, 0), last = image.Pixel(width - 1, height - 1);
    image.SetPixel(0, 0, last);
    image.SetPixel(width - 1, height - 1, first);
    // The swap keeps the same set of colours, so a digest that merely added up the pixels would
    // not notice it.
    EXPECT_NE(FormBands::Digest(image), original) << width << "x" << height << " swapped";
  }
}

}  // namespace
