// Rendering and scrolling: colouring the character set, clearing to blank
// cells, the centred layout, starting a caption's effect and the scroll tick.
#include <algorithm>
#include <limits>

#include "automation/Rounding.h"
#include "msgdisplay/CElectronicDisplayState.h"
#include "msgdisplay/efrmWork.h"
#include "platform/forms/Units.h"
#include "platform/raster/Blit.h"
#include "platform/raster/RasterOp.h"

namespace msgdisplay {

namespace {

constexpr int kCell = CharacterSet::kCellWidth;
constexpr int kRows = CharacterSet::kCellHeight;

// Moves the leading edges of a copy into both pictures, the two corners
// together, so that what is left fits the blitter's whole numbers.
bool ClipLeading(std::int64_t& a, std::int64_t& b, std::int64_t& length) {
  if (a < 0) { b -= a; length += a; a = 0; }
  if (b < 0) { a -= b; length += b; b = 0; }
  constexpr std::int64_t kFar = std::numeric_limits<int>::max() / 2;
  if (length <= 0 || a > kFar || b > kFar) return false;
  length = std::min(length, kFar);
  return true;
}

// Caption text is UTF-8: a well-formed sequence is one character, and any
// other byte stands for itself, as a character of the ANSI code page would.
std::vector<int> DecodeCharacters(const std::string& text) {
  std::vector<int> codes;
  codes.reserve(text.size());
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = byte(i);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xC2 && lead < 0xE0                                 ? 2
                                                                                             : 1;
    bool sequence = length > 1 && i + length <= text.size();
    int code = lead & (0x7F >> length);
    for (std::size_t k = 1; sequence && k < length; ++k) {
      sequence = (byte(i + k) & 0xC0) == 0x80;
      code = (code << 6) | (byte(i + k) & 0x3F);
    }
    codes.push_back(sequence ? code : lead);
    i += sequence ? length : 1;
  }
  return codes;
}

}  // namespace

int OuterWidth(const platform::PictureBox& box) {
  return static_cast<int>(automation::RoundHalfEven(box.WidthTwips() / platform::kTwipsPerPixel));
}

bool Has3DBorder(const platform::PictureBox& box) { return box.BorderPixels() == 2; }

void Copy(platform::Surface& destination, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
          const platform::Surface& source, std::int64_t sx, std::int64_t sy) {
  if (!ClipLeading(x, sx, w) || !ClipLeading(y, sy, h)) return;
  platform::BitBlt(destination.hDC(), static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                   static_cast<int>(h), source.hDC(), static_cast<int>(sx), static_cast<int>(sy), platform::SRCCOPY);
}

void CElectronicDisplay::State::StoreCaption(const std::string& text) {
  sCaption = text;
  characters = DecodeCharacters(text);
}

CharacterSet::Cell CElectronicDisplay::State::LocateCharacter(int code) const {
  return CharacterSet::LocateCharacter(code);
}

namespace {

// One work form serves every display and every recolouring. Only its two
// scratch pictures ever change, and each is overwritten before it is read, so
// loading the kept form gives what a new one would, without four new
// pictures to allocate and fault in on every colour change. It is never
// destroyed: the device contexts it names must outlive it.
efrmWork& SharedWorkForm() {
  static efrmWork* const work = new efrmWork();
  return *work;
}

}  // namespace

// Five whole-picture copies give (BackColor AND NOT p) OR (ForeColor AND p)
// for every pixel p of the set, so that afterwards a character is one copy.
void CElectronicDisplay::State::PrepareCharacterSet() {
  if (!oContainer) return;
  {
    efrmWork* const work = &SharedWorkForm();
    work->Load();
    const platform::PictureBox& source = bShowGrid ? *work->picOriginalGrid : *work->picOriginalNoGrid;
    platform::PictureBox& temp1 = *work->picTempImage1;
    platform::PictureBox& temp2 = *work->picTempImage2;
    // Each copy covers the whole of the picture it reads.
    const auto whole = [](platform::Surface& to, const platform::Surface& from, std::uint32_t rop) {
      const platform::Image& image = from.PersistentImage();
      platform::BitBlt(to.hDC(), 0, 0, image.Width(), image.Height(), from.hDC(), 0, 0, rop);
    };
    temp2.BackColor(nBackColor);
    whole(temp1, source, platform::NOTSRCCOPY);  // the inverted set
    whole(temp2, temp1, platform::SRCAND);       // background AND NOT set
    temp1.BackColor(nForeColor);
    whole(temp1, source, platform::SRCAND);      // fore colour AND set
    whole(ColouredSet(), temp2, platform::SRCCOPY);
    whole(ColouredSet(), temp1, platform::SRCPAINT);
    work->Unload();
  }
  ContainerBox().BackColor(nBackColor);
  nCharIndex = 0;
  nColumn = 0;
  Cls(nullptr);
  self.Caption(sCaption);
}

