/*
 * Keeps a form's size, place, controls, life cycle and button focus, and works with or without a
 * desktop view: view_ exists only between Show and Hide or Unload, so calls to it are guarded.
 * Changes of the outer size go through Move, which fits the persistent image to the client area
 * before the view, the accessibility listener and the Resize handler hear of them. The desktop's
 * own reports come back through ViewPlaced, ViewPlaceUnknown and ViewMoved, which do not call
 * Move. A table of handles lets FromHwnd find a form while it lives.
 */
#include "platform/forms/Form.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "automation/AutomationError.h"
#include "automation/InterfaceBuilder.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Services.h"
#include "platform/forms/Timer.h"
#include "platform/forms/Units.h"
#include "platform/forms/WindowHandle.h"

namespace platform {

using automation::Variant;
using automation::VariantType;

// Adds before returning, so the first handle is 0x10014, the next 0x10018; a destroyed form's
// handle is not handed out again.
std::int64_t NewWindowHandle() {
  static std::int64_t next = 0x10010;
  return next += 4;
}

namespace {
// Holds plain pointers that own nothing. The first form's constructor builds the map, so it also
// outlives forms with static storage.
std::unordered_map<std::int64_t, Form*>& FormsByHandle() {
  static std::unordered_map<std::int64_t, Form*> forms;
  return forms;
}

// Places are compared in whole pixels, so a twips value that went through pixels and back still
// counts as the same place.
bool SamePixel(double a, double b) { return PixelsFromTwips(a) == PixelsFromTwips(b); }
}  // namespace

Form::Form(std::string name)
    : Surface(Image::Storage::Sparse), name_(std::move(name)), hwnd_(NewWindowHandle()) {
  FormsByHandle()[hwnd_] = this;
  // With both measures still 0 and a sizable border, the client area comes to -120 by -405 twips,
  // which UpdateClientArea clamps to an empty image.
  UpdateClientArea();
}

Form::~Form() {
  // Controls are shared, so a caller's reference may outlive the form; timers are stopped and each
  // control detached while the form's members still exist.
  for (auto& control : controls_) {
    if (auto* timer = dynamic_cast<Timer*>(control.get())) timer->Enabled(false);
    control->Detach();
  }
  FormsByHandle().erase(hwnd_);
}

Form* Form::FromHwnd(std::int64_t hwnd) {
  auto it = FormsByHandle().find(hwnd);
  return it == FormsByHandle().end() ? nullptr : it->second;
}

// Refuses negative, infinite and NaN measures before any field changes. The Resize handler runs
// last, when fields, image and view already agree, so it may call Move again; a nested call with
// an unchanged size raises no further Resize.
void Form::Move(double left, double top, double width, double height) {
  if (!(width >= 0 && height >= 0 && std::isfinite(left) && std::isfinite(top) && std::isfinite(width) &&
        std::isfinite(height)))
    automation::RuntimeError::Raise(automation::RuntimeError::kInvalidPropertyValue, name_);
  const bool resized = width != width_ || height != height_;
  const bool moved = left != left_ || top != top_;
  const double before[] = {left_, top_, width_, height_};
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (resized) {
    try {
      UpdateClientArea();
    } catch (const automation::AutomationError&) {
      // A size the image cannot take is refused as a whole.
      left_ = before[0];
      top_ = before[1];
      width_ = before[2];
      height_ = before[3];
      throw;
    }
  }
  // A mere move reaches the view as well, but leaves the image, the listener and Resize alone.
  if ((resized || moved) && view_) view_->GeometryChanged();
  if (resized) NotifyAccessible(nullptr, AccessibleChange::Controls);
  if (resized && loaded_ && onResize) onResize();
}

// Reads the border style at the time of the call, so the style has to be set first. A framed
// client area of 3000 by 2000 twips gives an outer size of 3120 by 2405.
void Form::SetClientSizeTwips(double width, double height) {
  if (borderStyle_ == FormBorder::kNone) {
    Move(left_, top_, width, height);
  } else {
    Move(left_, top_, width + 2 * kFrameSideTwips, height + kFrameHeightTwips);
  }
}

// Reverses the sum in SetClientSizeTwips: 3120 by 2405 outside leaves 3000 by 2000 inside. A form
// smaller than its frame gets a zero measure rather than a negative one.
void Form::UpdateClientArea() {
  const bool framed = borderStyle_ != FormBorder::kNone;
  const double width = width_ - (framed ? 2 * kFrameSideTwips : 0);
  const double height = height_ - (framed ? kFrameHeightTwips : 0);
  ResizeImage(PixelsFromTwips(std::max(width, 0.0)), PixelsFromTwips(std::max(height, 0.0)));
}

void Form::Caption(std::string text) {
  // Compared before the move below empties text; assistive technologies are told only of a real
  // change of name.
  const bool changed = text != caption_;
  caption_ = std::move(text);
  if (view_) view_->GeometryChanged();
  if (changed) NotifyAccessible(nullptr, AccessibleChange::Name);
}

// Keeps the outer size, so the client area grows or shrinks by the frame; no Resize is raised for
// it.
void Form::BorderStyle(std::int16_t style) {
  if (style < 0 || style > 5) automation::RuntimeError::Raise(automation::RuntimeError::kInvalidPropertyValue, "BorderStyle");
  borderStyle_ = style;
  UpdateClientArea();
}

void Form::Icon(PictureRef icon) {
  icon_ = std::move(icon);
  if (view_) view_->GeometryChanged();
}

void Form::TopMost(bool on) {
  topMost_ = on;
  if (view_) view_->SetOnTop(on);
}

std::shared_ptr<Control> Form::Controls(int index) const {
  if (index < 0 || index >= ControlsCount()) automation::RuntimeError::Raise(9, "Controls");
  return controls_[static_cast<std::size_t>(index)];
}

// Both name and index must match, so a lookup with the default -1 does not find an element added
// with index 0. The first match in the order added wins.
std::shared_ptr<Control> Form::FindControl(std::string_view name, int index) const {
  for (const auto& control : controls_) {
    if (automation::NamesEqual(control->Name(), name) && control->Index() == index) return control;
  }
  return nullptr;
}

void Form::Load() {
  if (loaded_) return;
  // Set before the handler runs, so a Load or Show called from inside onLoad does not raise the
  // event twice.
  loaded_ = true;
  if (onLoad) onLoad();
}

void Form::Show() {
  Load();
  if (!loaded_) return;  // the Load event unloaded it
  visible_ = true;
  if (!view_) {
    // Without a view factory the form still counts as visible, only with no window.
    if (ViewFactory* views = Services::Views()) view_ = views->CreateView(*this);
    // Each new view raises Resize once, so showing again after Hide raises it too. The handler may
    // hide the form, hence the fresh test of view_ below.
    if (view_ && onResize) onResize();
  }
  if (view_) view_->GeometryChanged();
}

// Destroys the window but leaves the form loaded, so the next Show makes a new view without
// running Load again.
void Form::Hide() {
  visible_ = false;
  view_.reset();
}

// The controls stay in place, so the form can be loaded again. loaded_ is cleared before the
// handler, which makes an Unload called from within it return at once.
void Form::Unload() {
  if (!loaded_) return;
  for (auto& control : controls_) {
    if (auto* timer = dynamic_cast<Timer*>(control.get())) timer->Enabled(false);
  }
  visible_ = false;
  view_.reset();
  loaded_ = false;
  if (onUnload) onUnload();
}

// Names are not checked for duplicates; CallByRef searches from the front, so the routine
// registered first answers.
void Form::RegisterRoutine(std::string name, Routine routine) {
  routines_.emplace_back(std::move(name), std::move(routine));
}

bool Form::HasRoutine(std::string_view name) const {
  return std::any_of(routines_.begin(), routines_.end(),
                     [&](const auto& entry) { return automation::NamesEqual(entry.first, name); });
}

// Registered routines come before the object's own members, so a routine with a member's name
// hides it. The span is passed straight on, letting a routine write back to its arguments.
Variant Form::CallByRef(std::string_view name, std::span<Variant> arguments) {
  for (auto& [routineName, routine] : routines_) {
    if (automation::NamesEqual(routineName, name)) return routine(arguments);
  }
  return Object::CallByRef(name, arguments);
}

void Form::Invalidate() {
  if (view_) view_->Invalidate();
}

void Form::Invalidate(int x, int y, int width, int height) {
  if (view_) view_->InvalidateRect(x, y, width, height);
}

void Form::ViewPlaced(double left, double top) {
  if (SamePixel(left, left_) && SamePixel(top, top_)) {
    placeKnown_ = true;
    desktopPlace_.reset();
  } else {
    placeKnown_ = false;
    // left_ and top_ keep the place asked for; the desktop's choice is stored apart so that
    // ViewMoved can recognise a repeat of it.
    desktopPlace_.emplace(left, top);
  }
}

void Form::ViewPlaceUnknown() {
  placeKnown_ = false;
  desktopPlace_.reset();
}

// Writes the fields directly rather than through Move, since the window is already there and need
// not be told.
void Form::ViewMoved(double left, double top) {
  if (desktopPlace_ && SamePixel(left, desktopPlace_->first) && SamePixel(top, desktopPlace_->second)) return;
  left_ = left;
  top_ = top;
  placeKnown_ = true;
  desktopPlace_.reset();
}

std::vector<VisualControl*> Form::AccessibleControls() const {
  struct Placed {
    VisualControl* control;
    int x, y, width, height;
  };
  std::vector<Placed> placed;
  const int clientWidth = ClientPixelWidth(), clientHeight = ClientPixelHeight();
  for (const auto& each : controls_) {
    auto* control = dynamic_cast<VisualControl*>(each.get());
    if (!control || control->Role() == AccessibleRole::None || !control->Shown()) continue;
    Placed p{control, 0, 0, 0, 0};
    control->ClientRect(p.x, p.y, p.width, p.height);
    // A control that only touches an edge is outside: x -50 with width 50 ends at 0 and is
    // skipped.
    if (p.width <= 0 || p.height <= 0 || p.x >= clientWidth || p.y >= clientHeight || p.x + p.width <= 0 ||
        p.y + p.height <= 0) {
      continue;
    }
    placed.push_back(p);
  }
  // Rows: a control whose top lies above the middle of a row's first control
  // belongs to that row, so captions a pixel or two apart read as one line.
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.y < b.y; });
  std::vector<VisualControl*> order;
  order.reserve(placed.size());
  for (auto row = placed.begin(); row != placed.end();) {
    // With a first control at y 10 and height 20 the middle is 20: a control at y 19 joins the
    // row, one at y 20 starts the next.
    const int middle = row->y + row->height / 2;
    auto end = std::find_if(row, placed.end(), [middle](const Placed& p) { return p.y >= middle; });
    // A height of 1 puts the middle on the control's own top, so the search stops at the row
    // itself; stepping on keeps the loop moving.
    if (end == row) ++end;
    std::stable_sort(row, end, [](const Placed& a, const Placed& b) { return a.x < b.x; });
    for (auto it = row; it != end; ++it) order.push_back(it->control);
    row = end;
  }
  return order;
}

