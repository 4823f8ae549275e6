/*
 * Gives access to an object's members by name: each accessor picks its kind, Require finds the
 * matching row in the interface table or raises 438, and RunMember checks the arguments and runs
 * it.
 */
#include "automation/Object.h"

#include <string>

#include "automation/AutomationError.h"

namespace automation {

// Defined in InterfaceInfo.cpp but not declared in its header, so this signature must match that
// one.
Variant RunMember(Object& object, const MemberInfo& member, std::span<Variant> arguments);

namespace {
const MemberInfo& Require(const Object& object, std::string_view name, MemberKind kind) {
  const MemberInfo* member = object.Interface().Find(name, kind);
  if (!member) RuntimeError::Raise(RuntimeError::kNotSupported, std::string(name));
  return *member;
}
}  // namespace

Variant Object::Get(std::string_view name) {
  return RunMember(*this, Require(*this, name, MemberKind::PropertyGet), {});
}

void Object::Let(std::string_view name, const Variant& value) {
  // The member gets a mutable span, so it works on a copy and the caller's value stays unchanged.
  Variant argument = value;
  RunMember(*this, Require(*this, name, MemberKind::PropertyLet), std::span<Variant>(&argument, 1));
}

void Object::Set(std::string_view name, const Variant& object) {
  Variant argument = object;
  RunMember(*this, Require(*this, name, MemberKind::PropertySet), std::span<Variant>(&argument, 1));
}

Variant Object::CallByRef(std::string_view name, std::span<Variant> arguments) {
  return RunMember(*this, Require(*this, name, MemberKind::Method), arguments);
}

Variant Object::Call(std::string_view name, std::vector<Variant> arguments) {
  // CallByRef is virtual, so an override handles these calls too.
  return CallByRef(name, std::span<Variant>(arguments));
}

bool Object::HasMember(std::string_view name) const { return Interface().HasName(name); }

}  // namespace automation
