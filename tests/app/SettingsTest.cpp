#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/modSettings.h"
#include "app/modWindow.h"
#include "platform/forms/Form.h"
#include "platform/forms/Recorders.h"
#include "platform/os/FileContents.h"
#include "platform/os/PrivateProfile.h"

namespace {

namespace fs = std::filesystem;

// A settings file in a fresh temporary folder, and a form shaped like the monitor's.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarnwick-settings-XXXXXX";
    folder_ = mkdtemp(pattern);
    path_ = folder_ / "Tarnwick.ini";
    platform::SetProfileFileOverride(path_.string());
    // The flag is a global that outlives the form, so a value left by another test would otherwise
    // end up in this one's OnTop line.
    modWindow::bOnTop = 0;
    form_ = std::make_shared<platform::Form>("Main");
    form_->Tag("Tarnwick");
    form_->BorderStyle(platform::FormBorder::kFixedDialog);
    // Move takes left, top, width, height, while the file lists Top, Left, Height, Width: this
    // form is saved as Top=2460, Left=4275, Height=2940, Width=3645.
    form_->Move(4275, 2460, 3645, 2940);
  }
  void TearDown() override {
    platform::SetProfileFileOverride("");
    fs::remove_all(folder_);
    modWindow::bOnTop = 0;
  }
  std::string FileText() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void WriteFile(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }

  // The iterator leaves out "." and "..", so 1 means the settings file alone; a temporary file
  // left by a failed save would make it 2.
  std::size_t EntriesInFolder() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }
  // What a failed save must have told the user, in the box and on stderr.
  void ExpectReported(const std::string& stderrText, int error) const {
    const std::string expected =
        "Cannot save the window settings to " + path_.string() + ": " + std::strerror(error) + ".";
    // An ASSERT here leaves only this helper, not the calling test; it keeps shown[0] from being
    // read when no box was recorded.
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].prompt, expected);
    EXPECT_EQ(boxes_.shown[0].title, "Tarnwick");
    EXPECT_EQ(boxes_.shown[0].flags, platform::MsgBoxFlags::kExclamation);
    EXPECT_EQ(stderrText, "tarnwick: " + expected + "\n");
  }

  fs::path folder_;
  fs::path path_;
  std::shared_ptr<platform::Form> form_;
  platform::RecordingMessageBox boxes_;
  // Each scope stands after the object it points to: members are destroyed in reverse order, so
  // the scope ends while its recorder still exists. Keep that order.
  platform::ServiceScope<platform::MessageBoxService> boxScope_{&boxes_};
  platform::FixedScreenAreas screens_;
  platform::ServiceScope<platform::ScreenAreas> screenScope_{&screens_};
};

// 1920 x 1040 pixels available on the primary screen, in twips.
constexpr platform::ScreenArea kPrimary{0, 0, 28800, 15600};

TEST_F(SettingsTest, FirstRunKeepsTheDesignAndExitWritesTheFiveKeysInOrder) {
  modSettings::LoadWindowSettings(*form_);
  EXPECT_DOUBLE_EQ(form_->Left(), 4275);
  EXPECT_DOUBLE_EQ(form_->Height(), 2940);
  EXPECT_FALSE(form_->TopMost());
  EXPECT_FALSE(fs::exists(path_)) << "loading never writes";

  EXPECT_TRUE(modSettings::SaveWindowSettings(*form_));
  EXPECT_EQ(FileText(), "[Tarnwick]\nTop=2460\nLeft=4275\nHeight=2940\nWidth=3645\nOnTop=0\n");
  EXPECT_TRUE(boxes_.shown.empty());
}

// The section is found although the file spells it in lower case, and spaces around "=" do not
// matter.
TEST_F(SettingsTest, RestoresPlaceSizeAndOnTopAndKeepsOtherLines) {
  WriteFile("; mine\r\n[Other]\r\nKey=1\r\n[tarnwick]\r\nTop = 100\r\nLeft=-1200\r\nHeight=4830\r\nWidth=5595\r\nOnTop=1\r\n");
  modSettings::LoadWindowSettings(*form_);
  EXPECT_DOUBLE_EQ(form_->Top(), 100);
  EXPECT_DOUBLE_EQ(form_->Left(), -1200);
  EXPECT_DOUBLE_EQ(form_->Height(), 4830);
  EXPECT_DOUBLE_EQ(form_->Width(), 5595);
  EXPECT_EQ(modWindow::bOnTop, 1);
  EXPECT_FALSE(form_->TopMost()) << "1 neither joins nor leaves the on-top band";

  // OnTop is now the only value that differs from the file, so the exact text shows that a save
  // rewrites just that line: "Top = 100" keeps its spaces, and the new line keeps the CRLF ending.
  modWindow::bOnTop = -1;
  modSettings::SaveWindowSettings(*form_);
  EXPECT_EQ(FileText(),
            "; mine\r\n[Other]\r\nKey=1\r\n[tarnwick]\r\nTop = 100\r\nLeft=-1200\r\nHeight=4830\r\nWidth=5595\r\n"
            "OnTop=-1\r\n");

  // A second form that was never placed must get everything from the file, including -1, which
  // does put it on top.
  auto again = std::make_shared<platform::Form>("Main");
  again->Tag("Tarnwick");
  modSettings::LoadWindowSettings(*again);
  EXPECT_TRUE(again->TopMost());
  EXPECT_DOUBLE_EQ(again->Left(), -1200);
}

