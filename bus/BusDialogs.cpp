/*
 * Passes requests for colour and font dialogs on to the fallback service, once the check for a
 * remote caller has let them through. A refusal leaves as an exception, so the fallback is not
 * reached.
 */
#include "bus/BusDialogs.h"

#include "automation/AutomationError.h"
#include "bus/BusServer.h"

namespace bus {

namespace {
constexpr std::int32_t kPermissionDenied = 70;
}

void BusDialogs::RefuseRemote() const {
  if (allowRemote_ || !server_.CurrentRemote()) return;
  throw automation::AutomationError(kPermissionDenied, automation::kProductName,
                                    "Permission denied (the server shows no colour or font dialog for a remote "
                                    "caller; start it with --allow-dialogs to allow them)");
}

bool BusDialogs::ChooseColour(const std::string& title, std::int32_t flags, platform::Colour& colour) {
  RefuseRemote();
  // With no fallback set the answer is false and the caller's colour stays as it was.
  return fallback_ && fallback_->ChooseColour(title, flags, colour);
}

bool BusDialogs::ChooseFont(const std::string& title, std::int32_t flags, platform::FontChoice& choice) {
  RefuseRemote();
  return fallback_ && fallback_->ChooseFont(title, flags, choice);
}

}  // namespace bus
