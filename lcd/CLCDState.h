#pragma once
// Inside a CLCD object: its state and its private operations. The
// recolouring (ColorizeDigits) and the drawing of a caption are in
// CLCDDrawing.cpp, the interface table in CLCDInterface.cpp.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/Object.h"
#include "lcd/CLCD.h"
#include "lcd/GlyphStrip.h"
#include "lcd/RecolouredStrip.h"
#include "lcd/frmColourDialog.h"
#include "platform/forms/PictureBox.h"
#include "platform/raster/Colour.h"

namespace lcd {

// The published values as the Integers they are stored as.
inline constexpr std::int16_t kAlignLeft = static_cast<std::int16_t>(Alignment::Left);
inline constexpr std::int16_t kAlignRight = static_cast<std::int16_t>(Alignment::Right);
inline constexpr std::int16_t kAlignCentre = static_cast<std::int16_t>(Alignment::Centred);

inline constexpr std::int16_t kFitContainerToLcd = static_cast<std::int16_t>(AutoSizeMode::ContainerFitsLcd);
inline constexpr std::int16_t kFitLcdToContainer = static_cast<std::int16_t>(AutoSizeMode::LcdFitsContainer);
inline constexpr std::int16_t kKeepSizes = static_cast<std::int16_t>(AutoSizeMode::KeepSizes);

struct CLCD::State {
  std::int16_t bandOffset = GlyphStrip::kUnlitHiddenBand;
  bool colonPhase = true;
  bool digitPhase = true;
  std::string caption;
  std::int16_t autoSizeMode = kFitContainerToLcd;
  bool sizeValid = false;
  int glyphHeight = 0;
  // Kept as a real: a tall box inside a twips holder would overflow an Integer.
  double rememberedHeight = 0;
  int wideWidth = 0;
  int narrowWidth = 0;
  bool showUnlit = false;
  std::int16_t alignment = kAlignRight;
  bool blinkColon = false;
  bool flashDigits = false;
  platform::Colour foreColour = 0x000000FF;
  platform::Colour backColour = 0;
  std::shared_ptr<frmColourDialog> dialogForm = std::make_shared<frmColourDialog>();
  // The strip the cells are drawn from, in the resolved colours it was last
  // recoloured in; none before the first recolouring. Read-outs in the same
  // colours hold the same one.
  std::shared_ptr<const RecolouredStrip> strip;
  std::shared_ptr<platform::PictureBox> container;
  // A control cannot be used once its form is gone; the box counts as unset then.
  std::weak_ptr<automation::Object> containerForm;

  platform::PictureBox* LiveContainer() const {
    if (!container || containerForm.expired()) return nullptr;
    return container.get();
  }

  frmColourDialog& DialogForm() {
    dialogForm->Load();
    return *dialogForm;
  }

  void ColorizeDigits();
  void SizeDigits(platform::PictureBox& box);
  std::int64_t CenterOffset(const platform::PictureBox& box) const;
  void DrawCaption(const std::string& text);
  bool DrawDigit(platform::PictureBox& box, int cell, std::int64_t& pen);
  bool DrawSeparator(platform::PictureBox& box, int cell, std::int64_t& pen);
  bool StretchCell(platform::PictureBox& box, int sourceColumn, int sourceWidth, int width, std::int64_t& pen);
};

}  // namespace lcd
