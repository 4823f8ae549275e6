/*
 * Builds a hidden form and creates its colour dialog at once, because CommonDialog1() dereferences
 * the pointer unchecked.
 */
#include "lcd/frmColourDialog.h"

#include "platform/forms/HiddenForm.h"

namespace lcd {

frmColourDialog::frmColourDialog() : Form("frmColourDialog") {
  platform::SetUpHiddenForm(*this);
  CommonDialog1_ = Add<platform::CommonDialog>("CommonDialog1");
  CommonDialog1_->DialogTitle("Select Color");
}

}  // namespace lcd
