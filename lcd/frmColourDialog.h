#pragma once
// The hidden form each read-out owns, for its colour dialog. The recoloured
// strip the read-out draws from is held apart from it, shared by the
// read-outs in the same colours (RecolouredStrip).
#include <memory>

#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"

namespace lcd {

class frmColourDialog : public platform::Form {
 public:
  frmColourDialog();

  platform::CommonDialog& CommonDialog1() const { return *CommonDialog1_; }

 private:
  std::shared_ptr<platform::CommonDialog> CommonDialog1_;
};

}  // namespace lcd
