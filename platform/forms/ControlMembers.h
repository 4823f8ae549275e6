/*
 * Publishes the controls' typed accessors as automation members, through small functions that
 * convert to and from Variant. A visual control's class needs only AddVisualMembers, which adds
 * the common control members first; both are templates so that each function receives the concrete
 * class T.
 */
#pragma once
// The tail of Control.h: the member templates of the controls. Included first,
// it brings its head (which then skips this file) and stands on its own.
#include "automation/InterfaceBuilder.h"
#include "automation/Variant.h"
#include "platform/forms/Control.h"

namespace platform {

template <typename T>
void Control::AddControlMembers(automation::InterfaceBuilder<T>& b) {
  using automation::Variant;
  using automation::VariantType;
  // Tag alone can be written here. Index is narrowed to 16 bits to match its declared Integer
  // type, and Parent and Container raise an error once the control is detached from its form.
  b.Get("Name", VariantType::String, [](T& c) { return Variant(c.Name()); })
      .Get("Index", VariantType::Integer, [](T& c) { return Variant(static_cast<std::int16_t>(c.Index())); })
      .Property("Tag", VariantType::String, [](T& c) { return Variant(c.Tag()); },
                [](T& c, const Variant& v) { c.Tag(v.ToString()); })
      .Get("Parent", VariantType::Object, [](T& c) { return Variant(c.Parent()); })
      .Get("Container", VariantType::Object, [](T& c) { return Variant(c.Container()); });
}

template <typename T>
void VisualControl::AddVisualMembers(automation::InterfaceBuilder<T>& b) {
  using automation::Variant;
  using automation::VariantType;
  AddControlMembers(b);
  // Measures are kept as double but handed out as Single, so a value read back can differ slightly
  // from the one set.
  auto single = [](double value) { return Variant(static_cast<float>(value)); };
  b.Property("Left", VariantType::Single, [single](T& c) { return single(c.Left()); },
             [](T& c, const Variant& v) { c.Left(v.ToDouble()); })
      .Property("Top", VariantType::Single, [single](T& c) { return single(c.Top()); },
                [](T& c, const Variant& v) { c.Top(v.ToDouble()); })
      .Property("Width", VariantType::Single, [single](T& c) { return single(c.Width()); },
                [](T& c, const Variant& v) { c.Width(v.ToDouble()); })
      .Property("Height", VariantType::Single, [single](T& c) { return single(c.Height()); },
                [](T& c, const Variant& v) { c.Height(v.ToDouble()); })
      .Property("Visible", VariantType::Boolean, [](T& c) { return Variant(c.Visible()); },
                [](T& c, const Variant& v) { c.Visible(v.ToBool()); })
      .Property("AccessibleName", VariantType::String, [](T& c) { return Variant(c.AccessibleName()); },
                [](T& c, const Variant& v) { c.AccessibleName(v.ToString()); })
      .Property("AccessibleDescription", VariantType::String, [](T& c) { return Variant(c.AccessibleDescription()); },
                [](T& c, const Variant& v) { c.AccessibleDescription(v.ToString()); })
      .Method("Move",
              {{"Left", VariantType::Single},
               {"Top", VariantType::Single, true},
               {"Width", VariantType::Single, true},
               {"Height", VariantType::Single, true}},
              [](T& c, std::span<Variant> a) {
                // An optional argument can be absent in two ways: the list ends before it, or its
                // place holds a missing marker.
                auto given = [&](std::size_t i) { return i < a.size() && !a[i].IsMissing(); };
                // Left out measures keep their current value, read in the same holder scale. Given
                // left 100 and width 500 only, top and height come from the control, and all four
                // go into a single Move, so the bounds change in one step.
                c.Move(a[0].ToDouble(), given(1) ? a[1].ToDouble() : c.Top(), given(2) ? a[2].ToDouble() : c.Width(),
                       given(3) ? a[3].ToDouble() : c.Height());
                return Variant();
              });
}

}  // namespace platform
