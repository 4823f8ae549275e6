#pragma once
// The members every drawing surface publishes by name: the tail of Surface.h.
// Included first, it brings its head (which then skips this file).
#include "automation/InterfaceBuilder.h"
#include "automation/Variant.h"
#include "platform/forms/FontMembers.h"
#include "platform/forms/Surface.h"

namespace platform {

namespace surface_members {
using automation::Parameter;
using automation::Variant;
using automation::VariantType;

// Does not check i, so the entries below use it only for required parameters; optional ones are
// tested for presence first.
inline double Arg(std::span<Variant> args, std::size_t i) { return args[i].ToDouble(); }
// A Long is signed, so a colour with its top bit set travels as a negative number: 0x8000000F, the
// default BackColor, is read as -2147483633 and is cast back to Colour here.
inline Colour ColourArg(const Variant& value) { return static_cast<Colour>(value.ToLong()); }
}  // namespace surface_members

// Calls are made on T, not on Surface, so an overload that T declares itself is the one used.
template <typename T, typename Builder>
void AddSurfaceMembers(Builder& b) {
  using namespace surface_members;
  AddFontMembers<T>(b);
  // Property takes a getter and a setter, while Get takes a getter alone, which leaves the scale's
  // measures and the two handles read-only. Positions are answered as Single but stored as double,
  // so a value read back may be rounded. Picture has a second setter through SetRef, and both do
  // the same: the cast yields null for an object that is not a StdPicture, so the surface is then
  // given no picture. Each Returns gives the result type of the Method just before it.
  b.Property("ScaleMode", VariantType::Integer, [](T& s) { return Variant(s.ScaleMode()); },
             [](T& s, const Variant& v) { s.ScaleMode(v.ToInteger()); })
      .Get("ScaleLeft", VariantType::Single, [](T& s) { return Variant(static_cast<float>(s.ScaleLeft())); })
      .Get("ScaleTop", VariantType::Single, [](T& s) { return Variant(static_cast<float>(s.ScaleTop())); })
      .Get("ScaleWidth", VariantType::Single, [](T& s) { return Variant(static_cast<float>(s.ScaleWidth())); })
      .Get("ScaleHeight", VariantType::Single, [](T& s) { return Variant(static_cast<float>(s.ScaleHeight())); })
      .Property("AutoRedraw", VariantType::Boolean, [](T& s) { return Variant(s.AutoRedraw()); },
                [](T& s, const Variant& v) { s.AutoRedraw(v.ToBool()); })
      .Property("DrawMode", VariantType::Integer, [](T& s) { return Variant(s.DrawMode()); },
                [](T& s, const Variant& v) { s.DrawMode(v.ToInteger()); })
      .Property("DrawWidth", VariantType::Integer, [](T& s) { return Variant(s.DrawWidth()); },
                [](T& s, const Variant& v) { s.DrawWidth(v.ToInteger()); })
      .Property("ForeColor", VariantType::Long, [](T& s) { return Variant(static_cast<std::int32_t>(s.ForeColor())); },
                [](T& s, const Variant& v) { s.ForeColor(ColourArg(v)); })
      .Property("BackColor", VariantType::Long, [](T& s) { return Variant(static_cast<std::int32_t>(s.BackColor())); },
                [](T& s, const Variant& v) { s.BackColor(ColourArg(v)); })
      .Property("FontTransparent", VariantType::Boolean, [](T& s) { return Variant(s.FontTransparent()); },
                [](T& s, const Variant& v) { s.FontTransparent(v.ToBool()); })
      .Property("CurrentX", VariantType::Single, [](T& s) { return Variant(static_cast<float>(s.CurrentX())); },
                [](T& s, const Variant& v) { s.CurrentX(v.ToDouble()); })
      .Property("CurrentY", VariantType::Single, [](T& s) { return Variant(static_cast<float>(s.CurrentY())); },
                [](T& s, const Variant& v) { s.CurrentY(v.ToDouble()); })
      .Get("hDC", VariantType::Long, [](T& s) { return Variant(static_cast<std::int32_t>(s.hDC())); })
      .Get("hWnd", VariantType::Long, [](T& s) { return Variant(static_cast<std::int32_t>(s.hWnd())); })
      .Property("Picture", VariantType::Object, [](T& s) { return Variant(s.Picture()); },
                [](T& s, const Variant& v) { s.Picture(std::dynamic_pointer_cast<StdPicture>(v.ToObject())); })
      .SetRef("Picture", [](T& s, const Variant& v) { s.Picture(std::dynamic_pointer_cast<StdPicture>(v.ToObject())); })
      .Method("TextWidth", {{"Str", VariantType::String}},
              [](T& s, std::span<Variant> a) { return Variant(static_cast<float>(s.TextWidth(a[0].ToString()))); })
      .Returns(VariantType::Single)
      .Method("TextHeight", {{"Str", VariantType::String}},
              [](T& s, std::span<Variant> a) { return Variant(static_cast<float>(s.TextHeight(a[0].ToString()))); })
      .Returns(VariantType::Single)
      .Method("Print", {{"Text", VariantType::String, true}},
              [](T& s, std::span<Variant> a) {
                // The size is tested before a[0] is touched. Without text Print still runs on an
                // empty string, so the current point goes back to the left edge.
                s.Print(a.empty() || a[0].IsMissing() ? std::string() : a[0].ToString());
                return Variant();
              })
      .Method("Cls", {}, [](T& s, std::span<Variant>) { s.Cls(); return Variant(); })
      .Method("Refresh", {}, [](T& s, std::span<Variant>) { s.Refresh(); return Variant(); })
      .Method("PSet", {{"X", VariantType::Single}, {"Y", VariantType::Single}, {"Color", VariantType::Long}},
              [](T& s, std::span<Variant> a) { s.PSet(Arg(a, 0), Arg(a, 1), ColourArg(a[2])); return Variant(); })
      .Method("Point", {{"X", VariantType::Single}, {"Y", VariantType::Single}},
              [](T& s, std::span<Variant> a) {
                // The -1 for a point outside the image survives the narrowing to Long.
                return Variant(static_cast<std::int32_t>(s.Point(Arg(a, 0), Arg(a, 1))));
              })
      .Returns(VariantType::Long)
      // Line x1, y1, x2, y2, colour[, "B" | "BF"]: the absolute form by name.
      .Method("Line",
              {{"X1", VariantType::Single}, {"Y1", VariantType::Single}, {"X2", VariantType::Single},
               {"Y2", VariantType::Single}, {"Color", VariantType::Long}, {"Flags", VariantType::String, true}},
              [](T& s, std::span<Variant> a) {
                // Flags is the sixth argument and may be absent in two ways: a shorter list, or a
                // value marked missing.
                const std::string flags = a.size() > 5 && !a[5].IsMissing() ? a[5].ToString() : std::string();
                // Only the exact texts "BF" and "bf" fill the box; no text draws a line, and other
                // text, such as "B", draws an outline.
                const LineStyle style = flags == "BF" || flags == "bf" ? LineStyle::FilledBox
                                        : flags.empty()               ? LineStyle::Line
                                                                      : LineStyle::Box;
                s.Line(Arg(a, 0), Arg(a, 1), Arg(a, 2), Arg(a, 3), ColourArg(a[4]), style);
                // An empty Variant, since Line answers nothing and so declares no Returns.
                return Variant();
              });
}

}  // namespace platform
