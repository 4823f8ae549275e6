#pragma once
// Three-dimensional effects painted on and around a client's ordinary
// controls: percentage meters, embossed, engraved and shadowed captions,
// panels, borders, drop shadows, form borders, etched lines, captioned frames
// and status bars. The object owns no window: each painting borrows the form
// that holds the control (or the Container, when one is set), switches it to
// pixels, paints into its persistent image and puts its drawing state back.
//
// Controls and surfaces are reached by their members' names, so one painter
// serves labels, picture boxes, Line controls and forms alike; a control that
// lacks a member a painter needs raises 438 at that step, and whatever the
// painter had already changed stays changed. An empty reference raises 91.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/Object.h"
#include "automation/Variant.h"
#include "platform/raster/Colour.h"

namespace effects3d {

// The published values a client passes. The interface carries them as
// Integers and keeps any other value as it comes.
//
// Style picks a caption's painter; for borders, panels and meters Raised
// gives light top and left edges and every other value sinks them.
enum class Style : std::int16_t {
  Flat = 0,
  Raised = 1,
  Sunken = 2,
  Embossed = 3,
  Engraved = 4,
  DropShadow = 5,
  HollowShadow = 6,
  Chiselled = 7,
  HighlightBelow = 8,
};
// Light draws shadows in the button shadow colour, Dark (any value but 0) in
// the 3-D dark shadow.
enum class Shadow : std::int16_t { Light = 0, Dark = 1 };
// Where a frame's caption sits in its top edge; another value lays it out as Left.
enum class Alignment : std::int16_t { Left = 0, Right = 1, Centred = 2 };
// Frame's bStyle: Raised (1) draws a ridge; anything else, or none, a groove.
enum class FrameStyle : std::int16_t { Engraved = 0, Raised = 1 };

class C3D : public automation::Object {
 public:
  C3D();
  ~C3D() override;
  C3D(const C3D&) = delete;
  C3D& operator=(const C3D&) = delete;

  // The type information of `_C3D`, and its entry in the class registry.
  static const automation::InterfaceInfo& TypeInfo();
  static void Register();
  const automation::InterfaceInfo& Interface() const override { return TypeInfo(); }

  // Hides the label and paints a meter in its place: an outline in the edge
  // colours, a solid or segmented bar of nPercent (drawn within 0 to 100) and,
  // with ShowPercent, the value given as text.
  void PercentMeter(const automation::ObjectRef& oControl, std::int16_t nPercent);
  // Hides the control and draws Border in its place.
  void Panel(const automation::ObjectRef& oControl);
  // Depth pairs of rings around the control, Width pixels apart.
  void Border(const automation::ObjectRef& oControl);
  // A sunken one-pixel ring around the label and the message as its caption.
  void StatusBar(const automation::ObjectRef& oControl, const std::string& sStatus);
  // A box in the shadow colour, Offset pixels down and right of the control.
  void DropShadow(const automation::ObjectRef& oControl);
  // Rings along the inside edge of the form (or the Container).
  void FormBorder(const automation::ObjectRef& oForm);
  // Colours the Line control and draws its partner one pixel right and down.
  void Line3D(const automation::ObjectRef& oControl);
  // Hides the label and prints its caption in the Style's effect. vFontSwitch
  // 1 takes over a label's font and colour; the offsets move the text (a
  // missing vYOffset counts as 0).
  void Caption(const automation::ObjectRef& oControl, const automation::Variant& vFontSwitch = automation::Variant::Missing(),
               const automation::Variant& vXOffset = automation::Variant::Missing(),
               const automation::Variant& vYOffset = automation::Variant::Missing());
  // An engraved (bStyle 1: raised) frame around the control with sText in a
  // gap of its top edge; sText is shortened in place until it fits.
  void Frame(const automation::ObjectRef& oControl, std::string& sText,
             const automation::Variant& bStyle = automation::Variant::Missing());
  void Frame(const automation::ObjectRef& oControl, std::string& sText, FrameStyle bStyle) {
    Frame(oControl, sText, automation::Variant(static_cast<std::int16_t>(bStyle)));
  }

  // 1 raises borders and meters (light top and left edges); anything else sinks them.
  std::int16_t Style() const;
  void Style(std::int16_t style);
  void Style(effects3d::Style style) { Style(static_cast<std::int16_t>(style)); }
  // An empty name and a size of 0 stand for the surface's font, taken (and
  // kept) at the next painting. Sizes of 0 or less are ignored here.
  const std::string& FontName() const;
  void FontName(std::string name);
  std::int16_t FontSize() const;
  void FontSize(std::int16_t points);
  bool FontBold() const;
  void FontBold(bool on);
  bool FontUnderline() const;
  void FontUnderline(bool on);
  bool FontItalic() const;
  void FontItalic(bool on);
  bool FontStrikethru() const;
  void FontStrikethru(bool on);
  platform::Colour ForeColor() const;
  void ForeColor(platform::Colour colour);
  // 0: button-shadow shadows; anything else: 3-D dark shadows. Reads back 0 or 1.
  std::int16_t Shadow() const;
  void Shadow(std::int16_t shadow);
  void Shadow(effects3d::Shadow shadow) { Shadow(static_cast<std::int16_t>(shadow)); }
  std::int16_t Depth() const;
  void Depth(std::int16_t depth);
  std::int16_t Width() const;
  void Width(std::int16_t width);
  std::int16_t Alignment() const;
  void Alignment(std::int16_t alignment);
  void Alignment(effects3d::Alignment alignment) { Alignment(static_cast<std::int16_t>(alignment)); }
  std::int16_t Offset() const;
  void Offset(std::int16_t offset);
  platform::Colour FillColor() const;
  void FillColor(platform::Colour colour);
  bool ShowPercent() const;
  void ShowPercent(bool on);
  bool SolidMeter() const;
  void SolidMeter(bool on);
  // The surface to paint on instead of the control's form. Assigning the
  // surface of the previous painting clears it.
  automation::ObjectRef Container() const;
  void Container(automation::ObjectRef surface);

  // The colour and font dialogs; what the user picks shows at the next painting.
  void SelectForeColor();
  void SelectFillColor();
  void SelectFont();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace effects3d
