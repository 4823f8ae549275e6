/*
 * Implements the label's setters and the property table through which automation reaches them.
 * Setters check their value before storing it, where only some values are valid, and then either
 * repaint or, if the label's size may depend on the value, go through Fit. The table's entries
 * call the same setters, so values from automation pass the same checks.
 */
#include "platform/forms/Label.h"

#include "automation/AutomationError.h"
#include "platform/forms/FontMembers.h"
#include "platform/forms/Form.h"
#include "platform/raster/TextEngine.h"

namespace platform {

using automation::Variant;
using automation::VariantType;
using automation::RuntimeError::kInvalidPropertyValue;
using automation::RuntimeError::Raise;

Label::Label(Form& form, Surface& holder, std::string name, int index)
    : TextControl(form, holder, std::move(name), index) {}

// Fit runs before the text change is announced, so whoever reacts to it finds the label at its new
// size. Setting the same text again still refits and repaints but announces nothing.
void Label::Caption(std::string text) {
  const bool changed = text != caption_;
  caption_ = std::move(text);
  Fit();
  if (changed) OwnTextChanged();
}

void Label::Alignment(std::int16_t alignment) {
  if (alignment < 0 || alignment > 2) Raise(kInvalidPropertyValue, "Alignment");
  alignment_ = alignment;
  Refresh();
}

void Label::AutoSize(bool on) {
  autoSize_ = on;
  Fit();
}

void Label::BackStyle(std::int16_t style) {
  if (style != 0 && style != 1) Raise(kInvalidPropertyValue, "BackStyle");
  backStyle_ = style;
  Refresh();
}

// Goes through Fit because the border's width is part of an auto-sized label's size.
void Label::BorderStyle(std::int16_t style) {
  if (style != 0 && style != 1) Raise(kInvalidPropertyValue, "BorderStyle");
  borderStyle_ = style;
  Fit();
}

void Label::Appearance(std::int16_t appearance) {
  if (appearance != 0 && appearance != 1) Raise(kInvalidPropertyValue, "Appearance");
  appearance_ = appearance;
  Fit();
}

void Label::ForeColor(Colour colour) {
  foreColour_ = colour;
  Refresh();
}

void Label::BackColor(Colour colour) {
  backColour_ = colour;
  Refresh();
}

int Label::BorderPixels() const { return platform::BorderPixels(borderStyle_, appearance_); }

// An auto-sized label takes the size of its caption on one line.
void Label::Fit() {
  if (autoSize_) {
    const TextExtent extent = CurrentTextEngine().Measure(GetFont(), caption_);
    const double border = 2.0 * BorderPixels();
    // The top-left corner stays put whatever the alignment, so the label grows right and down.
    // Text of 80 by 13 pixels with a 2 pixel border gives 84 by 17 pixels, then converted to
    // twips.
    SetBoundsTwips(LeftTwips(), TopTwips(), (extent.width + border) * kTwipsPerPixel,
                   (extent.height + border) * kTwipsPerPixel);
  }
  Refresh();
}

const automation::InterfaceInfo& Label::Interface() const {
  // Built on the first call and shared by all labels, so the entries take the label as an argument
  // and hold none themselves.
  static const automation::InterfaceInfo info = [] {
    automation::InterfaceBuilder<Label> b;
    b.Names("Label", "Label");
    AddVisualMembers(b);
    // A Long is signed, so colours with the top bit set read as negative numbers: 0x80000012 comes
    // out as -2147483630.
    auto colour = [](const Variant& v) { return static_cast<Colour>(v.ToLong()); };
    b.Property("Caption", VariantType::String, [](Label& l) { return Variant(l.Caption()); },
               [](Label& l, const Variant& v) { l.Caption(v.ToString()); })
        .Property("Alignment", VariantType::Integer, [](Label& l) { return Variant(l.Alignment()); },
                  [](Label& l, const Variant& v) { l.Alignment(v.ToInteger()); })
        .Property("AutoSize", VariantType::Boolean, [](Label& l) { return Variant(l.AutoSize()); },
                  [](Label& l, const Variant& v) { l.AutoSize(v.ToBool()); })
        .Property("BackStyle", VariantType::Integer, [](Label& l) { return Variant(l.BackStyle()); },
                  [](Label& l, const Variant& v) { l.BackStyle(v.ToInteger()); })
        .Property("BorderStyle", VariantType::Integer, [](Label& l) { return Variant(l.BorderStyle()); },
                  [](Label& l, const Variant& v) { l.BorderStyle(v.ToInteger()); })
        .Property("Appearance", VariantType::Integer, [](Label& l) { return Variant(l.Appearance()); },
                  [](Label& l, const Variant& v) { l.Appearance(v.ToInteger()); })
        .Property("ForeColor", VariantType::Long,
                  [](Label& l) { return Variant(static_cast<std::int32_t>(l.ForeColor())); },
                  [colour](Label& l, const Variant& v) { l.ForeColor(colour(v)); })
        .Property("BackColor", VariantType::Long,
                  [](Label& l) { return Variant(static_cast<std::int32_t>(l.BackColor())); },
                  [colour](Label& l, const Variant& v) { l.BackColor(colour(v)); })
        .Method("Refresh", {}, [](Label& l, std::span<Variant>) { l.Refresh(); return Variant(); });
    AddFontMembers(b);
    return b.Build();
  }();
  return info;
}

}  // namespace platform