// Cells go from the right edge leftwards (one pixel past it in a borderless
// box), so that the dot columns land on the same phase as every layout.
void CElectronicDisplay::State::Cls(platform::PictureBox* target) {
  if (!target) target = oContainer.get();
  if (!target) return;
  const int count = OuterWidth(*target) / kCell + 1;
  nClsX = target->PersistentImage().Width() + (target->BorderStyle() == 0 ? 1 : 0);
  for (int i = 0; i < count; ++i) DrawCellLeftward(' ', *target);
  target->Refresh();
}

void CElectronicDisplay::State::DrawCellLeftward(int code, platform::PictureBox& target) {
  const CharacterSet::Cell cell = LocateCharacter(code);
  Copy(target, nClsX - kCell, 0, kCell, kRows, ColouredSet(), cell.nX, cell.nY);
  nClsX -= kCell;
}

// Centres the caption on the dot phase of the target: x = 1 (mod 3) inside a
// borderless or flat box, 2 (mod 3) inside a 3-D one. Only the caption's
// cells are drawn; a caption wider than the target is cut on both sides.
void CElectronicDisplay::State::LayOutCaption(platform::PictureBox* target) {
  platform::PictureBox& box = target ? *target : ContainerBox();
  const std::int64_t width = OuterWidth(box);
  const auto n = static_cast<std::int64_t>(characters.size());
  std::int64_t a = (width - kCell * n) / 2;
  a = a / 3;
  std::int64_t x = 3 * a + (Has3DBorder(box) ? -1 : 1);
  nTextLeft = x;
  const int inside = box.PersistentImage().Width();
  for (const int code : characters) {
    if (x > -kCell && x < inside) {
      const CharacterSet::Cell cell = LocateCharacter(code);
      Copy(box, x, 0, kCell, kRows, ColouredSet(), cell.nX, cell.nY);
    }
    x += kCell;
  }
  nTextRight = x;
  box.Refresh();
  if (nEffect != 34) ScheduleNotice();
}

void CElectronicDisplay::State::BeginEffect() {
  if (!oContainer) return;
  nCharIndex = 0;
  StopTimers();
  if (characters.empty()) {
    Cls(nullptr);
    return;
  }
  if (nEffect == 0) {
    Cls(nullptr);
    StartTimer();
  } else if (nEffect == 1) {
    Cls(nullptr);
    LayOutCaption(nullptr);
  } else if (const EffectInfo* effect = FindEffect(nEffect)) {
    oForm->timScroll->Interval(effect->interval);
    StartTimer();
  }
}

// One tick of scrolling: what is shown moves left by the step and the next
// dot columns of the current character come in at the scroll edge. A cell's
// columns 1 to 6 are read, column 6 being the blank first column of the next
// cell in the set (or the spare column after the last cell of a row).
void CElectronicDisplay::State::ScrollStep() {
  const auto take = [this] {
    nScrollChar = characters[nCharIndex - 1];
    const CharacterSet::Cell cell = LocateCharacter(nScrollChar);
    nCellX = cell.nX;
    nCellY = cell.nY;
  };
  if (nCharIndex == 0) {
    nStepAmount = nScrollAmount;
    nCharIndex = 1;
    take();
  }
  ++nColumn;
  if (nColumn > 6) {
    nStepAmount = nScrollAmount;
    ++nCharIndex;
    if (nCharIndex > characters.size()) {
      if (ScheduleNotice()) return;
      nCharIndex = 1;
    }
    nColumn = 1;
    take();
  }
  const int edge = nScrollEdge;
  const int columnX = nCellX + 3 * nColumn;
  switch (nStepAmount) {
    case 0:
      Copy(ContainerBox(), 0, 0, edge, kRows, ContainerBox(), 3, 0);
      Copy(ContainerBox(), edge, 0, 3, kRows, ColouredSet(), columnX, nCellY);
      break;
    case 1:
      Copy(ContainerBox(), 0, 0, edge - 3, kRows, ContainerBox(), 6, 0);
      Copy(ContainerBox(), edge - 3, 0, 6, kRows, ColouredSet(), columnX, nCellY);
      nColumn += 1;
      break;
    case 2:
      Copy(ContainerBox(), 0, 0, edge - 6, kRows, ContainerBox(), 9, 0);
      Copy(ContainerBox(), edge - 6, 0, 9, kRows, ColouredSet(), columnX, nCellY);
      nColumn += 2;
      break;
    default:  // a whole cell, columns 0 to 6
      Copy(ContainerBox(), 0, 0, edge - kCell, kRows, ContainerBox(), kCell, 0);
      Copy(ContainerBox(), edge - kCell, 0, kCell + 3, kRows, ColouredSet(), nCellX, nCellY);
      nColumn = 6;
      break;
  }
}

