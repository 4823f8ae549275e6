/*
 * Checks the six memory getters in bytes and in grouped kilobytes, using a fake source whose
 * record the test chooses and whose query count shows how often it was asked. Grouping depends on
 * the locale in the environment, which belongs to the whole process, so the fixture sets LC_ALL
 * before each test and restores it afterwards. FormatKilobytes is also tested alone, with the
 * separator passed in.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "sysinfo/modSystemInfo.h"
#include "tests/support/AddressSanitizer.h"
#include "tests/sysinfo/Fakes.h"

#if defined(TARNWICK_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace modSystemInfo {
namespace {

using platform::DWORDLONG;
using platform::MEMORYSTATUS;

// Pairs a getter with the record field it must report, so one loop can check them all.
struct Routine {
  const char* name;
  std::string (*read)(int);
  DWORDLONG MEMORYSTATUS::*field;
};

constexpr Routine kRoutines[] = {
    {"GetTotalPhysicalMemory", GetTotalPhysicalMemory, &MEMORYSTATUS::dwTotalPhys},
    {"GetFreePhysicalMemory", GetFreePhysicalMemory, &MEMORYSTATUS::dwAvailPhys},
    {"GetTotalVirtualMemory", GetTotalVirtualMemory, &MEMORYSTATUS::dwTotalVirtual},
    {"GetFreeVirtualMemory", GetFreeVirtualMemory, &MEMORYSTATUS::dwAvailVirtual},
    {"GetTotalPagingMemory", GetTotalPagingMemory, &MEMORYSTATUS::dwTotalPageFile},
    {"GetFreePagingMemory", GetFreePagingMemory, &MEMORYSTATUS::dwAvailPageFile},
};

class MemoryReadings : public testing::Test {
 protected:
  void SetUp() override {
    // The value is copied, because setenv may invalidate the pointer getenv returned. An empty
    // optional means the variable was unset, which TearDown treats differently from an empty
    // value.
    if (const char* old = std::getenv("LC_ALL")) oldLocale_ = old;
    // A locale whose thousands separator is a comma.
    ::setenv("LC_ALL", "C", 1);
  }
  void TearDown() override {
    if (oldLocale_) ::setenv("LC_ALL", oldLocale_->c_str(), 1);
    else ::unsetenv("LC_ALL");
  }
  std::optional<std::string> oldLocale_;
  sysinfo_test::FakeMemory memory_;
};

TEST_F(MemoryReadings, EachRoutineReturnsItsOwnFieldFreshlyRead) {
  // Distinct values, the largest beyond 32 bits, so a routine reading the
  // wrong field or a narrowed one shows.
  memory_.record = {0, 37, 16318464, 2048, 68719476736, 1023, 140737488355328, 140737488351232};
  for (const Routine& routine : kRoutines) {
    const int before = memory_.queries;
    const std::string expected = std::to_string(memory_.record.*routine.field);
    EXPECT_EQ(routine.read(0), expected) << routine.name;
    EXPECT_EQ(routine.read(1), expected) << routine.name;  // only -1 asks for kilobytes
    // The raw byte count is also left in nLastReading, as a number.
    EXPECT_EQ(nLastReading, static_cast<std::int64_t>(memory_.record.*routine.field)) << routine.name;
    EXPECT_EQ(memory_.queries, before + 2) << routine.name;
  }
  EXPECT_EQ(GetMemoryLoad(), "37");
  // The fake overwrites the whole record, with 0 as its length, so this holds only if the length
  // is set after the source has been read.
  EXPECT_EQ(MemStatus.dwLength, sizeof(MEMORYSTATUS));
}

TEST_F(MemoryReadings, KilobyteForm) {
  // 16318464 / 1024 is 15936, and 1023 falls short of one kilobyte.
  memory_.record = {0, 37, 16318464, 2048, 68719476736, 1023, 1024, 0};
  EXPECT_EQ(GetTotalPhysicalMemory(-1), "15,936");
  EXPECT_EQ(GetFreePhysicalMemory(-1), "2");
  EXPECT_EQ(GetTotalPagingMemory(-1), "67,108,864");
  EXPECT_EQ(GetFreePagingMemory(-1), "");  // below one kilobyte
  EXPECT_EQ(GetTotalVirtualMemory(-1), "1");
  EXPECT_EQ(GetFreeVirtualMemory(-1), "");
}

// The separator is the user's, from the environment, not the program's own
// (C++) locale: a German locale, built for the test, groups with full stops.
TEST_F(MemoryReadings, KilobyteFormGroupsWithTheEnvironmentsSeparator) {
  namespace fs = std::filesystem;
  // mkdtemp writes the chosen name over the Xs, so this must be a modifiable array.
  char pattern[] = "/tmp/tarnwick-locale-XXXXXX";
  const fs::path folder = mkdtemp(pattern);
  const std::string build = "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  // Success is judged by the file that was wanted and not by the exit status, since localedef can
  // report warnings and still write the locale.
  if (std::system(build.c_str()) == -1 || !fs::exists(folder / "de_DE.UTF-8" / "LC_NUMERIC")) {
    fs::remove_all(folder);
    GTEST_SKIP() << "localedef cannot build de_DE.UTF-8 here (the locales package is missing)";
  }
  ::setenv("LOCPATH", folder.c_str(), 1);
  ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  memory_.record.dwTotalPhys = 16318464;
  std::string separator, grouped;
  {
#if defined(TARNWICK_ADDRESS_SANITIZER)
    // The C library keeps a copy of LOCPATH for each locale it opens and never frees it.
    __lsan::ScopedDisabler libraryKeepsLocpath;
#endif
    // Both calls must run while LOCPATH names the temporary folder. The results are kept as
    // strings so that the folder is gone before they are checked.
    separator = ThousandsSeparator();
    grouped = GetTotalPhysicalMemory(-1);
  }
  ::unsetenv("LOCPATH");
  fs::remove_all(folder);
  EXPECT_EQ(separator, ".");
  EXPECT_EQ(grouped, "15.936");
}

TEST_F(MemoryReadings, EveryCallQueriesAfresh) {
  memory_.record.dwAvailPhys = 1000;
  // The fake adds 24 after each query, so a second answer of 1024 proves a second reading.
  memory_.step = 24;
  EXPECT_EQ(GetFreePhysicalMemory(0), "1000");
  EXPECT_EQ(GetFreePhysicalMemory(0), "1024");
  EXPECT_EQ(memory_.queries, 2);
}

TEST(FormatKilobytes, GroupsInThreesWithTheSeparator) {
  struct Case {
    std::int64_t bytes;
    const char* separator;
    const char* expected;
  };
  // Division drops the remainder towards zero, and a zero result prints as nothing: 1023, 0 and
  // -1023 all give an empty text. 999 needs no separator and 1000 is the first that does. The
  // minus sign is not counted as a digit, so -1234567 groups just as its positive form.
  for (const Case& c : {Case{16318464, ",", "15,936"}, Case{16318464, ".", "15.936"}, Case{1023, ",", ""},
                        Case{0, ",", ""}, Case{1024 * 999, ",", "999"}, Case{1024 * 1000, ",", "1,000"},
                        Case{1024LL * 1099511627776LL, ",", "1,099,511,627,776"}, Case{-2048, ",", "-2"},
                        Case{-1024 * 1234567LL, ",", "-1,234,567"}, Case{-1023, ",", ""}}) {
    EXPECT_EQ(FormatKilobytes(c.bytes, c.separator), c.expected) << c.bytes;
  }
}

}  // namespace
}  // namespace modSystemInfo
