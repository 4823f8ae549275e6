// The published interface of CElectronicDisplay, one line per member in slot order.
#include "automation/ClassRegistry.h"
#include "automation/InterfaceBuilder.h"
#include "msgdisplay/CElectronicDisplay.h"
#include "msgdisplay/CElectronicDisplayState.h"

namespace msgdisplay {

using automation::Parameter;
using automation::Variant;
using automation::VariantType;

// Builds the table through which automation callers reach a display: each entry ties a published
// name and id to a small lambda that turns Variants into C++ arguments, calls the display and
// wraps what comes back. The lambdas go through the display's own public methods, so a call by
// name behaves like a direct one, except that NotifyWhenFinished works on the state itself.
// Register hands this same table, with a factory, to the class registry, and InterfaceTable
// returns it under its earlier name.
const automation::InterfaceInfo& CElectronicDisplay::TypeInfo() {
  using D = CElectronicDisplay;
  // Built on the first call and kept until the program ends, so a reference handed out by
  // Interface() stays valid and every caller gets the same object. The language makes this first
  // initialisation safe when threads race to it.
  static const automation::InterfaceInfo info = [] {
    // The parameter type keeps the value at 16 bits when the Variant is made, in line with the
    // Integer type these properties declare.
    const auto integer = [](std::int16_t value) { return Variant(value); };
    // Colours are published as a signed Long, so the value is cast here and toColour casts it back
    // on the way in; the default white 0x00FFFFFF goes out as 16777215.
    const auto colour = [](platform::Colour value) { return Variant(static_cast<std::int32_t>(value)); };
    const auto toColour = [](const Variant& v) { return static_cast<platform::Colour>(v.ToLong()); };
    automation::InterfaceBuilder<D> b;
    // Clients bind to these names and identifiers, so changing one cuts off programs already built
    // against it.
    b.Names("_CElectronicDisplay", "CElectronicDisplay", "{C78B5FDD-0909-11D0-A1DE-444553540000}",
            "{C78B5FDE-0909-11D0-A1DE-444553540000}", "Dorvel Electronic Message Display");
    // Each method handler has to return a Variant, so those without a result return a default-made
    // one. Caption's Let and Get carry the same id because they are two halves of one property.
    b.Method("Shutdown", {}, [](D& d, std::span<Variant>) { d.Shutdown(); return Variant(); }, 0x6003001C,
             "Terminates an Electronic Message Display object after performing all the necessary clean-up routines.")
        .Let("Caption", VariantType::String, [](D& d, const Variant& v) { d.Caption(v.ToString()); }, 0x68030020,
             "Sets or returns a string value that determines the information displayed by the Electronic Display "
             "control.")
        .Get("Caption", VariantType::String, [](D& d) { return Variant(d.Caption()); }, 0x68030020,
             "Sets or returns a string value that determines the information displayed by the Electronic Display "
             "control.")
        .SetRef("Container",
                [](D& d, const Variant& v) { d.Container(v.IsObject() ? v.ToObject() : nullptr); }, 0x68030028,
                "Sets the PictureBox control that is being used for the Electronic Display control.")
        .Method("Cls", {Parameter{"vContainer", VariantType::Empty, true}},
                [](D& d, std::span<Variant> a) {
                  // Indexing an empty span is undefined, so the test comes first; Missing is also
                  // the C++ default, and makes Cls clear the container.
                  d.Cls(a.empty() ? Variant::Missing() : a[0]);
                  return Variant();
                },
                0x6003002C, "Clears the contents of the Electronic Message Display.")
        .Property("ForeColor", VariantType::Long, [colour](D& d) { return colour(d.ForeColor()); },
                  [toColour](D& d, const Variant& v) { d.ForeColor(toColour(v)); }, 0x68030030,
                  "Sets or returns a value that determines the color of the message text characters.")
        .Method("SelectForeColor", {}, [](D& d, std::span<Variant>) { d.SelectForeColor(); return Variant(); },
                0x60030038,
                "Opens up a common dialog color selection window and allows you to select a color for the message "
                "text.")
        .Property("BackColor", VariantType::Long, [colour](D& d) { return colour(d.BackColor()); },
                  [toColour](D& d, const Variant& v) { d.BackColor(toColour(v)); }, 0x6803003C,
                  "Sets or returns the background color of the Electronic Display.")
        .Method("SelectBackColor", {}, [](D& d, std::span<Variant>) { d.SelectBackColor(); return Variant(); },
                0x60030044,
                "Opens up a common dialog color selection window and allows you to select a color for the "
                "background of the message.")
        .Method("NotifyDisplayFinishedEvent", {},
                [](D& d, std::span<Variant>) { d.NotifyDisplayFinishedEvent(); return Variant(); }, 0x60030048)
        .Property("Interval", VariantType::Integer, [integer](D& d) { return integer(d.Interval()); },
                  [](D& d, const Variant& v) { d.Interval(v.ToInteger()); }, 0x6803004C,
                  "Sets or returns a value that determines the number of milliseconds between control updates when "
                  "using special effects.")
        .Property("ScrollAmount", VariantType::Integer, [integer](D& d) { return integer(d.ScrollAmount()); },
                  [](D& d, const Variant& v) { d.ScrollAmount(v.ToInteger()); }, 0x68030054,
                  "Sets or returns a value specifying the amount the letters move when scrolling.")
        // A Boolean arrives as -1 or 0; any other number is kept as it is and arms nothing.
        .Property("NotifyWhenFinished", VariantType::Boolean,
                  [](D& d) { return Variant(d.state_->bNotify != 0); },
                  [](D& d, const Variant& v) {
                    // Bypasses the bool setter, which would fold every non-zero number into true.
                    // A Boolean true is stored as -1 and arms the notice; an Integer 1 is stored
                    // as 1, so the getter reports true although the notice stays off.
                    d.state_->bNotify = v.Type() == VariantType::Boolean ? automation::AsBoolean(v.ToBool())
                                                                        : v.ToInteger();
                  },
                  0x6803005C,
                  "Sets or returns a value that specifies whether or not the callback mechanism is switched on.")
        .Method("Pause", {Parameter{"vInterval", VariantType::Empty, true}},
                [](D& d, std::span<Variant> a) {
                  // An omitted argument must arrive as Missing and not as 0, because Pause takes a
                  // missing value as a stop until Restart and a number as seconds.
                  d.Pause(a.empty() ? Variant::Missing() : a[0]);
                  return Variant();
                },
                0x60030064, "Suspends the scrolling of the message.")
        .Method("Restart", {}, [](D& d, std::span<Variant>) { d.Restart(); return Variant(); }, 0x60030068,
                "Restarts the message scrolling after it has been suspended with the Pause method.")
        .Property("ShowGrid", VariantType::Boolean, [](D& d) { return Variant(d.ShowGrid()); },
                  [](D& d, const Variant& v) { d.ShowGrid(v.ToBool()); }, 0x6803006C,
                  "Sets or returns a value that determines whether unlit cells of the letters are displayed.")
        .Property("Effect", VariantType::Integer, [integer](D& d) { return integer(d.Effect()); },
                  [](D& d, const Variant& v) { d.Effect(v.ToInteger()); }, 0x68030074,
                  "Specifies the special effect used to display or erase the message in the Electronic Display "
                  "control.")
        .Method("Animate", {Parameter{"nCount", VariantType::Integer, false, true}},
                [](D& d, std::span<Variant> a) {
                  // Animate takes a reference, so it needs a named 16-bit variable. The copy is
                  // not written back to a[0], which loses nothing because Animate leaves the count
                  // unchanged.
                  std::int16_t count = a[0].ToInteger();
                  // The effects that move the message in prepare their work picture only at step
                  // 1, so a caller stepping one by hand has to start there.
                  d.Animate(count);
                  return Variant();
                },
                0x6003007C)
        .Property("NotifyDelay", VariantType::Integer, [integer](D& d) { return integer(d.NotifyDelay()); },
                  [](D& d, const Variant& v) { d.NotifyDelay(v.ToInteger()); }, 0x68030080,
                  "Sets or returns a value specifying the number of seconds to wait before issuing a callback after "
                  "a special effect has finished.")
        .Property("FlashCount", VariantType::Integer, [integer](D& d) { return integer(d.FlashCount()); },
                  [](D& d, const Variant& v) { d.FlashCount(v.ToInteger()); }, 0x68030088,
                  "Sets or returns a value that determines the number of times a message will flash when using the "
                  "flashing message special effect.");
    return b.Build();
  }();
  return info;
}

// Forwards instead of building a table of its own, so both names give the same object.
const automation::InterfaceInfo& CElectronicDisplay::InterfaceTable() { return TypeInfo(); }

// Also builds the table if nothing has asked for it yet, since TypeInfo() is evaluated here.
void CElectronicDisplay::Register() {
  // The factory goes through Create because a running display is held by its hidden form and so
  // must live in a shared pointer.
  automation::ClassRegistry::Instance().Register(TypeInfo(), [] { return Create(); });
}

}  // namespace msgdisplay
