/*
 * Turns a sequence of timed pictures into a GIF or WebP animation, with the format taken from the
 * path's ending or given by the caller. Each picture is held back until a different one with a
 * later time arrives, because only then is its duration known; the encoder then gets it with a
 * start time counted from the first picture. Finish must come once, after at least one AddFrame:
 * it writes the held picture, closes the encoder and commits the output.
 */
#include "platform/picture/AnimatedPictureWriter.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <string>
#include <string_view>

#include "automation/AutomationError.h"
#include "platform/os/OutputFile.h"
#include "platform/picture/FrameEncoder.h"
#include "platform/picture/GifEncoder.h"
#include "platform/picture/WebPEncoder.h"
#include "platform/raster/Image.h"

namespace platform {

namespace {

using automation::RuntimeError::Raise;

// Only `text` is lowered, so `end` must be given in lower case: "A.GIF" matches ".gif", but
// nothing matches ".GIF". The size test keeps the iterator arithmetic inside `text`.
bool EndsWith(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char wanted, char c) { return std::tolower(static_cast<unsigned char>(c)) == wanted; });
}

}  // namespace

struct AnimatedPictureWriter::Impl {
  std::string path;
  int width = 0, height = 0;
  // Before the encoder, which may still write while it goes.
  std::optional<OutputFile> file;
  std::unique_ptr<FrameEncoder> encoder;
  Image pending;
  bool hasPending = false;
  std::int64_t pendingMs = 0;
  std::int64_t firstMs = 0;
  std::int64_t frames = 0;
  bool finished = false;

  // Leaves `pending` and its time as they are; the caller moves them on.
  void WritePending(std::int64_t untilMs, bool last = false) {
    encoder->Write(pending, pendingMs - firstMs, untilMs - pendingMs, last);
    ++frames;
  }
};

std::optional<AnimationFormat> AnimatedPictureWriter::FormatOf(std::string_view path) {
  if (EndsWith(path, ".gif")) return AnimationFormat::Gif;
  if (EndsWith(path, ".webp")) return AnimationFormat::WebP;
  return std::nullopt;
}

const char* AnimatedPictureWriter::Formats() { return ".gif, .webp"; }

int AnimatedPictureWriter::LargestSide(AnimationFormat format) {
  // GIF's screen and image sizes are 16-bit fields; WebP's canvas is held to 14 bits.
  return format == AnimationFormat::Gif ? 65535 : 16383;
}

// Either side alone can cause the refusal: 20000 x 100 passes for GIF but not for WebP, as 20000
// is over 16383.
std::optional<std::string> AnimatedPictureWriter::SizeRefusal(AnimationFormat format, int width, int height) {
  const int largest = LargestSide(format);
  if (width <= largest && height <= largest) return std::nullopt;
  return std::string(format == AnimationFormat::Gif ? "a GIF" : "a WebP") + " animation is at most " +
         std::to_string(largest) + " x " + std::to_string(largest) + " pixels, and this picture is " +
         std::to_string(width) + " x " + std::to_string(height);
}

namespace {

AnimationFormat FormatNamed(const std::string& path) {
  const std::optional<AnimationFormat> format = AnimatedPictureWriter::FormatOf(path);
  if (!format) {
    Raise(automation::RuntimeError::kInvalidProcedureCall,
          path + ": an animated picture is written as one of " + AnimatedPictureWriter::Formats());
  }
  return *format;
}

}  // namespace

AnimatedPictureWriter::AnimatedPictureWriter(const std::string& path, int width, int height)
    : AnimatedPictureWriter(path, FormatNamed(path), width, height) {}

AnimatedPictureWriter::AnimatedPictureWriter(const std::string& path, AnimationFormat format, int width, int height)
    : impl_(std::make_unique<Impl>()) {
  assert(width > 0 && height > 0);
  // Checked before the output is opened, so a refused size does not touch the file at the path.
  if (const std::optional<std::string> refusal = SizeRefusal(format, width, height)) {
    Raise(automation::RuntimeError::kInvalidProcedureCall, path + ": " + *refusal);
  }
  impl_->path = path;
  impl_->width = width;
  impl_->height = height;
  OutputFile& file = impl_->file.emplace(path);
  if (!file.Status()) Raise(automation::RuntimeError::kPathFileAccess, file.Problem());
  if (format == AnimationFormat::Gif) {
    impl_->encoder = std::make_unique<GifEncoder>(file, width, height);
  } else {
    impl_->encoder = std::make_unique<WebPEncoder>(file, width, height);
  }
}

// An unfinished file is dropped with the replacement: the old file stays.
AnimatedPictureWriter::~AnimatedPictureWriter() = default;

void AnimatedPictureWriter::AddFrame(const Image& picture, std::int64_t timeMs) {
  assert(!impl_->finished);
  assert(picture.Width() == impl_->width && picture.Height() == impl_->height);
  Impl& d = *impl_;
  // Frames are kept dense: the encoders read them as one block of rows.
  const auto keep = [&d](const Image& frame) {
    if (frame.Kind() == Image::Storage::Dense)
      d.pending = frame;
    else
      d.pending = Image(frame, Image::Storage::Dense);
  };
  if (!d.hasPending) {
    keep(picture);
    d.hasPending = true;
    // The first time becomes zero of the animation, so callers may count from any start.
    d.pendingMs = d.firstMs = timeMs;
    return;
  }
  assert(timeMs >= d.pendingMs);
  // An unchanged picture adds no frame; the held one just lasts longer, since its start time
  // stays.
  if (picture == d.pending) return;
  // A different picture at the same time replaces the held one unwritten, so no frame of zero
  // length arises.
  if (timeMs > d.pendingMs) {
    d.WritePending(timeMs);
    d.pendingMs = timeMs;
  }
  keep(picture);
}

void AnimatedPictureWriter::Finish(std::int64_t endMs) {
  Impl& d = *impl_;
  assert(!d.finished && d.hasPending);
  // The last frame lasts at least 1 ms. With A at 1000, B at 1100 and an end of 1100, A is written
  // at 0 for 100 ms, B at 100 for 1 ms, and Close gets 101.
  endMs = std::max(endMs, d.pendingMs + 1);
  d.WritePending(endMs, true);
  d.encoder->Close(endMs - d.firstMs);
  d.finished = true;
  // Commit comes after Close, so that whatever the encoder writes on closing is in the file first.
  if (!d.file->Commit()) Raise(automation::RuntimeError::kPathFileAccess, d.file->Problem());
}

// The held picture is not counted until it is written, so this lags by one before Finish.
std::int64_t AnimatedPictureWriter::FramesWritten() const { return impl_->frames; }
int AnimatedPictureWriter::Width() const { return impl_->width; }
int AnimatedPictureWriter::Height() const { return impl_->height; }

}  // namespace platform