// Places are Longs, so a window right of 32767 twips (a second monitor)
// comes back where it was; sizes the window cannot have keep the current one.
TEST_F(SettingsTest, MeasuresAreLongsAndNonsenseKeepsTheCurrentValues) {
  struct Case {
    const char* file;
    double top, left, height, width;
  };
  // A number is read up to the first character that does not fit: "12abc" gives 12, and "abc"
  // gives 0 rather than the current 2460. Sizes are stricter: 32767 is taken, while 32768, 119, 0
  // and negative ones leave 2940 or 3645 as they were. Places go to both ends of the 32-bit range.
  const Case cases[] = {
      {"[Tarnwick]\nTop=abc\nLeft=12abc\nHeight=+3000\nWidth= -7\n", 0, 12, 3000, 3645},
      {"[Tarnwick]\nTop=40000\nLeft=-70000\nHeight=-2\nWidth=0\n", 40000, -70000, 2940, 3645},
      {"[Tarnwick]\nTop=2147483647\nLeft=-2147483648\nHeight=32768\nWidth=2000000000\n", 2147483647, -2147483648.0,
       2940, 3645},
      {"[Tarnwick]\nHeight=32767\nWidth=119\nOnTop=70000\n", 2460, 4275, 32767, 3645},
      {"\x01\x02\xff binary\n", 2460, 4275, 2940, 3645},
      {"", 2460, 4275, 2940, 3645},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(c.file);
    // The case before has moved the form; without this reset, a "kept" value would be that case's
    // result instead of the design's.
    form_->Move(4275, 2460, 3645, 2940);
    modSettings::LoadWindowSettings(*form_);
    EXPECT_DOUBLE_EQ(form_->Top(), c.top);
    EXPECT_DOUBLE_EQ(form_->Left(), c.left);
    EXPECT_DOUBLE_EQ(form_->Height(), c.height);
    EXPECT_DOUBLE_EQ(form_->Width(), c.width);
    EXPECT_EQ(modWindow::bOnTop, 0);
  }
}

TEST_F(SettingsTest, APlaceRightOfTheSixteenBitRangeIsSavedAndRestored) {
  // The second area spans 28800 to 86400 twips across (3840 pixels of 15 twips), so a left edge of
  // 60000 is on a screen and the load has no reason to move it.
  screens_.areas = {kPrimary, {28800, 0, 57600, 32400}};  // a 4K monitor right of it
  form_->Move(60000, 3000, 3645, 2940);
  ASSERT_TRUE(modSettings::SaveWindowSettings(*form_));
  EXPECT_EQ(FileText(), "[Tarnwick]\nTop=3000\nLeft=60000\nHeight=2940\nWidth=3645\nOnTop=0\n");
  // Moves the window away first, so that 60000 can only come back from the file.
  form_->Move(0, 0, 3645, 2940);
  modSettings::LoadWindowSettings(*form_);
  EXPECT_DOUBLE_EQ(form_->Left(), 60000);
  EXPECT_DOUBLE_EQ(form_->Top(), 3000);
}

