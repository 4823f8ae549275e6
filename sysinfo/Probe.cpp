/*
 * Prints one "Name: value" line per reading: the memory load first, then two tables of names and
 * function pointers walked in their written order, so table order is output order.
 */
#include <ostream>

#include "sysinfo/modSystemInfo.h"

namespace modSystemInfo {

void PrintProbe(std::ostream& out) {
  struct Reading {
    const char* name;
    // The int parameter makes each table entry resolve to the int overload; the bool overloads of
    // these names are deleted.
    std::string (*read)(int);
  };
  static constexpr Reading kReadings[] = {
      {"GetTotalPhysicalMemory", GetTotalPhysicalMemory}, {"GetFreePhysicalMemory", GetFreePhysicalMemory},
      {"GetTotalVirtualMemory", GetTotalVirtualMemory},   {"GetFreeVirtualMemory", GetFreeVirtualMemory},
      {"GetTotalPagingMemory", GetTotalPagingMemory},     {"GetFreePagingMemory", GetFreePagingMemory},
  };
  struct Text {
    const char* name;
    std::string (*read)();
  };
  static constexpr Text kTexts[] = {
      {"GetRegisteredOwner", GetRegisteredOwner}, {"GetRegisteredOrganization", GetRegisteredOrganization},
      {"GetProcessorInfo", GetProcessorInfo},     {"GetOSName", GetOSName},
      {"GetOSBuild", GetOSBuild},                 {"GetOSVersion", GetOSVersion},
  };
  out << "GetMemoryLoad: " << GetMemoryLoad() << '\n';
  // Zero asks for plain decimal bytes; -1 would give grouped kilobytes.
  for (const Reading& reading : kReadings) out << reading.name << ": " << reading.read(0) << '\n';
  for (const Text& text : kTexts) out << text.name << ": " << text.read() << '\n';
}

}  // namespace modSystemInfo
