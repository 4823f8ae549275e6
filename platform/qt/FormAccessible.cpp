/*
 * Presents a form and its controls to Qt's accessibility layer as a small tree, with one object
 * for the form and one child for each control the form offers. Qt reaches the form's object
 * through an installed factory; its constructor ties it to the host, listens to the form and
 * builds the children. Changes then arrive in AccessibleChanged, which has Update rebuild the
 * child list or passes the change to the child concerned. The form can go before its window, so
 * FormGone and WindowGone drop the children and null the pointers, which the queries test before
 * use.
 */
#include "platform/qt/FormAccessible.h"

#include <QGuiApplication>

#include <algorithm>

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/qt/ControlAccessible.h"

namespace platform {

namespace {

QAccessibleInterface* FormHostInterface(const QString&, QObject* object) {
  auto* host = dynamic_cast<AccessibleFormHost*>(object);
  // Qt may ask about objects of other kinds: one that is no form host, or whose form has gone,
  // gets nullptr here.
  Form* form = host ? host->HostedForm() : nullptr;
  if (!form) return nullptr;
  return new FormAccessible(*host, *form);
}

}  // namespace

void FormAccessible::InstallFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(&FormHostInterface);
    return true;
  }();
  (void)installed;
}

FormAccessible::FormAccessible(AccessibleFormHost& host, Form& form)
    : QAccessibleObject(host.HostObject()), host_(&host), form_(&form) {
  host.SetAccessible(this);
  form.Listen(this);
  QAccessible::installActivationObserver(this);
  for (VisualControl* control : form.AccessibleControls()) {
    auto* child = new ControlAccessible(*this, *control);
    // Registering gives the child the unique id by which it is deleted later. QAccessible owns it
    // from then on, and children_ only refers to it.
    QAccessible::registerAccessibleInterface(child);
    children_.push_back(child);
  }
}

FormAccessible::~FormAccessible() {
  QAccessible::removeActivationObserver(this);
  if (host_) host_->SetAccessible(nullptr);
  // Withdraws only this object's own registration: a listener that has since taken its place
  // stays.
  if (form_ && form_->Listener() == this) form_->Listen(nullptr);
  for (ControlAccessible* child : children_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(child));
}

void FormAccessible::WindowGone() {
  // Goes first, so that the children's destroyed events are sent while host_ is still set.
  FormGone();
  host_ = nullptr;
}

void FormAccessible::FormGone() {
  // A form that unloads before its window is destroyed brings a second call through WindowGone,
  // which finds nothing left to do.
  if (!form_) return;
  Clear();
  if (form_->Listener() == this) form_->Listen(nullptr);
  form_ = nullptr;
}

QString FormAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Name && form_) return QString::fromStdString(form_->Caption());
  return {};
}

// A message box is heard as an alert: its title, then what it says.
QAccessible::Role FormAccessible::role() const {
  return form_ && form_->Alert() ? QAccessible::AlertMessage : QAccessible::Window;
}

QAccessible::State FormAccessible::state() const {
  QAccessible::State state = host_ ? host_->HostState() : QAccessible::State();
  state.modal = form_ && form_->Modal();
  return state;
}

QRect FormAccessible::rect() const {
  if (!host_ || !form_) return {};
  // The size is in form pixels, which the host turns into screen points. At a device pixel ratio
  // of 1.5 FormWindow draws 2 x 2 squares, 0.75 form pixels to a point, so a form 300 wide covers
  // 400 points.
  return host_->ScreenRect(0, 0, form_->ClientPixelWidth(), form_->ClientPixelHeight());
}

QWindow* FormAccessible::window() const { return host_ ? host_->HostWindow() : nullptr; }

QAccessibleInterface* FormAccessible::parent() const { return QAccessible::queryAccessibleInterface(qApp); }

QAccessibleInterface* FormAccessible::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int FormAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const auto at = std::find(children_.begin(), children_.end(), child);
  return at == children_.end() ? -1 : static_cast<int>(at - children_.begin());
}

QAccessibleInterface* FormAccessible::childAt(int x, int y) const {
  // Drawn last, shown on top: windowed controls cover windowless ones.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if ((*it)->rect().contains(x, y)) return *it;
  }
  return nullptr;
}

