#include "bus/BusMessageBoxes.h"

#include <QGuiApplication>
#include <iostream>

#include "bus/BusServer.h"

namespace bus {

namespace {

constexpr std::size_t kMaxOpenBoxes = 8;

QMessageBox::Icon IconFor(int flags) {
  switch (flags & 0x70) {
    case platform::MsgBoxFlags::kCritical: return QMessageBox::Critical;
    case platform::MsgBoxFlags::kExclamation: return QMessageBox::Warning;
    case platform::MsgBoxFlags::kInformation: return QMessageBox::Information;
    case 32: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
  }
}

bool HasScreen() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace

BusMessageBoxes::~BusMessageBoxes() {
  for (const QPointer<QMessageBox>& box : open_) delete box.data();
}

int BusMessageBoxes::Show(const std::string& prompt, int flags, const std::string& title) {
  std::cerr << title << ": " << prompt << std::endl;
  if (const ExportedObject* source = server_.CurrentRemote()) {
    server_.EmitSignal(*source, kDispatchInterface, kMessageBoxSignal,
                       {QString::fromStdString(prompt), flags, QString::fromStdString(title)});
  }
  std::erase_if(open_, [](const QPointer<QMessageBox>& box) { return box.isNull(); });
  if (HasScreen() && open_.size() < kMaxOpenBoxes) {
    auto* box = new QMessageBox(IconFor(flags), QString::fromStdString(title), QString::fromStdString(prompt),
                                QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    open_.emplace_back(box);
    box->show();
  }
  return platform::kMsgBoxOk;
}

}  // namespace bus
