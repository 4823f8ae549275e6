#pragma once
// Message boxes that never stop the server: each is written to standard
// error, shown without modality when there is a screen (a few at a time),
// and signalled as MessageBox(prompt, flags, title) from the remote object
// that raised it. The call that raised it returns at once, answered OK.
#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Services.h"

namespace platform {
class MessageBoxForm;
}

namespace bus {

class BusServer;

class BusMessageBoxes : public platform::MessageBoxService {
 public:
  explicit BusMessageBoxes(BusServer& server);
  // Boxes still open close with the service.
  ~BusMessageBoxes() override;
  int Show(const std::string& prompt, int flags, const std::string& title) override;

 private:
  // Lets go of the boxes answered.
  void Forget();

  BusServer& server_;
  std::vector<std::shared_ptr<platform::MessageBoxForm>> open_;
  // What a box's answer schedules ends with the service.
  QObject lifetime_;
};

}  // namespace bus
