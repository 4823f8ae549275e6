/*
 * Compares the texts made from the version record, the processor fields and two registry values
 * with exact strings, double blanks included. A test builds a fake system, registry or memory,
 * fills it and then calls the getters; these take no arguments and are not handed the fake, so it
 * has to be alive before the call and through it. The fakes belong to one test or its fixture, so
 * no value carries over to the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "sysinfo/RegistryText.h"
#include "sysinfo/modSystemInfo.h"
#include "tests/sysinfo/Fakes.h"

namespace modSystemInfo {
namespace {

using namespace platform;

// A row names the platform first, while the record built from it takes the platform after the
// build number.
struct VersionCase {
  const char* name;
  bool ok;
  DWORD platformId, major, minor, build;
  const char* csd;
  const char* osName;
  const char* version;
  const char* osBuild;
};

class VersionTexts : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionTexts, FormatTheRecord) {
  const VersionCase& c = GetParam();
  sysinfo_test::FakeSystem system;
  system.versionOk = c.ok;
  system.version = {0, c.major, c.minor, c.build, c.platformId, {}};
  // Copies at most one byte less than the array holds; the record was just zeroed, so the last
  // byte stays NUL even after a text that fills it.
  std::strncpy(system.version.szCSDVersion.data(), c.csd, system.version.szCSDVersion.size() - 1);
  EXPECT_EQ(GetOSName(), c.osName);
  EXPECT_EQ(GetOSVersion(), c.version);
  EXPECT_EQ(GetOSBuild(), c.osBuild);
}

// Build 0x040003B6 has the low half 0x03B6, which is 950. The minor number is padded to two
// digits: 0 gives 4.00 and 1 gives 5.01. The service pack text is left out of the NT name, while
// for the Linux platform that same field is the whole name; an unknown platform gives an empty
// one.
INSTANTIATE_TEST_SUITE_P(
    Records, VersionTexts,
    testing::Values(
        // The high half of the build field carries the version and is dropped.
        VersionCase{"Windows95", true, 1, 4, 0, 0x040003B6, "", "Microsoft Windows 95", "Version:  4.00",
                    "Build:  950"},
        VersionCase{"WindowsNT351", true, 2, 3, 51, 1057, "Service Pack 5", "Microsoft Windows NT", "Version:  3.51",
                    "Build:  1057"},
        VersionCase{"Win32s", true, 0, 3, 10, 0, "", "Win32s Subsystem on Windows 3.xx", "Version:  3.10",
                    "Build:  0"},
        VersionCase{"UnknownPlatform", true, 3, 5, 1, 2600, "", "", "Version:  5.01", "Build:  2600"},
        VersionCase{"Linux", true, VER_PLATFORM_LINUX, 6, 1, 0, "Debian GNU/Linux 12",
                    "Debian GNU/Linux 12", "Version:  6.01", "Build:  0"},
        // A failed call leaves the zeroed record, which is still formatted.
        VersionCase{"Failed", false, 1, 4, 10, 950, "x", "", "Version:  0.00", "Build:  0"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ProcessorText, NamesKnownTypesAndNumbersTheRest) {
  struct Case {
    DWORD processors, type;
    const char* expected;
  };
  // One fake serves all rows, so GetProcessorInfo has to read the record again on each call.
  sysinfo_test::FakeSystem system;
  for (const Case& c : {Case{1, 586, "1  Pentium  Processor"}, Case{2, 386, "2  Intel 386  Processor"},
                        Case{1, 4000, "1  Mips R4000  Processor"}, Case{4, 21064, "4  Alpha 21064  Processor"},
                        Case{1, 8664, "1  8664  Processor"}, Case{15, 0, "15  0  Processor"}}) {
    system.info.dwNumberOfProcessors = c.processors;
    system.info.dwProcessorType = c.type;
    EXPECT_EQ(GetProcessorInfo(), c.expected);
  }
}

class RegistryTexts : public testing::Test {
 protected:
  void SetOwner(std::string data, DWORD type = REG_SZ) {
    registry_.store.SetValue(HKEY_LOCAL_MACHINE, kCurrentVersionKey, "RegisteredOwner", type, std::move(data));
  }
  void SetOrganization(std::string data, DWORD type = REG_SZ) {
    registry_.store.SetValue(HKEY_LOCAL_MACHINE, kCurrentVersionKey, "RegisteredOrganization", type,
                             std::move(data));
  }
  sysinfo_test::FakeRegistry registry_;
};

TEST_F(RegistryTexts, ReadsBothValuesWithoutTheirNul) {
  // The explicit lengths keep the NUL in the data, since a string built from the bare literal
  // would end before it: 12 characters and the NUL make 13, and 7 + 1 + 11 make 19.
  SetOwner(std::string("Ada Lovelace\0", 13));
  SetOrganization(std::string("Engines\0stale bytes", 19));
  EXPECT_EQ(GetRegisteredOwner(), "Ada Lovelace");
  EXPECT_EQ(GetRegisteredOrganization(), "Engines");
}

// Nothing is stored, so there is no key to open, and each getter has a fallback of its own.
TEST_F(RegistryTexts, UnopenableKeyGivesTheFallbacks) {
  EXPECT_EQ(GetRegisteredOwner(), "Not on network...");
  EXPECT_EQ(GetRegisteredOrganization(), "Not listed...");
}

// The key opens but the organization is missing: the owner's name read just
// before must not be shown as the organization.
TEST_F(RegistryTexts, MissingOrganizationIsNotTheOwnersName) {
  SetOwner(std::string("Ada\0", 4));
  EXPECT_EQ(GetRegisteredOwner(), "Ada");
  EXPECT_EQ(GetRegisteredOrganization(), "Not listed...");
}

TEST_F(RegistryTexts, ExpandableTextIsRefused) {
  SetOwner(std::string("%USER%\0", 7), REG_EXPAND_SZ);
  SetOrganization(std::string("Engines\0", 8));
  // This value comes from the same key, which shows that the owner's fallback is due to its type
  // and not to a key that fails to open.
  EXPECT_EQ(GetRegisteredOrganization(), "Engines");
  EXPECT_EQ(GetRegisteredOwner(), "Not on network...");

  HKEY key = 0;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, std::string(kCurrentVersionKey).c_str(), 0, KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  std::string text = "unchanged";
  // A refused value gives 0 and leaves the caller's text alone; a value that is read gives -1 and
  // replaces the text.
  EXPECT_EQ(ReadRegistryString(key, "RegisteredOwner", text), 0);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(ReadRegistryString(key, "RegisteredOrganization", text), -1);
  EXPECT_EQ(text, "Engines");
  EXPECT_EQ(CloseRegistryKey(key), -1);
  // The first close ended the handle, so a second one reports 0.
  EXPECT_EQ(CloseRegistryKey(key), 0);
}

TEST(TrimAtNull, CutsBeforeTheFirstNul) {
  using namespace std::string_literals;
  EXPECT_EQ(TrimAtNull("abc"), "abc");
  // The s suffix keeps the NULs in the string; without it the argument would already end after ab.
  EXPECT_EQ(TrimAtNull("ab\0c\0"s), "ab");
  EXPECT_EQ(TrimAtNull("\0abc"s), "");
  EXPECT_EQ(TrimAtNull(""), "");
}

TEST(PrintProbe, PrintsEachReadingAndTextOnItsOwnLine) {
  sysinfo_test::FakeMemory memory;
  // After the leading 0 come the load, then total and free for physical, paging and virtual
  // memory, while the printout has virtual before paging. No two numbers are equal, so swapped
  // fields would show.
  memory.record = {0, 37, 16318464, 2048, 8192, 4096, 65536, 32768};
  sysinfo_test::FakeSystem system;
  system.version = {0, 6, 1, 0, VER_PLATFORM_LINUX, {}};
  std::strcpy(system.version.szCSDVersion.data(), "Debian GNU/Linux 12");
  system.info.dwNumberOfProcessors = 15;
  system.info.dwProcessorType = 8664;
  sysinfo_test::FakeRegistry registry;
  registry.store.SetString(HKEY_LOCAL_MACHINE, kCurrentVersionKey, "RegisteredOwner", "root");

  std::ostringstream out;
  PrintProbe(out);
  EXPECT_EQ(out.str(),
            "GetMemoryLoad: 37\n"
            "GetTotalPhysicalMemory: 16318464\n"
            "GetFreePhysicalMemory: 2048\n"
            "GetTotalVirtualMemory: 65536\n"
            "GetFreeVirtualMemory: 32768\n"
            "GetTotalPagingMemory: 8192\n"
            "GetFreePagingMemory: 4096\n"
            "GetRegisteredOwner: root\n"
            "GetRegisteredOrganization: Not listed...\n"
            "GetProcessorInfo: 15  8664  Processor\n"
            "GetOSName: Debian GNU/Linux 12\n"
            "GetOSBuild: Build:  0\n"
            "GetOSVersion: Version:  6.01\n");
}

}  // namespace
}  // namespace modSystemInfo
