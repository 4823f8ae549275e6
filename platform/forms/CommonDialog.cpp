/*
 * Shows the colour and font dialogs through the Dialogs service and keeps the answers as
 * properties. Both read the same Flags, in which 0x2 means one thing for colours and another for
 * fonts, so flags must be set afresh when switching between them.
 */
#include "platform/forms/CommonDialog.h"

#include "automation/AutomationError.h"
#include "platform/forms/FontMembers.h"
#include "platform/forms/Services.h"

namespace platform {

using automation::Variant;
using automation::VariantType;

namespace {
constexpr std::int32_t kCancelSelected = 32755;
[[noreturn]] void RaiseCancel() {
  throw automation::AutomationError(kCancelSelected, "CommonDialog", "Cancel was selected.");
}
}  // namespace

CommonDialog::CommonDialog(Form& form, Surface& holder, std::string name, int index)
    : Control(form, holder, std::move(name), index),
      FontHolder(Font{"", 0.0, false, false, false, false}, SizeRule::Any) {}

void CommonDialog::ShowColor() {
  // The service works on a copy that starts as the current colour, so a cancelled dialog cannot
  // alter colour_.
  Colour answer = colour_;
  if (Services::Dialogs().ChooseColour(title_, flags_, answer)) {
    colour_ = answer;
  } else if (cancelError_) {
    RaiseCancel();
  }
}

// Flags and Color are overwritten for good, not restored afterwards. If CancelError is set, a
// cancel throws from here instead of returning, with Color already equal to start.
Colour CommonDialog::PickColour(Colour start) {
  Flags(DialogFlags::kRgbInit);
  Color(start);
  ShowColor();
  return Color();
}

void CommonDialog::ShowFont() {
  // Font and colour travel together as a copy and are stored only once the user accepts.
  FontChoice choice{GetFont(), colour_};
  if (Services::Dialogs().ChooseFont(title_, flags_, choice)) {
    SetFont(choice.font);
    // The chosen colour counts only if the effects flag was set: with flags 0x100 it replaces
    // Color, with 0 it is dropped and just the font changes.
    if (flags_ & DialogFlags::kEffects) colour_ = choice.colour;
  } else if (cancelError_) {
    RaiseCancel();
  }
}

// Built on the first call and shared by all dialogs. PickColour is not offered to automation
// callers, who set Flags and Color and then call ShowColor.
const automation::InterfaceInfo& CommonDialog::Interface() const {
  static const automation::InterfaceInfo info = [] {
    automation::InterfaceBuilder<CommonDialog> b;
    b.Names("CommonDialog", "CommonDialog");
    AddControlMembers(b);
    b.Property("Flags", VariantType::Long, [](CommonDialog& d) { return Variant(d.Flags()); },
               [](CommonDialog& d, const Variant& v) { d.Flags(v.ToLong()); })
        .Property("Color", VariantType::Long,
                  [](CommonDialog& d) { return Variant(static_cast<std::int32_t>(d.Color())); },
                  [](CommonDialog& d, const Variant& v) { d.Color(static_cast<Colour>(v.ToLong())); })
        .Property("DialogTitle", VariantType::String, [](CommonDialog& d) { return Variant(d.DialogTitle()); },
                  [](CommonDialog& d, const Variant& v) { d.DialogTitle(v.ToString()); })
        .Property("CancelError", VariantType::Boolean, [](CommonDialog& d) { return Variant(d.CancelError()); },
                  [](CommonDialog& d, const Variant& v) { d.CancelError(v.ToBool()); })
        .Method("ShowColor", {}, [](CommonDialog& d, std::span<Variant>) { d.ShowColor(); return Variant(); })
        .Method("ShowFont", {}, [](CommonDialog& d, std::span<Variant>) { d.ShowFont(); return Variant(); });
    AddFontMembers(b);
    return b.Build();
  }();
  return info;
}

}  // namespace platform
