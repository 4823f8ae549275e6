#pragma once
// The interfaces whose members do not come from a class's member table: the
// factory, dispatch, surface and hosted-form interfaces of the server and the
// standard ones it answers. Each is one table, read both for its
// introspection text and for routing a call that names no interface.
#include <span>
#include <string>
#include <string_view>

namespace bus {

struct FixedArgument {
  const char* name;
  const char* type;
  bool out = false;
};

struct FixedMember {
  bool signal = false;
  const char* name;
  std::span<const FixedArgument> arguments;
  const char* description = nullptr;
};

struct FixedInterface {
  const char* name;
  std::span<const FixedMember> members;

  bool HasMethod(std::string_view method) const;
  // The <interface> element, built once (of the seven below only).
  const std::string& Xml() const;
};

extern const FixedInterface kFactory;
extern const FixedInterface kDispatch;
extern const FixedInterface kSurface;
extern const FixedInterface kHostedForm;
extern const FixedInterface kProperties;
extern const FixedInterface kIntrospectable;
extern const FixedInterface kPeer;

// The document type line that opens every introspection text.
extern const char* const kIntrospectionDocType;

}  // namespace bus
