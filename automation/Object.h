#pragma once
// Everything that publishes members by name: forms, controls and the display
// classes. One interface table per class serves access by name (raising 438
// for a member the object lacks) and dispatch by DISPID.
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "automation/InterfaceInfo.h"
#include "automation/Variant.h"

namespace automation {

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;

  virtual const InterfaceInfo& Interface() const = 0;

  // Access by name, case-insensitive. A name the object's interface lacks, or
  // lacks in that accessor kind, raises 438.
  Variant Get(std::string_view name);
  void Let(std::string_view name, const Variant& value);
  void Set(std::string_view name, const Variant& object);
  // Calls a method; arguments are passed by reference and may be changed.
  virtual Variant CallByRef(std::string_view name, std::span<Variant> arguments);
  // Calls a method with arguments passed by value.
  Variant Call(std::string_view name, std::vector<Variant> arguments = {});

  // True when the interface has a member of that name (any kind).
  bool HasMember(std::string_view name) const;

  ObjectRef Self() { return shared_from_this(); }
};

}  // namespace automation
