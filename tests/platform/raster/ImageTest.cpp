// Sparse images: every operation answers exactly as on a dense image, and
// only the columns written into hold pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/raster/Blit.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/Draw.h"
#include "platform/raster/Image.h"
#include "platform/raster/RasterOp.h"

namespace platform {
namespace {

constexpr std::uint32_t kSrcCopy = 0x00CC0020;
constexpr std::uint32_t kSrcInvert = 0x00660046;
constexpr Colour kGround = 0x00C0C0C0;

// The value is unique to its place while the width is at most 256: column 3 of row 2 is 0x10203. A
// copy that lands one row or column off therefore shows up, and none of these values equals
// kGround.
Image Numbered(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.SetPixel(x, y, static_cast<Colour>(0x10000 + y * 256 + x));
  return image;
}

// Pixel by pixel, so a wrong operator== cannot hide a difference.
void ExpectSamePixels(const Image& dense, const Image& sparse, const std::string& step) {
  // The sizes are compared first so that the loop below reads inside both images. An ASSERT here
  // returns from this helper only, so the calling test goes on to its next statement.
  ASSERT_EQ(dense.Width(), sparse.Width()) << step;
  ASSERT_EQ(dense.Height(), sparse.Height()) << step;
  for (int y = 0; y < dense.Height(); ++y)
    for (int x = 0; x < dense.Width(); ++x)
      ASSERT_EQ(dense.Pixel(x, y), sparse.Pixel(x, y)) << step << " at " << x << ", " << y;
  // Equality is asked both ways round, with the dense image on the left and then the sparse one.
  EXPECT_TRUE(dense == sparse) << step;
  EXPECT_TRUE(sparse == dense) << step;
}

TEST(SparseImage, AnswersEveryOperationAsADenseImage) {
  Image dense(40, 30, kGround);
  Image sparse(40, 30, kGround, Image::Storage::Sparse);
  const Image numbered = Numbered(25, 20);
  Image other = Numbered(40, 30);
  // The contexts are opened once for all the steps, while `other` is assigned anew in every round
  // of the loop below. Blits through its handle must still reach its present pixels.
  ScopedDeviceContext denseDc(dense), sparseDc(sparse), otherDc(other);
  // The context takes a mutable image. The steps use this handle only as a source, so `numbered`
  // keeps its pixels throughout.
  ScopedDeviceContext numberedDc(const_cast<Image&>(numbered));

  using Step = std::pair<const char*, std::function<void(Image&, HDC)>>;
  // The steps build on one another: each starts from the pixels the earlier ones left in the same
  // two images. Moving or removing one changes what the later ones test, for example which rows
  // already hold pixels when they are packed.
  const Step steps[] = {
      {"fill a rectangle in the ground colour", [](Image& i, HDC) { i.FillRect(0, 3, 40, 4, kGround); }},
      {"fill a clipped rectangle", [](Image& i, HDC) { i.FillRect(-5, 2, 12, 3, 0x00112233); }},
      {"set one pixel", [](Image& i, HDC) { i.SetPixel(39, 29, 0x00445566); }},
      {"grow a row's pixels to the left and to the right", [](Image& i, HDC) {
         // Row 8 is untouched until here. Column 20 starts it, column 2 lies to the left of what
         // is held and column 37 to the right, so it has to grow both ways without losing the
         // earlier pixel.
         i.SetPixel(20, 8, 0x00000001);
         i.SetPixel(2, 8, 0x00000002);
         i.SetPixel(37, 8, 0x00000003);
       }},
      {"copy along a row into columns it holds nothing of yet", [](Image& i, HDC dc) {
         // Columns 0 to 5 are written but ten columns are copied, so the source is part written
         // and part ground. Columns 28 to 33 must take the colour and 34 to 37 the ground.
         i.FillRect(0, 27, 6, 1, 0x00ABCDEF);
         BitBlt(dc, 28, 27, 10, 1, dc, 0, 27, kSrcCopy);
       }},
      {"draw a wide line", [](Image& i, HDC) { DrawLine(i, 2, 10, 30, 14, 0x00778899, 3); }},
      {"fill a box", [](Image& i, HDC) { FillBox(i, 5, 20, 12, 22, 0x000000FF); }},
      {"copy a block in", [&](Image&, HDC dc) { BitBlt(dc, 8, 12, 25, 20, numberedDc.Handle(), 0, 0, kSrcCopy); }},
      {"combine a block in", [&](Image&, HDC dc) { BitBlt(dc, 0, 0, 40, 30, otherDc.Handle(), 3, 2, kSrcInvert); }},
      {"copy a block out", [&](Image&, HDC dc) {
         // This step writes into `other`, which is why the loop below saves and compares that
         // image too. The source starts at 1, 1 with the full size, so its last column and row lie
         // outside the image.
         BitBlt(otherDc.Handle(), 0, 0, 40, 30, dc, 1, 1, kSrcCopy);
       }},
      {"move a block upwards in place", [](Image&, HDC dc) { BitBlt(dc, 2, 0, 30, 20, dc, 0, 5, kSrcCopy); }},
      {"move a block downwards in place", [](Image&, HDC dc) { BitBlt(dc, 0, 6, 30, 20, dc, 3, 0, kSrcCopy); }},
      {"move a block along its rows", [](Image&, HDC dc) { BitBlt(dc, 4, 4, 30, 10, dc, 0, 4, kSrcCopy); }},
      {"copy within one row to a far column", [](Image&, HDC dc) { BitBlt(dc, 30, 1, 8, 1, dc, 0, 1, kSrcCopy); }},
      {"stretch a cell in", [&](Image&, HDC dc) {
         // Nine columns become 37 while 17 rows become 11, so one call enlarges across and shrinks
         // down.
         StretchBlt(dc, 1, 1, 37, 11, numberedDc.Handle(), 2, 3, 9, 17, kSrcCopy);
       }},
      {"pack every row", [](Image& i, HDC) { i.Pack(0); }},
      {"stretch within the image", [](Image&, HDC dc) { StretchBlt(dc, 0, 0, 20, 15, dc, 10, 5, 30, 25, kSrcCopy); }},
      {"stretch with clipping and a raster operation", [&](Image&, HDC dc) {
         // The target begins at column -4 and would end at row 36, so only columns 0 to 15 and
         // rows 25 to 29 land on the image.
         StretchBlt(dc, -4, 25, 20, 12, numberedDc.Handle(), 0, 0, 25, 20, kSrcInvert);
       }},
      {"fill over written rows in the ground colour", [](Image& i, HDC) { i.FillRect(6, 0, 9, 30, kGround); }},
      {"pack again", [](Image& i, HDC) { i.Pack(0); }},
      {"copy packed rows out and back", [&](Image&, HDC dc) {
         // The first blit only reads the packed rows. The second copies rows 0 to 19 onto rows 3
         // to 22 of the same image, so rows are read and written in one call.
         BitBlt(otherDc.Handle(), 0, 0, 40, 30, dc, 0, 0, kSrcCopy);
         BitBlt(dc, 3, 3, 30, 20, dc, 0, 0, kSrcCopy);
       }},
      {"pack, then fill the whole image", [](Image& i, HDC) {
         i.Pack(0);
         i.Fill(0x00010203);
       }},
      {"draw after the fill", [](Image& i, HDC) { i.FillRect(10, 10, 3, 3, 0x00FFFFFF); }},
      {"pack, then grow", [](Image& i, HDC) {
         i.Pack(0);
         i.Resize(50, 36, 0x00ABCDEF);
       }},
      {"shrink", [](Image& i, HDC) { i.Resize(33, 28, 0); }},
      {"change only the ground", [](Image& i, HDC) { i.Fill(0x00010203); }},
  };
  for (const auto& [name, step] : steps) {
    // Both runs of a step must start from the same second image, so its state is kept before the
    // dense run can change it.
    Image otherBefore = other;
    step(dense, denseDc.Handle());
    // This keeps what the dense run made of `other` and puts the saved state back for the sparse
    // run. Afterwards `other` holds the sparse run's result, which is compared and carried into
    // the next step.
    Image otherAfterDense = std::exchange(other, otherBefore);
    step(sparse, sparseDc.Handle());
    ExpectSamePixels(dense, sparse, name);
    ExpectSamePixels(otherAfterDense, other, std::string(name) + " (the other image)");
    // Had the image turned dense, the remaining steps would only compare two dense images.
    ASSERT_EQ(sparse.Kind(), Image::Storage::Sparse) << name;
  }
}

TEST(SparseImage, HoldsPixelsOnlyWhereSomethingWasWritten) {
  Image image(100, 50, kGround, Image::Storage::Sparse);
  EXPECT_EQ(image.HeldPixels(), 0);
  image.FillRect(0, 0, 100, 50, kGround);
  image.Fill(kGround);
  EXPECT_EQ(image.HeldPixels(), 0) << "the ground colour needs no pixels of its own";
  image.SetPixel(3, 7, 0);
  EXPECT_GT(image.HeldPixels(), 0);
  EXPECT_LE(image.HeldPixels(), 16) << "a pixel holds a few columns of its row, not the row";
  DrawLine(image, 60, 20, 69, 20, 0x00FF0000);
  const std::int64_t held = image.HeldPixels();
  // The first pixel may account for 16 held pixels, and the ten columns of the line for up to 32
  // more.
  EXPECT_LE(held, 16 + 32);
  image.FillRect(0, 0, 100, 50, kGround);
  image.Fill(0x00FFFFFF);
  EXPECT_EQ(image.HeldPixels(), held) << "fills keep the pixels held and add none";
  // Column 3 of row 7 was written earlier and column 50 of row 40 never was; the last fill must
  // show in both.
  EXPECT_EQ(image.Pixel(3, 7), 0x00FFFFFFu);
  EXPECT_EQ(image.Pixel(50, 40), 0x00FFFFFFu);
  EXPECT_EQ(Image(100, 50, kGround).HeldPixels(), 100 * 50);
}

// A caption's rows: a few colours on the ground, the ends of the runs ground.
TEST(SparseImage, PacksOnlyRowsNoWriteReachedAndKeepsTheirPixels) {
  Image sparse(200, 6, kGround, Image::Storage::Sparse);
  Image dense(200, 6, kGround);
  for (Image* image : {&sparse, &dense}) {
    // 20 % 7 is 6, so the run begins with a ground pixel at column 20 and its first coloured one
    // is column 21.
    for (int x = 20; x < 150; ++x) image->SetPixel(x, 0, x % 7 < 3 ? 0x00800000 : kGround);
    // Only even columns are written, so the odd ones between them must read as ground.
    for (int x = 20; x < 150; x += 2) image->SetPixel(x, 1, x % 5 == 0 ? 0x00FFFFFF : 0x00404040);
    for (int x = 0; x < 40; ++x) image->SetPixel(x + 100, 2, static_cast<Colour>(x));  // more colours than packing keeps
    image->SetPixel(60, 3, 0);
    image->SetPixel(60, 3, kGround);  // back to the ground: nothing to keep
  }
  const std::int64_t held = sparse.HeldPixels();
  // With an argument of 2, the first two calls only let the rows wait and the third packs them.
  EXPECT_FALSE(sparse.Pack(2));
  EXPECT_FALSE(sparse.Pack(2));
  EXPECT_TRUE(sparse.Pack(2)) << "rows no write reached over two calls";
  ExpectSamePixels(dense, sparse, "packed");
  EXPECT_LT(sparse.HeldPixels(), held) << "the ground at a run's ends is let go";
  const Image copy = sparse;
  ExpectSamePixels(dense, copy, "a copy of packed rows");

  // Column 21 lies inside the packed run of row 0, so the write must change that pixel and keep
  // its neighbours. The dense image gets the same write to stay comparable.
  for (Image* image : {&sparse, &dense}) image->SetPixel(21, 0, 0x000000FF);
  ExpectSamePixels(dense, sparse, "written after packing");
  EXPECT_FALSE(sparse.Pack(2)) << "a row just written waits as long again";
  EXPECT_FALSE(sparse.Pack(2));
  EXPECT_TRUE(sparse.Pack(2));
  ExpectSamePixels(dense, sparse, "packed again");
  EXPECT_FALSE(dense.Pack(0)) << "a dense image keeps its block";
}

TEST(SparseImage, CopiesKeepTheirKindUnlessAskedAndMovedFromImagesAreEmpty) {
  Image sparse(20, 10, kGround, Image::Storage::Sparse);
  sparse.FillRect(5, 4, 3, 2, 0x00123456);
  const Image copy = sparse;
  EXPECT_EQ(copy.Kind(), Image::Storage::Sparse);
  EXPECT_EQ(copy.HeldPixels(), sparse.HeldPixels());
  const Image dense(sparse, Image::Storage::Dense);
  EXPECT_EQ(dense.Kind(), Image::Storage::Dense);
  ASSERT_NE(dense.Pixels(), nullptr);
  // Row 4, column 5 of a 20-wide image is index 85, the first pixel of the rectangle filled above.
  EXPECT_EQ(dense.Pixels()[4 * 20 + 5], 0x00123456u);
  EXPECT_EQ(Image(dense, Image::Storage::Sparse), sparse);
  EXPECT_EQ(sparse.Pixels(), nullptr) << "a sparse image has no single block";

  Image moved = std::move(sparse);
  EXPECT_EQ(moved, copy);
  EXPECT_TRUE(sparse.Empty());  // NOLINT(bugprone-use-after-move): a moved-from image is empty
  // An empty image has no pixel at 0, 0, and the answer is then 0, not the former ground colour.
  EXPECT_EQ(sparse.Pixel(0, 0), 0u);
}

}  // namespace
}  // namespace platform
