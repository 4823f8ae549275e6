/*
 * Sends each drawing operation down one of two paths: straight to a platform surface through
 * typed_, or by member name through ByName for any other object. The constructor chooses the path
 * once, with a dynamic_cast, and the choice holds until Release. Release drops the owning
 * reference and the typed pointer together, leaving only the weak last_ to recognise the surface
 * by. From then on drawing members end in ByName and raise, while IsObject and ImagePixelWidth
 * still answer.
 */
#include "effects3d/BorrowedSurface.h"

#include <utility>
#include <vector>

#include "automation/AutomationError.h"

namespace effects3d {

using automation::Variant;
using platform::Colour;

namespace {
// Colours cross the by-name path as a signed 32-bit Long, and ColourOf turns them back on reading.
Variant AsLong(Colour colour) { return Variant(static_cast<std::int32_t>(colour)); }
Colour ColourOf(const Variant& value) { return static_cast<Colour>(value.ToLong()); }
}  // namespace

// last_ and typed_ are set from object_, not from the parameter, which has been moved from by
// then. This relies on object_ being declared first in the class, so keep the field order.
BorrowedSurface::BorrowedSurface(automation::ObjectRef object)
    : object_(std::move(object)), last_(object_), typed_(dynamic_cast<platform::Surface*>(object_.get())) {}

bool BorrowedSurface::IsObject(const automation::ObjectRef& other) const {
  // Once the surface is released, last_ answers for it as long as something else keeps it alive.
  // If it has been destroyed, lock gives null and the result is false; a null `other` never
  // matches, not even an empty surface.
  const automation::ObjectRef current = object_ ? object_ : last_.lock();
  return current && current == other;
}

void BorrowedSurface::Release() {
  object_.reset();
  // typed_ owns nothing and points into the object just let go, so it must be cleared along with
  // it or it could dangle.
  typed_ = nullptr;
}

automation::Object& BorrowedSurface::ByName() const {
  // Only the by-name path gets here, as a non-null typed_ implies a held object. The check covers
  // both a default-constructed surface and a released one.
  if (!object_) automation::RuntimeError::Raise(automation::RuntimeError::kObjectNotSet);
  return *object_;
}

std::int16_t BorrowedSurface::ScaleMode() const {
  // The accessors that follow share this shape: typed call if possible, otherwise a lookup by name
  // whose Variant is converted to the return type.
  return typed_ ? typed_->ScaleMode() : ByName().Get("ScaleMode").ToInteger();
}
void BorrowedSurface::ScaleMode(std::int16_t mode) {
  typed_ ? typed_->ScaleMode(mode) : ByName().Let("ScaleMode", mode);
}
std::int16_t BorrowedSurface::DrawMode() const {
  return typed_ ? typed_->DrawMode() : ByName().Get("DrawMode").ToInteger();
}
void BorrowedSurface::DrawMode(std::int16_t mode) {
  typed_ ? typed_->DrawMode(mode) : ByName().Let("DrawMode", mode);
}
std::int16_t BorrowedSurface::DrawWidth() const {
  return typed_ ? typed_->DrawWidth() : ByName().Get("DrawWidth").ToInteger();
}
void BorrowedSurface::DrawWidth(std::int16_t width) {
  typed_ ? typed_->DrawWidth(width) : ByName().Let("DrawWidth", width);
}
Colour BorrowedSurface::ForeColor() const {
  return typed_ ? typed_->ForeColor() : ColourOf(ByName().Get("ForeColor"));
}
void BorrowedSurface::ForeColor(Colour colour) {
  typed_ ? typed_->ForeColor(colour) : ByName().Let("ForeColor", AsLong(colour));
}
Colour BorrowedSurface::BackColor() const {
  return typed_ ? typed_->BackColor() : ColourOf(ByName().Get("BackColor"));
}
bool BorrowedSurface::FontTransparent() const {
  return typed_ ? typed_->FontTransparent() : ByName().Get("FontTransparent").ToBool();
}
void BorrowedSurface::FontTransparent(bool on) {
  typed_ ? typed_->FontTransparent(on) : ByName().Let("FontTransparent", on);
}
void BorrowedSurface::AutoRedraw(bool on) {
  typed_ ? typed_->AutoRedraw(on) : ByName().Let("AutoRedraw", on);
}

std::string BorrowedSurface::FontName() const {
  return typed_ ? typed_->FontName() : ByName().Get("FontName").ToString();
}
void BorrowedSurface::FontName(const std::string& name) {
  typed_ ? typed_->FontName(name) : ByName().Let("FontName", name);
}
double BorrowedSurface::FontSize() const {
  return typed_ ? typed_->FontSize() : ByName().Get("FontSize").ToDouble();
}
void BorrowedSurface::FontSize(double points) {
  typed_ ? typed_->FontSize(points) : ByName().Let("FontSize", points);
}
bool BorrowedSurface::FontBold() const {
  return typed_ ? typed_->FontBold() : ByName().Get("FontBold").ToBool();
}
void BorrowedSurface::FontBold(bool on) { typed_ ? typed_->FontBold(on) : ByName().Let("FontBold", on); }
bool BorrowedSurface::FontUnderline() const {
  return typed_ ? typed_->FontUnderline() : ByName().Get("FontUnderline").ToBool();
}
void BorrowedSurface::FontUnderline(bool on) {
  typed_ ? typed_->FontUnderline(on) : ByName().Let("FontUnderline", on);
}
bool BorrowedSurface::FontItalic() const {
  return typed_ ? typed_->FontItalic() : ByName().Get("FontItalic").ToBool();
}
void BorrowedSurface::FontItalic(bool on) {
  typed_ ? typed_->FontItalic(on) : ByName().Let("FontItalic", on);
}
bool BorrowedSurface::FontStrikethru() const {
  return typed_ ? typed_->FontStrikethru() : ByName().Get("FontStrikethru").ToBool();
}
void BorrowedSurface::FontStrikethru(bool on) {
  typed_ ? typed_->FontStrikethru(on) : ByName().Let("FontStrikethru", on);
}

// Nothing is cached here, so each read of the scale asks the surface again and sees any change
// made since the last one.
double BorrowedSurface::ScaleLeft() const {
  return typed_ ? typed_->ScaleLeft() : ByName().Get("ScaleLeft").ToDouble();
}
double BorrowedSurface::ScaleTop() const {
  return typed_ ? typed_->ScaleTop() : ByName().Get("ScaleTop").ToDouble();
}
double BorrowedSurface::ScaleWidth() const {
  return typed_ ? typed_->ScaleWidth() : ByName().Get("ScaleWidth").ToDouble();
}
double BorrowedSurface::ScaleHeight() const {
  return typed_ ? typed_->ScaleHeight() : ByName().Get("ScaleHeight").ToDouble();
}

double BorrowedSurface::CurrentX() const {
  return typed_ ? typed_->CurrentX() : ByName().Get("CurrentX").ToDouble();
}
void BorrowedSurface::CurrentX(double x) { typed_ ? typed_->CurrentX(x) : ByName().Let("CurrentX", x); }
double BorrowedSurface::CurrentY() const {
  return typed_ ? typed_->CurrentY() : ByName().Get("CurrentY").ToDouble();
}
void BorrowedSurface::CurrentY(double y) { typed_ ? typed_->CurrentY(y) : ByName().Let("CurrentY", y); }

double BorrowedSurface::TextWidth(std::string_view text) const {
  return typed_ ? typed_->TextWidth(text) : ByName().Call("TextWidth", {Variant(text)}).ToDouble();
}
double BorrowedSurface::TextHeight(std::string_view text) const {
  return typed_ ? typed_->TextHeight(text) : ByName().Call("TextHeight", {Variant(text)}).ToDouble();
}
// Unlike the measuring calls, this one ignores what the by-name call returns.
void BorrowedSurface::Print(std::string_view text) {
  if (typed_) {
    typed_->Print(text);
  } else {
    ByName().Call("Print", {Variant(text)});
  }
}

void BorrowedSurface::Line(double x1, double y1, double x2, double y2, Colour colour) {
  if (typed_) {
    typed_->Line(x1, y1, x2, y2, colour);
  } else {
    ByName().Call("Line", {x1, y1, x2, y2, AsLong(colour)});
  }
}

// From (10, 20) by (5, -5) reaches a by-name surface as the line (10, 20)-(15, 15).
void BorrowedSurface::LineBy(double x, double y, double dx, double dy, Colour colour, platform::LineStyle style) {
  if (typed_) {
    typed_->LineBy(x, y, dx, dy, colour, style);
    return;
  }
  // By name only the absolute form exists; its far end is the same point.
  std::vector<Variant> arguments{x, y, x + dx, y + dy, AsLong(colour)};
  // The style travels as a sixth argument, BF or B; a plain line stops at five.
  if (style == platform::LineStyle::FilledBox) arguments.emplace_back("BF");
  if (style == platform::LineStyle::Box) arguments.emplace_back("B");
  ByName().Call("Line", std::move(arguments));
}

void BorrowedSurface::LineStep(double dx, double dy, Colour colour) {
  if (typed_) {
    typed_->LineStep(dx, dy, colour);
    return;
  }
  // The by-name path has no relative form, so the current point is read first and the end computed
  // from it. An object without CurrentX or CurrentY raises here, before anything is drawn.
  const double x = CurrentX(), y = CurrentY();
  ByName().Call("Line", {x, y, x + dx, y + dy, AsLong(colour)});
}

// This does not go through ByName, so an empty or released surface gives -1 instead of raising.
// Callers must test for -1 before using the width as a limit.
int BorrowedSurface::ImagePixelWidth() const { return typed_ ? typed_->PersistentImage().Width() : -1; }

}  // namespace effects3d
