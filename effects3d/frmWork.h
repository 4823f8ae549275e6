#pragma once
// The hidden work form of C3D: it holds the colour and font dialog, and is
// loaded only while a selection method runs.
#include <memory>

#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"

namespace effects3d {

class frmWork : public platform::Form {
 public:
  frmWork();

  platform::CommonDialog& CommonDialog1() const { return *CommonDialog1_; }

 private:
  std::shared_ptr<platform::CommonDialog> CommonDialog1_;
};

}  // namespace effects3d
