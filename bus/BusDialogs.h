#pragma once
// The colour and font dialogs for the server. A modal dialog asked for by a
// remote call would stop every other client, so such a call is refused with
// error 70 unless the server was started to allow dialogs; in-process callers
// get the desktop's dialogs as before.
#include <string>

#include "platform/forms/Services.h"

namespace bus {

class BusServer;

class BusDialogs : public platform::DialogService {
 public:
  BusDialogs(BusServer& server, bool allowRemote) : server_(server), allowRemote_(allowRemote) {}
  void Fallback(platform::DialogService* dialogs) { fallback_ = dialogs; }

  bool ChooseColour(const std::string& title, std::int32_t flags, platform::Colour& colour) override;
  bool ChooseFont(const std::string& title, std::int32_t flags, platform::FontChoice& choice) override;

 private:
  void RefuseRemote() const;

  BusServer& server_;
  bool allowRemote_;
  platform::DialogService* fallback_ = nullptr;
};

}  // namespace bus
