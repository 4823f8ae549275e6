#pragma once
// The number of the automation error an action raises, or 0 when it raises none.
#include <cstdint>
#include <functional>

#include "automation/AutomationError.h"

namespace test_support {

inline std::int32_t ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const automation::AutomationError& error) {
    return error.Number();
  }
  return 0;
}

}  // namespace test_support
