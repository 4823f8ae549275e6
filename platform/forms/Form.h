#pragma once
// A form: a window with a drawing surface and the controls it holds. Its
// Left, Top, Width and Height are outer measures in twips; the inside (the
// client area) is the outer size less a fixed frame: 60 twips at each side
// and 405 twips of frame and title bar in height, unless it has no border.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "automation/Object.h"
#include "platform/forms/Control.h"
#include "platform/forms/StdPicture.h"
#include "platform/forms/Surface.h"

namespace platform {

class CommandButton;
class FormView;
class Timer;

inline constexpr double kFrameSideTwips = 60.0;
inline constexpr double kFrameHeightTwips = 405.0;

// The published values of a form's BorderStyle.
namespace FormBorder {
inline constexpr std::int16_t kNone = 0;
inline constexpr std::int16_t kFixedSingle = 1;
inline constexpr std::int16_t kSizable = 2;
inline constexpr std::int16_t kFixedDialog = 3;
inline constexpr std::int16_t kFixedToolWindow = 4;
inline constexpr std::int16_t kSizableToolWindow = 5;
}  // namespace FormBorder

class Form : public automation::Object, public Surface {
 public:
  explicit Form(std::string name);
  ~Form() override;

  const std::string& Name() const { return name_; }
  const automation::InterfaceInfo& Interface() const override;
  automation::Object& SurfaceObject() override { return *this; }
  std::int64_t hWnd() const override { return hwnd_; }
  static Form* FromHwnd(std::int64_t hwnd);

  // Outer measures, twips. A size change of a loaded form raises Resize.
  double Left() const { return left_; }
  void Left(double twips) { Move(twips, top_, width_, height_); }
  double Top() const { return top_; }
  void Top(double twips) { Move(left_, twips, width_, height_); }
  double Width() const { return width_; }
  void Width(double twips) { Move(left_, top_, twips, height_); }
  double Height() const { return height_; }
  void Height(double twips) { Move(left_, top_, width_, twips); }
  void Move(double left, double top) { Move(left, top, width_, height_); }
  void Move(double left, double top, double width, double height);
  // Sets the client area as designed (the outer size follows from the frame).
  void SetClientSizeTwips(double width, double height);
  int ClientPixelWidth() const { return PersistentImage().Width(); }
  int ClientPixelHeight() const { return PersistentImage().Height(); }

  const std::string& Caption() const { return caption_; }
  void Caption(std::string text);
  const std::string& Tag() const { return tag_; }
  void Tag(std::string text) { tag_ = std::move(text); }
  std::int16_t BorderStyle() const { return borderStyle_; }
  void BorderStyle(std::int16_t style);
  bool ControlBox() const { return controlBox_; }
  void ControlBox(bool on) { controlBox_ = on; }
  bool MaxButton() const { return maxButton_; }
  void MaxButton(bool on) { maxButton_ = on; }
  bool MinButton() const { return minButton_; }
  void MinButton(bool on) { minButton_ = on; }
  bool ShowInTaskbar() const { return showInTaskbar_; }
  void ShowInTaskbar(bool on) { showInTaskbar_ = on; }
  PictureRef Icon() const { return icon_; }
  void Icon(PictureRef icon);
  bool TopMost() const { return topMost_; }
  void TopMost(bool on);
  // On a compositor with a layer shell the window is a layer of the desktop
  // rather than a window: above the windows while TopMost, on the desktop
  // under them otherwise, at the form's own place, moved by dragging it.
  bool DesktopWidget() const { return desktopWidget_; }
  void DesktopWidget(bool on) { desktopWidget_ = on; }
  // A message box: its window is a dialog, and assistive technologies are
  // told it is an alert. Set before the form is shown.
  bool Alert() const { return alert_; }
  void Alert(bool on) { alert_ = on; }
  // While its window is shown, the program's other windows take no input.
  // Set before the form is shown.
  bool Modal() const { return modal_; }
  void Modal(bool on) { modal_ = on; }

  // Controls, in the order they were added (the Controls collection).
  template <typename C, typename... Args>
  std::shared_ptr<C> Add(std::string name, int index = -1, Surface* holder = nullptr, Args&&... args) {
    auto control = std::make_shared<C>(*this, holder ? *holder : static_cast<Surface&>(*this), std::move(name), index,
                                       std::forward<Args>(args)...);
    controls_.push_back(control);
    return control;
  }
  int ControlsCount() const { return static_cast<int>(controls_.size()); }
  // Raises 9 ("Subscript out of range") outside 0 to count - 1.
  std::shared_ptr<Control> Controls(int index) const;
  // Every control in the order added, for code that walks them all (a
  // repaint) without taking a reference to each.
  const std::vector<std::shared_ptr<Control>>& AllControls() const { return controls_; }
  std::shared_ptr<Control> FindControl(std::string_view name, int index = -1) const;

