/*
 * Describes the server's fixed D-Bus interfaces as constant tables and turns them into
 * introspection XML. Argument arrays are referred to by member arrays, which the interface objects
 * at the end refer to in turn. HasMethod searches such a table by name, while Xml looks up a text
 * that BuildXml made from it. A change to a table therefore alters both the published text and the
 * names that HasMethod accepts.
 */
#include "bus/FixedInterfaces.h"

#include <array>
#include <map>

#include "bus/BusNames.h"
#include "bus/InterfaceXml.h"

namespace bus {

namespace {

using A = FixedArgument;
using M = FixedMember;

// Names the third field of an argument; left out, the field is false and the argument is an input.
constexpr bool kOut = true;

// Each list is a named array because a member holds only a span, which does not own its elements.
// With static storage the arrays outlive the spans that point to them.
constexpr std::array kCreateObjectArgs{A{"progId", "s"}, A{"keep", "b"}, A{"object", "o", kOut}};
constexpr std::array kCreateFormArgs{A{"keep", "b"}, A{"form", "o", kOut}};
// In D-Bus signatures "a" starts an array and parentheses a struct, so this is a list of pairs of
// object path and string.
constexpr std::array kObjectsArgs{A{"objects", "a(os)", kOut}};
constexpr std::array kFactoryMembers{
    M{false, kCreateObject, kCreateObjectArgs,
      "Creates Tarnwick.C3D, Tarnwick.CLCD or Tarnwick.CElectronicDisplay; keep true lets it outlive the calling "
      "connection until Release."},
    M{false, kCreateForm, kCreateFormArgs, "Creates a form shown by the server, to hold controls."},
    M{false, kObjects, kObjectsArgs, "Path and class of every live object the caller may use."},
};

// The names go in as an array of strings and the ids come back as an array of 32-bit integers.
constexpr std::array kGetIDsOfNamesArgs{A{"names", "as"}, A{"dispIds", "ai", kOut}};
// The arguments travel as one array of variants, so a single signature serves members with
// different parameter counts and types.
constexpr std::array kInvokeArgs{A{"dispId", "i"}, A{"kind", "s"}, A{"args", "av"}, A{"result", "v", kOut}};
constexpr std::array kTypeInfoArgs{A{"text", "s", kOut}};
constexpr std::array kMessageBoxArgs{A{"prompt", "s"}, A{"flags", "i"}, A{"title", "s"}};
constexpr std::array kAutomationErrorArgs{A{"number", "i"}, A{"source", "s"}, A{"description", "s"}};
// The leading flag tells signals from methods: false makes an entry callable, true only announces
// it. Entries without a text keep a null description and get no annotation.
constexpr std::array kDispatchMembers{
    M{false, kGetIDsOfNames, kGetIDsOfNamesArgs},
    M{false, kInvoke, kInvokeArgs, "kind is method, get, let or set; a let or set takes the new value last."},
    M{false, kTypeInfo, kTypeInfoArgs},
    M{false, kRelease, {}},
    M{true, kMessageBoxSignal, kMessageBoxArgs},
    M{true, kAutomationErrorSignal, kAutomationErrorArgs},
};

constexpr std::array kPathArgs{A{"path", "s"}};
// "u" is an unsigned 32-bit integer and "ay" an array of bytes, so the pixels travel as one block
// beside their dimensions.
constexpr std::array kImageArgs{A{"width", "u", kOut}, A{"height", "u", kOut}, A{"rgb", "ay", kOut}};
constexpr std::array kSurfaceMembers{
    M{false, kSavePicture, kPathArgs,
      "Writes what the surface shows as PNG (or BMP for a .bmp name) to an absolute path."},
    M{false, kImage, kImageArgs},
    M{false, kStartRecording, kPathArgs,
      "Records what the surface shows as an animated picture (an absolute path ending in .gif or .webp), a frame "
      "after every call and timer tick that changes it, each as long as it was shown; ends with StopRecording, or "
      "when the surface goes or changes size."},
    M{false, kStopRecording, {}, "Ends the recording; the file, which loops for ever, is in place when the call returns."},
};

constexpr std::array kAddControlArgs{A{"kind", "s"}, A{"name", "s"}, A{"control", "o", kOut}};
constexpr std::array kFinishedArgs{A{"display", "o"}};
constexpr std::array kHostedFormMembers{
    M{false, kAddControl, kAddControlArgs, "Adds a PictureBox, Label, CommandButton or Line."},
    M{true, kFinishedSignal, kFinishedArgs},
};

constexpr std::array kGetArgs{A{"interface_name", "s"}, A{"property_name", "s"}, A{"value", "v", kOut}};
constexpr std::array kSetArgs{A{"interface_name", "s"}, A{"property_name", "s"}, A{"value", "v"}};
// "a{sv}" is a dictionary from property name to variant, the form the standard properties
// interface prescribes for this answer.
constexpr std::array kGetAllArgs{A{"interface_name", "s"}, A{"values", "a{sv}", kOut}};
constexpr std::array kPropertiesMembers{M{false, kGet, kGetArgs}, M{false, kSet, kSetArgs}, M{false, kGetAll, kGetAllArgs}};

constexpr std::array kIntrospectArgs{A{"xml_data", "s", kOut}};
constexpr std::array kIntrospectableMembers{M{false, kIntrospect, kIntrospectArgs}};

constexpr std::array kMachineIdArgs{A{"machine_uuid", "s", kOut}};
constexpr std::array kPeerMembers{M{false, kPing, {}}, M{false, kGetMachineId, kMachineIdArgs}};

}  // namespace

// These objects must be used by reference: Xml finds its text by their address, so a copy would
// have none.
const FixedInterface kFactory{kFactoryInterface, kFactoryMembers};
const FixedInterface kDispatch{kDispatchInterface, kDispatchMembers};
const FixedInterface kSurface{kSurfaceInterface, kSurfaceMembers};
const FixedInterface kHostedForm{kHostedFormInterface, kHostedFormMembers};
const FixedInterface kProperties{kPropertiesInterface, kPropertiesMembers};
const FixedInterface kIntrospectable{kIntrospectableInterface, kIntrospectableMembers};
const FixedInterface kPeer{kPeerInterface, kPeerMembers};

const char* const kIntrospectionDocType =
    "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n";

bool FixedInterface::HasMethod(std::string_view method) const {
  for (const FixedMember& member : members) {
    // Signals are skipped, since they are sent by the server and cannot be called. The comparison
    // is by content and case-sensitive.
    if (!member.signal && method == member.name) return true;
  }
  return false;
}

namespace {

// Arguments stand on the member's line; a description, when there is one,
// on a line of its own before the closing tag.
std::string BuildXml(const FixedInterface& fixed) {
  std::string xml = std::string("  <interface name=\"") + fixed.name + "\">\n";
  for (const FixedMember& member : fixed.members) {
    const char* tag = member.signal ? "signal" : "method";
    xml += std::string("    <") + tag + " name=\"" + member.name + "\"";
    // With neither arguments nor a description the element closes itself, as for the release
    // method; the other members get an opening and a closing tag.
    if (member.arguments.empty() && !member.description) {
      xml += "/>\n";
      continue;
    }
    xml += ">";
    for (const FixedArgument& argument : member.arguments) {
      xml += std::string("<arg name=\"") + argument.name + "\" type=\"" + argument.type + "\"";
      // Direction is written for methods only. A signal's arguments can only go out, which is what
      // introspection assumes when the attribute is absent.
      if (!member.signal) xml += argument.out ? " direction=\"out\"" : " direction=\"in\"";
      xml += "/>";
    }
    if (member.description) {
      // The description is free text and must be escaped for the attribute. Names and signatures
      // are inserted as they are, so the tables must keep XML special characters out of them.
      xml += std::string("\n      <annotation name=\"") + kDescriptionAnnotation + "\" value=\"" +
             XmlEscaped(member.description) + "\"/>\n    ";
    }
    xml += std::string("</") + tag + ">\n";
  }
  return xml + "  </interface>\n";
}

}  // namespace

// Every introspection (each proxy a client makes) reads these texts, and
// they never change, so each is built once.
const std::string& FixedInterface::Xml() const {
  // A local static is initialised at the first call, once even with several threads, and the
  // references returned stay valid until the program ends.
  static const std::map<const FixedInterface*, std::string> texts = [] {
    std::map<const FixedInterface*, std::string> built;
    // An interface added to the tables must be listed here too; otherwise the lookup below throws
    // std::out_of_range for it.
    for (const FixedInterface* fixed :
         {&kFactory, &kDispatch, &kSurface, &kHostedForm, &kProperties, &kIntrospectable, &kPeer}) {
      built.emplace(fixed, BuildXml(*fixed));
    }
    return built;
  }();
  return texts.at(this);
}

}  // namespace bus
