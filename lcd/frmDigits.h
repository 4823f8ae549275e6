#pragma once
// The hidden form each read-out owns: its recoloured copy of the glyph strip,
// which drawing stretches cells out of, and its colour dialog.
#include <memory>

#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace lcd {

class frmDigits : public platform::Form {
 public:
  frmDigits();

  platform::PictureBox& picSource() const { return *picSource_; }
  platform::CommonDialog& CommonDialog1() const { return *CommonDialog1_; }

 private:
  std::shared_ptr<platform::PictureBox> picSource_;
  std::shared_ptr<platform::CommonDialog> CommonDialog1_;
};

}  // namespace lcd
