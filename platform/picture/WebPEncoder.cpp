/*
 * Compresses animation frames to lossless WebP on worker threads and joins them into one file held
 * in memory until Close. Write cuts out the changed rectangle, copies its pixels into a job and
 * queues it; a worker compresses it, and Collect, on the caller's thread, adds finished jobs to
 * the mux in frame order. The mutex guards the waiting queue and each job's done flag; workers
 * otherwise touch only their own job and the settings fixed in the constructor. Close drains the
 * jobs, stops the workers and writes the file in one piece.
 */
#include "platform/picture/WebPEncoder.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "automation/AutomationError.h"
#include "platform/picture/ChangedArea.h"
#include "platform/picture/AnimatedPictureWriter.h"

namespace platform {

namespace {

using automation::RuntimeError::Raise;

constexpr int kLongestDuration = (1 << 24) - 1;  // a frame's duration field, in milliseconds

// libwebp's pixels are 0xAARRGGBB; ours are 0x00BBGGRR.
constexpr std::uint32_t Opaque(std::uint32_t c) {
  // Red and blue change places and alpha becomes full: 0x00112233 gives 0xFF332211.
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

}  // namespace

// One frame: its rectangle in one or two forms, compressed by a worker.
struct WebPEncoder::Job {
  int x = 0, y = 0, durationMs = 0;
  std::int64_t restMs = 0;  // beyond what the duration field holds
  int forms = 0;            // pictures to compress, the smaller one kept
  bool transparent[2]{};    // unchanged pixels transparent, blended over the frame before
  WebPPicture pictures[2]{};
  WebPMemoryWriter out[2]{};
  bool done = false, failed = false;
};

WebPEncoder::WebPEncoder(OutputFile& out, int width, int height) : out_(out), width_(width), height_(height) {
  std::string why;
  webp_ = WebPLibrary::Load(why);
  if (!webp_) {
    Raise(automation::RuntimeError::kPathFileAccess,
          out_.Status().path + ": the WebP encoder cannot be loaded: " + why);
  }
  if (!webp_->ConfigInit(&config_, WEBP_PRESET_DEFAULT, 75.0f, WEBP_ENCODER_ABI_VERSION)) Fail();
  config_.lossless = 1;
  // On a sign's frames the encoder's first method at middle effort packs as
  // tightly as its default (method 4, quality 75) in less time.
  config_.method = 1;
  config_.quality = 50.0f;
  // Transparent pixels show nothing, so their colour is the encoder's to choose.
  config_.exact = 0;
  mux_ = webp_->MuxNew(WEBP_MUX_ABI_VERSION);
  if (!mux_) Fail();

  // The core count may be reported as 0, which is taken as 1. One core is left for the caller
  // where there are several: 8 cores give 4 workers and 16 jobs in flight, 3 give 2 and 8, 1 gives
  // 1 and 4.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned workers = std::min(4u, cores > 1 ? cores - 1 : 1u);
  mostInFlight_ = 4 * workers;
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

// The workers are joined first because they write into the jobs freed here. Jobs remain only when
// Close did not get through them all; their pictures were already freed by Encode, and freeing a
// picture again does nothing, since libwebp clears its pointers.
WebPEncoder::~WebPEncoder() {
  Stop();
  for (const std::unique_ptr<Job>& job : jobs_) {
    for (int f = 0; f < job->forms; ++f) {
      webp_->PictureFree(&job->pictures[f]);
      webp_->MemoryWriterClear(&job->out[f]);
    }
  }
  if (mux_) webp_->MuxDelete(mux_);
}

// Workers leave only when the queue is empty, so jobs still waiting are compressed before the
// joins return. A second call, from the destructor after Close, finds no workers left.
void WebPEncoder::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  workReady_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

void WebPEncoder::Fail() const { Raise(automation::RuntimeError::kPathFileAccess, out_.Problem()); }

void WebPEncoder::Work() {
  for (;;) {
    Job* job = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      workReady_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      job = waiting_.front();
      waiting_.pop_front();
    }
    Encode(*job);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job->done = true;
    }
    jobDone_.notify_all();
  }
}

void WebPEncoder::Encode(Job& job) const {
  for (int f = 0; f < job.forms; ++f) {
    WebPPicture& picture = job.pictures[f];
    webp_->MemoryWriterInit(&job.out[f]);
    picture.writer = webp_->MemoryWrite;
    picture.custom_ptr = &job.out[f];
    // A failure is only noted here: raising must happen on the caller's thread, which Collect does
    // when it reaches this job.
    if (!webp_->Encode(&config_, &picture)) job.failed = true;
    webp_->PictureFree(&picture);
  }
}

void WebPEncoder::Push(const std::uint8_t* bytes, std::size_t size, int x, int y, int durationMs, bool blend) {
  WebPMuxFrameInfo info{};
  info.bitstream.bytes = bytes;
  info.bitstream.size = size;
  info.x_offset = x;
  info.y_offset = y;
  info.duration = durationMs;
  info.id = WEBP_CHUNK_ANMF;
  info.dispose_method = WEBP_MUX_DISPOSE_NONE;
  info.blend_method = blend ? WEBP_MUX_BLEND : WEBP_MUX_NO_BLEND;
  // The final 1 makes the mux copy the bytes, so Collect may clear the job's output straight
  // afterwards.
  if (webp_->MuxPushFrame(mux_, &info, 1) != WEBP_MUX_OK) Fail();
}

void WebPEncoder::Collect(std::size_t inFlight) {
  while (jobs_.size() > inFlight) {
    Job& job = *jobs_.front();
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Waits for the oldest job even if later ones are done, which keeps the frames in order.
      // Once done is seen under the lock, the worker no longer touches the job, so the rest is
      // read without it.
      jobDone_.wait(lock, [&job] { return job.done; });
    }
    // The smaller form; the first on a tie.
    int pick = 0;
    if (job.forms == 2) {
      if (job.out[1].size < job.out[0].size) pick = 1;
      lastWinner_ = job.transparent[pick] ? 1 : 0;
    }
    bool pushed = !job.failed;
    if (pushed) {
      Push(job.out[pick].mem, job.out[pick].size, job.x, job.y, job.durationMs, job.transparent[pick]);
      // A picture shown for 40,000,000 ms gets 16,777,215 in its own frame, then blank frames of
      // 16,777,215 and 6,445,570.
      for (std::int64_t rest = job.restMs; rest > 0; rest -= kLongestDuration) {
        Push(blank_.data(), blank_.size(), 0, 0, static_cast<int>(std::min<std::int64_t>(rest, kLongestDuration)),
             true);
      }
    }
    // The job is released and removed before a failure is raised, so the destructor does not meet
    // it again. `job` dangles after the pop, which is why the outcome was saved in `pushed`.
    for (int f = 0; f < job.forms; ++f) webp_->MemoryWriterClear(&job.out[f]);
    jobs_.pop_front();
    if (!pushed) Fail();
  }
}

