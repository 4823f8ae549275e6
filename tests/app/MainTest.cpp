#include <gtest/gtest.h>

#include <QFont>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Main.h"
#include "tests/app/MainFixture.h"
#include "app/modWindow.h"
#include "lcd/CLCD.h"
#include "platform/forms/Compose.h"
#include "platform/forms/Recorders.h"
#include "platform/os/MemoryStatus.h"
#include "platform/os/PrivateProfile.h"
#include "platform/os/Registry.h"
#include "platform/os/SystemVersion.h"
#include "resources/Icons.h"
#include "tests/lcd/ReadoutDecoder.h"

namespace {

using namespace app_test;

TEST_F(MainTest, StartUpFillsEveryPartOnceAndShowsNoMessage) {
  app::Main& main = Start();
  EXPECT_EQ(main.Label2[0]->Caption(), "Ada Owner");
  EXPECT_EQ(main.Label2[1]->Caption(), "Not listed...");
  EXPECT_EQ(main.Label2[2]->Caption(), "2  Pentium  Processor");
  EXPECT_EQ(main.Label2[3]->Caption(), "Test Linux 1");
  EXPECT_EQ(main.Label2[4]->Caption(), "Build:  0");
  EXPECT_EQ(main.Label2[5]->Caption(), "Version:  6.01");
  EXPECT_EQ(system_.versionReads, 3) << "name, build and version, each asked once";
  EXPECT_EQ(memory_.reads, 7) << "one start-up refresh of seven readings";
  EXPECT_EQ(main.oDateLCD->Caption(), "12-20-26");
  EXPECT_EQ(main.oTimeLCD->Caption(), "23:59:58");
  EXPECT_EQ(main.nReadings[7], 94) << "16,318,464 total, 1,000,000 free";
  EXPECT_EQ(main.nReadings[8], 70);
  EXPECT_EQ(main.nReadings[9], 0) << "no paging memory";
  EXPECT_TRUE(boxes_.shown.empty());
  for (const auto& label : main.Label1) EXPECT_FALSE(label->Visible()) << "each heading is redrawn in 3-D";
  EXPECT_EQ(main.Command1->Caption(), "E");
  EXPECT_EQ(main.Command2->Caption(), "O");
}

// The design places the client area; the window's outer edges lie one frame
// further out: 60 twips at the sides and bottom, 345 of top edge and title bar.
TEST_F(MainTest, FirstRunOpensWithItsClientAreaWhereDesigned) {
  app::Main& main = Start();
  EXPECT_DOUBLE_EQ(main.Left(), 4275 - 60);
  EXPECT_DOUBLE_EQ(main.Top(), 2460 - 345);
  EXPECT_DOUBLE_EQ(main.Width(), 3525 + 120);
  EXPECT_DOUBLE_EQ(main.Height(), 2535 + 405);
  EXPECT_EQ(main.ClientPixelWidth(), 3525 / 15);
  EXPECT_EQ(main.ClientPixelHeight(), 2535 / 15);
}

TEST_F(MainTest, ClockEveryTickMemoryEveryThirdWithTheBusyImage) {
  app::Main& main = Start();
  // The centred clock's first colon: cells 10 and 3 pixels wide from x 21.
  auto colonLit = [&] {
    const platform::Image& clock = main.pictime->PersistentImage();
    for (int y = 0; y < clock.Height(); ++y)
      for (int x = 41; x <= 43; ++x)
        if (clock.Pixel(x, y) == Rgb(0, 255, 0)) return true;
    return false;
  };
  const int startUpReads = memory_.reads;
  scheduler_.Advance(999);
  EXPECT_EQ(main.oTimeLCD->Caption(), "23:59:58");
  EXPECT_FALSE(colonLit()) << "the first clock reading shows its colons unlit";

  clock_.SetNow({2026, 12, 20, 23, 59, 59});
  scheduler_.Advance(1);
  EXPECT_EQ(main.oTimeLCD->Caption(), "23:59:59");
  EXPECT_TRUE(colonLit());
  EXPECT_EQ(memory_.reads, startUpReads);

  clock_.SetNow({2026, 12, 21, 0, 0, 0});
  scheduler_.Advance(1000);
  EXPECT_FALSE(colonLit());
  EXPECT_EQ(memory_.reads, startUpReads);
  SetMemory(100, 29, 100, 11, 100, 10, 71);
  scheduler_.Advance(1000);
  EXPECT_EQ(memory_.reads, startUpReads + 7) << "the third tick refreshes";
  EXPECT_TRUE(memory_.busyDuringRead);
  EXPECT_EQ(memory_.timedReads, 7);
  EXPECT_EQ(main.ScanView->Picture(), resources::IdleIcon()) << "idle again after the refresh";
  EXPECT_EQ(main.oTimeLCD->Caption(), "00:00:00");
  EXPECT_EQ(main.oDateLCD->Caption(), "12-20-26") << "the date stays the start-up date";
  EXPECT_EQ(main.nReadings[7], 71);
  EXPECT_EQ(main.nReadings[8], 89);
  EXPECT_EQ(main.nReadings[9], 90);

  scheduler_.Advance(3000);
  EXPECT_EQ(memory_.reads, startUpReads + 14) << "and every third tick after";
}

TEST_F(MainTest, MetersAreColouredByLoadAndReadOutsAreGreen) {
  WriteSettings("[Tarnwick]\nHeight=4830\nWidth=5595\n");
  // Loads: memory 70 (green), physical 71 (yellow), virtual 89 (yellow), paging 90 (red).
  SetMemory(100, 29, 100, 11, 100, 10, 70);
  Start();
  // Meter(j) is at (3, 32 + 37j) roughly; its bar starts one pixel inside the outline.
  const int meterTops[] = {32, 69, 107, 145};
  const platform::Colour expected[] = {Rgb(0, 255, 0), Rgb(255, 255, 0), Rgb(255, 255, 0), Rgb(255, 0, 0)};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(Shown(5, meterTops[j] + 3), expected[j]) << "meter " << j;
    EXPECT_EQ(Shown(1, meterTops[j] + 3), Rgb(192, 192, 192)) << "outside the meter " << j;
  }
  // Scan(0) sits at (3, 186), 113 x 21, and shows green digits on black.
  int green = 0;
  for (int x = 5; x < 114; ++x) green += Shown(x, 196) == Rgb(0, 255, 0);
  EXPECT_GT(green, 10);
  EXPECT_EQ(Shown(6, 190), Rgb(0, 0, 0));
}

