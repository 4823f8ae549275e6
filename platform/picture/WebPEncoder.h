#pragma once
// A lossless animated WebP, each frame compressed as it comes and the file
// assembled by Close (the compressed frames are held until then).
//
// Every frame after the first stores the rectangle that changed, at even
// offsets as the format places frames, in the smaller of two forms: the
// rectangle as it is, or with the pixels the frame before showed made
// transparent and blended over it (which one is smaller changes from frame
// to frame; both are tried on every eighth frame, and the winner is used
// until the next). A frame longer than a frame's duration field holds goes on in
// transparent one-pixel frames, so the time is kept exactly.
//
// Frames are compressed on a few worker threads, a bounded number at a
// time, and go into the file in their order: the file is the same whatever
// the threads do.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/OutputFile.h"
#include "platform/picture/FrameEncoder.h"
#include "platform/picture/WebPLibrary.h"
#include "platform/raster/Image.h"

namespace platform {

class WebPEncoder final : public FrameEncoder {
 public:
  // Raises 75 naming the path and the reason when libwebp cannot be loaded
  // or `out` written.
  WebPEncoder(OutputFile& out, int width, int height);
  ~WebPEncoder() override;

  void Write(const Image& canvas, std::int64_t startMs, std::int64_t durationMs, bool last) override;
  void Close(std::int64_t endMs) override;

 private:
  struct Job;

  void Work();
  void Encode(Job& job) const;
  // Puts finished frames into the file's frame list in order, until no more
  // than `inFlight` are left waiting.
  void Collect(std::size_t inFlight);
  void Push(const std::uint8_t* bytes, std::size_t size, int x, int y, int durationMs, bool blend);
  void Stop();
  [[noreturn]] void Fail() const;

  OutputFile& out_;
  int width_, height_;
  const WebPLibrary* webp_ = nullptr;
  WebPMux* mux_ = nullptr;
  WebPConfig config_{};
  std::vector<std::uint8_t> blank_;  // one transparent pixel, for time alone
  Image shown_;
  bool started_ = false;

  std::mutex mutex_;
  std::condition_variable workReady_, jobDone_;
  std::deque<std::unique_ptr<Job>> jobs_;  // in frame order, finished or not
  std::deque<Job*> waiting_;               // not yet taken by a worker
  bool stopping_ = false;
  std::vector<std::thread> workers_;
  std::size_t mostInFlight_ = 0;
  static constexpr std::int64_t kProbeEvery = 8;
  std::int64_t frames_ = 0;
  int lastWinner_ = -1;  // the form the last frame made both ways kept
};

}  // namespace platform
