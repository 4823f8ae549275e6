#pragma once
// The monitor's main form on fakes of its own: memory figures and system
// records handed in by the test, a settings file in a temporary folder, a
// manual scheduler and clock, recorded message boxes and end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/Main.h"
#include "app/modWindow.h"
#include "platform/forms/Compose.h"
#include "platform/forms/Recorders.h"
#include "platform/os/MemoryStatus.h"
#include "platform/os/PrivateProfile.h"
#include "platform/os/Registry.h"
#include "platform/os/SystemVersion.h"
#include "resources/Icons.h"
#include "tests/lcd/ReadoutDecoder.h"

namespace app_test {

namespace fs = std::filesystem;
using platform::Rgb;

// Memory figures handed in by the test; each read notes whether the window
// showed its busy image at that moment.
class FakeMemory : public platform::MemoryStatusSource {
 public:
  void Read(platform::MEMORYSTATUS& status) override {
    status = figures;
    ++reads;
    if (main) busyDuringRead = busyDuringRead && main->ScanView->Picture() == resources::BusyIcon();
    if (main) ++timedReads;
  }
  platform::MEMORYSTATUS figures{};
  int reads = 0;
  app::Main* main = nullptr;
  bool busyDuringRead = true;
  int timedReads = 0;
};

class FakeSystem : public platform::SystemSource {
 public:
  bool ReadVersion(platform::OSVERSIONINFOA& version) override {
    ++versionReads;
    version.dwMajorVersion = 6;
    version.dwMinorVersion = 1;
    version.dwBuildNumber = 0;
    version.dwPlatformId = platform::VER_PLATFORM_LINUX;
    const std::string name = "Test Linux 1";
    std::fill(version.szCSDVersion.begin(), version.szCSDVersion.end(), '\0');
    std::copy(name.begin(), name.end(), version.szCSDVersion.begin());
    return true;
  }
  void ReadSystemInfo(platform::SYSTEM_INFO& info) override {
    info.dwNumberOfProcessors = 2;
    info.dwProcessorType = 586;
  }
  int versionReads = 0;
};

class MainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarnwick-main-XXXXXX";
    folder_ = mkdtemp(pattern);
    platform::SetProfileFileOverride((folder_ / "Tarnwick.ini").string());
    platform::SetMemoryStatusSource(&memory_);
    platform::SetSystemSource(&system_);
    registry_.SetString(platform::HKEY_LOCAL_MACHINE, platform::kCurrentVersionKey, "RegisteredOwner", "Ada Owner");
    platform::SetRegistryStore(&registry_);
    modWindow::bOnTop = 0;
    SetMemory(16318464, 1000000, 1000, 300, 0, 0, 50);
  }
  void TearDown() override {
    main_.reset();
    platform::SetProfileFileOverride("");
    platform::SetMemoryStatusSource(nullptr);
    platform::SetSystemSource(nullptr);
    platform::SetRegistryStore(nullptr);
    fs::remove_all(folder_);
    modWindow::bOnTop = 0;
  }

  void SetMemory(std::uint64_t totalPhys, std::uint64_t availPhys, std::uint64_t totalVirtual,
                 std::uint64_t availVirtual, std::uint64_t totalPage, std::uint64_t availPage, std::uint64_t load) {
    memory_.figures = {sizeof(platform::MEMORYSTATUS), load, totalPhys, availPhys, totalPage, availPage,
                       totalVirtual, availVirtual};
  }
  void WriteSettings(const std::string& text) { std::ofstream(folder_ / "Tarnwick.ini") << text; }
  std::string Settings() const {
    std::ifstream in(folder_ / "Tarnwick.ini");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  app::Main& Start() {
    memory_.main = nullptr;
    main_ = std::make_shared<app::Main>();
    main_->Load();
    memory_.main = main_.get();  // the start-up refresh keeps the idle image
    return *main_;
  }
  // The figure memory read-out k shows, read back from its box's pixels:
  // green digits on black, right-aligned.
  std::optional<lcd_test::Reading> ReadScan(int k) const {
    const lcd_test::Colours greenOnBlack{Rgb(0, 255, 0), Rgb(0, 0, 0), Rgb(0, 0, 0)};
    return lcd_test::ReadRightAligned(main_->Scan[static_cast<std::size_t>(k)]->PersistentImage(), greenOnBlack);
  }
  // The colour of a pixel of the window's client area.
  platform::Colour Shown(int x, int y) const { return platform::ComposeForm(*main_).Pixel(x, y); }

  platform::ManualScheduler scheduler_;
  platform::ServiceScope<platform::Scheduler> schedulerScope_{&scheduler_};
  platform::ManualClock clock_{{2026, 12, 20, 23, 59, 58}};
  platform::ServiceScope<platform::Clock> clockScope_{&clock_};
  platform::RecordingMessageBox boxes_;
  platform::ServiceScope<platform::MessageBoxService> boxScope_{&boxes_};
  platform::RecordingEndHandler ending_;
  platform::ServiceScope<platform::EndHandler> endScope_{&ending_};
  FakeMemory memory_;
  FakeSystem system_;
  platform::MemoryRegistryStore registry_;
  fs::path folder_;
  std::shared_ptr<app::Main> main_;
};

}  // namespace app_test
