/*
 * Renders an interface table in two forms: an XML element for D-Bus introspection and a
 * tab-separated listing. The XML puts properties first, folding accessors of the same name into
 * one element, and methods after them; the listing keeps each accessor on its own line, in table
 * order. Both print DISPIDs through Hex, but types go through separate mappings, SignatureOf for
 * D-Bus letters and TypeText for readable names. No state is kept between calls.
 */
#include "bus/InterfaceXml.h"

#include <cstdio>
#include <vector>

#include "bus/BusNames.h"

namespace bus {

using automation::InterfaceInfo;
using automation::MemberInfo;
using automation::MemberKind;
using automation::VariantType;

char SignatureOf(VariantType type) {
  switch (type) {
    case VariantType::Boolean: return 'b';
    case VariantType::Integer: return 'n';
    case VariantType::Long: return 'i';
    case VariantType::Single:
    case VariantType::Double: return 'd';
    case VariantType::String: return 's';
    case VariantType::Object: return 'o';
    default: return 'v';
  }
}

// Optional wins over the declared type: a required Long gives i, an optional one v.
char SignatureOf(const automation::Parameter& parameter) {
  return parameter.optional ? 'v' : SignatureOf(parameter.type);
}

// Each input character is handled once, so the ampersands that the replacements bring in are not
// escaped again. Text that is already escaped would be escaped a second time.
std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

std::string Hex(automation::DispId id) {
  char text[16];
  // The cast makes a negative id print as its 32-bit two's complement, so -4 becomes 0xFFFFFFFC.
  // Prefix, eight digits and terminator need 11 of the 16 bytes.
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(id));
  return text;
}

std::string Annotations(const MemberInfo& member, const char* indent) {
  std::string xml = std::string(indent) + "<annotation name=\"" + kDispIdAnnotation + "\" value=\"" + Hex(member.dispId) +
                    "\"/>\n";
  // A member without help gets no description annotation at all, rather than an empty one.
  if (!member.help.empty()) {
    xml += std::string(indent) + "<annotation name=\"" + kDescriptionAnnotation + "\" value=\"" +
           XmlEscaped(member.help) + "\"/>\n";
  }
  return xml;
}

const char* KindText(MemberKind kind) {
  switch (kind) {
    case MemberKind::Method: return "method";
    case MemberKind::PropertyGet: return "get";
    case MemberKind::PropertyLet: return "let";
    case MemberKind::PropertySet: return "set";
  }
  return "?";
}

const char* TypeText(VariantType type) {
  switch (type) {
    case VariantType::Boolean: return "Boolean";
    case VariantType::Integer: return "Integer";
    case VariantType::Long: return "Long";
    case VariantType::Single: return "Single";
    case VariantType::Double: return "Double";
    case VariantType::String: return "String";
    case VariantType::Object: return "Object";
    default: return "Variant";
  }
}

}  // namespace

std::string InterfaceXml(const InterfaceInfo& info, const std::string& busInterface) {
  std::string xml = "  <interface name=\"" + busInterface + "\">\n";
  std::vector<std::string> seen;
  for (const MemberInfo& member : info.members) {
    if (member.kind == MemberKind::Method) continue;
    bool done = false;
    // Get, Let and Set are separate members of the table but one D-Bus property. The first
    // accessor met writes the element for all of them, so its type, DISPID and help are the ones
    // published.
    for (const std::string& name : seen) done = done || automation::NamesEqual(name, member.name);
    if (done) continue;
    seen.push_back(member.name);
    // Access comes from the whole table, not just this member: Get with Let or Set gives
    // readwrite, Get alone read, and Let or Set alone write.
    const bool readable = info.Find(member.name, MemberKind::PropertyGet) != nullptr;
    const bool writable = info.Find(member.name, MemberKind::PropertyLet) || info.Find(member.name, MemberKind::PropertySet);
    const char* access = readable && writable ? "readwrite" : readable ? "read" : "write";
    xml += "    <property name=\"" + member.name + "\" type=\"" + SignatureOf(member.type) + "\" access=\"" + access +
           "\">\n" + Annotations(member, "      ") +
           // Properties change through calls and timer ticks without
           // PropertiesChanged, so a client must not cache them.
           "      <annotation name=\"org.freedesktop.DBus.Property.EmitsChangedSignal\" value=\"false\"/>\n"
           "    </property>\n";
  }
  for (const MemberInfo& member : info.members) {
    if (member.kind != MemberKind::Method) continue;
    xml += "    <method name=\"" + member.name + "\">\n";
    for (const automation::Parameter& parameter : member.parameters) {
      xml += "      <arg name=\"" + parameter.name + "\" type=\"" + SignatureOf(parameter) + "\" direction=\"in\"/>\n";
    }
    // Empty as a method's type means it returns nothing, so no out argument is declared.
    if (member.type != VariantType::Empty) {
      // The std::string is needed here: SignatureOf returns a char, and adding a char to a bare
      // literal would move the pointer instead of appending.
      xml += std::string("      <arg name=\"result\" type=\"") + SignatureOf(member.type) + "\" direction=\"out\"/>\n";
    }
    xml += Annotations(member, "      ") + "    </method>\n";
  }
  return xml + "  </interface>\n";
}

std::string TypeInfoText(const InterfaceInfo& info) {
  std::string text = "interface " + info.name + " of class " + info.className;
  if (!info.iid.empty()) text += " " + info.iid;
  if (!info.clsid.empty()) text += " class " + info.clsid;
  text += "\n";
  for (std::size_t slot = 0; slot < info.members.size(); ++slot) {
    const MemberInfo& member = info.members[slot];
    // Slots are printed from 1 while the index runs from 0. Only a method can show "-" for its
    // type; a property of type Empty falls through to Variant.
    text += std::to_string(slot + 1) + "\t" + Hex(member.dispId) + "\t" + KindText(member.kind) + "\t" + member.name +
            "\t" + (member.kind == MemberKind::Method && member.type == VariantType::Empty ? "-" : TypeText(member.type)) +
            "\t(";
    for (std::size_t i = 0; i < member.parameters.size(); ++i) {
      const automation::Parameter& parameter = member.parameters[i];
      if (i) text += ", ";
      if (parameter.optional) text += "optional ";
      text += parameter.name + " " + TypeText(parameter.type);
    }
    text += ")\t" + member.help + "\n";
  }
  return text;
}

}  // namespace bus