// A button held by a picture box has another Surface as its holder and is refused.
bool Form::CanTakeFocus(const CommandButton& button) const {
  return button.Visible() && button.Enabled() && &button.Holder() == static_cast<const Surface*>(this);
}

// focused_ is not cleared when its button is hidden or disabled, so the focus returns to that
// button once it can take it again.
CommandButton* Form::FocusedButton() const {
  if (focused_ && CanTakeFocus(*focused_)) return focused_;
  for (const auto& each : controls_) {
    auto* button = dynamic_cast<CommandButton*>(each.get());
    if (button && CanTakeFocus(*button)) return button;
  }
  return nullptr;
}

void Form::FocusButton(CommandButton* button) {
  // Compares the effective focus, not the stored pointer: choosing the button that already had it
  // by default changes nothing.
  CommandButton* before = FocusedButton();
  focused_ = button;
  CommandButton* now = FocusedButton();
  if (now == before) return;
  if (FocusMarked()) {
    if (before) before->Refresh();
    if (now) now->Refresh();
  }
  NotifyAccessible(now, AccessibleChange::Focus);
}

void Form::ShowFocusCues() {
  if (focusCues_) return;
  focusCues_ = true;
  if (CommandButton* button = FocusedButton(); button && active_) button->Refresh();
}

