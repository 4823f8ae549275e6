#pragma once
// A C3D object's container. Any object may be the container, another C3D
// included, so C3D objects can hold each other in a ring (one holding
// itself, two holding each other, or a longer loop) that nothing outside
// holds: with only strong references such a ring would never be freed. So
// the link that closes a ring holds its object weakly and every other link
// holds strongly; each ring then has exactly one weak link, and is freed with
// the last outside reference to it. Opening a ring makes its weak link strong
// again, so a link is weak only while it closes a ring.
#include <memory>

#include "automation/Object.h"

namespace effects3d {

class ContainerLink {
 public:
  // The link an object holds its container through, or nullptr for an
  // object that holds none.
  using LinkOf = ContainerLink* (*)(automation::Object& object);

  automation::ObjectRef Get() const { return strong_ ? strong_ : weak_.lock(); }
  // Points the link of `holder` at `target` (nullptr for none).
  void Set(automation::ObjectRef target, const automation::Object& holder, LinkOf linkOf);
  bool HoldsWeakly() const { return !strong_ && !weak_.expired(); }

 private:
  struct Walk {
    bool reachesHolder = false;
    ContainerLink* weakLink = nullptr;  // the first weak link on the way
  };
  // Follows the links from `from` until they end, come back to `holder` or
  // go round a ring that `holder` is not in.
  static Walk Follow(automation::ObjectRef from, const automation::Object& holder, LinkOf linkOf);

  automation::ObjectRef strong_;
  std::weak_ptr<automation::Object> weak_;
};

}  // namespace effects3d
