#pragma once
// Writes an animated picture as its frames come, holding only the frame still
// being shown and the picture already written, never the whole animation:
// an animated GIF for a ".gif" name (our own encoder, GifEncoder: exact
// colours, up to 256 a frame), a lossless animated WebP for ".webp"
// (libwebp, loaded when the first WebP recording starts; the compressed
// frames are kept until Finish). Extensions are matched in any case.
//
// A frame is the picture shown from its time on, until the next frame's time
// (or the end given to Finish). A frame equal to the one before only makes
// that one last longer; a frame at the same time as the one before replaces
// it. Every frame after the first stores only the rectangle that changed.
// The file loops for ever.
//
// GIF counts delays in hundredths of a second: each delay is rounded and the
// error carried into the next, so the whole plays as long as it was written.
// Players stretch a delay under 2 hundredths, so such a GIF frame (other than
// the last) is merged into the next: the later picture shows for both times.
// WebP keeps every frame, to the millisecond. A picture shown longer than a
// frame's delay field holds (655.35 s in GIF, 16,777,215 ms in WebP) goes on
// in further frames that change nothing.
//
// The path is written as platform/os OutputFile says: "-" (standard output),
// a pipe or a character device in place, in one pass (a GIF as its frames
// come, a WebP at Finish); a directory, block device or socket is refused; a
// file is replaced as the settings file is (written beside the target,
// renamed over it by Finish; a link is followed and kept, the old file's
// permissions stay, a file the user may not write is refused), so an
// animation that is never finished leaves the old file and nothing else. A
// name with another extension raises automation error 5 listing the formats,
// and so does a picture larger than its format holds (SizeRefusal) or, in
// WebP, a frame later than its clock reaches (kLongestWebPMs); a path that
// cannot be written raises 75 naming the path and the reason; a GIF frame
// whose changed rectangle holds more than 256 colours raises 380.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Image;

enum class AnimationFormat { Gif, WebP };

class AnimatedPictureWriter {
 public:
  // The format a file name asks for, or nothing for an unknown extension.
  static std::optional<AnimationFormat> FormatOf(std::string_view path);
  // The extensions written, for messages: ".gif, .webp".
  static const char* Formats();
  // The most pixels across and down a format holds: 16383 in WebP, 65535 in GIF.
  static int LargestSide(AnimationFormat format);
  // WebP counts frame times in milliseconds from the start in a signed 32-bit field.
  static constexpr std::int64_t kLongestWebPMs = 2147483647;
  // Why a picture of this size cannot be recorded in `format`, naming the
  // limit and the size; nothing when it can.
  static std::optional<std::string> SizeRefusal(AnimationFormat format, int width, int height);

  // In the format the path's extension names.
  AnimatedPictureWriter(const std::string& path, int width, int height);
  // In `format`, whatever the path is called ("-" or a pipe, say).
  AnimatedPictureWriter(const std::string& path, AnimationFormat format, int width, int height);
  ~AnimatedPictureWriter();
  AnimatedPictureWriter(const AnimatedPictureWriter&) = delete;
  AnimatedPictureWriter& operator=(const AnimatedPictureWriter&) = delete;

  // `picture` (of the writer's size) is shown from `timeMs` on; times are
  // milliseconds on any clock and never go back.
  void AddFrame(const Image& picture, std::int64_t timeMs);
  // Ends the last frame at `endMs` (it lasts at least 1 ms) and puts the file
  // in place. Nothing may be added afterwards.
  void Finish(std::int64_t endMs);

  // Frames handed to the encoder so far (equal and replaced frames not counted).
  std::int64_t FramesWritten() const;
  // The size every frame has.
  int Width() const;
  int Height() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
