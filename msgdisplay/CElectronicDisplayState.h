#pragma once
// Inside a CElectronicDisplay object: its state and its private operations,
// shared by the files that implement it (object and notice; rendering and
// scrolling; the move effects; the wipe and erase effects and flashing; the
// interface table). Not part of the published interface.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "msgdisplay/CElectronicDisplay.h"
#include "msgdisplay/CharacterSet.h"
#include "msgdisplay/frmElectronicDisplay.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace msgdisplay {

struct CElectronicDisplay::State {
  explicit State(CElectronicDisplay& display);

  CElectronicDisplay& self;

  // The object's fields.
  std::shared_ptr<platform::PictureBox> oContainer;
  // The container's form, held with it: a control refers to its form, so
  // the form must last as long as the display uses the box.
  std::shared_ptr<platform::Form> oContainerForm;
  std::shared_ptr<frmElectronicDisplay> oForm;
  std::string sCaption;
  std::vector<int> characters;  // the caption's character codes, one per character
  platform::Colour nForeColor = 0x00FFFFFF;
  platform::Colour nBackColor = 0x00000000;
  bool bShowGrid = true;
  std::int16_t nEffect = 0;
  std::int16_t nInterval = 1;
  std::int16_t nTimerInterval = 1;  // the last interval the scroll timer took from the client
  std::int16_t nScrollAmount = 0;
  std::int16_t bNotify = 0;         // armed only when exactly true (-1)
  std::int16_t nNotifyDelay = 0;
  std::int16_t nFlashCount = 0;
  int nWidth = 0;
  int nDotColumns = 0;
  bool b3DBorder = false;
  int nScrollEdge = 0;
  // Scrolling state: 1-based index of the character scrolling in (0 before
  // the first tick), the dot column of its cell drawn last, and its cell.
  std::size_t nCharIndex = 0;
  int nColumn = 0;
  int nScrollChar = ' ';
  std::int16_t nCellX = 0;
  std::int16_t nCellY = 0;
  std::int16_t nStepAmount = 0;
  int nClsX = 0;
  // A layout's left and right ends are wide so that no caption length overflows them.
  std::int64_t nTextLeft = 0;
  std::int64_t nTextRight = 0;
  int nEffectOffset = 0;
  bool bFlashOn = false;
  bool bEffectFinished = false;  // set by FinishEffect within one Animate

  // Timers and the owner reference.
  void StopTimers();
  void StartTimer();
  bool ScheduleNotice();

  // Rendering and scrolling.
  void StoreCaption(const std::string& text);
  CharacterSet::Cell LocateCharacter(int code) const;
  void PrepareCharacterSet();
  void Cls(platform::PictureBox* target);
  void DrawCellLeftward(int code, platform::PictureBox& target);
  void LayOutCaption(platform::PictureBox* target);
  void BeginEffect();
  void ScrollStep();
  void Animate(std::int16_t nCount);

  // Effects.
  using StepRoutine = void (State::*)(std::int16_t s);
  struct EffectInfo {
    std::int16_t interval;  // ms; 0 for the effects that keep the scroll timer as it is
    StepRoutine step;       // nullptr: a tick stops the timers
  };
  static const std::array<EffectInfo, 35> kEffects;
  static const EffectInfo* FindEffect(std::int16_t effect);

  void PrepareWorkPicture();
  void FinishEffect();
  void ShowFinalPicture();
  bool CheckWipeStep(std::int16_t s);
  bool CheckMoveOutStep(std::int16_t s);
  bool CheckSideMoveStep(std::int16_t s);
  bool CheckWipeWidth(std::int16_t s);
  void BlankRightEdge();
  void BlankLeftEdge();

  void MoveInFromUpperLeft(std::int16_t s);   // 2
  void MoveInFromTop(std::int16_t s);         // 3, 26
  void MoveInFromUpperRight(std::int16_t s);  // 4
  void MoveInFromRight(std::int16_t s);       // 5
  void MoveInFromLowerRight(std::int16_t s);  // 6
  void MoveInFromBottom(std::int16_t s);      // 7, 28
  void MoveInFromLowerLeft(std::int16_t s);   // 8
  void MoveInFromLeft(std::int16_t s);        // 9
  void MoveOutByRows(std::int16_t s);         // 10, 11, 12, 14, 15, 16 from one table
  void MoveOutRight(std::int16_t s);          // 13
  void MoveOutLeft(std::int16_t s);           // 17
  void WipeDown(std::int16_t s);              // 18
  void WipeLeft(std::int16_t s);              // 19
  void WipeUp(std::int16_t s);                // 20
  void WipeRight(std::int16_t s);             // 21
  void WipeTopBottomInward(std::int16_t s);   // 22, 30
  void WipeEndsInward(std::int16_t s);        // 23, 31
  void WipeCentreRowsOutward(std::int16_t s); // 24, 32
  void WipeCentreOutward(std::int16_t s);     // 25, 33
  void EraseCellsLeftward(std::int16_t s);    // 27
  void EraseCellsRightward(std::int16_t s);   // 29
  void FlashStep(std::int16_t s);             // 34

  // The three pictures the copies run between: the client's box the sign
  // shows in, the hidden form's work picture (picDisplay) that an effect
  // copies from, and the character set in the sign's colours (picSource).
  platform::PictureBox& ContainerBox() const { return *oContainer; }
  platform::PictureBox& WorkPicture() const { return *oForm->picDisplay; }
  platform::PictureBox& ColouredSet() const { return *oForm->picSource; }
};

// The outer width of a picture box in whole pixels, as its Width reads in a pixel scale.
int OuterWidth(const platform::PictureBox& box);
// A single border drawn three-dimensionally.
bool Has3DBorder(const platform::PictureBox& box);
// D (x, y) <- S (sx, sy), w x h, SRCCOPY. Positions and sizes are wide so
// that a layout far outside a picture clips instead of overflowing.
void Copy(platform::Surface& destination, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
          const platform::Surface& source, std::int64_t sx, std::int64_t sy);

}  // namespace msgdisplay
