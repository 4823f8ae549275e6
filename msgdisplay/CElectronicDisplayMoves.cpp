// The work picture, the end of an effect, the step checks, and the effects
// that move the message in (2 to 9) or move what is shown out (10 to 17).
// In the copies o is the x correction of the container's border.
#include "msgdisplay/CElectronicDisplayState.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace msgdisplay {

namespace {
constexpr int kRows = CharacterSet::kCellHeight;
bool ErasesDisplay(std::int16_t effect) { return effect >= 26 && effect <= 33; }
}  // namespace

// The work picture gets exactly what the container should show at the end:
// the caption as the static display places it (in the work picture's
// borderless coordinates), or blank cells.
void CElectronicDisplay::State::PrepareWorkPicture() {
  platform::PictureBox& work = WorkPicture();
  work.SetBoundsTwips(work.LeftTwips(), work.TopTwips(), ContainerBox().WidthTwips(), ContainerBox().HeightTwips());
  const std::int16_t notify = bNotify;
  bNotify = 0;  // laying out the caption here is no finished display
  Cls(&WorkPicture());
  if (ErasesDisplay(nEffect)) {
    nTextLeft = 1;
    nTextRight = nWidth;
  } else {
    LayOutCaption(&WorkPicture());
  }
  bNotify = notify;
}

void CElectronicDisplay::State::FinishEffect() {
  bEffectFinished = true;
  StopTimers();
  oForm->timScroll->Interval(nTimerInterval);
  ScheduleNotice();
}

// The picture an effect would have ended on, for an effect cut short.
void CElectronicDisplay::State::ShowFinalPicture() {
  const bool movesOut = nEffect >= 10 && nEffect <= 17;
  if (movesOut || ErasesDisplay(nEffect)) {
    Cls(nullptr);
    return;
  }
  const std::int16_t notify = bNotify;
  bNotify = 0;
  LayOutCaption(nullptr);
  bNotify = notify;
}

bool CElectronicDisplay::State::CheckWipeStep(std::int16_t s) {
  if (s == 1) {
    PrepareWorkPicture();
    nEffectOffset = b3DBorder ? 2 : 0;
    return true;
  }
  if (s > 8) {
    FinishEffect();
    return false;
  }
  return true;
}

bool CElectronicDisplay::State::CheckMoveOutStep(std::int16_t s) {
  if (s <= 8) return false;
  FinishEffect();
  return true;
}

bool CElectronicDisplay::State::CheckSideMoveStep(std::int16_t s) {
  if (3 * s <= nDotColumns + 2) return false;
  FinishEffect();
  return true;
}

bool CElectronicDisplay::State::CheckWipeWidth(std::int16_t s) {
  if (nTextRight - nTextLeft >= 9 * std::int64_t{s}) return false;
  FinishEffect();
  return true;
}

// The blank strips that a move out leaves at the edge it uncovers, on the
// dot phase of the container.
void CElectronicDisplay::State::BlankRightEdge() {
  if (b3DBorder) {
    Copy(ContainerBox(), nWidth - 10, 0, 9, kRows, ColouredSet(), 0, 0);
  } else {
    Copy(ContainerBox(), nWidth - 5, 0, 6, kRows, ColouredSet(), 0, 0);
  }
}

void CElectronicDisplay::State::BlankLeftEdge() {
  Copy(ContainerBox(), 0, 0, 6, kRows, ColouredSet(), b3DBorder ? 1 : 2, 0);
}

// Moving in from above or below: a band one dot row deeper per step, its
// image 3 pixels nearer its place (and 6 sideways for the diagonals).
void CElectronicDisplay::State::MoveInFromUpperLeft(std::int16_t s) {
  if (!CheckWipeStep(s)) return;
  const int a = 48 - 6 * s, b = 24 - 3 * s, o = nEffectOffset;
  Copy(ContainerBox(), 0, 0, nWidth - a - o, 3 * s, WorkPicture(), a + o, b);
}

void CElectronicDisplay::State::MoveInFromTop(std::int16_t s) {
  if (!CheckWipeStep(s)) return;
  const int b = 24 - 3 * s, o = nEffectOffset;
  Copy(ContainerBox(), 0, 0, nWidth - o, 3 * s, WorkPicture(), o, b);
}

void CElectronicDisplay::State::MoveInFromUpperRight(std::int16_t s) {
  if (!CheckWipeStep(s)) return;
  const int a = 48 - 6 * s, b = 24 - 3 * s, o = nEffectOffset;
  Copy(ContainerBox(), a, 0, nWidth - o, 3 * s, WorkPicture(), o, b);
}

void CElectronicDisplay::State::MoveInFromLowerRight(std::int16_t s) {
  if (!CheckWipeStep(s)) return;
  const int a = 48 - 6 * s, o = nEffectOffset;
  Copy(ContainerBox(), a, 27 - 3 * s, nWidth - o, 3 * s, WorkPicture(), o, 3);
}

