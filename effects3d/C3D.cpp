#include "effects3d/C3D.h"

#include <utility>

#include "automation/Rounding.h"
#include "effects3d/C3DState.h"
#include "effects3d/frmWork.h"

namespace effects3d {

using automation::ObjectRef;
using automation::Variant;
using platform::Colour;

// Creation goes through the property rules where they derive state.
C3D::C3D() : state_(std::make_unique<State>()) {
  // Depth and the two colours have no derived state, so they are stored directly. Shadow would
  // read back as 0 from this colour.
  state_->depth = 1;
  state_->shadowColour = kButtonShadow;
  state_->fillColour = kButtonShadow;
  // Going through the setter also fills topLeft and bottomRight. Storing the style alone would
  // leave the edge colours out of step with it. Flat is not Raised, so a new object starts with
  // sunken edges: button shadow at top left, highlight at bottom right. The enum is qualified
  // because Style alone names the member function here.
  Style(effects3d::Style::Flat);
  Alignment(effects3d::Alignment::Left);
  state_->offset = 3;
  ShowPercent(true);
  SolidMeter(true);
}

// Defaulted here and not in the header, because unique_ptr needs the complete State to delete it
// and the header just declares the type.
C3D::~C3D() = default;

// Keeps the style and the two edge colours in step, so any code that changes the style should come
// through here. The value is stored unchecked: 3 selects the embossed caption and sinks the
// borders, and a number outside the enum reads back as it was given.
void C3D::State::LetStyle(std::int16_t value) {
  style = value;
  if (value == static_cast<std::int16_t>(effects3d::Style::Raised)) {
    topLeft = kHighlight;
    bottomRight = kButtonShadow;
  } else {
    topLeft = kButtonShadow;
    bottomRight = kHighlight;
  }
}

// The painters are forwarded without any check or conversion. Their errors therefore reach the
// caller from State unchanged.
void C3D::PercentMeter(const ObjectRef& oControl, std::int16_t nPercent) { state_->PercentMeter(oControl, nPercent); }
void C3D::Panel(const ObjectRef& oControl) { state_->Panel(oControl); }
void C3D::Border(const ObjectRef& oControl) { state_->Border(oControl); }
void C3D::StatusBar(const ObjectRef& oControl, const std::string& sStatus) { state_->StatusBar(oControl, sStatus); }
void C3D::DropShadow(const ObjectRef& oControl) { state_->DropShadow(oControl); }
void C3D::FormBorder(const ObjectRef& oForm) { state_->FormBorder(oForm); }
void C3D::Line3D(const ObjectRef& oControl) { state_->Line3D(oControl); }
// The optional arguments go on as they are, so that the painter can still tell a missing offset
// from an offset of 0.
void C3D::Caption(const ObjectRef& oControl, const Variant& vFontSwitch, const Variant& vXOffset,
                  const Variant& vYOffset) {
  state_->Caption(oControl, vFontSwitch, vXOffset, vYOffset);
}
// The caller's own string is passed by reference all the way down. A copy here would lose the
// shortened caption.
void C3D::Frame(const ObjectRef& oControl, std::string& sText, const Variant& bStyle) {
  state_->Frame(oControl, sText, bStyle);
}

std::int16_t C3D::Style() const { return state_->style; }
void C3D::Style(std::int16_t style) { state_->LetStyle(style); }
const std::string& C3D::FontName() const { return state_->fontName; }
void C3D::FontName(std::string name) { state_->fontName = std::move(name); }
std::int16_t C3D::FontSize() const { return state_->fontSize; }
void C3D::FontSize(std::int16_t points) {
  if (points > 0) state_->fontSize = points;
}
bool C3D::FontBold() const { return state_->fontBold; }
void C3D::FontBold(bool on) { state_->fontBold = on; }
bool C3D::FontUnderline() const { return state_->fontUnderline; }
void C3D::FontUnderline(bool on) { state_->fontUnderline = on; }
bool C3D::FontItalic() const { return state_->fontItalic; }
void C3D::FontItalic(bool on) { state_->fontItalic = on; }
bool C3D::FontStrikethru() const { return state_->fontStrikethru; }
void C3D::FontStrikethru(bool on) { state_->fontStrikethru = on; }
Colour C3D::ForeColor() const { return state_->foreColour; }
void C3D::ForeColor(Colour colour) { state_->foreColour = colour; }
std::int16_t C3D::Shadow() const { return state_->shadowColour == kButtonShadow ? 0 : 1; }
void C3D::Shadow(std::int16_t shadow) { state_->shadowColour = shadow == 0 ? kButtonShadow : kDarkShadow; }
std::int16_t C3D::Depth() const { return state_->depth; }
void C3D::Depth(std::int16_t depth) { state_->depth = depth; }
std::int16_t C3D::Width() const { return state_->width; }
void C3D::Width(std::int16_t width) { state_->width = width; }
std::int16_t C3D::Alignment() const { return state_->alignment; }
void C3D::Alignment(std::int16_t alignment) { state_->alignment = alignment; }
std::int16_t C3D::Offset() const { return state_->offset; }
void C3D::Offset(std::int16_t offset) { state_->offset = offset; }
Colour C3D::FillColor() const { return state_->fillColour; }
void C3D::FillColor(Colour colour) { state_->fillColour = colour; }
bool C3D::ShowPercent() const { return state_->showPercent; }
void C3D::ShowPercent(bool on) { state_->showPercent = on; }
bool C3D::SolidMeter() const { return state_->solidMeter; }
void C3D::SolidMeter(bool on) { state_->solidMeter = on; }
ObjectRef C3D::Container() const { return state_->container.Get(); }

// The surface of the previous painting is where the effects land without a
// container anyway, so naming it again clears the container.
void C3D::Container(ObjectRef surface) {
  if (state_->surface.IsObject(surface)) surface.reset();
  state_->container.Set(std::move(surface), *this, &State::LinkOf);
}

ContainerLink* C3D::State::LinkOf(automation::Object& object) {
  auto* c3d = dynamic_cast<C3D*>(&object);
  return c3d != nullptr ? &c3d->state_->container : nullptr;
}

namespace {

// Each selection loads a fresh work form for its dialog and unloads it after,
// so no choice carries over into the next.
template <typename Selection>
void WithWorkDialog(Selection select) {
  auto work = std::make_shared<frmWork>();
  work->Load();
  select(work->CommonDialog1());
  work->Unload();
}

}  // namespace

void C3D::SelectForeColor() {
  WithWorkDialog(
      [this](platform::CommonDialog& dialog) { state_->foreColour = dialog.PickColour(state_->foreColour); });
}

void C3D::SelectFillColor() {
  WithWorkDialog(
      [this](platform::CommonDialog& dialog) { state_->fillColour = dialog.PickColour(state_->fillColour); });
}

// Only the text colour is handed in; the font members start from the
// dialog's own state and are all taken back, after a cancel too.
void C3D::SelectFont() {
  WithWorkDialog([this](platform::CommonDialog& dialog) {
    dialog.Flags(platform::DialogFlags::kPrinterFonts | platform::DialogFlags::kEffects |
                 platform::DialogFlags::kForceFontExist);
    dialog.Color(state_->foreColour);
    dialog.ShowFont();
    state_->foreColour = dialog.Color();
    state_->fontBold = dialog.FontBold();
    state_->fontItalic = dialog.FontItalic();
    state_->fontName = dialog.FontName();
    state_->fontSize = automation::ToInteger(dialog.FontSize());
    state_->fontStrikethru = dialog.FontStrikethru();
    state_->fontUnderline = dialog.FontUnderline();
  });
}

}  // namespace effects3d