void WebPEncoder::Write(const Image& canvas, std::int64_t startMs, std::int64_t durationMs, bool) {
  const std::int64_t endMs = startMs + durationMs;
  if (endMs > AnimatedPictureWriter::kLongestWebPMs) {
    Raise(automation::RuntimeError::kInvalidProcedureCall,
          out_.Status().path + ": a WebP animation lasts at most " + std::to_string(AnimatedPictureWriter::kLongestWebPMs) +
              " ms (24 days, 20 hours), and this one reaches " + std::to_string(endMs) + " ms");
  }
  int left = 0, top = 0, right = width_ - 1, bottom = height_ - 1;
  if (started_) {
    if (const auto changed = FindChangedArea(shown_, canvas)) {
      left = changed->left;
      top = changed->top;
      right = changed->right;
      bottom = changed->bottom;
    } else {
      left = right = 0;  // nothing changed: time alone, one pixel of the last row
      top = height_ - 1;
    }
    // The file stores offsets halved. Rounding down only widens the rectangle, as the right and
    // bottom edges stay: columns 5 to 9 become 4 to 9, 6 wide. This must come before the width and
    // height are worked out.
    left &= ~1;  // frames stand at even offsets
    top &= ~1;
  }

  auto job = std::make_unique<Job>();
  job->x = left;
  job->y = top;
  job->durationMs = static_cast<int>(std::min<std::int64_t>(durationMs, kLongestDuration));
  job->restMs = durationMs - job->durationMs;
  const int width = right - left + 1, height = bottom - top + 1;
  bool anyUnchanged = false;
  for (int y = 0; started_ && y < height && !anyUnchanged; ++y) {
    const std::uint32_t* now = canvas.Row(top + y) + left;
    const std::uint32_t* before = shown_.Row(top + y) + left;
    for (int x = 0; x < width && !anyUnchanged; ++x) anyUnchanged = before[x] == now[x];
  }
  // Both forms now and then, and until a frame that had both is in the
  // file; in between, the form that won last. What is in the file when a
  // frame is made depends only on the frames before, so the choice does too.
  bool forms[2] = {true, false};  // as it is; unchanged pixels transparent
  // Without an unchanged pixel both forms would be the same picture, so only the plain one is
  // made; the first frame falls here too.
  if (anyUnchanged) {
    const bool probe = frames_ % kProbeEvery == 0 || lastWinner_ < 0;
    forms[0] = probe || lastWinner_ == 0;
    forms[1] = probe || lastWinner_ == 1;
  }
  ++frames_;
  for (int form = 0; form < 2; ++form) {
    if (!forms[form]) continue;
    // Forms are packed from slot 0, so a transparent form made alone sits there; Collect therefore
    // asks transparent[pick], not the slot number, whether to blend.
    const int f = job->forms++;
    job->transparent[f] = form == 1;
    WebPPicture& picture = job->pictures[f];
    if (!webp_->PictureInit(&picture, WEBP_ENCODER_ABI_VERSION)) Fail();
    picture.use_argb = 1;
    picture.width = width;
    picture.height = height;
    if (!webp_->PictureAlloc(&picture)) Fail();
    for (int y = 0; y < height; ++y) {
      const std::uint32_t* now = canvas.Row(top + y) + left;
      const std::uint32_t* before = started_ ? shown_.Row(top + y) + left : nullptr;
      std::uint32_t* out = picture.argb + static_cast<std::ptrdiff_t>(y) * picture.argb_stride;
      // A 0 has no alpha, so blending lets the earlier frame show through. `before` is not null
      // for form 1, since unchanged pixels are found only after the first frame.
      for (int x = 0; x < width; ++x) out[x] = form == 1 && before[x] == now[x] ? 0 : Opaque(now[x]);
    }
  }
  // The blank frame is made once, when a picture first outlasts the duration field, and before the
  // job is queued, so Collect has it ready.
  if (job->restMs > 0 && blank_.empty()) {
    WebPPicture one;
    WebPMemoryWriter bytes;
    if (!webp_->PictureInit(&one, WEBP_ENCODER_ABI_VERSION)) Fail();
    one.use_argb = 1;
    one.width = one.height = 1;
    if (!webp_->PictureAlloc(&one)) Fail();
    one.argb[0] = 0;
    webp_->MemoryWriterInit(&bytes);
    one.writer = webp_->MemoryWrite;
    one.custom_ptr = &bytes;
    const bool done = webp_->Encode(&config_, &one);
    webp_->PictureFree(&one);
    if (done) blank_.assign(bytes.mem, bytes.mem + bytes.size);
    webp_->MemoryWriterClear(&bytes);
    if (!done) Fail();
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The queue borrows the pointer while jobs_ owns the job; moving the unique_ptr leaves the job
    // at the same address.
    waiting_.push_back(job.get());
    jobs_.push_back(std::move(job));
  }
  workReady_.notify_one();
  // Holds the caller back while too many frames are pending, which bounds the memory their pixels
  // take.
  Collect(mostInFlight_);
  shown_ = canvas;
  started_ = true;
}

void WebPEncoder::Close(std::int64_t) {
  Collect(0);
  Stop();
  WebPMuxAnimParams params{};
  params.bgcolor = 0xFFFFFFFFu;
  params.loop_count = 0;  // for ever
  WebPData data{nullptr, 0};
  // The chain stops at the first step that fails. The assembled bytes are freed before Fail, which
  // does not return.
  const bool written =
      webp_->MuxSetCanvasSize(mux_, width_, height_) == WEBP_MUX_OK &&
      webp_->MuxSetAnimationParams(mux_, &params) == WEBP_MUX_OK && webp_->MuxAssemble(mux_, &data) == WEBP_MUX_OK &&
      out_.Write(std::string_view(reinterpret_cast<const char*>(data.bytes), data.size)) == 0;
  webp_->Free(const_cast<std::uint8_t*>(data.bytes));
  if (!written) Fail();
}

}  // namespace platform
