/*
 * Strips the form of border, buttons and taskbar entry before adding its one control, the shared
 * common dialog.
 */
#include "effects3d/frmWork.h"

namespace effects3d {

frmWork::frmWork() : platform::Form("frmWork") {
  BorderStyle(platform::FormBorder::kNone);
  ControlBox(false);
  MinButton(false);
  MaxButton(false);
  ShowInTaskbar(false);
  Move(0, 0, 1560, 780);
  BackColor(0x80000005);
  CommonDialog1_ = Add<platform::CommonDialog>("CommonDialog1");
}

}  // namespace effects3d
