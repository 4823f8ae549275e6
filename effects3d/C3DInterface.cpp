// The published interface of C3D, one line per member in slot order.
#include <functional>
#include <span>
#include <string>

#include "automation/ClassRegistry.h"
#include "automation/InterfaceBuilder.h"
#include "effects3d/C3D.h"

namespace effects3d {

using automation::ObjectRef;
using automation::Variant;
using platform::Colour;

namespace {

using automation::Parameter;
using automation::VariantType;

// An optional argument a caller left off travels as missing.
Variant ArgumentOrMissing(std::span<Variant> arguments, std::size_t index) {
  // The span can be shorter than the parameter list, so the index is tested before it is read. A
  // Caption call with a control and a font switch has size 2: index 1 is read, while 2 and 3 give
  // Missing.
  return index < arguments.size() ? arguments[index] : Variant::Missing();
}

// System colours such as kHighlight (0x80000014) have the top bit set, so as a signed 32-bit Long
// they turn negative, here -2147483628. The bits are unchanged, which lets ColourOf undo the cast.
Variant AsLong(Colour colour) { return Variant(static_cast<std::int32_t>(colour)); }
Colour ColourOf(const Variant& value) { return static_cast<Colour>(value.ToLong()); }

// The low digits rise by 4 for a method and by 8 for a property, which takes two entries in the
// table: Frame at 3C is followed by Style at 40 and FontName at 48. Automation clients may keep
// these numbers from when they were built, so renumbering a member breaks them.
constexpr automation::DispId kPercentMeter = 0x6003001C;
constexpr automation::DispId kPanel = 0x60030020;
constexpr automation::DispId kBorder = 0x60030024;
constexpr automation::DispId kStatusBar = 0x60030028;
constexpr automation::DispId kDropShadow = 0x6003002C;
constexpr automation::DispId kFormBorder = 0x60030030;
constexpr automation::DispId kLine3D = 0x60030034;
constexpr automation::DispId kCaption = 0x60030038;
constexpr automation::DispId kFrame = 0x6003003C;
// Properties carry the prefix 6803 where methods have 6003, but the count in the low digits runs
// on across both.
constexpr automation::DispId kStyle = 0x68030040;
constexpr automation::DispId kFontName = 0x68030048;
constexpr automation::DispId kFontSize = 0x68030050;
constexpr automation::DispId kFontBold = 0x68030058;
constexpr automation::DispId kFontUnderline = 0x68030060;
constexpr automation::DispId kFontItalic = 0x68030068;
constexpr automation::DispId kFontStrikethru = 0x68030070;
constexpr automation::DispId kForeColor = 0x68030078;
constexpr automation::DispId kShadow = 0x68030080;
constexpr automation::DispId kDepth = 0x68030088;
constexpr automation::DispId kWidth = 0x68030090;
constexpr automation::DispId kAlignment = 0x68030098;
constexpr automation::DispId kOffset = 0x680300A0;
constexpr automation::DispId kFillColor = 0x680300A8;
constexpr automation::DispId kShowPercent = 0x680300B0;
constexpr automation::DispId kSolidMeter = 0x680300B8;
constexpr automation::DispId kContainer = 0x680300C0;
// Methods again, so the prefix returns to 6003; the count goes on 8 after Container.
constexpr automation::DispId kSelectForeColor = 0x600300C8;
constexpr automation::DispId kSelectFillColor = 0x600300CC;
constexpr automation::DispId kSelectFont = 0x600300D0;

// Adds the members to one builder in table order. Each entry pairs a name, its parameters and an
// identifier with a function that converts the Variants and calls the C3D member, so a change to a
// member's signature must be made in both the parameter list and the function.
automation::InterfaceInfo BuildInterface() {
  automation::InterfaceBuilder<C3D> b;
  b.Names("_C3D", "C3D", "{C78B5FE1-0909-11D0-A1DE-444553540000}", "{C78B5FE2-0909-11D0-A1DE-444553540000}");
  // Shared by the methods that take a control first. FormBorder describes its own parameter
  // because its name there is oForm.
  const Parameter control{"oControl", VariantType::Object};
  b.Method("PercentMeter", {control, {"nPercent", VariantType::Integer}},
           [](C3D& c, std::span<Variant> a) {
             // Required arguments are indexed without a size test, so the function relies on being
             // called with at least as many as the list requires. Only optional ones go through
             // ArgumentOrMissing.
             c.PercentMeter(a[0].ToObject(), a[1].ToInteger());
             return Variant();
           },
           kPercentMeter, "Converts a Label control to a 3D percentage meter.")
      .Method("Panel", {control},
              [](C3D& c, std::span<Variant> a) {
                c.Panel(a[0].ToObject());
                return Variant();
              },
              kPanel, "Draws a 3D panel in place of another control.")
      .Method("Border", {control},
              [](C3D& c, std::span<Variant> a) {
                c.Border(a[0].ToObject());
                return Variant();
              },
              kBorder, "Draws a border around a control.")
      .Method("StatusBar", {control, {"sStatus", VariantType::String}},
              [](C3D& c, std::span<Variant> a) {
                c.StatusBar(a[0].ToObject(), a[1].ToString());
                return Variant();
              },
              kStatusBar, "Displays a message in a status bar.")
      .Method("DropShadow", {control},
              [](C3D& c, std::span<Variant> a) {
                c.DropShadow(a[0].ToObject());
                return Variant();
              },
              kDropShadow, "Draws a drop-shadow behind a control.")
      .Method("FormBorder", {{"oForm", VariantType::Object}},
              [](C3D& c, std::span<Variant> a) {
                c.FormBorder(a[0].ToObject());
                return Variant();
              },
              kFormBorder, "Draws a border around a form.")
      .Method("Line3D", {control},
              [](C3D& c, std::span<Variant> a) {
                c.Line3D(a[0].ToObject());
                return Variant();
              },
              kLine3D, "Redraws a Line control to give it a 3D look.")
      .Method("Caption",
              {control,
               {"vFontSwitch", VariantType::Empty, true},
               {"vXOffset", VariantType::Empty, true},
               {"vYOffset", VariantType::Empty, true}},
              [](C3D& c, std::span<Variant> a) {
                // The three optional values are handed on as Variants, unconverted, so a missing
                // one stays distinct from a given 0.
                c.Caption(a[0].ToObject(), ArgumentOrMissing(a, 1), ArgumentOrMissing(a, 2), ArgumentOrMissing(a, 3));
                return Variant();
              },
              kCaption, "Redraws the text in a Label control to give it a variety of 3D effects.")
      .Method("Frame", {control, {"sText", VariantType::String}, {"bStyle", VariantType::Empty, true}},
              [](C3D& c, std::span<Variant> a) {
                // sText is the caller's variable: it holds the shortened caption
                // afterwards, also when the painting stops on an error.
                std::string text = a[1].ToString();
                // The conversion to text stands outside the try: if it fails there is no caption
                // to hand back, and the argument keeps its value.
                try {
                  // Frame takes the text by reference and drops characters from its end until it
                  // is at most the control's width less 10 pixels: a control 60 wide leaves room
                  // for 50.
                  c.Frame(a[0].ToObject(), text, ArgumentOrMissing(a, 2));
                } catch (...) {
                  // The write must come before the rethrow, since nothing after it runs. If the
                  // first argument fails to convert, the text goes back uncut.
                  a[1] = Variant(text);
                  throw;
                }
                // Written even when nothing was cut, so an argument passed as a number comes back
                // as text.
                a[1] = Variant(text);
                return Variant();
              },
              kFrame, "Draws a 3D frame around a control.");

  // A property whose let comes before its get; both share one identifier and one help string.
  auto letThenGet = [&b](const char* name, VariantType type, std::function<void(C3D&, const Variant&)> let,
                         std::function<Variant(C3D&)> get, automation::DispId id, const char* help) {
    // The chained calls run left to right, which puts the let ahead of the get in the table. Each
    // function is moved because it is used once, while name, identifier and help go to both
    // entries.
    b.Let(name, type, std::move(let), id, help).Get(name, type, std::move(get), id, help);
  };
  letThenGet("Style", VariantType::Integer, [](C3D& c, const Variant& v) { c.Style(v.ToInteger()); },
             [](C3D& c) { return Variant(c.Style()); }, kStyle,
             "Sets or returns a value representing the type of 3D effect to be used.");
  // State starts with an empty font name; ApplyFont then takes the surface's name and keeps it for
  // later paintings.
  letThenGet("FontName", VariantType::String, [](C3D& c, const Variant& v) { c.FontName(v.ToString()); },
             [](C3D& c) { return Variant(c.FontName()); }, kFontName, "Sets the font name of the text to be displayed.");
  // A size of 0 means none chosen yet: ApplyFont replaces it with the surface's size, as it does
  // an empty name.
  letThenGet("FontSize", VariantType::Integer, [](C3D& c, const Variant& v) { c.FontSize(v.ToInteger()); },
             [](C3D& c) { return Variant(c.FontSize()); }, kFontSize, "Sets the font size of the text to be displayed.");
  letThenGet("FontBold", VariantType::Boolean, [](C3D& c, const Variant& v) { c.FontBold(v.ToBool()); },
             [](C3D& c) { return Variant(c.FontBold()); }, kFontBold,
             "Sets the FontBold attribute of the text to be displayed.");
  letThenGet("FontUnderline", VariantType::Boolean, [](C3D& c, const Variant& v) { c.FontUnderline(v.ToBool()); },
             [](C3D& c) { return Variant(c.FontUnderline()); }, kFontUnderline,
             "Sets the FontUnderline attribute of the text to be displayed.");
  letThenGet("FontItalic", VariantType::Boolean, [](C3D& c, const Variant& v) { c.FontItalic(v.ToBool()); },
             [](C3D& c) { return Variant(c.FontItalic()); }, kFontItalic,
             "Sets the FontItalic attribute of the text to be displayed.");
  letThenGet("FontStrikethru", VariantType::Boolean, [](C3D& c, const Variant& v) { c.FontStrikethru(v.ToBool()); },
             [](C3D& c) { return Variant(c.FontStrikethru()); }, kFontStrikethru,
             "Sets the FontStrikethru attribute of the text to be displayed.");
  // Colours travel as Long, so both directions need a cast: ColourOf on the way in, AsLong on the
  // way out.
  letThenGet("ForeColor", VariantType::Long, [](C3D& c, const Variant& v) { c.ForeColor(ColourOf(v)); },
             [](C3D& c) { return AsLong(c.ForeColor()); }, kForeColor, "Sets or returns the color used to display text.");
  letThenGet("Shadow", VariantType::Integer, [](C3D& c, const Variant& v) { c.Shadow(v.ToInteger()); },
             [](C3D& c) { return Variant(c.Shadow()); }, kShadow,
             "Specifies whether to use light or dark shadows with various 3D effects.");
  letThenGet("Depth", VariantType::Integer, [](C3D& c, const Variant& v) { c.Depth(v.ToInteger()); },
             [](C3D& c) { return Variant(c.Depth()); }, kDepth,
             "Used with Panel and Border methods to specify the depth of the border.");
  letThenGet("Width", VariantType::Integer, [](C3D& c, const Variant& v) { c.Width(v.ToInteger()); },
             [](C3D& c) { return Variant(c.Width()); }, kWidth,
             "Used with Panel and Border methods to specify the width of the border.");
  // Frame lays out a value that is neither right nor centred as left, so an unknown number draws a
  // left caption.
  letThenGet("Alignment", VariantType::Integer, [](C3D& c, const Variant& v) { c.Alignment(v.ToInteger()); },
             [](C3D& c) { return Variant(c.Alignment()); }, kAlignment,
             "Specifies whether the caption of a frame is left-justified, right-justified or centered");
  letThenGet("Offset", VariantType::Integer, [](C3D& c, const Variant& v) { c.Offset(v.ToInteger()); },
             [](C3D& c) { return Variant(c.Offset()); }, kOffset,
             "Sets or returns the distance between a control and its drop-shadow.");
  letThenGet("FillColor", VariantType::Long, [](C3D& c, const Variant& v) { c.FillColor(ColourOf(v)); },
             [](C3D& c) { return AsLong(c.FillColor()); }, kFillColor,
             "The color of the bar used by the PercentMeter method.");
  // When this is off, PercentMeter also skips applying and restoring the font, not just the text.
  letThenGet("ShowPercent", VariantType::Boolean, [](C3D& c, const Variant& v) { c.ShowPercent(v.ToBool()); },
             [](C3D& c) { return Variant(c.ShowPercent()); }, kShowPercent,
             "Specifies whether or not to display the percent numbers in the percentage meter.");
  // For a label 102 wide at 50 percent the bar is 50 pixels. Solid, it is one block; otherwise
  // 12-pixel segments start every 15 pixels, at 1, 16, 31 and 46 from the label's left, and the
  // last may run past the 50.
  letThenGet("SolidMeter", VariantType::Boolean, [](C3D& c, const Variant& v) { c.SolidMeter(v.ToBool()); },
             [](C3D& c) { return Variant(c.SolidMeter()); }, kSolidMeter,
             "Specifies whether or not to draw the percentage meter as a solid bar.");
  // Container is registered apart from letThenGet because it is set by object reference and its
  // get comes first. While it holds an object, SetUpSurface paints there instead of on the
  // control's parent.
  b.Get("Container", VariantType::Object, [](C3D& c) { return Variant(c.Container()); }, kContainer,
           "Sets or returns a control that is used for drawing the 3D effects.")
      .SetRef("Container", [](C3D& c, const Variant& v) { c.Container(v.ToObject()); }, kContainer,
              "Sets or returns a control that is used for drawing the 3D effects.")
      .Method("SelectForeColor", {},
              [](C3D& c, std::span<Variant>) {
                // The caller gets an empty result whatever happened in the dialog.
                c.SelectForeColor();
                return Variant();
              },
              kSelectForeColor,
              "Displays a color selection dialog allowing the user to change the color of text controlled by a "
              "Dorvel 3D object.")
      .Method("SelectFillColor", {},
              [](C3D& c, std::span<Variant>) {
                c.SelectFillColor();
                return Variant();
              },
              kSelectFillColor,
              "Displays a color selection dialog allowing the user to change the color of the percentage meter.")
      .Method("SelectFont", {},
              [](C3D& c, std::span<Variant>) {
                c.SelectFont();
                return Variant();
              },
              kSelectFont,
              "Displays a font selection dialog allowing the user to change the font attributes of text controlled "
              "by a Dorvel 3D object.");
  return b.Build();
}

}  // namespace

const automation::InterfaceInfo& C3D::TypeInfo() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The language makes this initialisation run once even with several threads, and tries
  // again on the next call if it throws.
  static const automation::InterfaceInfo info = BuildInterface();
  return info;
}

void C3D::Register() {
  // The factory makes a new C3D on each call, so objects created through the registry do not share
  // state by way of it.
  automation::ClassRegistry::Instance().Register(TypeInfo(), [] { return std::make_shared<C3D>(); });
}

}  // namespace effects3d
