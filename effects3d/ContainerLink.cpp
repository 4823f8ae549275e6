#include "effects3d/ContainerLink.h"

#include <unordered_set>
#include <utility>

namespace effects3d {

ContainerLink::Walk ContainerLink::Follow(automation::ObjectRef from, const automation::Object& holder,
                                          LinkOf linkOf) {
  Walk walk;
  std::unordered_set<const automation::Object*> seen;
  for (automation::ObjectRef at = std::move(from); at;) {
    if (at.get() == &holder) {
      walk.reachesHolder = true;
      return walk;
    }
    if (!seen.insert(at.get()).second) break;
    ContainerLink* link = linkOf(*at);
    if (link == nullptr) break;
    if (walk.weakLink == nullptr && link->HoldsWeakly()) walk.weakLink = link;
    at = link->Get();
  }
  return {};
}

void ContainerLink::Set(automation::ObjectRef target, const automation::Object& holder, LinkOf linkOf) {
  // Whatever the old container held goes only when the links are consistent
  // again: letting it go may free objects whose links the walks read.
  automation::ObjectRef previous = std::move(strong_);
  if (previous) {
    const Walk ring = Follow(previous, holder, linkOf);
    if (ring.reachesHolder && ring.weakLink != nullptr) {
      ring.weakLink->strong_ = ring.weakLink->weak_.lock();
      ring.weakLink->weak_.reset();
    }
  }
  weak_.reset();
  if (target && Follow(target, holder, linkOf).reachesHolder) {
    weak_ = target;
  } else {
    strong_ = std::move(target);
  }
}

}  // namespace effects3d
