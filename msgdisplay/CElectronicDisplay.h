#pragma once
// A one-line dot-matrix message sign inside a client's picture box: the
// message scrolls through it, stands still, moves, wipes or erases itself in
// 32 timed effects, or flashes; it can pause, restart and call the client's
// form back when a display has finished. A creatable automation class with
// the interface _CElectronicDisplay.
//
// Errors are raised as automation errors with the source "Tarnwick":
// 0x80040001 for a caption before a container, 0x80040002 for a container
// that is not a picture box, 0x80040003 for a finished-notice that finds no
// DorvelElectronicDisplay_Finished routine on the container's form.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/Object.h"
#include "automation/Variant.h"
#include "platform/raster/Colour.h"

namespace msgdisplay {

class frmElectronicDisplay;

class CElectronicDisplay : public automation::Object {
  struct CreateKey {
    explicit CreateKey() = default;
  };

 public:
  // Displays live in shared pointers: a running one is held by its hidden form.
  static std::shared_ptr<CElectronicDisplay> Create();
  explicit CElectronicDisplay(CreateKey);
  ~CElectronicDisplay() override;
  CElectronicDisplay(const CElectronicDisplay&) = delete;
  CElectronicDisplay& operator=(const CElectronicDisplay&) = delete;

  // The type information of `_CElectronicDisplay`, and its entry in the class registry.
  static const automation::InterfaceInfo& TypeInfo();
  static void Register();
  const automation::InterfaceInfo& Interface() const override { return TypeInfo(); }
  // The earlier name of TypeInfo, kept for clients built against it.
  [[deprecated("use TypeInfo()")]] static const automation::InterfaceInfo& InterfaceTable();

  static constexpr std::int32_t kErrContainerNotSet = static_cast<std::int32_t>(0x80040001u);
  static constexpr std::int32_t kErrNotAPictureBox = static_cast<std::int32_t>(0x80040002u);
  static constexpr std::int32_t kErrNoFinishedRoutine = static_cast<std::int32_t>(0x80040003u);

  // Stops every timer and lets go of the hidden form's hold on this object;
  // the settings stay and the object can be used again.
  void Shutdown();

  const std::string& Caption() const;
  void Caption(const std::string& sCaption);
  // A picture box; anything else raises 0x80040002 and changes nothing.
  void Container(const automation::ObjectRef& oContainer);
  // Clears a picture box (the container when missing) to blank cells.
  void Cls(const automation::Variant& vContainer = automation::Variant::Missing());

  platform::Colour ForeColor() const;
  void ForeColor(platform::Colour nColour);
  void SelectForeColor();
  platform::Colour BackColor() const;
  void BackColor(platform::Colour nColour);
  void SelectBackColor();

  void NotifyDisplayFinishedEvent();

  // Reads the scroll timer's interval, which a running timed effect sets to its own.
  std::int16_t Interval() const;
  void Interval(std::int16_t nInterval);
  std::int16_t ScrollAmount() const;
  void ScrollAmount(std::int16_t nAmount);
  // Through the interface the notice is armed only by true (-1): a Boolean
  // that holds any other number counts as off.
  bool NotifyWhenFinished() const;
  void NotifyWhenFinished(bool bNotify);

  // Without an argument: stop until Restart. With seconds: ignore scroll ticks that long.
  void Pause(const automation::Variant& vInterval = automation::Variant::Missing());
  void Restart();

  bool ShowGrid() const;
  void ShowGrid(bool bShowGrid);
  std::int16_t Effect() const;
  void Effect(std::int16_t nEffect);
  // One step of the current effect; nCount is not changed.
  void Animate(std::int16_t& nCount);
  // Seconds, 0 to 32; the delay is kept in 16-bit milliseconds (error 6 beyond).
  std::int16_t NotifyDelay() const;
  void NotifyDelay(std::int16_t nSeconds);
  std::int16_t FlashCount() const;
  void FlashCount(std::int16_t nCount);

 private:
  // The display's hidden form, with its timers and pictures, stays inside the
  // library: frmElectronicDisplay::Of hands it to the tree's own hosts and tests.
  friend class frmElectronicDisplay;
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace msgdisplay
