/*
 * Adds font properties to the interface of a class by forwarding each one to an accessor pair of
 * the same name, converting to and from Variant on the way.
 */
#pragma once
// The six font members, published by surfaces, labels and buttons alike.
#include "automation/InterfaceBuilder.h"
#include "automation/Variant.h"

namespace platform {

// T needs no common base class, only a getter and a setter overload for each name used here. A
// class lacking one fails to compile where the template is instantiated.
template <typename T>
void AddFontMembers(automation::InterfaceBuilder<T>& b) {
  using automation::Variant;
  using automation::VariantType;
  // FontSize is narrowed to Single when read but passed on as double when set.
  b.Property("FontName", VariantType::String, [](T& t) { return Variant(t.FontName()); },
             [](T& t, const Variant& v) { t.FontName(v.ToString()); })
      .Property("FontSize", VariantType::Single, [](T& t) { return Variant(static_cast<float>(t.FontSize())); },
                [](T& t, const Variant& v) { t.FontSize(v.ToDouble()); })
      .Property("FontBold", VariantType::Boolean, [](T& t) { return Variant(t.FontBold()); },
                [](T& t, const Variant& v) { t.FontBold(v.ToBool()); })
      .Property("FontItalic", VariantType::Boolean, [](T& t) { return Variant(t.FontItalic()); },
                [](T& t, const Variant& v) { t.FontItalic(v.ToBool()); })
      .Property("FontUnderline", VariantType::Boolean, [](T& t) { return Variant(t.FontUnderline()); },
                [](T& t, const Variant& v) { t.FontUnderline(v.ToBool()); })
      .Property("FontStrikethru", VariantType::Boolean, [](T& t) { return Variant(t.FontStrikethru()); },
                [](T& t, const Variant& v) { t.FontStrikethru(v.ToBool()); });
}

}  // namespace platform