// Six distinct figures, each in the box that must show it, at the designed
// glyph height (the box's inside, 17 pixels) from its top row. The three
// loads are exact halves and go to the even neighbour.
TEST_F(MainTest, EachReadOutShowsItsOwnFigure) {
  // 62.5 % physical, 37.5 % virtual, 12.5 % paging.
  SetMemory(8000024, 3000009, 16000000, 10000000, 800, 700, 41);
  app::Main& main = Start();
  const char* expected[] = {"3000009", "10000000", "700", "8000024", "16000000", "800"};
  for (int k = 0; k < 6; ++k) {
    const auto reading = ReadScan(k);
    ASSERT_TRUE(reading) << "Scan(" << k << ") shows no whole figure";
    EXPECT_EQ(reading->text, expected[k]) << "Scan(" << k << ")";
    EXPECT_EQ(reading->glyphHeight, 17) << "Scan(" << k << ")";
    EXPECT_EQ(reading->top, 0) << "Scan(" << k << ")";
  }
  EXPECT_EQ(main.nReadings[7], 62);
  EXPECT_EQ(main.nReadings[8], 38);
  EXPECT_EQ(main.nReadings[9], 12);
}

// A figure longer than its box holds at the designed size shows every digit
// at the largest glyph height at which all of them fit, centred in the box's
// 17 rows. The boxes are 109 and 120 pixels wide inside, and a right-aligned
// read-out keeps its last column free: 12 digits fit at 16 (9 pixels a
// cell), 15 at 13 (7 pixels a cell). A figure that fits again is drawn at
// the full size, with nothing left of the smaller one.
TEST_F(MainTest, LongFiguresShowEveryDigitSmaller) {
  struct Shown {
    const char* figure;
    int glyphHeight, top;
  };
  struct Refresh {
    std::uint64_t totalPhys, freePhys, totalVirtual, freeVirtual, totalPaging, freePaging;
    Shown scans[6];
  };
  const Refresh refreshes[] = {
      {270582939648, 1234567890, 140737488355328, 140737488351232, 549755813888, 9876543210,
       {{"1234567890", 17, 0}, {"140737488351232", 13, 2}, {"9876543210", 17, 0},
        {"270582939648", 16, 0}, {"140737488355328", 13, 2}, {"549755813888", 16, 0}}},
      {8000024, 3000009, 549755813888, 270582939648, 140737488355328, 140737488351232,
       {{"3000009", 17, 0}, {"270582939648", 16, 0}, {"140737488351232", 13, 2},
        {"8000024", 17, 0}, {"549755813888", 16, 0}, {"140737488355328", 13, 2}}},
  };
  for (std::size_t i = 0; i < std::size(refreshes); ++i) {
    const Refresh& r = refreshes[i];
    SetMemory(r.totalPhys, r.freePhys, r.totalVirtual, r.freeVirtual, r.totalPaging, r.freePaging, 50);
    if (i == 0) {
      Start();
    } else {
      main_->RunTicks(3);
    }
    for (int k = 0; k < 6; ++k) {
      const Shown& shown = r.scans[k];
      const auto reading = ReadScan(k);
      ASSERT_TRUE(reading) << "refresh " << i << ": Scan(" << k << ") shows no whole figure";
      EXPECT_EQ(reading->text, shown.figure) << "refresh " << i << ": Scan(" << k << ")";
      EXPECT_EQ(reading->glyphHeight, shown.glyphHeight) << "refresh " << i << ": Scan(" << k << ")";
      EXPECT_EQ(reading->top, shown.top) << "refresh " << i << ": Scan(" << k << ")";
    }
  }
  EXPECT_TRUE(boxes_.shown.empty());
}

