/*
 * Answers the toolkit's accessibility queries for one control by reading the control and its form
 * at the time of the call, and turns the control's changes into accessibility events. The role
 * taken at construction steers the answers: the texts, the state and which of the action, value
 * and text interfaces is handed out. Changed sends the events, with toldText_ carrying the last
 * told text from one text change to the next. A press is queued on the form's host instead of
 * running inside the call.
 */
#include "platform/qt/ControlAccessible.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>
#include <utility>

#include "automation/AutomationError.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/forms/Services.h"
#include "platform/qt/FormAccessible.h"

namespace platform {

namespace {

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// The text shown at construction counts as already told, so the first text event has an old text
// to give.
ControlAccessible::ControlAccessible(FormAccessible& form, VisualControl& control)
    : form_(form), control_(control), madeAs_(control.Role()), toldText_(FromUtf8(control.ShownText())) {}

QWindow* ControlAccessible::window() const { return form_.window(); }

QAccessibleInterface* ControlAccessible::parent() const { return &form_; }

QAccessible::Role ControlAccessible::role() const {
  switch (madeAs_) {
    // Both are labels to the desktop's bus: the toolkit has one role for them.
    case AccessibleRole::Label:
    case AccessibleRole::StaticText: return QAccessible::StaticText;
    case AccessibleRole::Graphic: return QAccessible::Graphic;
    case AccessibleRole::ProgressBar: return QAccessible::ProgressBar;
    case AccessibleRole::PushButton: return QAccessible::Button;
    case AccessibleRole::None: break;
  }
  return QAccessible::NoRole;
}

QString ControlAccessible::text(QAccessible::Text t) const {
  switch (t) {
    case QAccessible::Name: return FromUtf8(control_.SpokenName());
    case QAccessible::Description: {
      const std::string& status = control_.ShownStatus();
      const std::string& description = control_.AccessibleDescription();
      // With either one empty the sum is just the other; the separator goes in only between two
      // texts, so "Volume" and "Muted" give "Volume. Muted".
      if (status.empty() || description.empty()) return FromUtf8(description + status);
      return FromUtf8(description + ". " + status);
    }
    case QAccessible::Value:
      if (madeAs_ == AccessibleRole::ProgressBar) return QStringLiteral("%1%").arg(control_.ShownValue());
      if (madeAs_ == AccessibleRole::StaticText) return ShownText();
      return {};
    case QAccessible::Accelerator:
      if (madeAs_ == AccessibleRole::PushButton) {
        // The cast is unchecked: a control whose Role() is PushButton must be a CommandButton. A
        // zero key falls through to the empty string, which keyBindingsForAction turns into no
        // bindings.
        if (const char key = static_cast<const CommandButton&>(control_).AccessKey()) return QString(QChar(key));
      }
      return {};
    default: return {};
  }
}

QRect ControlAccessible::rect() const {
  int x = 0, y = 0, width = 0, height = 0;
  control_.ClientRect(x, y, width, height);
  AccessibleFormHost* host = form_.Host();
  // Without a host there is no place on the screen to give, so the rectangle is empty.
  return host ? host->ScreenRect(x, y, width, height) : QRect();
}

QAccessible::State ControlAccessible::state() const {
  QAccessible::State state;
  if (madeAs_ == AccessibleRole::PushButton) {
    const auto& button = static_cast<const CommandButton&>(control_);
    Form* form = form_.GetForm();
    state.focusable = true;
    state.disabled = !button.Enabled();
    // The form's focused button counts as focused only while the form itself is active.
    state.focused = form && form->Active() && form->FocusedButton() == &button;
    state.pressed = button.Pressed();
  } else {
    state.readOnly = true;
  }
  return state;
}

// Each cast matters because the result is a void pointer: the interface bases lie at different
// addresses within the object, and the caller converts the pointer straight back to the interface
// it asked for. A plain `this` would point at the wrong base.
void* ControlAccessible::interface_cast(QAccessible::InterfaceType type) {
  switch (madeAs_) {
    case AccessibleRole::PushButton:
      if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
      break;
    case AccessibleRole::ProgressBar:
      if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
      break;
    case AccessibleRole::StaticText:
      if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
      break;
    default: break;
  }
  return nullptr;
}

QStringList ControlAccessible::actionNames() const {
  if (madeAs_ != AccessibleRole::PushButton) return {};
  return {pressAction()};
}

// The press runs once the caller has its answer: a click may unload the
// form, end the program or wait in a message box, none of which should keep
// an assistive technology waiting or pull this object away under it.
void ControlAccessible::doAction(const QString& actionName) {
  if (madeAs_ != AccessibleRole::PushButton || actionName != pressAction()) return;
  // The queued call holds the control weakly and captures nothing of this object, so either may be
  // gone by the time it runs.
  std::weak_ptr<automation::Object> button = control_.weak_from_this();
  AccessibleFormHost* host = form_.Host();
  if (!host) return;
  // The host object is the call's context: if it is destroyed first, Qt drops the press.
  QMetaObject::invokeMethod(
      host->HostObject(),
      [button] {
        const auto held = std::dynamic_pointer_cast<CommandButton>(button.lock());
        // The control can outlive its place on the form, so a button detached since the request is
        // not clicked.
        if (!held || !held->Attached()) return;
        try {
          held->Click();
        } catch (const automation::AutomationError& error) {
          // The error is reported here because an exception must not pass through Qt's event loop.
          Services::Errors().Report(error);
        }
      },
      Qt::QueuedConnection);
}

QStringList ControlAccessible::keyBindingsForAction(const QString& actionName) const {
  const QString key = text(QAccessible::Accelerator);
  if (actionName != pressAction() || key.isEmpty()) return {};
  return {key};
}

QVariant ControlAccessible::currentValue() const { return control_.ShownValue(); }

QString ControlAccessible::ShownText() const { return FromUtf8(control_.ShownText()); }

void ControlAccessible::Changed(AccessibleChange change) {
  switch (change) {
    case AccessibleChange::Name: {
      QAccessibleEvent event(this, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&event);
      break;
    }
    case AccessibleChange::Description: {
      QAccessibleEvent event(this, QAccessible::DescriptionChanged);
      QAccessible::updateAccessibility(&event);
      break;
    }
    case AccessibleChange::Text: {
      const QString now = ShownText();
      // The told text moves on in both branches, though only the text event uses the old one;
      // otherwise a later text event could name a text long replaced.
      const QString before = std::exchange(toldText_, now);
      // A control named from its text has a new name; one named by the
      // program has a new text under the same name.
      if (control_.AccessibleName().empty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
      } else {
        // The whole text is told as replaced from position 0: "10:00" to "10:05" sends both
        // strings entire, not just the last digit.
        QAccessibleTextUpdateEvent event(this, 0, before, now);
        QAccessible::updateAccessibility(&event);
      }
      break;
    }
    case AccessibleChange::Value: {
      QAccessibleValueChangeEvent event(this, control_.ShownValue());
      QAccessible::updateAccessibility(&event);
      break;
    }
    case AccessibleChange::Focus: {
      QAccessibleEvent event(this, QAccessible::Focus);
      QAccessible::updateAccessibility(&event);
      break;
    }
    case AccessibleChange::Controls: break;
  }
}

}  // namespace platform