// A window no screen shows any of comes to the nearest place on the primary
// screen at its own size, silently; one that any screen shows stays put.
TEST_F(SettingsTest, AWindowOffEveryScreenComesOntoThePrimaryOne) {
  // Covers -19200 to 0 across and 600 to 11400 down, which leaves a strip above it that belongs to
  // no screen.
  constexpr platform::ScreenArea kLeftOfPrimary{-19200, 600, 19200, 10800};
  struct Case {
    const char* name;
    std::vector<platform::ScreenArea> screens;
    double left, top, height, width;  // as saved
    double wantLeft, wantTop;
  };
  // The first area in the list counts as the primary screen, wherever it lies. A left of 60000
  // becomes 28800 - 3645 = 25155, the last place where the whole width fits. A top of 15600 is
  // already just below the screen, whereas 28799, 15599 still shows one twip and stays. For a
  // window wider than the screen, 3000 - 3645 would be negative, so the screen's own corner wins.
  // With no screens there is nothing to judge by, and the place is kept.
  const Case cases[] = {
      {"monitor unplugged", {kPrimary}, 60000, 3000, 2940, 3645, 28800 - 3645, 3000},
      {"above and left", {kPrimary}, -90000, -9000, 4830, 5595, 0, 0},
      {"below", {kPrimary}, 100, 15600, 2940, 3645, 100, 15600 - 2940},
      {"one twip on screen", {kPrimary}, 28799, 15599, 2940, 3645, 28799, 15599},
      {"on the left monitor", {kPrimary, kLeftOfPrimary}, -10000, 5000, 2940, 3645, -10000, 5000},
      {"in the gap above the left monitor", {kPrimary, kLeftOfPrimary}, -10000, -3000, 2940, 3645, 0, 0},
      {"larger than the screen", {{0, 0, 3000, 2000}}, 9000, 9000, 2940, 3645, 0, 0},
      {"primary not at the origin", {{28800, 0, 28800, 15600}, {0, 0, 28800, 15600}}, 70000, 100, 2940, 3645,
       57600 - 3645, 100},
      {"no screens known", {}, 900000, 900000, 2940, 3645, 900000, 900000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screens_.areas = c.screens;
    // std::to_string on a double would write "3000.000000"; the cast gives the whole numbers a
    // settings file holds.
    const std::string file = "[Tarnwick]\nTop=" + std::to_string(static_cast<int>(c.top)) +
                             "\nLeft=" + std::to_string(static_cast<int>(c.left)) +
                             "\nHeight=" + std::to_string(static_cast<int>(c.height)) +
                             "\nWidth=" + std::to_string(static_cast<int>(c.width)) + "\n";
    WriteFile(file);
    form_->Move(4275, 2460, 3645, 2940);
    modSettings::LoadWindowSettings(*form_);
    EXPECT_DOUBLE_EQ(form_->Left(), c.wantLeft);
    EXPECT_DOUBLE_EQ(form_->Top(), c.wantTop);
    EXPECT_DOUBLE_EQ(form_->Height(), c.height);
    EXPECT_DOUBLE_EQ(form_->Width(), c.width);
    EXPECT_EQ(FileText(), file) << "loading never writes";
  }
  EXPECT_TRUE(boxes_.shown.empty());
}

// Root may write anywhere, so this runs for other users only; the refusal
// through the platform's access check below runs for everyone.
TEST_F(SettingsTest, AReadOnlyFolderOrFileIsReportedAndTheFileKept) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root, who may write into any folder and file";
  for (const bool folderReadOnly : {true, false}) {
    SCOPED_TRACE(folderReadOnly ? "read-only folder" : "read-only file");
    // The recorder keeps boxes from one round to the next, and ExpectReported wants exactly one.
    boxes_.shown.clear();
    WriteFile("[Tarnwick]\nTop=1\n");
    const fs::path& locked = folderReadOnly ? folder_ : path_;
    // The folder keeps its execute bits so that the file in it can still be reached and read. In
    // the second round the folder stays writable, so a rename could replace the read-only file;
    // the save has to refuse all the same.
    ASSERT_EQ(::chmod(locked.c_str(), folderReadOnly ? 0555 : 0444), 0);
    testing::internal::CaptureStderr();
    const bool saved = modSettings::SaveWindowSettings(*form_);
    const std::string err = testing::internal::GetCapturedStderr();
    ::chmod(locked.c_str(), folderReadOnly ? 0755 : 0644);
    // The modes are already restored at this point, so a failed check cannot leave a folder that
    // the next round or TearDown is unable to change.
    EXPECT_FALSE(saved);
    ExpectReported(err, EACCES);
    EXPECT_EQ(FileText(), "[Tarnwick]\nTop=1\n");
    EXPECT_EQ(EntriesInFolder(), 1u);
  }
}

// With the display gone no box can be shown: standard error alone says it.
TEST_F(SettingsTest, AFileTheUserMayNotWriteIsReportedAndNotReplaced) {
  struct Refusing : platform::WriteAccess {
    int Check(const std::string&) override { return EACCES; }
  } refusing;
  // The process now points to a local object, so it must be reset before this test returns. The
  // loop uses no ASSERT of its own, which would return early and skip the reset.
  platform::SetWriteAccess(&refusing);
  for (const auto report : {modSettings::FailureReport::kMessageBoxToo, modSettings::FailureReport::kStandardErrorOnly}) {
    const bool withBox = report == modSettings::FailureReport::kMessageBoxToo;
    SCOPED_TRACE(withBox ? "with a message box" : "on standard error only");
    boxes_.shown.clear();
    WriteFile("[Tarnwick]\nTop=1\n");
    testing::internal::CaptureStderr();
    const bool saved = modSettings::SaveWindowSettings(*form_, report);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    if (withBox) {
      ExpectReported(err, EACCES);
    } else {
      EXPECT_TRUE(boxes_.shown.empty());
      EXPECT_EQ(err, "tarnwick: Cannot save the window settings to " + path_.string() + ": " + std::strerror(EACCES) +
                         ".\n");
    }
    EXPECT_EQ(FileText(), "[Tarnwick]\nTop=1\n");
    EXPECT_EQ(EntriesInFolder(), 1u);
  }
  platform::SetWriteAccess(nullptr);
}

