#pragma once
// What the bus publishes about an interface table: its D-Bus introspection
// (properties and methods with their DISPIDs and help strings) and a plain
// text listing of the table in slot order.
#include <string>

#include "automation/InterfaceInfo.h"

namespace bus {

// The D-Bus type of a member's value or parameter: Integer n, Long i,
// Boolean b, Single and Double d, String s, object reference o, anything
// else (a Variant) v. An optional parameter is always v.
char SignatureOf(automation::VariantType type);
char SignatureOf(const automation::Parameter& parameter);

// The <interface> element named `busInterface` for the table.
std::string InterfaceXml(const automation::InterfaceInfo& info, const std::string& busInterface);

// One line per member: slot, DISPID, kind, name, type, parameters, help.
std::string TypeInfoText(const automation::InterfaceInfo& info);

// Text made safe inside an XML attribute value.
std::string XmlEscaped(const std::string& text);

}  // namespace bus
