#pragma once
// The recoloured strips the read-outs hold, one per pair of colours, so that
// read-outs in the same colours keep one copy between them. The cache only
// looks on: a strip lives as long as some read-out holds it.
#include <memory>
#include <vector>

#include "lcd/RecolouredStrip.h"

namespace lcd {

class StripCache {
 public:
  // The one cache of the process; read-outs live on the user-interface thread.
  static StripCache& Shared();

  // The strip in these colours that a read-out still holds, else nullptr.
  std::shared_ptr<const RecolouredStrip> Find(RecolouredStrip::ColourPair colours);
  // Hands `strip` out for its colours from now on, and no longer for any
  // colours it was published in before.
  void Publish(const std::shared_ptr<const RecolouredStrip>& strip);
  // How many hold the strip handed out for these colours (0: none is).
  long Holders(RecolouredStrip::ColourPair colours) const;

 private:
  void DropReleased();

  struct Entry {
    RecolouredStrip::ColourPair colours;
    std::weak_ptr<const RecolouredStrip> strip;
  };
  // A handful of colour pairs at most: a list searched in order is enough.
  std::vector<Entry> entries_;
};

}  // namespace lcd
