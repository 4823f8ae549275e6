/*
 * Turns a message box into a line on standard error, a signal when a remote object is current, and
 * a window when there is a screen and fewer than eight are open. Show answers OK on each of its
 * paths without waiting for the user. open_ owns the boxes on show, and Forget drops the unloaded
 * ones, both before a new box is counted and from a zero timer after a box closes.
 */
#include "bus/BusMessageBoxes.h"

#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <iostream>

#include "automation/AutomationError.h"
#include "bus/BusServer.h"
#include "platform/forms/MessageBoxForm.h"

namespace bus {

namespace {

constexpr std::size_t kMaxOpenBoxes = 8;

bool HasScreen() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace

BusMessageBoxes::BusMessageBoxes(BusServer& server) : server_(server) {}

BusMessageBoxes::~BusMessageBoxes() {
  for (const auto& box : open_) {
    // Cleared first, so that unloading does not schedule a Forget on a service being destroyed.
    box->onUnload = nullptr;
    box->Unload();
  }
}

void BusMessageBoxes::Forget() {
  std::erase_if(open_, [](const std::shared_ptr<platform::MessageBoxForm>& box) { return !box->IsLoaded(); });
}

int BusMessageBoxes::Show(const std::string& prompt, int flags, const std::string& title) {
  std::cerr << title << ": " << prompt << std::endl;
  if (const ExportedObject* source = server_.CurrentRemote()) {
    server_.EmitSignal(*source, kDispatchInterface, kMessageBoxSignal,
                       {QString::fromStdString(prompt), flags, QString::fromStdString(title)});
  }
  Forget();
  if (!HasScreen() || open_.size() >= kMaxOpenBoxes) return platform::kMsgBoxOk;
  std::shared_ptr<platform::MessageBoxForm> box;
  try {
    box = std::make_shared<platform::MessageBoxForm>(prompt, flags, title);
  } catch (const automation::AutomationError&) {
    return platform::kMsgBoxOk;  // no room for its pixels: written down above
  }
  // The box unloads from inside its own button's click: it goes once that
  // event has ended.
  box->onUnload = [this] { QTimer::singleShot(0, &lifetime_, [this] { Forget(); }); };
  open_.push_back(box);
  box->Show();
  return platform::kMsgBoxOk;
}

}  // namespace bus
