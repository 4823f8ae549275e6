#pragma once
// One holder's part of the pixels that every picture together may hold: the
// images of surfaces, the cells that labels and buttons are drawn in, the
// frames a recording keeps. A host that lets others make pictures (the
// automation server) sets a limit; by default there is none.
#include <cstdint>

namespace platform {

class PixelBudget {
 public:
  static void Limit(std::int64_t pixels);

  PixelBudget() = default;
  ~PixelBudget();
  PixelBudget(const PixelBudget&) = delete;
  PixelBudget& operator=(const PixelBudget&) = delete;

  // Holds `copies` pictures of width x height from now on instead of what it
  // held. Past the limit it raises 7 (Out of memory) and holds what it held,
  // so the caller refuses the size before allocating anything.
  void Hold(int width, int height, int copies = 1);
  std::int64_t Held() const { return held_; }

 private:
  std::int64_t held_ = 0;
};

}  // namespace platform
