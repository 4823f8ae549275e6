#pragma once
// An animated GIF written frame by frame to an output file.
//
// The first picture's colours make the global colour table, with one slot
// kept for the transparent index and the rest of its power-of-two size for
// colours that come later (filled in when the file is closed, so only in a
// file that is replaced; a pipe's later colours travel in frames' own
// tables); a frame whose colours do not all fit carries a table of its own. Every later frame stores only the rectangle that
// changed; inside it a pixel the frame before showed may be written as the
// transparent index, whichever codes shorter, and a frame's table is the
// global one or a smaller one of its own, whichever makes the smaller frame.
//
// Delays are hundredths of a second, each rounded with the error carried
// into the next, so the whole plays as long as it was written. Players show
// a delay under 2 hundredths as far longer, so a frame that would last less
// (other than the last) is not written: the next picture is shown for both
// times together.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/os/OutputFile.h"
#include "platform/picture/FrameEncoder.h"
#include "platform/picture/GifLzw.h"
#include "platform/raster/Colour.h"
#include "platform/raster/Image.h"

namespace platform {

class GifEncoder final : public FrameEncoder {
 public:
  // Raises 75 naming the path and the reason when `out` cannot be written.
  GifEncoder(OutputFile& out, int width, int height);

  void Write(const Image& canvas, std::int64_t startMs, std::int64_t durationMs, bool last) override;
  void Close(std::int64_t endMs) override;

 private:
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  struct Table;

  void Start(const Image& canvas);
  void PutFrame(const Image& canvas, const Rect& rect, int hundredths);
  int GlobalIndex(Colour colour);
  void Send(const std::uint8_t* bytes, std::size_t size);
  void Flush();
  [[noreturn]] void Fail() const;

  OutputFile& out_;
  int width_, height_;
  bool started_ = false;
  Image shown_;

  // The global table: colours in slot order, the transparent slot, and how
  // many slots were filled when the table went out (the rest are written
  // again when the file is closed).
  std::vector<Colour> global_;
  int globalSize_ = 0;
  int transparent_ = -1;
  std::size_t globalWritten_ = 0;
  std::unordered_map<Colour, int> globalIndex_;

  // Per frame: the rectangle's colours, its pixels as indices (first: what
  // the coder prefers, second: the other choice), the candidate encodings.
  std::vector<Colour> frameColours_;
  std::vector<std::uint8_t> colourOf_;  // pixel: position in frameColours_
  std::vector<std::uint8_t> unchanged_;
  std::vector<std::uint8_t> first_, second_;
  std::vector<std::uint8_t> candidate_, best_;
  GifLzw lzw_;

  std::vector<std::uint8_t> bytes_;  // written, not yet sent
  std::int64_t elapsedMs_ = 0;
  std::int64_t writtenHundredths_ = 0;
};

}  // namespace platform
