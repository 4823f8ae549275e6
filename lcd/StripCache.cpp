/*
 * Tracks strips through weak references, forgetting expired ones at each lookup or publication.
 */
#include "lcd/StripCache.h"

namespace lcd {

StripCache& StripCache::Shared() {
  static StripCache cache;
  return cache;
}

std::shared_ptr<const RecolouredStrip> StripCache::Find(RecolouredStrip::ColourPair colours) {
  DropReleased();
  for (const Entry& entry : entries_) {
    if (entry.colours == colours) return entry.strip.lock();
  }
  return nullptr;
}

void StripCache::Publish(const std::shared_ptr<const RecolouredStrip>& strip) {
  DropReleased();
  const RecolouredStrip::ColourPair colours = strip->Colours();
  // A strip recoloured by its sole holder is published again under new colours. Its old entry must
  // go too, or Find would hand it out for colours it no longer has.
  std::erase_if(entries_, [&](const Entry& entry) { return entry.colours == colours || entry.strip.lock() == strip; });
  entries_.push_back({colours, strip});
}

long StripCache::Holders(RecolouredStrip::ColourPair colours) const {
  for (const Entry& entry : entries_) {
    if (entry.colours == colours) return entry.strip.use_count();
  }
  return 0;
}

void StripCache::DropReleased() {
  std::erase_if(entries_, [](const Entry& entry) { return entry.strip.expired(); });
}

}  // namespace lcd
