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
  for (const Case& c : {Case{"6.1.0-18-amd64", 6, 1, 0}, Case{"6.18.44-fc-v3296", 6, 18, 44},
                        Case{"5.15", 5, 15, 0}, Case{"4.19-rc2", 4, 19, 0}, Case{"3.10.0.957.el7", 3, 10, 0},
                        Case{"", 0, 0, 0}, Case{"unknown", 0, 0, 0}}) {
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
  for (const Case& c : {
           Case{"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
                "Debian GNU/Linux 12 (bookworm)"},
           Case{"# comment\nNAME=Fedora\nVERSION_ID=40\n", "Fedora"},
           Case{"PRETTY_NAME='Arch Linux'\r\n", "Arch Linux"},
           Case{"PRETTY_NAME=\"Say \\\"hi\\\"\"\n", "Say \"hi\""},
           Case{"PRETTY_NAME=\"\"\nNAME=Alpine\n", "Alpine"},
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
  for (const Case& c : {Case{"i386", 386}, Case{"i486", 486}, Case{"i586", 586}, Case{"i686", 586},
                        Case{"x86_64", 8664}, Case{"aarch64", 0}, Case{"riscv64", 0}}) {
    EXPECT_EQ(ProcessorTypeOfMachine(c.machine), c.type) << c.machine;
  }
}

TEST(SystemVersion, RefusesARecordOfTheWrongSize) {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = 156;
  EXPECT_EQ(GetVersionExA(&version), FALSE);
  EXPECT_EQ(version.dwMajorVersion, 0u);
  EXPECT_EQ(GetVersionExA(nullptr), FALSE);
}

TEST(SystemVersion, ReadsThisMachine) {
  OSVERSIONINFOA version{};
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
