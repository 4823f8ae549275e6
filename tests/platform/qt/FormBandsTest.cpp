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
  Bands() {
    form_->SetClientSizeTwips(300 * 15.0, 200 * 15.0);
    box_ = form_->Add<platform::PictureBox>("picPattern");
    box_->SetBoundsTwips(10 * 15.0, 10 * 15.0, 200 * 15.0, 150 * 15.0);
    platform::Image& inside = box_->PersistentImage();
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

  // Each device pixel of the band is the form's pixel it scales up.
  static void ExpectShows(const Band& band, const platform::Image& picture, int scale) {
    for (int y = 0; y < band.device.height(); ++y) {
      for (int x = 0; x < band.device.width(); ++x) {
        const int formX = (band.device.x() + x) / scale, formY = (band.device.y() + y) / scale;
        ASSERT_EQ(band.pixels[y * band.device.width() + x] & 0xFFFFFF,
                  platform::ToQRgb(picture.Pixel(formX, formY)) & 0xFFFFFF)
            << "device pixel " << band.device.x() + x << "," << band.device.y() + y;
      }
    }
  }

  // Sets a pixel of the box's inside by its place on the form.
  void Repaint(int formX, int formY, platform::Colour colour) {
    const int inside = 10 + box_->BorderPixels();
    box_->PersistentImage().SetPixel(formX - inside, formY - inside, colour);
  }

  std::shared_ptr<platform::Form> form_ = std::make_shared<platform::Form>("frmBands");
  std::shared_ptr<platform::PictureBox> box_;
  FormBands bands_;
};

TEST_F(Bands, CoverThePartInWholeSquaresWithinTheBandSize) {
  for (const int scale : {1, 2, 3}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const QRect part(5, 7, 250, 180);
    const platform::Image picture = platform::ComposeForm(*form_);
    const std::vector<Band> sent = Present(part, scale, FormBands::Content::Exposed);
    ASSERT_GT(sent.size(), 1u);
    QRect covered;
    for (const Band& band : sent) {
      EXPECT_LE(band.pixels.size() * 4, static_cast<std::size_t>(FormBands::kBandBytes));
      covered = covered.united(band.device);
      ExpectShows(band, picture, scale);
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

// Of a rectangle that changed only the groups of columns that changed are
// sent, with their new pixels: a clock's colon and its last digit, two
// bands. Groups one unchanged group apart go as one band.
TEST_F(Bands, OfAChangedRectangleOnlyTheChangedColumnsAreSent) {
  const QRect readout(20, 30, 113, 21);
  for (const int scale : {1, 2}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    bands_.Forget();
    Present(readout, scale, FormBands::Content::MayHaveChanged);
    // Form columns 41 and 43 (group 2 of the part), 79 to 88 (groups 7 and 8).
    const auto mark = static_cast<std::uint8_t>(scale);
    for (const int x : {41, 43, 79, 84, 88}) Repaint(x, 35, platform::Rgb(1, 2, mark));
    const platform::Image picture = platform::ComposeForm(*form_);
    const std::vector<Band> sent = Present(readout, scale, FormBands::Content::MayHaveChanged);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].device, QRect(36 * scale, 30 * scale, 8 * scale, 21 * scale));
    EXPECT_EQ(sent[1].device, QRect(76 * scale, 30 * scale, 16 * scale, 21 * scale));
    for (const Band& band : sent) ExpectShows(band, picture, scale);
    // Changes one group apart: groups 7 to 9 as one band.
    Repaint(76, 40, platform::Rgb(4, 5, mark));
    Repaint(92, 40, platform::Rgb(4, 5, mark));
    const std::vector<Band> merged = Present(readout, scale, FormBands::Content::MayHaveChanged);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].device, QRect(76 * scale, 30 * scale, 24 * scale, 21 * scale));
  }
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
