#include "lcd/frmColourDialog.h"

#include "lcd/HiddenForm.h"

namespace lcd {

frmColourDialog::frmColourDialog() : Form("frmColourDialog") {
  MakeHidden(*this);
  CommonDialog1_ = Add<platform::CommonDialog>("CommonDialog1");
  CommonDialog1_->DialogTitle("Select Color");
}

}  // namespace lcd
