#include "platform/qt/ModalMessageBoxes.h"

#include <QEventLoop>

#include <iostream>
#include <memory>

#include "automation/AutomationError.h"
#include "platform/forms/MessageBoxForm.h"

namespace platform {

int ModalMessageBoxes::Show(const std::string& prompt, int flags, const std::string& title) {
  std::shared_ptr<MessageBoxForm> box;
  try {
    box = std::make_shared<MessageBoxForm>(prompt, flags, title);
  } catch (const automation::AutomationError&) {
    // No room for its pixels: it can only be written down.
    std::cerr << title << ": " << prompt << std::endl;
    return kMsgBoxOk;
  }
  box->Modal(true);
  QEventLoop loop;
  box->onUnload = [&loop] { loop.quit(); };
  box->Show();
  // The system ending (its event loops told to quit) closes the box too.
  if (box->IsLoaded() && box->View()) loop.exec(QEventLoop::DialogExec);
  box->onUnload = nullptr;
  box->Unload();
  return kMsgBoxOk;
}

}  // namespace platform
