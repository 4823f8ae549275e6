#include "platform/picture/AnimatedPictureWriter.h"

#include <gif_lib.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "automation/AutomationError.h"
#include "platform/os/OutputFile.h"
#include "platform/raster/Image.h"

namespace platform {

namespace {

using automation::RuntimeError::Raise;

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};

// The smallest rectangle outside which `a` and `b` (of one size) agree.
Rect ChangedRect(const Image& a, const Image& b) {
  const int width = a.Width();
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  int top = 0, bottom = a.Height() - 1;
  while (top <= bottom && std::memcmp(a.Row(top), b.Row(top), rowBytes) == 0) ++top;
  if (top > bottom) return {};
  while (std::memcmp(a.Row(bottom), b.Row(bottom), rowBytes) == 0) --bottom;
  int left = width, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const std::uint32_t* ra = a.Row(y);
    const std::uint32_t* rb = b.Row(y);
    int x = 0;
    while (x < left && ra[x] == rb[x]) ++x;
    left = std::min(left, x);
    int z = width - 1;
    while (z > right && ra[z] == rb[z]) --z;
    right = std::max(right, z);
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

// The two encoders behind the writer. Each is handed whole pictures with
// their start (from the first frame) and duration, and owns the open file.
class FrameEncoder {
 public:
  virtual ~FrameEncoder() = default;
  virtual void Write(const Image& canvas, std::int64_t startMs, std::int64_t durationMs) = 0;
  // Completes the file and closes it; `endMs` is when the last frame ends.
  virtual void Close(std::int64_t endMs) = 0;
};

class GifEncoder final : public FrameEncoder {
 public:
  GifEncoder(OutputFile& out, int width, int height) : out_(out), width_(width), height_(height) {
    int error = 0;
    gif_ = EGifOpen(&out_, &GifEncoder::Put, &error);
    if (!gif_) Fail();
    EGifSetGifVersion(gif_, true);
  }
  ~GifEncoder() override {
    if (gif_) EGifCloseFile(gif_, nullptr);
  }

  void Write(const Image& canvas, std::int64_t, std::int64_t durationMs) override {
    elapsedMs_ += durationMs;
    const std::int64_t due = (elapsedMs_ + 5) / 10;
    std::int64_t hundredths = due - writtenHundredths_;
    writtenHundredths_ = due;

    Rect rect{0, 0, width_, height_};
    if (started_) rect = ChangedRect(shown_, canvas);
    if (rect.Empty()) rect = {0, 0, 1, 1};  // only time passes: one pixel written again
    constexpr std::int64_t kLongest = 65535;  // the delay field's limit
    PutImage(canvas, rect, static_cast<int>(std::min(hundredths, kLongest)));
    for (hundredths -= kLongest; hundredths > 0; hundredths -= kLongest) {
      PutImage(canvas, {0, 0, 1, 1}, static_cast<int>(std::min(hundredths, kLongest)));
    }
    shown_ = canvas;
  }

  void Close(std::int64_t) override {
    int error = 0;
    const int result = EGifCloseFile(gif_, &error);
    gif_ = nullptr;
    if (result != GIF_OK) Fail();
  }

 private:
  // giflib's output: the bytes go to the output file as they are encoded.
  static int Put(GifFileType* gif, const GifByteType* bytes, int length) {
    auto& out = *static_cast<OutputFile*>(gif->UserData);
    const std::string_view part(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    return out.Write(part) == 0 ? length : 0;
  }
  [[noreturn]] void Fail() const { Raise(automation::RuntimeError::kPathFileAccess, out_.Problem()); }
  void Check(int result) const {
    if (result != GIF_OK) Fail();
  }

  int Lookup(Colour colour) {
    // A sign has a handful of colours: a scan beats hashing every pixel.
    if (palette_.size() <= kScanned) {
      for (std::size_t i = 0; i < palette_.size(); ++i) {
        if (palette_[i] == colour) return static_cast<int>(i);
      }
    } else if (const auto found = indexOf_.find(colour); found != indexOf_.end()) {
      return found->second;
    }
    if (palette_.size() == 256) {
      Raise(automation::RuntimeError::kInvalidPropertyValue, out_.Status().path + ": more than 256 colours");
    }
    palette_.push_back(colour);
    if (palette_.size() > kScanned) {
      for (std::size_t i = indexOf_.size(); i < palette_.size(); ++i) indexOf_.emplace(palette_[i], static_cast<int>(i));
    }
    return static_cast<int>(palette_.size()) - 1;
  }

  // The palette as a colour map of a power-of-two size (2 at least).
  ColorMapObject* MakeMap() const {
    int size = 2;
    while (size < static_cast<int>(palette_.size())) size *= 2;
    ColorMapObject* map = GifMakeMapObject(size, nullptr);
    if (!map) Fail();
    for (int i = 0; i < size; ++i) {
      const Colour c = i < static_cast<int>(palette_.size()) ? palette_[i] : 0;
      map->Colors[i] = {RedOf(c), GreenOf(c), BlueOf(c)};
    }
    return map;
  }

  void PutImage(const Image& canvas, const Rect& rect, int hundredths) {
    indices_.resize(static_cast<std::size_t>(rect.width) * rect.height);
    // Runs of one colour are the rule, so a pixel is looked up only when its
    // colour differs from the one before.
    int highest = 0;
    Colour last = kNoColour;
    int index = 0;
    GifPixelType* out = indices_.data();
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      const std::uint32_t* pixel = canvas.Row(y) + rect.x;
      const std::uint32_t* const end = pixel + rect.width;
      for (; pixel != end; ++pixel) {
        if (*pixel != last) {
          last = *pixel;
          index = Lookup(last);
          highest = std::max(highest, index);
        }
        *out++ = static_cast<GifPixelType>(index);
      }
    }

    if (!started_) {
      // The colours of the first picture become the global map; colours that
      // come later travel in a local map of the frames that use them.
      ColorMapObject* global = MakeMap();
      globalColours_ = static_cast<int>(palette_.size());
      const int result = EGifPutScreenDesc(gif_, width_, height_, 8, 0, global);
      GifFreeMapObject(global);
      Check(result);
      static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
      static const GifByteType kLoopForEver[] = {1, 0, 0};
      Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
      Check(EGifPutExtensionBlock(gif_, sizeof kApplication, kApplication));
      Check(EGifPutExtensionBlock(gif_, sizeof kLoopForEver, kLoopForEver));
      Check(EGifPutExtensionTrailer(gif_));
      started_ = true;
    }

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = hundredths;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));

    ColorMapObject* local = highest < globalColours_ ? nullptr : MakeMap();
    // giflib keeps the last local map and would size the next image's codes
    // by it even when that image uses the global map.
    if (!local && gif_->Image.ColorMap) {
      GifFreeMapObject(gif_->Image.ColorMap);
      gif_->Image.ColorMap = nullptr;
    }
    const int described = EGifPutImageDesc(gif_, rect.x, rect.y, rect.width, rect.height, false, local);
    if (local) GifFreeMapObject(local);
    Check(described);
    Check(EGifPutLine(gif_, indices_.data(), static_cast<int>(indices_.size())));
  }

