#pragma once
// The monitor's one window.
#include <memory>

#include "platform/forms/Form.h"

namespace app {

class Main : public platform::Form {
 public:
  Main();
};

}  // namespace app
