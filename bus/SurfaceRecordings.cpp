#include "bus/SurfaceRecordings.h"

#include <QString>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "bus/BusNames.h"
#include "bus/BusValues.h"
#include "platform/picture/AnimatedPictureWriter.h"

namespace bus {

SurfaceRecordings::SurfaceRecordings(Shown shown) : shown_(std::move(shown)) { clock_.start(); }

SurfaceRecordings::~SurfaceRecordings() = default;

void SurfaceRecordings::Start(const std::string& path, const std::string& file) {
  if (recordings_.count(path)) Fail(kInvalidArgs, QStringLiteral("the surface is being recorded already"));
  if (recordings_.size() >= kMaxRecordings)
    throw std::length_error("the server records at most " + std::to_string(kMaxRecordings) + " surfaces at once");
  const std::optional<platform::Image> image = shown_(path);
  if (!image || image->Empty()) Fail(kInvalidArgs, QStringLiteral("the surface has no pixels to record"));
  auto writer = std::make_unique<platform::AnimatedPictureWriter>(file, image->Width(), image->Height());
  writer->AddFrame(*image, clock_.elapsed());
  recordings_[path] = std::move(writer);
}

void SurfaceRecordings::Stop(const std::string& path) {
  if (!recordings_.count(path)) Fail(kInvalidArgs, QStringLiteral("the surface is not being recorded"));
  RecordFrames();
  auto found = recordings_.find(path);
  // The last frame may have ended it (the surface changed size).
  if (found == recordings_.end()) return;
  std::unique_ptr<platform::AnimatedPictureWriter> writer = std::move(found->second);
  recordings_.erase(found);
  writer->Finish(clock_.elapsed());
}

void SurfaceRecordings::RecordFrames() {
  for (auto it = recordings_.begin(); it != recordings_.end();) {
    const std::string path = it->first;
    ++it;
    const std::optional<platform::Image> image = shown_(path);
    if (!image) {
      Finish(path);
      continue;
    }
    platform::AnimatedPictureWriter& writer = *recordings_[path];
    if (image->Width() != writer.Width() || image->Height() != writer.Height()) {
      Finish(path);
      continue;
    }
    try {
      writer.AddFrame(*image, clock_.elapsed());
    } catch (const std::exception& error) {
      std::cerr << "tarnwick: recording " << path << ": " << error.what() << '\n';
      recordings_.erase(path);
    }
  }
}

void SurfaceRecordings::Finish(const std::string& path) {
  auto found = recordings_.find(path);
  if (found == recordings_.end()) return;
  std::unique_ptr<platform::AnimatedPictureWriter> writer = std::move(found->second);
  recordings_.erase(found);
  try {
    writer->Finish(clock_.elapsed());
  } catch (const std::exception& error) {
    std::cerr << "tarnwick: recording " << path << ": " << error.what() << '\n';
  }
}

}  // namespace bus
