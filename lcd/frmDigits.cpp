/*
 * Sets up the hidden form and gives its colour dialog a title.
 */
#include "lcd/frmDigits.h"

#include "lcd/HiddenForm.h"

namespace lcd {

frmDigits::frmDigits() : Form("frmDigits") {
  MakeHidden(*this);
  CommonDialog1_ = Add<platform::CommonDialog>("CommonDialog1");
  CommonDialog1_->DialogTitle("Select Color");
}

}  // namespace lcd
