#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/modSettings.h"
#include "app/modWindow.h"
#include "platform/forms/Form.h"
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
    modWindow::bOnTop = 0;
    form_ = std::make_shared<platform::Form>("Main");
    form_->Tag("Tarnwick");
    form_->BorderStyle(platform::FormBorder::kFixedDialog);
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

  fs::path folder_;
  fs::path path_;
  std::shared_ptr<platform::Form> form_;
};

TEST_F(SettingsTest, FirstRunKeepsTheDesignAndExitWritesTheFiveKeysInOrder) {
  modSettings::LoadWindowSettings(*form_);
  EXPECT_DOUBLE_EQ(form_->Left(), 4275);
  EXPECT_DOUBLE_EQ(form_->Height(), 2940);
  EXPECT_FALSE(form_->TopMost());
  EXPECT_FALSE(fs::exists(path_)) << "loading never writes";

  modSettings::SaveWindowSettings(*form_);
  EXPECT_EQ(FileText(), "[Tarnwick]\nTop=2460\nLeft=4275\nHeight=2940\nWidth=3645\nOnTop=0\n");
}

TEST_F(SettingsTest, RestoresPlaceSizeAndOnTopAndKeepsOtherLines) {
  WriteFile("; mine\r\n[Other]\r\nKey=1\r\n[tarnwick]\r\nTop = 100\r\nLeft=-1200\r\nHeight=4830\r\nWidth=5595\r\nOnTop=1\r\n");
  modSettings::LoadWindowSettings(*form_);
  EXPECT_DOUBLE_EQ(form_->Top(), 100);
  EXPECT_DOUBLE_EQ(form_->Left(), -1200);
  EXPECT_DOUBLE_EQ(form_->Height(), 4830);
  EXPECT_DOUBLE_EQ(form_->Width(), 5595);
  EXPECT_EQ(modWindow::bOnTop, 1);
  EXPECT_FALSE(form_->TopMost()) << "1 neither joins nor leaves the on-top band";

  modWindow::bOnTop = -1;
  modSettings::SaveWindowSettings(*form_);
  EXPECT_EQ(FileText(),
            "; mine\r\n[Other]\r\nKey=1\r\n[tarnwick]\r\nTop = 100\r\nLeft=-1200\r\nHeight=4830\r\nWidth=5595\r\n"
            "OnTop=-1\r\n");

  auto again = std::make_shared<platform::Form>("Main");
  again->Tag("Tarnwick");
  modSettings::LoadWindowSettings(*again);
  EXPECT_TRUE(again->TopMost());
  EXPECT_DOUBLE_EQ(again->Left(), -1200);
}

TEST_F(SettingsTest, NonsenseKeepsTheCurrentValues) {
  struct Case {
    const char* file;
    double top, left, height, width;
  };
  const Case cases[] = {
      {"[Tarnwick]\nTop=abc\nLeft=12abc\nHeight=+3000\nWidth= -7\n", 0, 12, 3000, 3645},
      {"[Tarnwick]\nTop=99999999999\nLeft=40000\nHeight=-2\nWidth=0\n", 2460, 4275, 2940, 3645},
      {"\x01\x02\xff binary\n", 2460, 4275, 2940, 3645},
      {"", 2460, 4275, 2940, 3645},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(c.file);
    form_->Move(4275, 2460, 3645, 2940);
    modSettings::LoadWindowSettings(*form_);
    EXPECT_DOUBLE_EQ(form_->Top(), c.top);
    EXPECT_DOUBLE_EQ(form_->Left(), c.left);
    EXPECT_DOUBLE_EQ(form_->Height(), c.height);
    EXPECT_DOUBLE_EQ(form_->Width(), c.width);
  }
}

TEST_F(SettingsTest, OnTopTogglesThroughTheStackingCall) {
  modWindow::SetWindowOnTop(*form_, -1);
  EXPECT_TRUE(form_->TopMost());
  modWindow::SetWindowOnTop(*form_, 5);
  EXPECT_TRUE(form_->TopMost());
  modWindow::SetWindowOnTop(*form_, 0);
  EXPECT_FALSE(form_->TopMost());
}

}  // namespace
