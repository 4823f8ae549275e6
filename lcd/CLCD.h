#pragma once
// A seven-segment LCD read-out drawn into a client's picture box. Each
// character of the caption is one cell of the glyph strip, recoloured to the
// object's colours and stretched to the glyph height, laid out from the left,
// from the right or centred. Colons blink and the read-out flashes from one
// caption update to the next.
//
// Failures (no container, a container that is no picture box) are shown in a
// message box titled with the product name; the call then returns normally.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/Object.h"
#include "platform/raster/Colour.h"

namespace lcd {

// The published values of Alignment and AutoSize. The interface carries them
// as Integers, and a value outside these is kept as it comes.
enum class Alignment : std::int16_t { Left = 0, Right = 1, Centred = 2 };
enum class AutoSizeMode : std::int16_t {
  ContainerFitsLcd = 0,  // the box is resized to fit the read-out
  LcdFitsContainer = 1,  // the read-out is sized to fit the box
  KeepSizes = 2,         // both keep their sizes
};

class CLCD : public automation::Object {
 public:
  CLCD();
  ~CLCD() override;
  CLCD(const CLCD&) = delete;
  CLCD& operator=(const CLCD&) = delete;

  // The type information of `_CLCD`, and its entry in the class registry.
  static const automation::InterfaceInfo& TypeInfo();
  static void Register();
  const automation::InterfaceInfo& Interface() const override { return TypeInfo(); }

  // Draws the text; an empty text clears the read-out and keeps the caption.
  void Caption(std::string text);
  const std::string& Caption() const;
  // Draws the stored caption again, counting as an update.
  void Redisplay();
  // The picture box to draw into; anything else (or nullptr) is refused.
  void Container(const automation::ObjectRef& object);
  // One of AutoSizeMode; another value keeps the glyph height as it was.
  void AutoSize(std::int16_t mode);
  void AutoSize(AutoSizeMode mode) { AutoSize(static_cast<std::int16_t>(mode)); }
  void Cls();

  bool ShowUnlitSegments() const;
  void ShowUnlitSegments(bool on);
  // One of lcd::Alignment; other values are kept and draw nothing.
  std::int16_t Alignment() const;
  void Alignment(std::int16_t alignment);
  void Alignment(lcd::Alignment alignment) { Alignment(static_cast<std::int16_t>(alignment)); }
  bool BlinkColon() const;
  void BlinkColon(bool on);
  bool FlashDigits() const;
  void FlashDigits(bool on);

  platform::Colour ForeColor() const;
  void ForeColor(platform::Colour colour);
  platform::Colour BackColor() const;
  void BackColor(platform::Colour colour);
  // Let the user pick a colour in the colour dialog; a new colour redraws.
  void SelectForeColor();
  void SelectBackColor();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace lcd