// The step after 32767 would wrap to 1 and start the effect over, so an
// effect still running then (only a caption of many thousand characters
// needs that long) ends at once in its final picture.
void CElectronicDisplay::State::Animate(std::int16_t nCount) {
  if (characters.empty() || !oContainer) return;
  bEffectFinished = false;
  if (nEffect == 0) {
    ScrollStep();
  } else if (const EffectInfo* effect = FindEffect(nEffect)) {
    (this->*effect->step)(nCount);
    if (nCount == std::numeric_limits<std::int16_t>::max() && nEffect != 34 && !bEffectFinished) {
      ShowFinalPicture();
      FinishEffect();
    }
  } else {
    // A static display has no timer of its own: the tick after flashing (or
    // a restart) stops it and gives the scroll timer the client's interval back.
    StopTimers();
    oForm->timScroll->Interval(nTimerInterval);
  }
  ContainerBox().Refresh();
}

const std::array<CElectronicDisplay::State::EffectInfo, 35> CElectronicDisplay::State::kEffects = {{
    {0, nullptr},                              //  0 scrolling (ScrollStep)
    {0, nullptr},                              //  1 static
    {100, &State::MoveInFromUpperLeft},        //  2
    {100, &State::MoveInFromTop},              //  3
    {100, &State::MoveInFromUpperRight},       //  4
    {1, &State::MoveInFromRight},              //  5
    {100, &State::MoveInFromLowerRight},       //  6
    {100, &State::MoveInFromBottom},           //  7
    {100, &State::MoveInFromLowerLeft},        //  8
    {1, &State::MoveInFromLeft},               //  9
    {100, &State::MoveOutByRows},              // 10
    {100, &State::MoveOutByRows},              // 11
    {100, &State::MoveOutByRows},              // 12
    {1, &State::MoveOutRight},                 // 13
    {100, &State::MoveOutByRows},              // 14
    {100, &State::MoveOutByRows},              // 15
    {100, &State::MoveOutByRows},              // 16
    {1, &State::MoveOutLeft},                  // 17
    {100, &State::WipeDown},                   // 18
    {1, &State::WipeLeft},                     // 19
    {100, &State::WipeUp},                     // 20
    {1, &State::WipeRight},                    // 21
    {125, &State::WipeTopBottomInward},        // 22
    {1, &State::WipeEndsInward},               // 23
    {125, &State::WipeCentreRowsOutward},      // 24
    {1, &State::WipeCentreOutward},            // 25
    {100, &State::MoveInFromTop},              // 26 on a blank work picture
    {1, &State::EraseCellsLeftward},           // 27
    {100, &State::MoveInFromBottom},           // 28 on a blank work picture
    {1, &State::EraseCellsRightward},          // 29
    {125, &State::WipeTopBottomInward},        // 30 on a blank work picture
    {1, &State::WipeEndsInward},               // 31 on a blank work picture
    {125, &State::WipeCentreRowsOutward},      // 32 on a blank work picture
    {1, &State::WipeCentreOutward},            // 33 on a blank work picture
    {500, &State::FlashStep},                  // 34
}};

const CElectronicDisplay::State::EffectInfo* CElectronicDisplay::State::FindEffect(std::int16_t effect) {
  if (effect < 0 || effect >= static_cast<int>(kEffects.size())) return nullptr;
  const EffectInfo& info = kEffects[static_cast<std::size_t>(effect)];
  return info.step ? &info : nullptr;
}

}  // namespace msgdisplay
