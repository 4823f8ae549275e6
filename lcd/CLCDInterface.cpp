// The published interface of CLCD, one line per member in slot order.
#include "automation/ClassRegistry.h"
#include "automation/InterfaceBuilder.h"
#include "lcd/CLCD.h"

namespace lcd {

using automation::Variant;
using automation::VariantType;
using platform::Colour;

// The table is built once, on the first call, and every later call returns a reference to the same
// object, which lasts until the program ends. Handlers receive the CLCD they act on as an argument
// and keep no object of their own, so one table serves all read-outs.
const automation::InterfaceInfo& CLCD::TypeInfo() {
  static const automation::InterfaceInfo info = [] {
    // Adapts an action that returns nothing to the handler form the Method entries use. The action
    // is captured by value because this local lambda is gone once the table is built, while the
    // handler must still be callable.
    auto none = [](auto action) {
      // The argument span is ignored, which fits the empty parameter list given with each entry
      // wrapped this way.
      return [action](CLCD& lcd, std::span<Variant>) {
        action(lcd);
        // The caller gets an empty Variant, since these methods have no result.
        return Variant();
      };
    };
    // Casts a colour to a signed 32-bit value so that the Variant matches the Long type declared
    // for ForeColor and BackColor; the initial foreground 0x000000FF is read as 255. Their setters
    // cast the Long back to Colour.
    auto colour = [](Colour c) { return Variant(static_cast<std::int32_t>(c)); };
    automation::InterfaceBuilder<CLCD> b;
    b.Names("_CLCD", "CLCD", "{C78B5FDF-0909-11D0-A1DE-444553540000}", "{C78B5FE0-0909-11D0-A1DE-444553540000}");
    // The order of this chain is the slot order, so moving or inserting an entry changes the
    // published layout. The Let and Get of Caption are separate entries and must carry the same
    // id, 0x6803001C, to stay one property. Container and AutoSize have no getter here, so clients
    // can set but not read them. A Container value that is not an object arrives as nullptr rather
    // than raising an error in the handler.
    b.Let("Caption", VariantType::String, [](CLCD& lcd, const Variant& v) { lcd.Caption(v.ToString()); },
          0x6803001C, "Sets or returns a string value that determines the information displayed by the LCD.")
        .Get("Caption", VariantType::String, [](CLCD& lcd) { return Variant(lcd.Caption()); }, 0x6803001C,
             "Sets or returns a string value that determines the information displayed by the LCD.")
        .Method("Redisplay", {}, none([](CLCD& lcd) { lcd.Redisplay(); }), 0x60030024,
                "Redisplays the current LCD window.  Useful when the size of the window changes.")
        .SetRef("Container",
                [](CLCD& lcd, const Variant& v) { lcd.Container(v.IsObject() ? v.ToObject() : nullptr); },
                0x68030028, "Specifies the PictureBox container to be used as the LCD container.")
        .Let("AutoSize", VariantType::Integer, [](CLCD& lcd, const Variant& v) { lcd.AutoSize(v.ToInteger()); },
             0x6803002C,
             "Determines whether the LCD size should be changed to fit the container, the container changed to "
             "fit the LCD or if both sizes should remain as they are.")
        .Method("Cls", {}, none([](CLCD& lcd) { lcd.Cls(); }), 0x60030030, "Clears the LCD window.")
        .Property("ShowUnlitSegments", VariantType::Boolean,
                  [](CLCD& lcd) { return Variant(lcd.ShowUnlitSegments()); },
                  [](CLCD& lcd, const Variant& v) { lcd.ShowUnlitSegments(v.ToBool()); }, 0x68030034,
                  "Sets or returns a value determining whether or not unlit digit segments should be displayed.")
        .Property("Alignment", VariantType::Integer, [](CLCD& lcd) { return Variant(lcd.Alignment()); },
                  [](CLCD& lcd, const Variant& v) { lcd.Alignment(v.ToInteger()); }, 0x6803003C,
                  "Sets or returns the LCD alignment property.  Can be left-justified, right-justified or centered.")
        .Property("BlinkColon", VariantType::Boolean, [](CLCD& lcd) { return Variant(lcd.BlinkColon()); },
                  [](CLCD& lcd, const Variant& v) { lcd.BlinkColon(v.ToBool()); }, 0x68030044,
                  "Sets or returns a value that determines whether or not colons in the display should blink.")
        .Property("FlashDigits", VariantType::Boolean, [](CLCD& lcd) { return Variant(lcd.FlashDigits()); },
                  [](CLCD& lcd, const Variant& v) { lcd.FlashDigits(v.ToBool()); }, 0x6803004C,
                  "Sets or returns a value that determines whether or not the digits in the LCD window should "
                  "flash.")
        .Property("ForeColor", VariantType::Long, [colour](CLCD& lcd) { return colour(lcd.ForeColor()); },
                  [](CLCD& lcd, const Variant& v) { lcd.ForeColor(static_cast<Colour>(v.ToLong())); }, 0x68030054,
                  "Sets or returns a value specifying the color of the digits.")
        .Method("SelectBackColor", {}, none([](CLCD& lcd) { lcd.SelectBackColor(); }), 0x6003005C,
                "Opens up a common dialog color selection window and allows you to select a color for the "
                "background.")
        .Method("SelectForeColor", {}, none([](CLCD& lcd) { lcd.SelectForeColor(); }), 0x60030060,
                "Opens a color selection dialog to allow the user to change the digits color.")
        .Property("BackColor", VariantType::Long, [colour](CLCD& lcd) { return colour(lcd.BackColor()); },
                  [](CLCD& lcd, const Variant& v) { lcd.BackColor(static_cast<Colour>(v.ToLong())); }, 0x68030064,
                  "Sets or returns the background color of the LCD.");
    return b.Build();
  }();
  return info;
}

// Passes the table together with a factory that makes a new CLCD with default settings on each
// call, so objects created through the registry share no instance. Calling this also builds the
// table if nothing has asked for it yet.
void CLCD::Register() {
  automation::ClassRegistry::Instance().Register(TypeInfo(), [] { return std::make_shared<CLCD>(); });
}

}  // namespace lcd
