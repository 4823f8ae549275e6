/*
 * Tests the memory figures in three stages: text parsers run on literal strings,
 * ComposeMemoryStatus run on ready-made values, and GlobalMemoryStatus run on the live machine. A
 * figure the text lacks leaves the parsers as nullopt and comes out of the composition as zero,
 * unless another figure stands in for it. The first two stages are tables of rows that need
 * nothing from the machine. The live tests cannot know the right figures, so they check relations
 * between fields and use the size of the test process as a marker they can read or change
 * themselves.
 */
#include "platform/os/MemoryStatus.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>

#include <limits>
#include <string>

#include "platform/os/FileContents.h"
#include "platform/os/MeminfoParser.h"

namespace platform {
namespace {

// A kB in the parsed texts counts as 1024 bytes, so 7 kB is expected as 7168.
constexpr std::uint64_t KiB = 1024;
// The value a figure is held at when it does not fit 64 bits, instead of wrapping round to a small
// one.
constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
using Bytes = std::optional<std::uint64_t>;

struct ParseCase {
  const char* name;
  std::string text;
  // The rows fill these by position, so their order must match the order of the values in each
  // row; nullopt means the text gave no usable figure.
  Bytes memTotal, memFree, memAvailable, swapTotal, swapFree;
};

class MeminfoParse : public testing::TestWithParam<ParseCase> {};

TEST_P(MeminfoParse, TakesWhatIsThereAndNothingElse) {
  const ParseCase& c = GetParam();
  const MeminfoRecord record = ParseMeminfo(c.text);
  EXPECT_EQ(record.memTotal, c.memTotal);
  EXPECT_EQ(record.memFree, c.memFree);
  EXPECT_EQ(record.memAvailable, c.memAvailable);
  EXPECT_EQ(record.swapTotal, c.swapTotal);
  EXPECT_EQ(record.swapFree, c.swapFree);
}

// In TooLargeIsHeld the second figure is 2^54 kB, which fits 64 bits as written but becomes 2^64
// bytes, one more than kMax. GarbageLines shows that an unreadable MemTotal does not count as the
// first one: "abc" is passed over and the 5 kB after it is taken. A name without its colon gives
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, MeminfoParse,
    testing::Values(
        ParseCase{"Kernel",
                  "MemTotal:       16318464 kB\nMemFree:          812344 kB\nMemAvailable:    9871234 kB\n"
                  "Buffers:          301232 kB\nSwapCached:            0 kB\nSwapTotal:       2097148 kB\n"
                  "SwapFree:        2097148 kB\nHugePages_Total:       0\n",
                  16318464 * KiB, 812344 * KiB, 9871234 * KiB, 2097148 * KiB, 2097148 * KiB},
        ParseCase{"OldKernelWithoutAvailable", "MemTotal: 1000 kB\nMemFree: 250 kB\n", 1000 * KiB, 250 * KiB,
                  std::nullopt, std::nullopt, std::nullopt},
        ParseCase{"OddSpacingAndCrlf", "  MemTotal :\t7kB\r\nSwapFree:8 kB\r\n", 7 * KiB, std::nullopt, std::nullopt,
                  std::nullopt, 8 * KiB},
        ParseCase{"GarbageLines", "nonsense\n:::\nMemTotal: abc kB\nMemTotal: 5 kB\nMemFree 6 kB\n\n", 5 * KiB,
                  std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        ParseCase{"FirstDuplicateCounts", "SwapTotal: 1 kB\nSwapTotal: 2 kB\n", std::nullopt, std::nullopt,
                  std::nullopt, 1 * KiB, std::nullopt},
        ParseCase{"TooLargeIsHeld", "MemTotal: 99999999999999999999999 kB\nMemFree: 18014398509481984 kB\n", kMax,
                  kMax, std::nullopt, std::nullopt, std::nullopt},
        ParseCase{"Empty", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ProcessStatusParse, FindsTheProcessSize) {
  // VmPeak stands before VmSize with a larger figure and must not be taken for it.
  EXPECT_EQ(ParseVmSize("Name:\ttarnwick\nVmPeak:\t  9000 kB\nVmSize:\t    8192 kB\n"), 8192 * KiB);
  EXPECT_EQ(ParseVmSize("Name:\ttarnwick\n"), std::nullopt);
  // The first number counts pages, so the page size passed in decides the bytes: 2048 pages of
  // 4096 are 8388608.
  EXPECT_EQ(ParseStatmSize("2048 310 200 12 0 150 0\n", 4096), 2048 * 4096);
  EXPECT_EQ(ParseStatmSize(" 7 1 1 1 0 1 0", 65536), 7 * 65536);
  EXPECT_EQ(ParseStatmSize("99999999999999999999 1 1 1 0 1 0\n", 4096), kMax);
  // 2^52 pages of 2^12 bytes make 2^64, so the multiplication must be checked as well as the
  // number read.
  EXPECT_EQ(ParseStatmSize("4503599627370496 1\n", 4096), kMax) << "pages fit, bytes do not";
  EXPECT_EQ(ParseStatmSize("", 4096), std::nullopt);
  EXPECT_EQ(ParseStatmSize("size 1 1\n", 4096), std::nullopt);
}

struct ComposeCase {
  const char* name;
  MeminfoRecord meminfo;
  Bytes vmSize;
  std::uint64_t userSpace;
  // An address space limit; nullopt stands for no limit, and a limit above userSpace changes
  // nothing.
  Bytes limit;
  // The rows put 0 in dwLength, which is not compared with them: the test expects the size of the
  // record there.
  MEMORYSTATUS expected;
};

class MemoryCompose : public testing::TestWithParam<ComposeCase> {};

TEST_P(MemoryCompose, BuildsTheRecord) {
  const ComposeCase& c = GetParam();
  const MEMORYSTATUS status = ComposeMemoryStatus(c.meminfo, c.vmSize, c.userSpace, c.limit);
  const MEMORYSTATUS& e = c.expected;
  EXPECT_EQ(status.dwLength, sizeof(MEMORYSTATUS));
  EXPECT_EQ(status.dwMemoryLoad, e.dwMemoryLoad);
  EXPECT_EQ(status.dwTotalPhys, e.dwTotalPhys);
  EXPECT_EQ(status.dwAvailPhys, e.dwAvailPhys);
  EXPECT_EQ(status.dwTotalPageFile, e.dwTotalPageFile);
  EXPECT_EQ(status.dwAvailPageFile, e.dwAvailPageFile);
  EXPECT_EQ(status.dwTotalVirtual, e.dwTotalVirtual);
  EXPECT_EQ(status.dwAvailVirtual, e.dwAvailVirtual);
}

constexpr std::uint64_t GiB = KiB * KiB * KiB;

// The virtual total is the smaller of userSpace and the limit: 2^47 against 2 GiB gives 2 GiB, and
// a process of 1 GiB leaves 1 GiB. In NothingBelowZero, 300 available of 100 is cut to 100, so the
// load is 0, and 5 GiB used of 4 GiB leaves 0 rather than a huge unsigned number. AllMissing has a
// total of zero, which the load must not divide by.
INSTANTIATE_TEST_SUITE_P(
    Records, MemoryCompose,
    testing::Values(
        // 64 GiB installed, 40 GiB available: 37.5 % in use rounds to the even 38.
        ComposeCase{"Typical", {64 * GiB, 1 * GiB, 40 * GiB, 8 * GiB, 6 * GiB}, 3 * GiB, 1ull << 47, std::nullopt,
                    {0, 38, 64 * GiB, 40 * GiB, 8 * GiB, 6 * GiB, 1ull << 47, (1ull << 47) - 3 * GiB}},
        ComposeCase{"FreeStandsInForAvailable", {100, 25, std::nullopt, 0, 0}, std::nullopt, 4 * GiB, std::nullopt,
                    {0, 75, 100, 25, 0, 0, 4 * GiB, 4 * GiB}},
        ComposeCase{"FiniteAddressSpaceLimit", {}, 1 * GiB, 1ull << 47, 2 * GiB, {0, 0, 0, 0, 0, 0, 2 * GiB, 1 * GiB}},
        ComposeCase{"LimitAboveTheArchitecture", {}, 0, 3 * GiB, 8 * GiB, {0, 0, 0, 0, 0, 0, 3 * GiB, 3 * GiB}},
        ComposeCase{"NothingBelowZero", {100, std::nullopt, 300, 10, 20}, 5 * GiB, 4 * GiB, std::nullopt,
                    {0, 0, 100, 100, 10, 10, 4 * GiB, 0}},
        ComposeCase{"AllMissing", {}, std::nullopt, 0, std::nullopt, {0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& row) { return std::string(row.param.name); });

// The load --probe prints is the share in use rounded to a whole percent,
// an exact half to the even neighbour, as the monitor rounds its own loads.
TEST(MemoryCompose, AnExactHalfOfALoadGoesToTheEvenPercent) {
  struct Half {
    std::uint64_t total, available, load;
  };
  // With a total of 200 each unit is half a percent: 175 available leaves 25 in use, which is 12.5
  // and goes down to 12, while 173 leaves 27, which is 13.5 and goes up to 14.
  constexpr Half kHalves[] = {
      {200, 199, 0},   // 0.5
      {200, 197, 2},   // 1.5
      {200, 175, 12},  // 12.5
      {200, 173, 14},  // 13.5
      {200, 99, 50},   // 50.5
      {200, 97, 52},   // 51.5
      {200, 1, 100},   // 99.5
      {200 * GiB, 175 * GiB, 12},  // beyond 32 bits
      {200 * GiB, 173 * GiB, 14},
  };
  for (const Half& h : kHalves) {
    const MeminfoRecord meminfo{h.total, std::nullopt, h.available, 0, 0};
    EXPECT_EQ(ComposeMemoryStatus(meminfo, std::nullopt, 0, std::nullopt).dwMemoryLoad, h.load)
        << h.total - h.available << " of " << h.total << " in use";
  }
}

// The Linux reader must actually find its sources on this machine.
TEST(GlobalMemoryStatus, ReadsThisMachine) {
  MEMORYSTATUS status{};
  GlobalMemoryStatus(&status);
  EXPECT_EQ(status.dwLength, sizeof(MEMORYSTATUS));
  EXPECT_GT(status.dwTotalPhys, 0u);
  EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
  EXPECT_LE(status.dwMemoryLoad, 100u);
  EXPECT_GT(status.dwTotalVirtual, 0u);
  EXPECT_LT(status.dwAvailVirtual, status.dwTotalVirtual);  // this process is mapped
}

// The process's size comes from a text other than status; both must give
// the same figure (read when the size stood still around the reading).
TEST(GlobalMemoryStatus, TheProcessSizeIsStatussVmSize) {
  const auto vmSize = [] { return ParseVmSize(ReadFileContents("/proc/self/status", 1 << 20).text); };
  for (int attempt = 0; attempt < 10; ++attempt) {
    const Bytes before = vmSize();
    MEMORYSTATUS status{};
    GlobalMemoryStatus(&status);
    const Bytes after = vmSize();
    ASSERT_TRUE(before.has_value());
    // If the size moved between the two readings, the one in the middle has no known value to be
    // compared with, so the attempt is dropped.
    if (before != after) continue;
    // The available figure is the total less the process's size, so the difference gives that size
    // back.
    EXPECT_EQ(status.dwTotalVirtual - status.dwAvailVirtual, *before);
    return;
  }
  ADD_FAILURE() << "the process's size never stood still";
}

// A snapshot holds the first reading for every call while it lives; the
// process's own size, grown in between, shows whether a call read afresh.
TEST(GlobalMemoryStatus, ASnapshotServesEveryCallFromOneReading) {
  constexpr std::size_t kGrowth = 256 << 20;
  MEMORYSTATUS first{}, inside{}, nested{}, after{};
  // Declared outside the block because the mapping must outlive the snapshot: the reading after it
  // has to see the growth.
  void* block = MAP_FAILED;
  {
    const MemoryStatusSnapshot snapshot;
    GlobalMemoryStatus(&first);
    // Only address space is wanted, so the pages are inaccessible and reserve no swap; the process
    // grows by 256 MiB without using that much memory.
    block = ::mmap(nullptr, kGrowth, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    GlobalMemoryStatus(&inside);
    {
      const MemoryStatusSnapshot again;
      GlobalMemoryStatus(&nested);
    }
    // The whole record is compared, so a physical or swap figure read afresh could show up too.
    EXPECT_EQ(std::memcmp(&first, &inside, sizeof first), 0);
    EXPECT_EQ(std::memcmp(&first, &nested, sizeof first), 0);
  }
  GlobalMemoryStatus(&after);
  ::munmap(block, kGrowth);
  // Half the growth is enough to prove a new reading, and leaves 128 MiB of room for other changes
  // in the process's size.
  EXPECT_LE(after.dwAvailVirtual + kGrowth / 2, first.dwAvailVirtual) << "read afresh once the snapshot is gone";
}

}  // namespace
}  // namespace platform