// Only a place the program knows the window has is written: one the desktop
// chose instead of the asked one, or never told, leaves the file's own
// (fractional here, read as its whole part, so a rewrite would show), while
// size and on-top are saved.
TEST_F(SettingsTest, APlaceTheDesktopChoseOrNeverToldIsNotWritten) {
  constexpr const char* kKept = "[Tarnwick]\nTop=1500.5\nLeft=1500.5\nHeight=4830\nWidth=5595\nOnTop=0\n";
  constexpr const char* kWritten = "[Tarnwick]\nTop=1500\nLeft=1500\nHeight=2940\nWidth=3645\nOnTop=-1\n";
  struct Case {
    const char* name;
    std::function<void(platform::Form&)> desktop;
    const char* saved;
  };
  // 1507 and 1493 are 7 twips from 1500, less than a pixel's 15, so they count as the asked place
  // and 1500 is written. A ViewMoved that repeats the desktop's own 0, 0 is not a move by the
  // user, but the same call after a placement at 1500, 1500 is, and writes 0.
  const Case cases[] = {
      {"placed where asked", [](platform::Form& f) { f.ViewPlaced(1500, 1500); }, kWritten},
      {"placed within the asked pixel", [](platform::Form& f) { f.ViewPlaced(1507, 1493); }, kWritten},
      {"the desktop's own place",
       [](platform::Form& f) {
         f.ViewPlaced(0, 0);
         f.ViewMoved(0, 0);
       },
       "[Tarnwick]\nTop=1500.5\nLeft=1500.5\nHeight=2940\nWidth=3645\nOnTop=-1\n"},
      {"no position told", [](platform::Form& f) { f.ViewPlaceUnknown(); },
       "[Tarnwick]\nTop=1500.5\nLeft=1500.5\nHeight=2940\nWidth=3645\nOnTop=-1\n"},
      {"the desktop's own place, then moved by the user",
       [](platform::Form& f) {
         f.ViewPlaced(0, 0);
         f.ViewMoved(3000, 4500);
       },
       "[Tarnwick]\nTop=4500\nLeft=3000\nHeight=2940\nWidth=3645\nOnTop=-1\n"},
      {"placed where asked, then moved to the corner by the user",
       [](platform::Form& f) {
         f.ViewPlaced(1500, 1500);
         f.ViewMoved(0, 0);
       },
       "[Tarnwick]\nTop=0\nLeft=0\nHeight=2940\nWidth=3645\nOnTop=-1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(kKept);
    auto form = std::make_shared<platform::Form>("Main");
    form->Tag("Tarnwick");
    modSettings::LoadWindowSettings(*form);
    c.desktop(*form);
    // Hands the form its own place back and changes only the size, which must not make an unknown
    // place count as known.
    form->Move(form->Left(), form->Top(), 3645, 2940);
    // Set after the load, which takes the flag from the file's OnTop=0.
    modWindow::bOnTop = -1;
    ASSERT_TRUE(modSettings::SaveWindowSettings(*form));
    EXPECT_EQ(FileText(), c.saved);
  }
  // A first run where the desktop places windows itself writes no place at all.
  fs::remove(path_);
  // bOnTop is still -1 from the last case, hence OnTop=-1 below.
  form_->ViewPlaceUnknown();
  ASSERT_TRUE(modSettings::SaveWindowSettings(*form_));
  EXPECT_EQ(FileText(), "[Tarnwick]\nHeight=2940\nWidth=3645\nOnTop=-1\n");
}

TEST_F(SettingsTest, OnTopTogglesThroughTheStackingCall) {
  modWindow::SetWindowOnTop(*form_, -1);
  EXPECT_TRUE(form_->TopMost());
  // 5 is neither -1 nor 0, so the window stays in the band it is in.
  modWindow::SetWindowOnTop(*form_, 5);
  EXPECT_TRUE(form_->TopMost());
  modWindow::SetWindowOnTop(*form_, 0);
  EXPECT_FALSE(form_->TopMost());
}

}  // namespace
