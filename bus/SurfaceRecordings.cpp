/*
 * Records surfaces as animated pictures, one writer per surface path. Start takes the first frame
 * and fixes the size, RecordFrames adds the current picture to each running recording, and Stop or
 * a change of size finishes the file. Frame times come from one clock shared by the recordings.
 */
#include "bus/SurfaceRecordings.h"

#include <QString>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "bus/BusNames.h"
#include "bus/BusValues.h"
#include "platform/forms/PixelBudget.h"
#include "platform/picture/AnimatedPictureWriter.h"

namespace bus {

namespace {

// The pictures of a surface's size that a recording holds at once: the frame
// shown, the one just composed, and the encoder's canvases.
constexpr int kPicturesHeld = 4;

}  // namespace

// Members are destroyed in reverse order, so the writer goes before the pixel budget that covers
// its pictures.
struct SurfaceRecordings::Recording {
  platform::PixelBudget pictures;
  std::unique_ptr<platform::AnimatedPictureWriter> writer;
};

SurfaceRecordings::SurfaceRecordings(Shown shown) : shown_(std::move(shown)) { clock_.start(); }

// Defaulted here because Recording must be a complete type where its unique_ptr deletes it.
SurfaceRecordings::~SurfaceRecordings() = default;

void SurfaceRecordings::Start(const std::string& path, const std::string& file) {
  if (recordings_.count(path)) Fail(kInvalidArgs, QStringLiteral("the surface is being recorded already"));
  if (recordings_.size() >= kMaxRecordings)
    throw std::length_error("the server records at most " + std::to_string(kMaxRecordings) + " surfaces at once");
  const std::optional<platform::Image> image = shown_(path);
  if (!image || image->Empty()) Fail(kInvalidArgs, QStringLiteral("the surface has no pixels to record"));
  auto recording = std::make_unique<Recording>();
  recording->pictures.Hold(image->Width(), image->Height(), kPicturesHeld);
  recording->writer = std::make_unique<platform::AnimatedPictureWriter>(file, image->Width(), image->Height());
  recording->writer->AddFrame(*image, clock_.elapsed());
  // Entered only after the first frame is accepted; an exception before this leaves no recording
  // under the path.
  recordings_[path] = std::move(recording);
}

void SurfaceRecordings::Stop(const std::string& path) {
  if (!recordings_.count(path)) Fail(kInvalidArgs, QStringLiteral("the surface is not being recorded"));
  // Takes in the latest picture before the end, for the other recordings as well.
  RecordFrames();
  auto found = recordings_.find(path);
  // The last frame may have ended it (the surface changed size).
  if (found == recordings_.end()) return;
  // Taken out of the table before finishing, so a failure reaches the caller but leaves no entry
  // behind.
  const std::unique_ptr<Recording> recording = std::move(found->second);
  recordings_.erase(found);
  recording->writer->Finish(clock_.elapsed());
}

void SurfaceRecordings::RecordFrames() {
  for (auto it = recordings_.begin(); it != recordings_.end();) {
    const std::string path = it->first;
    // Advanced before the work, since the current entry may be erased below; the path is a copy
    // for the same reason.
    ++it;
    try {
      const std::optional<platform::Image> image = shown_(path);
      platform::AnimatedPictureWriter& writer = *recordings_[path]->writer;
      // The writer's size is fixed: a surface recorded at 320 by 200 that becomes 320 by 240 ends
      // its recording with the frames so far.
      if (!image || image->Width() != writer.Width() || image->Height() != writer.Height()) {
        Finish(path);
        continue;
      }
      writer.AddFrame(*image, clock_.elapsed());
    } catch (const std::exception& error) {
      std::cerr << "tarnwick: recording " << path << ": " << error.what() << '\n';
      // A failed recording is discarded without being finished, and the loop goes on with the
      // others.
      recordings_.erase(path);
    }
  }
}

void SurfaceRecordings::Finish(const std::string& path) {
  auto found = recordings_.find(path);
  if (found == recordings_.end()) return;
  const std::unique_ptr<Recording> recording = std::move(found->second);
  recordings_.erase(found);
  // Errors are logged, not passed on as in Stop, so one bad file does not interrupt the loop in
  // RecordFrames.
  try {
    recording->writer->Finish(clock_.elapsed());
  } catch (const std::exception& error) {
    std::cerr << "tarnwick: recording " << path << ": " << error.what() << '\n';
  }
}

}  // namespace bus
