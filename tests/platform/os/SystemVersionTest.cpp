/*
 * Checks how version facts are derived from text and then how the system calls report them. The
 * three parsing functions are given fixed strings, so their results do not depend on the machine.
 * GetVersionExA and GetSystemInfo run on the real one, where only lower bounds and the platform id
 * can be expected.
 */
#include "platform/os/SystemVersion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace platform {
namespace {

TEST(SystemVersion, TakesTheFirstThreeNumbersOfTheKernelRelease) {
  struct Case {
    const char* release;
    DWORD major, minor, build;
  };
  // A number ends at the first character that is not a digit, and only a dot leads on to the next,
  // so "4.19-rc2" has build 0. Missing numbers are 0 and a fourth is ignored. 4294967296 is one
  // more than a DWORD holds, so it is held at 4294967295 and parsing still goes on to the 7.
  for (const Case& c : {Case{"6.1.0-18-amd64", 6, 1, 0}, Case{"6.18.44-fc-v3296", 6, 18, 44},
                        Case{"5.15", 5, 15, 0}, Case{"4.19-rc2", 4, 19, 0}, Case{"3.10.0.957.el7", 3, 10, 0},
                        Case{"", 0, 0, 0}, Case{"unknown", 0, 0, 0},
                        Case{"4294967296.99999999999.7", 4294967295, 4294967295, 7}}) {
    const KernelRelease release = ParseKernelRelease(c.release);
    EXPECT_EQ(release.major, c.major) << c.release;
    EXPECT_EQ(release.minor, c.minor) << c.release;
    EXPECT_EQ(release.build, c.build) << c.release;
  }
}

TEST(SystemVersion, NamesTheSystemFromOsRelease) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // NAME and VERSION_ID are joined when NAME has text. Otherwise PRETTY_NAME is used alone, so
  // 'Arch Linux' with VERSION_ID=1 gets no " 1" added. A version without either name gives the
  // fallback. Quotes and carriage returns are stripped, and an escaped quote inside double quotes
  // becomes a plain one.
  for (const Case& c : {
           Case{"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
                "VERSION=\"12 (bookworm)\"\n",
                "Debian GNU/Linux 12"},
           Case{"NAME=\"Ubuntu\"\nVERSION_ID=\"24.04\"\nPRETTY_NAME=\"Ubuntu 24.04.1 LTS\"\n", "Ubuntu 24.04"},
           Case{"NAME=\"Arch Linux\"\nPRETTY_NAME=\"Arch Linux\"\nID=arch\nBUILD_ID=rolling\n", "Arch Linux"},
           Case{"# comment\r\nNAME=Fedora\r\nVERSION_ID=''\r\n", "Fedora"},
           Case{"NAME='Say \"hi\"'\nVERSION_ID=\"1\\\"2\"\n", "Say \"hi\" 1\"2"},
           Case{"PRETTY_NAME='Arch Linux'\r\nVERSION_ID=1\n", "Arch Linux"},
           Case{"NAME=\"\"\nPRETTY_NAME=Alpine\n", "Alpine"},
           Case{"VERSION_ID=3\n", "Linux"},
           Case{"", "Linux"},
       }) {
    EXPECT_EQ(OsReleaseName(c.text, "Linux"), c.expected) << c.text;
  }
}

TEST(SystemVersion, TypesTheProcessorByMachine) {
  struct Case {
    const char* machine;
    DWORD type;
  };
  // i686 shares its number with i586, and a machine outside the x86 family gives 0.
  for (const Case& c : {Case{"i386", 386}, Case{"i486", 486}, Case{"i586", 586}, Case{"i686", 586},
                        Case{"x86_64", 8664}, Case{"aarch64", 0}, Case{"riscv64", 0}}) {
    EXPECT_EQ(ProcessorTypeOfMachine(c.machine), c.type) << c.machine;
  }
}

TEST(SystemVersion, RefusesARecordOfTheWrongSize) {
  OSVERSIONINFOA version{};
  // A record whose stated size does not match is refused and its fields stay zero.
  version.dwOSVersionInfoSize = 156;
  EXPECT_EQ(GetVersionExA(&version), FALSE);
  EXPECT_EQ(version.dwMajorVersion, 0u);
  EXPECT_EQ(GetVersionExA(nullptr), FALSE);
}

TEST(SystemVersion, ReadsThisMachine) {
  OSVERSIONINFOA version{};
  // Must be set before the call, which checks it.
  version.dwOSVersionInfoSize = sizeof version;
  ASSERT_NE(GetVersionExA(&version), FALSE);
  EXPECT_EQ(version.dwPlatformId, VER_PLATFORM_LINUX);
  EXPECT_GT(version.dwMajorVersion, 2u);
  EXPECT_GT(std::strlen(version.szCSDVersion.data()), 0u);

  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  EXPECT_GE(info.dwNumberOfProcessors, 1u);
  EXPECT_GT(info.dwPageSize, 0u);
}

}  // namespace
}  // namespace platform
