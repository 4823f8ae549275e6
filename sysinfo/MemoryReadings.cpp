#include <locale>

#include "sysinfo/modSystemInfo.h"

namespace modSystemInfo {

platform::MEMORYSTATUS MemStatus{};
std::int64_t nLastReading = 0;

namespace {

constexpr int kTrue = -1;

using Field = platform::DWORDLONG platform::MEMORYSTATUS::*;

// Every reading is a fresh query: nothing is cached between routines.
std::string Reading(Field field, int bKilobytes) {
  MemStatus.dwLength = sizeof(platform::MEMORYSTATUS);
  platform::GlobalMemoryStatus(&MemStatus);
  nLastReading = static_cast<std::int64_t>(MemStatus.*field);
  if (bKilobytes == kTrue) return FormatKilobytes(nLastReading, ThousandsSeparator());
  return std::to_string(nLastReading);
}

}  // namespace

std::string FormatKilobytes(std::int64_t bytes, const std::string& separator) {
  const std::int64_t kilobytes = bytes / 1024;
  if (kilobytes == 0) return {};  // the pattern shows no digit for zero
  const std::string digits = std::to_string(kilobytes < 0 ? -kilobytes : kilobytes);
  std::string text = kilobytes < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  return text;
}

std::string ThousandsSeparator() {
  try {
    const char separator = std::use_facet<std::numpunct<char>>(std::locale("")).thousands_sep();
    // A separator of several bytes (a narrow no-break space in UTF-8) shows
    // up here as its first byte alone; that is no separator to print.
    if (separator >= ' ' && separator <= '~') return std::string(1, separator);
  } catch (const std::runtime_error&) {
    // An unknown locale in the environment.
  }
  return ",";
}

std::string GetMemoryLoad() { return Reading(&platform::MEMORYSTATUS::dwMemoryLoad, 0); }
std::string GetTotalPhysicalMemory(int bKilobytes) {
  return Reading(&platform::MEMORYSTATUS::dwTotalPhys, bKilobytes);
}
std::string GetFreePhysicalMemory(int bKilobytes) {
  return Reading(&platform::MEMORYSTATUS::dwAvailPhys, bKilobytes);
}
std::string GetTotalVirtualMemory(int bKilobytes) {
  return Reading(&platform::MEMORYSTATUS::dwTotalVirtual, bKilobytes);
}
std::string GetFreeVirtualMemory(int bKilobytes) {
  return Reading(&platform::MEMORYSTATUS::dwAvailVirtual, bKilobytes);
}
std::string GetTotalPagingMemory(int bKilobytes) {
  return Reading(&platform::MEMORYSTATUS::dwTotalPageFile, bKilobytes);
}
std::string GetFreePagingMemory(int bKilobytes) {
  return Reading(&platform::MEMORYSTATUS::dwAvailPageFile, bKilobytes);
}

}  // namespace modSystemInfo