QAccessibleInterface* FormAccessible::focusChild() const {
  if (!form_ || !form_->Active()) return nullptr;
  return Find(form_->FocusedButton());
}

ControlAccessible* FormAccessible::Find(const VisualControl* control) const {
  if (!control) return nullptr;
  const auto at = std::find_if(children_.begin(), children_.end(),
                               [control](const ControlAccessible* child) { return &child->Control() == control; });
  return at == children_.end() ? nullptr : *at;
}

void FormAccessible::AccessibleChanged(const VisualControl* control, AccessibleChange change) {
  if (!form_ || !host_) return;
  // Qt drops every event while no assistive technology listens, after the
  // event is built and its object looked up: the monitor's refresh would pay
  // that for each figure. The children are still kept to the form's controls,
  // and their texts caught up once accessibility comes on.
  if (change != AccessibleChange::Controls && !QAccessible::isActive()) return;
  // A null control means the form itself; of its changes only the control list and the name are
  // acted on.
  if (control == nullptr) {
    if (change == AccessibleChange::Controls) {
      Update();
    } else if (change == AccessibleChange::Name) {
      QAccessibleEvent event(host_->HostObject(), QAccessible::NameChanged);
      QAccessible::updateAccessibility(&event);
    }
    return;
  }
  if (ControlAccessible* child = Find(control)) {
    // The focused button can change while the form is inactive. focusChild answers nullptr then,
    // so no focus event is sent either.
    if (change == AccessibleChange::Focus && !form_->Active()) return;
    child->Changed(change);
  }
}

void FormAccessible::accessibilityActiveChanged(bool active) {
  if (!active) return;
  for (ControlAccessible* child : children_) child->CatchUp();
}

// With children A, B, C and wanted A, C, D: B is gone, kept is A, C, made is D and next is A, C,
// D. A and C keep their objects, so clients holding them are not cut off.
void FormAccessible::Update() {
  const std::vector<VisualControl*> wanted = form_->AccessibleControls();
  const auto keeps = [&wanted](const ControlAccessible* child) {
    // A child is made for one role. If its control now has another, the old object goes and a new
    // one is made for the same control.
    return std::find(wanted.begin(), wanted.end(), &child->Control()) != wanted.end() &&
           child->Control().Role() == child->MadeAs();
  };
  // Those that go are told while they are still children, so their place is known.
  std::vector<ControlAccessible*> gone;
  for (ControlAccessible* child : children_) {
    if (keeps(child)) continue;
    QAccessibleEvent event(child, QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&event);
    gone.push_back(child);
  }
  std::vector<ControlAccessible*> kept;
  for (ControlAccessible* child : children_) {
    if (std::find(gone.begin(), gone.end(), child) == gone.end()) kept.push_back(child);
  }
  for (ControlAccessible* child : gone) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(child));

  std::vector<ControlAccessible*> next;
  std::vector<ControlAccessible*> made;
  next.reserve(wanted.size());
  for (VisualControl* control : wanted) {
    const auto at = std::find_if(kept.begin(), kept.end(),
                                 [control](const ControlAccessible* child) { return &child->Control() == control; });
    if (at != kept.end()) {
      next.push_back(*at);
      continue;
    }
    auto* child = new ControlAccessible(*this, *control);
    QAccessible::registerAccessibleInterface(child);
    next.push_back(child);
    made.push_back(child);
  }
  // With nothing made or gone, kept equals the old list, so a difference can only be one of order:
  // A, B against B, A.
  const bool reordered = made.empty() && gone.empty() && next != kept;
  // The new list is in place before the created events go out, so a client that answers one by
  // asking for the child's index finds it.
  children_ = std::move(next);
  for (ControlAccessible* child : made) {
    QAccessibleEvent event(child, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&event);
  }
  // The same children in a new order (a control moved past another).
  if (reordered) {
    QAccessibleEvent event(host_->HostObject(), QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
  }
}

void FormAccessible::Clear() {
  for (ControlAccessible* child : children_) {
    QAccessibleEvent event(child, QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&event);
  }
  std::vector<ControlAccessible*> gone;
  // The events above need the children still in the list; the swap then empties it before the
  // deletions, so no query can reach a deleted child.
  gone.swap(children_);
  for (ControlAccessible* child : gone) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(child));
}

}  // namespace platform
