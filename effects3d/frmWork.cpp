/*
 * Builds a form of fixed size, set up as hidden, with one dialog control that the accessor hands
 * out.
 */
#include "effects3d/frmWork.h"

#include "platform/forms/HiddenForm.h"

namespace effects3d {

frmWork::frmWork() : platform::Form("frmWork") {
  platform::SetUpHiddenForm(*this);
  Move(0, 0, 1560, 780);
  BackColor(0x80000005);
  CommonDialog1_ = Add<platform::CommonDialog>("CommonDialog1");
}

}  // namespace effects3d
