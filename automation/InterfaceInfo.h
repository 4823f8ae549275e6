#pragma once
// Type information of one dispatch interface: its names and identifiers, and
// its members in slot order with kind, parameters, dispatch identifier and
// help string. Each member carries the code that runs it, so the same table
// serves GetIDsOfNames, Invoke, access by name and, later, the bus.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "automation/Variant.h"

namespace automation {

class Object;

using DispId = std::int32_t;

enum class MemberKind { Method, PropertyGet, PropertyLet, PropertySet };

struct Parameter {
  std::string name;
  VariantType type = VariantType::Empty;  // Empty stands for a Variant parameter
  bool optional = false;
  bool byReference = true;
};

// Runs a member on an object. For a get the arguments are empty and the result
// is the value; for a let or set the last argument is the new value.
using MemberCall = std::function<Variant(Object& self, std::span<Variant> arguments)>;

struct MemberInfo {
  std::string name;
  MemberKind kind = MemberKind::Method;
  DispId dispId = 0;
  VariantType type = VariantType::Empty;  // property type or method result (Empty: none)
  std::vector<Parameter> parameters;
  std::string help;
  MemberCall call;
};

struct InterfaceInfo {
  std::string name;         // "_CLCD"
  std::string className;    // "CLCD"
  std::string iid;          // "{C78B5FDF-0909-11D0-A1DE-444553540000}"; empty for built-in controls
  std::string clsid;
  std::string description;  // the class's entry in the type library
  std::vector<MemberInfo> members;  // slot order

  // The member of that name and kind, or nullptr.
  const MemberInfo* Find(std::string_view name, MemberKind kind) const;
  const MemberInfo* Find(DispId id, MemberKind kind) const;
  bool HasName(std::string_view name) const;
};

// IDispatch's two calls. GetIDsOfNames is case-insensitive and gives nothing
// for an unknown name (DISP_E_UNKNOWNNAME). Invoke raises 438 for a DISPID the
// interface lacks in that kind, 449 for a required argument left out, and
// whatever the member raises.
std::optional<DispId> GetIDsOfNames(const InterfaceInfo& info, std::string_view name);
Variant Invoke(Object& object, DispId id, MemberKind kind, std::span<Variant> arguments = {});

bool NamesEqual(std::string_view a, std::string_view b);  // case-insensitive, ASCII

}  // namespace automation