  GifFileType* gif_ = nullptr;
  OutputFile& out_;
  int width_, height_;
  bool started_ = false;
  Image shown_;
  std::vector<Colour> palette_;
  std::unordered_map<Colour, int> indexOf_;
  static constexpr std::size_t kScanned = 16;
  static constexpr Colour kNoColour = 0xFFFFFFFFu;  // resolved colours have a fourth byte of 0
  int globalColours_ = 0;
  std::vector<GifPixelType> indices_;
  std::int64_t elapsedMs_ = 0;
  std::int64_t writtenHundredths_ = 0;
};

class WebPEncoder final : public FrameEncoder {
 public:
  WebPEncoder(OutputFile& out, int width, int height) : out_(out) {
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config_) || !WebPPictureInit(&picture_)) {
      Fail();
    }
    options.anim_params.loop_count = 0;  // for ever
    options.kmax = 0;  // no key frames after the first: every later frame is its changed rectangle
    options.allow_mixed = 0;
    WebPConfigLosslessPreset(&config_, 0);
    config_.exact = 1;
    picture_.use_argb = 1;
    picture_.width = width;
    picture_.height = height;
    encoder_ = WebPAnimEncoderNew(width, height, &options);
    if (!encoder_) Fail();
  }
  ~WebPEncoder() override {
    if (encoder_) WebPAnimEncoderDelete(encoder_);
    WebPPictureFree(&picture_);
  }

  void Write(const Image& canvas, std::int64_t startMs, std::int64_t durationMs) override {
    // 0x00BBGGRR in memory is the bytes R, G, B, X, rows one after another.
    if (!WebPPictureImportRGBX(&picture_, reinterpret_cast<const std::uint8_t*>(canvas.Pixels()), canvas.Width() * 4) ||
        !WebPAnimEncoderAdd(encoder_, &picture_, Milliseconds(startMs), &config_)) {
      Fail();
    }
    // A frame's duration is a 24-bit field: the encoder refuses a longer one,
    // so a picture shown longer is given again as a frame of its own.
    constexpr std::int64_t kLongestFrameMs = (1 << 24) - 1;
    for (std::int64_t at = startMs + kLongestFrameMs; at < startMs + durationMs; at += kLongestFrameMs) {
      if (!WebPAnimEncoderAdd(encoder_, &picture_, Milliseconds(at), &config_)) Fail();
    }
  }

  void Close(std::int64_t endMs) override {
    WebPData data;
    WebPDataInit(&data);
    const bool assembled = WebPAnimEncoderAdd(encoder_, nullptr, Milliseconds(endMs), nullptr) &&
                           WebPAnimEncoderAssemble(encoder_, &data);
    const bool written =
        assembled && out_.Write(std::string_view(reinterpret_cast<const char*>(data.bytes), data.size)) == 0;
    WebPDataClear(&data);
    if (!written) Fail();
  }

 private:
  int Milliseconds(std::int64_t ms) const {
    if (ms > AnimatedPictureWriter::kLongestWebPMs) {
      Raise(automation::RuntimeError::kInvalidProcedureCall,
            out_.Status().path + ": a WebP animation lasts at most " + std::to_string(AnimatedPictureWriter::kLongestWebPMs) +
                " ms (24 days, 20 hours), and this one reaches " + std::to_string(ms) + " ms");
    }
    return static_cast<int>(ms);
  }
  [[noreturn]] void Fail() const { Raise(automation::RuntimeError::kPathFileAccess, out_.Problem()); }

  OutputFile& out_;
  WebPConfig config_{};
  WebPPicture picture_{};
  WebPAnimEncoder* encoder_ = nullptr;
};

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

  void WritePending(std::int64_t untilMs) {
    encoder->Write(pending, pendingMs - firstMs, untilMs - pendingMs);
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
  return format == AnimationFormat::Gif ? 65535 : WEBP_MAX_DIMENSION;
}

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
    d.pendingMs = d.firstMs = timeMs;
    return;
  }
  assert(timeMs >= d.pendingMs);
  if (picture == d.pending) return;
  if (timeMs > d.pendingMs) {
    d.WritePending(timeMs);
    d.pendingMs = timeMs;
  }
  keep(picture);
}

void AnimatedPictureWriter::Finish(std::int64_t endMs) {
  Impl& d = *impl_;
  assert(!d.finished && d.hasPending);
  endMs = std::max(endMs, d.pendingMs + 1);
  d.WritePending(endMs);
  d.encoder->Close(endMs - d.firstMs);
  d.finished = true;
  if (!d.file->Commit()) Raise(automation::RuntimeError::kPathFileAccess, d.file->Problem());
}

std::int64_t AnimatedPictureWriter::FramesWritten() const { return impl_->frames; }
int AnimatedPictureWriter::Width() const { return impl_->width; }
int AnimatedPictureWriter::Height() const { return impl_->height; }

}  // namespace platform
