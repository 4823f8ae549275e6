// Runs the monitor's "X" once: load the window from the settings file, then
// save and end exactly as the button does. The save tests run it under
// fault injection from outside (strace) and on a full disk.
//
// Usage: settings_save_helper SETTINGS_FILE [REASON]
// Exits with the status the monitor would end with (0 saved, 1 a failed save
// reported) when the user was told the right thing: nothing after a save;
// after a failure, one box titled "Tarnwick" with the exclamation icon that
// names the file and REASON. Otherwise it exits 3. Standard error carries
// what the monitor prints there, so a test can read it where writing works.
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Main.h"
#include "platform/forms/Recorders.h"
#include "platform/os/PrivateProfile.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return 2;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string file = argv[1];
  const std::string reason = argc == 3 ? argv[2] : "";
  platform::SetProfileFileOverride(file);

  platform::RecordingMessageBox boxes;
  platform::ServiceScope<platform::MessageBoxService> boxScope(&boxes);
  platform::RecordingEndHandler ending;
  platform::ServiceScope<platform::EndHandler> endScope(&ending);

  auto main = std::make_shared<app::Main>();
  main->Load();
  main->Command3->Click();

  if (ending.ends != 1) return 3;
  if (ending.lastExitCode == 0) return boxes.shown.empty() ? 0 : 3;
  if (boxes.shown.size() != 1) return 3;
  const auto& box = boxes.shown.front();
  const bool named = box.prompt.find(file) != std::string::npos && box.prompt.find(reason) != std::string::npos;
  if (!named || box.title != "Tarnwick" || box.flags != platform::MsgBoxFlags::kExclamation) return 3;
  return ending.lastExitCode;
}