  // Life cycle. Load runs the Load event once; Show loads and shows the
  // window (when views exist); Unload stops the form's timers, closes its
  // window and runs Unload.
  void Load();
  bool IsLoaded() const { return loaded_; }
  void Show();
  void Hide();
  void Unload();
  bool Visible() const { return visible_; }

  std::function<void()> onLoad;
  std::function<void()> onResize;
  std::function<void()> onUnload;
  // The desktop asks the window to close (the window manager's close button,
  // its close command, a logout). With a handler the handler decides; without
  // one a form with a control box unloads and one without stays.
  std::function<void()> onCloseRequest;
  // The display went away, and with it the window: no window, message box or
  // dialog can be shown any more, and the process ends once this returns.
  // What must outlive the program is kept here.
  std::function<void()> onDisplayLost;

  // Public routines callable by name; an unknown name raises 438.
  using Routine = std::function<automation::Variant(std::span<automation::Variant>)>;
  void RegisterRoutine(std::string name, Routine routine);
  bool HasRoutine(std::string_view name) const;
  automation::Variant CallByRef(std::string_view name, std::span<automation::Variant> arguments) override;

  // Asks the window to repaint from the model.
  void Refresh() override { Invalidate(); }
  void Invalidate();
  void Invalidate(int x, int y, int width, int height);
  FormView* View() const { return view_.get(); }
  // Whether Left and Top are where the window really is. A desktop that puts
  // the window somewhere other than asked, or tells no position at all,
  // leaves the form at the place it asked for, unknown, until the user moves
  // the window; a form without a window is where it says.
  bool PlaceKnown() const { return placeKnown_; }
  // The desktop showed the window with its outer top-left at (left, top),
  // twips: a place other than the form's (in whole pixels) is one the
  // desktop chose itself.
  void ViewPlaced(double left, double top);
  // The desktop tells its windows no position.
  void ViewPlaceUnknown();
  // The window was moved after it was shown (outer top-left, twips). While
  // the desktop's own choice stands, a report of that same place changes
  // nothing.
  void ViewMoved(double left, double top);

  // Assistive technologies: the one listener told of every change they are
  // shown (a desktop view serving one), or nullptr.
  void Listen(AccessibleListener* listener) { listener_ = listener; }
  AccessibleListener* Listener() const { return listener_; }
  void NotifyAccessible(const VisualControl* control, AccessibleChange change) const {
    if (listener_) listener_->AccessibleChanged(control, change);
  }
  // The controls they are offered, in reading order: those with a role that
  // show in the client area (drawn, or painted over in their place), top to
  // bottom and, along a row, left to right.
  std::vector<VisualControl*> AccessibleControls() const;

  // The keyboard's focus: a button the user moved it to, else the first that
  // can take it (shown, enabled, on the form itself); nullptr for none.
  CommandButton* FocusedButton() const;
  void FocusButton(CommandButton* button);
  bool CanTakeFocus(const CommandButton& button) const;
  // Desktops hide the focus until a key is first used; from then on the
  // focused button shows it while the window is the active one.
  bool FocusCuesShown() const { return focusCues_; }
  void ShowFocusCues();
  bool Active() const { return active_; }
  void Active(bool on);
  // The button drawn with the focus rectangle, or nullptr.
  const CommandButton* FocusMarked() const { return focusCues_ && active_ ? FocusedButton() : nullptr; }

 protected:
  static automation::InterfaceInfo FormInterface(std::string className);
  void ImageChanged() override { Invalidate(); }
  void AreaChanged(int x, int y, int width, int height) override { Invalidate(x, y, width, height); }

 private:
  void UpdateClientArea();

  std::string name_;
  std::int64_t hwnd_;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::string caption_;
  std::string tag_;
  std::int16_t borderStyle_ = FormBorder::kSizable;
  bool controlBox_ = true, maxButton_ = true, minButton_ = true, showInTaskbar_ = true;
  bool topMost_ = false;
  bool desktopWidget_ = false;
  bool alert_ = false;
  bool modal_ = false;
  bool placeKnown_ = true;
  // Where the desktop put the window instead of the asked place.
  std::optional<std::pair<double, double>> desktopPlace_;
  PictureRef icon_;
  bool loaded_ = false;
  bool visible_ = false;
  std::vector<std::shared_ptr<Control>> controls_;
  std::vector<std::pair<std::string, Routine>> routines_;
  std::unique_ptr<FormView> view_;
  AccessibleListener* listener_ = nullptr;
  CommandButton* focused_ = nullptr;
  bool focusCues_ = false;
  bool active_ = false;
};

}  // namespace platform
