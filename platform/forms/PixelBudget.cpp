/*
 * Counts the pixels of all PixelBudget objects in one shared total and refuses a request that
 * would take it past the limit. Each object remembers its own share, which its destructor gives
 * back.
 */
#include "platform/forms/PixelBudget.h"

#include <algorithm>
#include <climits>
#include <string>

#include "automation/AutomationError.h"

namespace platform {

namespace {

constexpr std::int32_t kOutOfMemory = 7;
std::int64_t limit = INT64_MAX;
std::int64_t inUse = 0;

}  // namespace

void PixelBudget::Limit(std::int64_t pixels) { limit = pixels; }

PixelBudget::~PixelBudget() { inUse -= held_; }

void PixelBudget::Hold(int width, int height, int copies) {
  // Sides are at most 1e9 pixels, so one picture fits; copies are few.
  const std::int64_t pixels = std::int64_t{std::max(width, 0)} * std::max(height, 0) * std::max(copies, 0);
  // The old share comes off first: at a limit of 100, with 90 in use and 40 of them held here,
  // asking for 50 just passes.
  const std::int64_t after = inUse - held_ + pixels;
  if (after > limit) {
    throw automation::AutomationError(kOutOfMemory, automation::kProductName,
                                      "Out of memory (a picture of " + std::to_string(width) + " x " +
                                          std::to_string(height) + " pixels is beyond what the surfaces may hold)");
  }
  inUse = after;
  held_ = pixels;
}

}  // namespace platform