void CElectronicDisplay::State::MoveInFromBottom(std::int16_t s) {
  if (!CheckWipeStep(s)) return;
  const int a = 48 - 6 * s, o = nEffectOffset;
  Copy(ContainerBox(), 0, 27 - 3 * s, nWidth - a - o, 3 * s, WorkPicture(), o, 3);
}

void CElectronicDisplay::State::MoveInFromLowerLeft(std::int16_t s) {
  if (!CheckWipeStep(s)) return;
  const int a = 48 - 6 * s, o = nEffectOffset;
  Copy(ContainerBox(), 0, 27 - 3 * s, nWidth - o, 3 * s, WorkPicture(), o + a, 3);
}

// Sliding in sideways, one dot column per step, until the caption stands
// where the static display puts it.
void CElectronicDisplay::State::MoveInFromRight(std::int16_t s) {
  if (s == 1) {
    PrepareWorkPicture();
    nEffectOffset = b3DBorder ? 1 : 2;
  }
  const int o = nEffectOffset;
  const std::int64_t x = 3 * (std::int64_t{nDotColumns} - s);
  if (b3DBorder ? x < nTextLeft - o : x < nTextLeft + o) {
    FinishEffect();
    return;
  }
  Copy(ContainerBox(), x, 0, nWidth - o, kRows, WorkPicture(), nTextLeft + o, 0);
}

void CElectronicDisplay::State::MoveInFromLeft(std::int16_t s) {
  if (s == 1) {
    PrepareWorkPicture();
    nEffectOffset = b3DBorder ? 1 : 2;
  }
  const int o = nEffectOffset;
  const std::int64_t shown = 3 * std::int64_t{s};
  if (b3DBorder ? nTextRight - o < shown : nTextRight + o < shown) {
    FinishEffect();
    return;
  }
  Copy(ContainerBox(), 0, 0, shown, kRows, WorkPicture(), nTextRight + o - shown, 0);
}

// Moving out: what the container shows moves by one dot row (and two dot
// columns for the diagonals) per step, so a copy is one dot row short of a
// cell; uncovered edges keep what they had. On step 1 the upward moves lay a
// blank strip at the right edge and the downward ones at the left, whichever
// way they go sideways.
namespace {
enum class Strip { None, Right, Left };
struct MoveOut {
  std::int16_t effect;
  int toX, toY, fromX, fromY;  // C (toX, toY) <- C (fromX, fromY)
  Strip strip;
};
constexpr std::array<MoveOut, 6> kMovesOut = {{
    {10, 0, 0, 6, 3, Strip::Right},  // MoveOutUpLeft
    {11, 0, 0, 0, 3, Strip::None},   // MoveOutUp
    {12, 6, 0, 0, 3, Strip::Right},  // MoveOutUpRight
    {14, 6, 3, 0, 0, Strip::Left},   // MoveOutDownRight
    {15, 0, 3, 0, 0, Strip::None},   // MoveOutDown
    {16, 0, 3, 6, 0, Strip::Left},   // MoveOutDownLeft
}};
}  // namespace

void CElectronicDisplay::State::MoveOutByRows(std::int16_t s) {
  const auto move = std::find_if(kMovesOut.begin(), kMovesOut.end(),
                                 [this](const MoveOut& m) { return m.effect == nEffect; });
  assert(move != kMovesOut.end());
  if (CheckMoveOutStep(s)) return;
  Copy(ContainerBox(), move->toX, move->toY, nWidth, kRows - CharacterSet::kDotPitch, ContainerBox(), move->fromX,
       move->fromY);
  if (s != 1) return;
  if (move->strip == Strip::Right) BlankRightEdge();
  if (move->strip == Strip::Left) BlankLeftEdge();
}

// Sliding out sideways, three dot columns per step, until all has left.
void CElectronicDisplay::State::MoveOutRight(std::int16_t s) {
  if (CheckSideMoveStep(s)) return;
  Copy(ContainerBox(), 9, 0, nWidth - 9, kRows, ContainerBox(), 0, 0);
  if (s == 1) Copy(ContainerBox(), 0, 0, 9, kRows, ColouredSet(), b3DBorder ? 1 : 2, 0);
}

// The blank strip follows the border the container has now, not the one it
// had when it was set.
void CElectronicDisplay::State::MoveOutLeft(std::int16_t s) {
  if (CheckSideMoveStep(s)) return;
  Copy(ContainerBox(), 0, 0, nWidth - 9, kRows, ContainerBox(), 9, 0);
  if (s != 1) return;
  struct BlankStrip {
    int inset, width, fromX;  // C (W - inset, 0) <- S (fromX, 0), width x 27
  };
  // By the border's width: none, flat, three-dimensional.
  constexpr BlankStrip kStrips[] = {{9, 9, 2}, {12, 12, 2}, {13, 8, 0}};
  const BlankStrip& strip = kStrips[ContainerBox().BorderPixels()];
  Copy(ContainerBox(), nWidth - strip.inset, 0, strip.width, kRows, ColouredSet(), strip.fromX, 0);
}

}  // namespace msgdisplay
