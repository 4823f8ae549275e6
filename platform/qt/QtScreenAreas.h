#pragma once
// The desktop's screens through Qt: each screen's available geometry in
// device-independent pixels, counted in twips as the form windows count
// their places.
#include <vector>

#include "platform/forms/Services.h"

namespace platform {

class QtScreenAreas final : public ScreenAreas {
 public:
  std::vector<ScreenArea> Available() override;
};

}  // namespace platform
