#pragma once
// Inside a C3D object: its state, in the order the object declares it, and
// its private operations. The painting frame (SetUpSurface, ReadBounds,
// ApplyFont, RestoreFont, RestoreSurface) is in C3DPainting.cpp; the painters
// are in one source file per family (meter, captions, borders, frames); the
// interface table is in C3DInterface.cpp.
#include <cstdint>
#include <optional>
#include <string>

#include "automation/Object.h"
#include "automation/Variant.h"
#include "effects3d/BorrowedSurface.h"
#include "effects3d/C3D.h"
#include "effects3d/ContainerLink.h"
#include "platform/raster/Colour.h"

namespace effects3d {

// The system colours the effects are drawn in, resolved when drawn.
inline constexpr platform::Colour kButtonFace = 0x8000000F;
inline constexpr platform::Colour kButtonShadow = 0x80000010;
inline constexpr platform::Colour kHighlight = 0x80000014;
inline constexpr platform::Colour kDarkShadow = 0x80000015;

struct CaptionPasses;  // one caption style's passes

struct C3D::State {
  std::string fontName;
  platform::Colour foreColour = 0;
  std::int16_t fontSize = 0;
  bool fontBold = false;
  bool fontUnderline = false;
  bool fontItalic = false;
  bool fontStrikethru = false;
  std::int16_t alignment = 0;
  std::int16_t offset = 0;
  std::int16_t depth = 0;
  std::int16_t width = 0;  // the spacing of a border's rings
  std::int16_t style = 0;
  platform::Colour shadowColour = 0;
  bool showPercent = false;
  bool solidMeter = false;
  platform::Colour fillColour = 0;
  platform::Colour topLeft = 0;
  platform::Colour bottomRight = 0;
  BorrowedSurface surface;  // the surface of the current painting, and which was the last
  ContainerLink container;
  std::int32_t controlTop = 0, controlLeft = 0, controlWidth = 0, controlHeight = 0;
  std::string savedFontName;
  platform::Colour savedForeColour = 0;
  std::int16_t savedScaleMode = 0;
  std::int16_t savedDrawWidth = 0;
  std::int16_t savedDrawMode = 0;
  std::int16_t savedFontSize = 0;
  bool savedFontBold = false, savedFontUnderline = false, savedFontItalic = false, savedFontStrikethru = false;
  bool savedFontTransparent = false;
  std::int16_t lastPercent = 0;

  // Holds the surface for one painting, and lets go of it however the painting ends.
  class Painting {
   public:
    explicit Painting(State& state) : state_(state) {}
    ~Painting() { state_.surface.Release(); }
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;

   private:
    State& state_;
  };

  // The container link of a C3D object, for the ring walks of ContainerLink.
  static ContainerLink* LinkOf(automation::Object& object);

  // Sets the style and, from it, the two edge colours.
  void LetStyle(std::int16_t value);

  void SetUpSurface(const automation::ObjectRef& oParent);
  void ReadBounds(const automation::ObjectRef& oControl);
  void ApplyFont();
  void RestoreFont();
  void RestoreSurface();

  void PercentMeter(const automation::ObjectRef& oControl, std::int16_t nPercent);

  void Caption(const automation::ObjectRef& oControl, const automation::Variant& vFontSwitch,
               const automation::Variant& vXOffset, const automation::Variant& vYOffset);
  // The caption painters. Each prints its passes at `at`, or at the control
  // bounds' top-left corner without it. False when no painter has that style.
  struct Position {
    double x = 0, y = 0;
  };
  void PrintPasses(const CaptionPasses& passes, const std::string& text, platform::Colour textColour,
                   std::optional<Position> at);
  bool PrintStyled(std::int16_t captionStyle, const std::string& text, platform::Colour textColour, Position at);
  void PrintFlat(const std::string& text, platform::Colour textColour, std::optional<Position> at = {});
  void PrintRaised(const std::string& text, platform::Colour textColour, std::optional<Position> at = {});
  void PrintSunken(const std::string& text, platform::Colour textColour, std::optional<Position> at = {});
  void PrintEmbossed(const std::string& text, std::optional<Position> at = {});
  void PrintEngraved(const std::string& text, std::optional<Position> at = {});
  void PrintDropShadow(const std::string& text, platform::Colour textColour, std::optional<Position> at = {});
  void PrintHollowShadow(const std::string& text, platform::Colour textColour, std::optional<Position> at = {});
  void PrintChiselled(const std::string& text, platform::Colour textColour, std::optional<Position> at = {});
  void PrintHighlightBelow(const std::string& text, platform::Colour textColour, std::optional<Position> at = {});

  void Border(const automation::ObjectRef& oControl);
  void Panel(const automation::ObjectRef& oControl);
  void DropShadow(const automation::ObjectRef& oControl);
  void FormBorder(const automation::ObjectRef& oForm);
  void Line3D(const automation::ObjectRef& oControl);
  // Four lines: across from (x, y) and on round, p on the top and left edges, q on the others.
  void Ring(std::int64_t x, std::int64_t y, std::int64_t across, std::int64_t down, platform::Colour p,
            platform::Colour q);

  void Frame(const automation::ObjectRef& oControl, std::string& sText, const automation::Variant& bStyle);
  void StatusBar(const automation::ObjectRef& oControl, const std::string& sStatus);
};

// The object a control reference holds; an empty reference raises 91.
automation::Object& ControlObject(const automation::ObjectRef& oControl);
// The painters hide a control and paint in its place: it still stands there
// for assistive technologies. Objects other than the platform's controls pass.
void PaintedInPlace(automation::Object& control);
// The control's Parent, the form that holds it.
automation::ObjectRef ParentOf(const automation::ObjectRef& oControl);
// Whether an optional argument was given and equals 1 (a number or numeric text; true is -1).
bool GivenAsOne(const automation::Variant& value);

}  // namespace effects3d
