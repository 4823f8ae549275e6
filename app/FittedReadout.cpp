#include "app/FittedReadout.h"

#include "automation/Rounding.h"
#include "lcd/CLCD.h"
#include "lcd/GlyphStrip.h"
#include "platform/forms/HiddenForm.h"
#include "platform/forms/Units.h"
#include "platform/raster/Blit.h"
#include "platform/raster/RasterOp.h"

namespace app {

namespace {

// A wide cell's width at a glyph height, as the LCD stretches it.
int WideWidth(int glyphHeight) {
  return static_cast<int>(automation::RoundHalfEven(static_cast<double>(glyphHeight) * lcd::GlyphStrip::kWideWidth /
                                                    lcd::GlyphStrip::kBandHeight));
}

int WholePixels(double value) { return static_cast<int>(automation::RoundHalfEven(value)); }

}  // namespace

FittedReadout::FittedReadout()
    : work_(std::make_shared<platform::Form>("frmFittedReadout")), lcd_(std::make_shared<lcd::CLCD>()) {
  platform::SetUpHiddenForm(*work_);
  picture_ = work_->Add<platform::PictureBox>("picFitted");
  picture_->BorderStyle(0);
  lcd_->AutoSize(lcd::AutoSizeMode::LcdFitsContainer);
}

// The LCD goes first: it clears its work picture while the form still stands.
FittedReadout::~FittedReadout() { lcd_.reset(); }

int FittedReadout::FittingGlyphHeight(int designed, int cells, int room) {
  int height = designed;
  while (height > 1 && cells * WideWidth(height) > room) --height;
  return height;
}

void FittedReadout::Fit(const lcd::CLCD& shown, platform::PictureBox& box, const std::string& figure) {
  const int width = WholePixels(box.ScaleWidth());
  const int designed = WholePixels(box.ScaleHeight());
  const auto cells = static_cast<int>(figure.size());
  // Drawn from the right, a read-out leaves the box's last column to the background.
  const bool fromRight = shown.Alignment() == static_cast<std::int16_t>(lcd::Alignment::Right);
  const int room = fromRight ? width - 1 : width;
  if (cells * WideWidth(designed) <= room) return;
  const int height = FittingGlyphHeight(designed, cells, room);

  picture_->SetBoundsTwips(0, 0, width * platform::kTwipsPerPixel, height * platform::kTwipsPerPixel);
  // Each of these redraws the previous figure, which the caption below draws
  // over at once; so they, and the costly recolouring of the strip, are given
  // only when they change. Before the first container the colours are only
  // stored (the container's assignment recolours with them).
  if (lcd_->ShowUnlitSegments() != shown.ShowUnlitSegments()) lcd_->ShowUnlitSegments(shown.ShowUnlitSegments());
  if (lcd_->Alignment() != shown.Alignment()) lcd_->Alignment(shown.Alignment());
  if (lcd_->ForeColor() != shown.ForeColor()) lcd_->ForeColor(shown.ForeColor());
  if (lcd_->BackColor() != shown.BackColor()) lcd_->BackColor(shown.BackColor());
  if (!attached_) {
    lcd_->Container(picture_);
    attached_ = true;
  }
  lcd_->Caption(figure);

  box.Cls();
  platform::BitBlt(box.hDC(), 0, (designed - height) / 2, width, height, picture_->hDC(), 0, 0, platform::SRCCOPY);
  box.Refresh();
}

}  // namespace app
