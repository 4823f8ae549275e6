/*
 * Looks up members in an interface table and runs them. A client turns a name into a DISPID with
 * GetIDsOfNames, then hands that and a kind to Invoke, which finds the row and passes it to
 * RunMember. RunMember checks the arguments against the row's parameters before the member's own
 * code starts.
 */
#include "automation/InterfaceInfo.h"

#include "automation/AutomationError.h"
#include "automation/Object.h"

namespace automation {

bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

const MemberInfo* InterfaceInfo::Find(std::string_view memberName, MemberKind kind) const {
  for (const MemberInfo& member : members) {
    if (member.kind == kind && NamesEqual(member.name, memberName)) return &member;
  }
  return nullptr;
}

// The get and let of one property share a DISPID, so the kind must match too.
const MemberInfo* InterfaceInfo::Find(DispId id, MemberKind kind) const {
  for (const MemberInfo& member : members) {
    if (member.kind == kind && member.dispId == id) return &member;
  }
  return nullptr;
}

bool InterfaceInfo::HasName(std::string_view memberName) const {
  for (const MemberInfo& member : members) {
    if (NamesEqual(member.name, memberName)) return true;
  }
  return false;
}

std::optional<DispId> GetIDsOfNames(const InterfaceInfo& info, std::string_view name) {
  for (const MemberInfo& member : info.members) {
    if (NamesEqual(member.name, name)) return member.dispId;
  }
  return std::nullopt;
}

Variant RunMember(Object& object, const MemberInfo& member, std::span<Variant> arguments) {
  std::size_t given = arguments.size();
  if (member.kind == MemberKind::PropertyLet || member.kind == MemberKind::PropertySet) {
    // InterfaceBuilder's let and set read args.back(), so an empty span must stop here.
    if (given == 0) RuntimeError::Raise(RuntimeError::kArgumentNotOptional, member.name);
    --given;  // the new value travels last
  }
  for (std::size_t i = 0; i < member.parameters.size(); ++i) {
    // A required parameter fails both when the list is too short and when a Missing stands in its
    // place.
    const bool present = i < given && !arguments[i].IsMissing();
    if (!present && !member.parameters[i].optional) {
      RuntimeError::Raise(RuntimeError::kArgumentNotOptional, member.parameters[i].name);
    }
  }
  if (given > member.parameters.size()) RuntimeError::Raise(RuntimeError::kInvalidProcedureCall, member.name);
  // The full span goes on, new value included.
  return member.call(object, arguments);
}

Variant Invoke(Object& object, DispId id, MemberKind kind, std::span<Variant> arguments) {
  const MemberInfo* member = object.Interface().Find(id, kind);
  if (!member) RuntimeError::Raise(RuntimeError::kNotSupported);
  return RunMember(object, *member, arguments);
}

}  // namespace automation
