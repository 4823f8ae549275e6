#pragma once
// The machine as the monitor shows it: seven memory readings and six short
// identification texts.
//
// Memory readings are carried in 64 bits end to end. Each routine takes a
// fresh memory status and returns its field either as plain decimal bytes
// or, when bKilobytes is true (-1), as kilobytes grouped in threes with the
// locale's thousands separator ("" below one kilobyte). Any bKilobytes but
// -1 gives the plain form.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/os/MemoryStatus.h"
#include "platform/os/RegistryStore.h"

namespace modSystemInfo {

// The last memory status taken, and the field last copied out of it.
extern platform::MEMORYSTATUS MemStatus;
extern std::int64_t nLastReading;

std::string GetMemoryLoad();
std::string GetTotalPhysicalMemory(int bKilobytes);
std::string GetFreePhysicalMemory(int bKilobytes);
std::string GetTotalVirtualMemory(int bKilobytes);
std::string GetFreeVirtualMemory(int bKilobytes);
std::string GetTotalPagingMemory(int bKilobytes);
std::string GetFreePagingMemory(int bKilobytes);
// A C++ true is 1, which would quietly ask for the plain form: pass
// automation::AsBoolean(...) or -1/0 instead.
std::string GetTotalPhysicalMemory(bool) = delete;
std::string GetFreePhysicalMemory(bool) = delete;
std::string GetTotalVirtualMemory(bool) = delete;
std::string GetFreeVirtualMemory(bool) = delete;
std::string GetTotalPagingMemory(bool) = delete;
std::string GetFreePagingMemory(bool) = delete;

// The kilobyte form of a byte count with the given separator.
std::string FormatKilobytes(std::int64_t bytes, const std::string& separator);
// The locale's thousands separator, "," when it has none that is one
// printable character.
std::string ThousandsSeparator();

// The key handle while the registry is read, and the text read from it.
extern platform::HKEY hRegKey;
extern std::string sRegText;

std::string GetRegisteredOwner();         // "Not on network..." when unreadable
std::string GetRegisteredOrganization();  // "Not listed..." when unreadable
std::string GetProcessorInfo();           // "1  Pentium  Processor"
std::string GetOSName();                  // the platform's name, or ""
std::string GetOSBuild();                 // "Build:  950"
std::string GetOSVersion();               // "Version:  4.00"

// The seven plain readings and the six texts, one "Name: value" per line.
void PrintProbe(std::ostream& out);

}  // namespace modSystemInfo
