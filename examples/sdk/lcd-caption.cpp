// lcd-caption FILE [TEXT]: draws TEXT (default "12:34") as a green LCD
// read-out in a 200 x 50 picture box, without a display, and saves it as PNG.
#include <iostream>
#include <memory>
#include <string>

#include "automation/AutomationError.h"
#include "lcd/CLCD.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/qt/RasterServices.h"
#include "platform/raster/Colour.h"
#include "platform/raster/SavePicture.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: lcd-caption FILE [TEXT]\n";
    return 2;
  }
  // Picture files are written through Qt's codec.
  platform::InstallRasterServices();
  try {
    auto form = std::make_shared<platform::Form>("frmExample");
    auto box = form->Add<platform::PictureBox>("picLcd");
    box->BorderStyle(0);
    box->SetBoundsTwips(0, 0, 200 * 15, 50 * 15);  // 15 twips to a pixel

    lcd::CLCD display;
    display.ForeColor(platform::Rgb(0, 255, 0));
    display.BackColor(platform::Rgb(0, 0, 0));
    display.AutoSize(lcd::AutoSizeMode::LcdFitsContainer);
    display.Alignment(lcd::Alignment::Centred);
    display.Container(box);
    display.Caption(argc == 3 ? argv[2] : "12:34");
    platform::SavePicture(box->PersistentImage(), argv[1]);
  } catch (const automation::AutomationError& error) {
    std::cerr << "lcd-caption: " << error.Description() << '\n';
    return 1;
  }
  return 0;
}
