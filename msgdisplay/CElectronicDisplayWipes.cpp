// The effects that reveal the message in place (18 to 25), erase the display
// (26 to 33, most of them the reveals run on a blank work picture) and flashing.
// In the copies o is the x correction of the container's border.
#include "msgdisplay/CElectronicDisplayState.h"

#include <algorithm>
#include <limits>

namespace msgdisplay {

namespace {
constexpr int kRows = CharacterSet::kCellHeight;
}  // namespace

void CElectronicDisplay::State::WipeDown(std::int16_t s) {
  if (!CheckWipeStep(s)) return;
  const int o = nEffectOffset;
  Copy(ContainerBox(), 0, 0, nWidth - o, 3 * s, WorkPicture(), o, 0);
}

void CElectronicDisplay::State::WipeUp(std::int16_t s) {
  if (!CheckWipeStep(s)) return;
  const int o = nEffectOffset, y = 27 - 3 * s;
  Copy(ContainerBox(), 0, y, nWidth - o, 3 * s, WorkPicture(), o, y);
}

void CElectronicDisplay::State::WipeTopBottomInward(std::int16_t s) {
  if (!CheckWipeStep(s)) return;
  const int o = nEffectOffset, y = 27 - 3 * s;
  Copy(ContainerBox(), 0, 0, nWidth - o, 3 * s, WorkPicture(), o, 0);
  Copy(ContainerBox(), 0, y, nWidth - o, 3 * s, WorkPicture(), o, y);
}

// From the middle rows up and down: four steps.
void CElectronicDisplay::State::WipeCentreRowsOutward(std::int16_t s) {
  if (s == 1) {
    PrepareWorkPicture();
    nEffectOffset = b3DBorder ? 2 : 0;
  }
  if (s > 4) {
    FinishEffect();
    return;
  }
  const int o = nEffectOffset, y = 15 - 3 * s;
  Copy(ContainerBox(), 0, y, nWidth - o, 3 * s, WorkPicture(), o, y);
  Copy(ContainerBox(), 0, 12, nWidth - o, 3 * s, WorkPicture(), o, 12);
}

// The sideways reveals uncover three dot columns per step on each side they
// work on. The step that finishes a one-sided reveal still makes its copy.
void CElectronicDisplay::State::WipeLeft(std::int16_t s) {
  if (s == 1) {
    PrepareWorkPicture();
    nEffectOffset = b3DBorder ? 2 : 0;
  }
  CheckWipeWidth(s);
  const int o = nEffectOffset;
  const std::int64_t a = nTextRight - 9 * std::int64_t{s};
  Copy(ContainerBox(), a - o, 0, nTextRight - o, kRows, WorkPicture(), a, 0);
}

void CElectronicDisplay::State::WipeRight(std::int16_t s) {
  if (s == 1) {
    PrepareWorkPicture();
    nEffectOffset = b3DBorder ? -2 : 0;
  }
  CheckWipeWidth(s);
  const int o = nEffectOffset;
  Copy(ContainerBox(), nTextLeft + o, 0, 9 * std::int64_t{s}, kRows, WorkPicture(), nTextLeft, 0);
}

void CElectronicDisplay::State::WipeEndsInward(std::int16_t s) {
  if (s == 1) {
    PrepareWorkPicture();
    nEffectOffset = b3DBorder ? -2 : 0;
  }
  if (s >= 2 && nTextRight - nTextLeft < 18 * std::int64_t{s} - 18) {
    FinishEffect();
    return;
  }
  const int o = nEffectOffset;
  const std::int64_t c = 9 * std::int64_t{s}, a = nTextRight - c;
  Copy(ContainerBox(), nTextLeft + o, 0, c, kRows, WorkPicture(), nTextLeft, 0);
  Copy(ContainerBox(), a + o, 0, nTextRight - o, kRows, WorkPicture(), a, 0);
}

// From the middle outward; with a 3-D border it ends one dot column right of
// the static place, as it always has.
void CElectronicDisplay::State::WipeCentreOutward(std::int16_t s) {
  if (s == 1) {
    PrepareWorkPicture();
    nEffectOffset = b3DBorder ? 1 : 0;
  }
  if (s >= 2 && nTextRight - nTextLeft < 18 * std::int64_t{s}) {
    FinishEffect();
    return;
  }
  const int o = nEffectOffset;
  const std::int64_t m = ((nTextLeft + (nTextRight - nTextLeft) / 2) / 3) * 3;
  const std::int64_t c = 9 * std::int64_t{s};
  Copy(ContainerBox(), m + o - c, 0, c, kRows, WorkPicture(), m - c, 0);
  Copy(ContainerBox(), m + o, 0, c, kRows, WorkPicture(), m, 0);
}

// One blank cell per step, from the right end leftward.
void CElectronicDisplay::State::EraseCellsLeftward(std::int16_t s) {
  if (s == 1) {
    PrepareWorkPicture();
    nEffectOffset = b3DBorder ? 2 : 3;
  }
  const int o = nEffectOffset;
  const std::int64_t b = 18 * std::int64_t{s} - 18;
  if (s >= 2 && (b3DBorder ? nWidth - o < b : nWidth + o < b)) {
    FinishEffect();
    return;
  }
  Copy(ContainerBox(), nWidth - 18 * std::int64_t{s}, 0, 18, kRows, WorkPicture(), o, 0);
}

// A blank area from the left edge, one cell wider per step.
void CElectronicDisplay::State::EraseCellsRightward(std::int16_t s) {
  if (s == 1) {
    PrepareWorkPicture();
    nEffectOffset = b3DBorder ? 2 : 3;
  }
  const int o = nEffectOffset;
  const std::int64_t w = 18 * std::int64_t{s};
  if (s >= 2 && (b3DBorder ? nWidth - o < w : nWidth + o < w)) {
    FinishEffect();
    return;
  }
  Copy(ContainerBox(), 0, 0, w, kRows, WorkPicture(), o, 0);
}

// Shown and hidden phases by turns. The last shown phase makes the effect
// static; the next tick then stops the timers (or the notice already has).
void CElectronicDisplay::State::FlashStep(std::int16_t) {
  bFlashOn = !bFlashOn;
  if (!bFlashOn) {
    Cls(nullptr);
    return;
  }
  LayOutCaption(nullptr);
  nFlashCount = static_cast<std::int16_t>(std::max(nFlashCount - 1, int{std::numeric_limits<std::int16_t>::min()}));
  if (nFlashCount < 1) {
    nEffect = 1;
    // An armed notice has stopped the timers, so no later tick restores the interval.
    if (ScheduleNotice()) oForm->timScroll->Interval(nTimerInterval);
  }
}

}  // namespace msgdisplay