// The button is redrawn both ways, as its focus rectangle appears or goes with the active state.
void Form::Active(bool on) {
  if (active_ == on) return;
  active_ = on;
  CommandButton* button = FocusedButton();
  if (button && focusCues_) button->Refresh();
  // The window coming to the front brings the focus with it.
  if (button && on) NotifyAccessible(button, AccessibleChange::Focus);
}

automation::InterfaceInfo Form::FormInterface(std::string className) {
  automation::InterfaceBuilder<Form> b;
  b.Names(className, className);
  auto single = [](double value) { return Variant(static_cast<float>(value)); };
  b.Get("Name", VariantType::String, [](Form& f) { return Variant(f.Name()); })
      .Property("Caption", VariantType::String, [](Form& f) { return Variant(f.Caption()); },
                [](Form& f, const Variant& v) { f.Caption(v.ToString()); })
      .Property("Tag", VariantType::String, [](Form& f) { return Variant(f.Tag()); },
                [](Form& f, const Variant& v) { f.Tag(v.ToString()); })
      .Property("Left", VariantType::Single, [single](Form& f) { return single(f.Left()); },
                [](Form& f, const Variant& v) { f.Left(v.ToDouble()); })
      .Property("Top", VariantType::Single, [single](Form& f) { return single(f.Top()); },
                [](Form& f, const Variant& v) { f.Top(v.ToDouble()); })
      .Property("Width", VariantType::Single, [single](Form& f) { return single(f.Width()); },
                [](Form& f, const Variant& v) { f.Width(v.ToDouble()); })
      .Property("Height", VariantType::Single, [single](Form& f) { return single(f.Height()); },
                [](Form& f, const Variant& v) { f.Height(v.ToDouble()); })
      .Get("Visible", VariantType::Boolean, [](Form& f) { return Variant(f.Visible()); })
      .Get("BorderStyle", VariantType::Integer, [](Form& f) { return Variant(f.BorderStyle()); })
      .Method("Move",
              {{"Left", VariantType::Single},
               {"Top", VariantType::Single, true},
               {"Width", VariantType::Single, true},
               {"Height", VariantType::Single, true}},
              [](Form& f, std::span<Variant> a) {
                // An optional argument may be cut off at the end or passed as missing; either way
                // the current value stands. Move 300, , 4500 sets Left and Width and keeps Top and
                // Height.
                auto given = [&](std::size_t i) { return i < a.size() && !a[i].IsMissing(); };
                f.Move(a[0].ToDouble(), given(1) ? a[1].ToDouble() : f.Top(), given(2) ? a[2].ToDouble() : f.Width(),
                       given(3) ? a[3].ToDouble() : f.Height());
                return Variant();
              })
      .Method("Show", {}, [](Form& f, std::span<Variant>) { f.Show(); return Variant(); })
      .Method("Hide", {}, [](Form& f, std::span<Variant>) { f.Hide(); return Variant(); });
  AddSurfaceMembers<Form>(b);
  return b.Build();
}

const automation::InterfaceInfo& Form::Interface() const {
  static const automation::InterfaceInfo info = FormInterface("Form");
  return info;
}

}  // namespace platform