// A refresh redraws only the read-outs and meters whose figure changed; the
// window must look exactly as one that drew everything afresh with the same
// figures: through figures that stay, change, grow too long for their box and
// shrink again, meters that fall and rise across their colours, layout
// switches, and a resize that crops the meters away and gives the room back
// (in the compact layout, narrowed only as far as the captions beside them).
// Twice the toolkit's font engines go first, as an idle window lets them go,
// so that a meter's figure and a layout switch are the first texts drawn with
// engines made again.
TEST_F(MainTest, ARefreshThatRedrawsOnlyWhatChangedLooksLikeAFreshWindow) {
  enum class Before { Nothing, SwitchLayout, Squeeze };
  struct Step {
    std::uint64_t totalPhys, freePhys, totalVirtual, freeVirtual, totalPaging, freePaging, load;
    Before before;
  };
  constexpr std::uint64_t kHuge = 140737488355328;
  const Step steps[] = {
      {16318464, 1000000, 1000, 300, 0, 0, 50, Before::Nothing},
      {16318464, 1000000, 1000, 300, 0, 0, 50, Before::Nothing},      // nothing changes
      {16318464, 2000000, 1000, 300, 0, 0, 50, Before::Nothing},      // one read-out and one meter
      {16318464, 2000000, 1000, 300, 800, 700, 95, Before::Nothing},  // paging appears, the load turns red
      {16318464, 2000000, 1000, 300, 800, 700, 95, Before::SwitchLayout},  // full layout, same figures
      {270582939648, 1234567890, kHuge, kHuge - 4096, 800, 700, 20, Before::Nothing},  // too long for their boxes
      {270582939648, 1234567890, kHuge, kHuge - 4096, 800, 700, 20, Before::SwitchLayout},  // compact
      {270582939648, 1234567890, kHuge, kHuge - 4096, 800, 700, 20, Before::Squeeze},
      {8000024, 3000009, kHuge, kHuge - 4096, 800, 100, 80, Before::SwitchLayout},  // full, shorter
      {8000024, 3000009, 1000, 999, 800, 100, 80, Before::Nothing},
  };
  const auto fresh = [&](bool full, int ticks) {
    auto window = std::make_shared<app::Main>();
    window->Load();
    if (full) window->Command1->Click();
    window->RunTicks(ticks);
    return window;
  };
  app::Main& main = Start();
  bool full = false;
  int ticks = 0;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    if (i == 2 || i == 4) QFont::cleanup();  // before a meter's change, before a layout switch
    SetMemory(s.totalPhys, s.freePhys, s.totalVirtual, s.freeVirtual, s.totalPaging, s.freePaging, s.load);
    if (s.before == Before::SwitchLayout) {
      main.Command1->Click();
      full = !full;
    } else if (s.before == Before::Squeeze) {
      const double width = main.Width(), height = main.Height();
      main.Move(main.Left(), main.Top(), 2400, height);
      main.Move(main.Left(), main.Top(), width, height);
    }
    main.RunTicks(3);
    ticks += 3;
    const std::shared_ptr<app::Main> redrawn = fresh(full, ticks);
    EXPECT_TRUE(platform::ComposeForm(main) == platform::ComposeForm(*redrawn)) << "after step " << i;
    for (std::size_t k = 0; k < main.Scan.size(); ++k)
      EXPECT_EQ(main.Scan[k]->ShownText(), redrawn->Scan[k]->ShownText()) << "after step " << i << ", Scan(" << k << ")";
    for (std::size_t j = 0; j < main.Meter.size(); ++j)
      EXPECT_EQ(main.Meter[j]->ShownValue(), redrawn->Meter[j]->ShownValue()) << "after step " << i << ", Meter(" << j << ")";
  }
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(MainTest, LayoutAndOnTopButtons) {
  struct Case {
    const char* settings;
    const char* command1;
    const char* command2;
  };
  const Case cases[] = {
      {"", "E", "O"},
      {"[Tarnwick]\nHeight=3000\n", "C", "O"},
      {"[Tarnwick]\nOnTop=-1\n", "E", "F"},
      {"[Tarnwick]\nOnTop=1\n", "E", "F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    WriteSettings(c.settings);
    modWindow::bOnTop = 0;
    app::Main& main = Start();
    EXPECT_EQ(main.Command1->Caption(), c.command1);
    EXPECT_EQ(main.Command2->Caption(), c.command2);
  }

  // With OnTop=1 the first click makes it -1 and keeps "F"; the next releases it.
  app::Main& main = *main_;
  main.Command2->Click();
  EXPECT_EQ(modWindow::bOnTop, -1);
  EXPECT_EQ(main.Command2->Caption(), "F");
  EXPECT_TRUE(main.TopMost());
  main.Command2->Click();
  EXPECT_EQ(main.Command2->Caption(), "O");
  EXPECT_FALSE(main.TopMost());

  main.Move(main.Left(), main.Top(), 4000, 2000);
  main.Command1->Click();
  EXPECT_EQ(main.Command1->Caption(), "C");
  EXPECT_DOUBLE_EQ(main.Height(), 4830);
  main.Command1->Click();
  EXPECT_EQ(main.Command1->Caption(), "E");
  EXPECT_DOUBLE_EQ(main.Width(), 3645);
  EXPECT_DOUBLE_EQ(main.Height(), 2940);
}

TEST_F(MainTest, ExitSavesThePlaceAndEndsTheSystem) {
  app::Main& main = Start();
  main.Command2->Click();
  main.Command3->Click();
  EXPECT_EQ(Settings(), "[Tarnwick]\nTop=2115\nLeft=4215\nHeight=2940\nWidth=3645\nOnTop=-1\n");
  EXPECT_EQ(ending_.ends, 1);
  EXPECT_EQ(ending_.lastExitCode, 0);
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_FALSE(main.IsLoaded());
  EXPECT_FALSE(scheduler_.IsRunning(*main.Timer1)) << "the clock stops with the window";
}

TEST_F(MainTest, ExitEndsWithStatusOneWhenTheSaveFails) {
  platform::SetProfileFileOverride((folder_ / "gone" / "Tarnwick.ini").string());
  app::Main& main = Start();
  testing::internal::CaptureStderr();
  main.Command3->Click();
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_NE(boxes_.shown[0].prompt.find("gone/Tarnwick.ini: " + std::string(std::strerror(ENOENT))), std::string::npos);
  EXPECT_NE(err.find(boxes_.shown[0].prompt), std::string::npos);
  EXPECT_EQ(ending_.ends, 1);
  EXPECT_EQ(ending_.lastExitCode, 1);
  EXPECT_FALSE(main.IsLoaded());
}


// A signal's close request is served by the event loop that the failed
// save's message box runs, so it can come while that close is under way.
TEST_F(MainTest, ACloseRequestWhileTheFailedSaveIsReportedIsNotASecondClose) {
  struct ClosingAgain : platform::MessageBoxService {
    int Show(const std::string& prompt, int, const std::string&) override {
      prompts.push_back(prompt);
      if (app::Main* closing = std::exchange(main, nullptr)) closing->onCloseRequest();
      return 1;
    }
    app::Main* main = nullptr;
    std::vector<std::string> prompts;
  } boxes;
  platform::ServiceScope<platform::MessageBoxService> scope{&boxes};
  platform::SetProfileFileOverride((folder_ / "gone" / "Tarnwick.ini").string());
  app::Main& main = Start();
  boxes.main = &main;
  testing::internal::CaptureStderr();
  main.Command3->Click();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(boxes.prompts.size(), 1u);
  EXPECT_EQ(ending_.ends, 1);
  EXPECT_EQ(ending_.lastExitCode, 1);
  EXPECT_FALSE(main.IsLoaded());
}

}  // namespace
