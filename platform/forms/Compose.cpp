/*
 * Paints a form back to front into an image, reading the form and never changing it.
 * DrawHeldControls walks the form's flat control list for one holder and hands each control to its
 * painter; a picture box that holds controls calls it again on a copy of its own image, so nesting
 * is plain recursion. Labels, buttons and such boxes are built in scratch images, and Paste does
 * the cutting when they reach the canvas. A control's pixel position counts from its holder's
 * inside, so the painters add an origin to it. The rectangle version shifts that origin by the
 * negated corner and first asks CoveringBox whether one box can supply everything.
 */
#include "platform/forms/Compose.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/LineControl.h"
#include "platform/forms/PictureBox.h"
#include "platform/raster/Draw.h"
#include "platform/raster/TextEngine.h"

namespace platform {

namespace {

// Resolved once at compile time, so the rings and faces can use them directly; a colour that comes
// from a control is resolved when it is drawn.
constexpr Colour kHighlight = ResolveColour(0x80000014);
constexpr Colour kLight = ResolveColour(0x80000016);
constexpr Colour kShadow = ResolveColour(0x80000010);
constexpr Colour kDarkShadow = ResolveColour(0x80000015);
constexpr Colour kFace = ResolveColour(0x8000000F);
constexpr Colour kFrame = ResolveColour(0x80000006);

// One ring of a 3-D edge: `topLeft` along the top and left, `bottomRight` along the others.
void Ring(Image& image, int x, int y, int w, int h, Colour topLeft, Colour bottomRight) {
  // Also ends the inner ring of a control two pixels wide or high, for which the callers pass w -
  // 2 = 0.
  if (w <= 0 || h <= 0) return;
  FillBox(image, x, y, x + w - 1, y, topLeft);
  FillBox(image, x, y, x, y + h - 1, topLeft);
  // Drawn after the top and left edges, so the top right and bottom left corners take
  // `bottomRight`. Swapping the order would change those two pixels.
  FillBox(image, x, y + h - 1, x + w - 1, y + h - 1, bottomRight);
  FillBox(image, x + w - 1, y, x + w - 1, y + h - 1, bottomRight);
}

// `pixels` is what BorderPixels gives: 0 draws nothing, 1 a flat frame, 2 two nested rings, the
// second moved in by one pixel and so two pixels smaller each way.
void Border(Image& image, int x, int y, int w, int h, int pixels) {
  if (pixels == 1) {
    Ring(image, x, y, w, h, kFrame, kFrame);
  } else if (pixels == 2) {  // sunken
    Ring(image, x, y, w, h, kShadow, kHighlight);
    Ring(image, x + 1, y + 1, w - 2, h - 2, kDarkShadow, kLight);
  }
}

// Copies `source` (another image) to (x, y) of `target`, within the clip rectangle.
void Paste(Image& target, const Image& source, int x, int y, int clipX, int clipY, int clipW, int clipH) {
  // The overlap of source, clip rectangle and target, with right and bottom exclusive. With x = -5
  // and a clip from 0, left is 0 and the source is read from column left - x = 5. The negative
  // positions DrawLabel and DrawButton pass use this to lift a part out of a larger image.
  const int left = std::max({x, clipX, 0});
  const int top = std::max({y, clipY, 0});
  const int right = std::min({x + source.Width(), clipX + clipW, target.Width()});
  const int bottom = std::min({y + source.Height(), clipY + clipH, target.Height()});
  // Only the width needs a test, because Read and Write take it as a count; an empty height simply
  // gives the loop no rows.
  if (left >= right) return;
  const int count = right - left;
  for (int row = top; row < bottom; ++row) {
    // A row the source holds only in part is read straight into the target.
    std::uint32_t* to = target.Write(row, left, count);
    // `to` doubles as the buffer Read may fill, so Write has to come first. A result equal to `to`
    // means the pixels are already in place.
    const std::uint32_t* from = source.Read(row - y, left - x, count, to);
    if (from != to) std::copy_n(from, count, to);
  }
}

// Takes the colour unresolved: callers pass a control's property or a system colour code as it is.
void DrawText(Image& image, int x, int y, const Font& font, const std::string& text, Colour colour) {
  CurrentTextEngine().Draw(image, x, y, font, text, ResolveColour(colour), true, 0);
}

void DrawLabel(Image& canvas, const Label& label, int originX, int originY) {
  const int x = originX + label.PixelLeft(), y = originY + label.PixelTop();
  const int w = label.PixelWidth(), h = label.PixelHeight();
  if (w <= 0 || h <= 0) return;
  Image cell(w, h, ResolveColour(label.BackColor()));
  // A transparent label starts from what the canvas already shows beneath it, so anything under
  // the label must have been drawn before.
  if (label.BackStyle() == 0) Paste(cell, canvas, -x, -y, 0, 0, w, h);
  const int border = label.BorderPixels();
  Border(cell, 0, 0, w, h, border);
  const int inner = w - 2 * border;
  const int textWidth = CurrentTextEngine().Measure(label.GetFont(), label.Caption()).width;
  // For w = 100, border 2 and a text 40 wide, inner is 96: the text starts at 2 by default, at 2 +
  // 96 - 40 = 58 for alignment 1 and at 2 + 28 = 30 for alignment 2.
  int textX = border;
  if (label.Alignment() == 1) textX = border + inner - textWidth;
  if (label.Alignment() == 2) textX = border + (inner - textWidth) / 2;
  // The caption is drawn in an image the size of the inside, filled first with the cell's own
  // pixels. A caption too long for the label is cut at that image's edge and cannot run over the
  // border, and pasting it back keeps the background.
  Image text(inner, std::max(h - 2 * border, 0), 0);
  Paste(text, cell, -border, -border, 0, 0, text.Width(), text.Height());
  DrawText(text, textX - border, 0, label.GetFont(), label.Caption(), label.ForeColor());
  Paste(cell, text, border, border, 0, 0, w, h);
  Paste(canvas, cell, x, y, 0, 0, canvas.Width(), canvas.Height());
}

// A dotted ring one pixel inside the bevel: every other pixel, counted along
// rows and columns from its corner, in the button's text colour.
void FocusRing(Image& face, int w, int h) {
  constexpr int kInset = 3;
  const int right = w - 1 - kInset, bottom = h - 1 - kInset;
  // The ring needs at least 7 pixels each way: at w = 7, right is 3 and equals the inset. Smaller
  // buttons get no dots.
  if (right < kInset || bottom < kInset) return;
  const Colour dot = ResolveColour(0x80000012);
  for (int x = kInset; x <= right; ++x) {
    for (const int y : {kInset, bottom}) {
      // Both loops use the same parity test on x + y, so they agree on the corners they share; the
      // top left one, 3 + 3, is always a dot.
      if ((x + y) % 2 == 0) face.SetPixel(x, y, dot);
    }
  }
  for (int y = kInset; y <= bottom; ++y) {
    for (const int x : {kInset, right}) {
      if ((x + y) % 2 == 0) face.SetPixel(x, y, dot);
    }
  }
}

void DrawButton(Image& canvas, const CommandButton& button, int originX, int originY, bool focusMarked) {
  const int x = originX + button.PixelLeft(), y = originY + button.PixelTop();
  const int w = button.PixelWidth(), h = button.PixelHeight();
  if (w <= 0 || h <= 0) return;
  Image face(w, h, kFace);
  // A pressed button swaps light and dark edges and moves its caption one pixel right and down,
  // which together make it look pushed in.
  if (button.Pressed()) {
    Ring(face, 0, 0, w, h, kDarkShadow, kHighlight);
    Ring(face, 1, 1, w - 2, h - 2, kShadow, kLight);
  } else {
    Ring(face, 0, 0, w, h, kHighlight, kDarkShadow);
    Ring(face, 1, 1, w - 2, h - 2, kLight, kShadow);
  }
  const TextExtent extent = CurrentTextEngine().Measure(button.GetFont(), button.Caption());
  const int shift = button.Pressed() ? 1 : 0;
  // The area within the two bevel rings, clamped to 0 for a button under 4 pixels. As with a
  // label, the caption is cut here instead of running over the bevel.
  Image inside(std::max(w - 4, 0), std::max(h - 4, 0), 0);
  Paste(inside, face, -2, -2, 0, 0, inside.Width(), inside.Height());
  // Centred on the whole button, then less 2 because `inside` starts two pixels in. With w = 80
  // and a text 30 wide this gives 23, which is column 25 of the face, or 26 when pressed.
  DrawText(inside, (w - extent.width) / 2 - 2 + shift, (h - extent.height) / 2 - 2 + shift, button.GetFont(),
           button.Caption(), button.Enabled() ? 0x80000012 : 0x80000011);
  Paste(face, inside, 2, 2, 0, 0, w, h);
  // After the caption is pasted back, or a long caption's image would wipe out the dots.
  if (focusMarked) FocusRing(face, w, h);
  Paste(canvas, face, x, y, 0, 0, canvas.Width(), canvas.Height());
}

void DrawLineControl(Image& canvas, const LineControl& line, int originX, int originY) {
  DrawLine(canvas, originX + PixelsFromTwips(line.X1Twips()), originY + PixelsFromTwips(line.Y1Twips()),
           originX + PixelsFromTwips(line.X2Twips()), originY + PixelsFromTwips(line.Y2Twips()),
           ResolveColour(line.BorderColor()), line.BorderWidth());
}

// A half-open rectangle: one that merely touches an edge does not meet it. With x = 0 and width =
// 100, a control at left = 100 is outside.
struct Clip {
  int x, y, width, height;
  bool Meets(int left, int top, int w, int h) const {
    return left < x + width && top < y + height && left + w > x && top + h > y;
  }
};
// Chosen so that x + width is 1000000000, which still fits a 32-bit int; much larger figures would
// overflow in the comparisons.
constexpr Clip kEverything{-1000000000, -1000000000, 2000000000, 2000000000};

// Declared ahead because it and DrawPictureBox call each other.
void DrawHeldControls(Image& canvas, const Form& form, const Surface& holder, int originX, int originY,
                      const Clip& clip);

// Compares holders by address, so only direct children count. Hidden controls count too, which
// merely sends the box down the longer path in DrawPictureBox.
bool HoldsControls(const Form& form, const Surface& holder) {
  for (const auto& control : form.AllControls())
    if (&control->Holder() == &holder) return true;
  return false;
}

void DrawPictureBox(Image& canvas, const Form& form, const PictureBox& box, int originX, int originY) {
  const int x = originX + box.PixelLeft(), y = originY + box.PixelTop();
  const int w = box.PixelWidth(), h = box.PixelHeight();
  if (w <= 0 || h <= 0) return;
  const int border = box.BorderPixels();
  const int innerW = w - 2 * border, innerH = h - 2 * border;
  if (HoldsControls(form, box)) {
    Image whole(w, h, ResolveColour(box.BackColor()));
    Border(whole, 0, 0, w, h, border);
    // A copy, so the held controls are drawn over the box's picture without becoming part of its
    // persistent image.
    Image inside(box.PersistentImage(), Image::Storage::Dense);
    // Origin 0, 0 because held controls are placed relative to the box's inside, within the
    // border. The image is the box's own, so the caller's clip does not apply to it.
    DrawHeldControls(inside, form, box, 0, 0, kEverything);
    Paste(whole, inside, border, border, border, border, innerW, innerH);
    Paste(canvas, whole, x, y, 0, 0, canvas.Width(), canvas.Height());
    return;
  }
  // With nothing on it the box goes straight onto the canvas: its background
  // only where its image does not reach, its border, then its image.
  const Image& inside = box.PersistentImage();
  if (inside.Width() < innerW || inside.Height() < innerH) FillBox(canvas, x, y, x + w - 1, y + h - 1, ResolveColour(box.BackColor()));
  // A repaint of the inside alone (the box drew) reaches none of the border.
  const bool withinInside = x + border <= 0 && y + border <= 0 && x + w - border >= canvas.Width() &&
                            y + h - border >= canvas.Height();
  // Example: with x = -40, border 2, w = 200 and a canvas 50 wide, the inside runs from -38 to 158
  // and spans the canvas across; if it does so downwards too, no border pixel is visible.
  if (!withinInside) Border(canvas, x, y, w, h, border);
  // The clip is the box's inside, so an image larger than that does not spill over the right and
  // bottom border.
  Paste(canvas, inside, x + border, y + border, x + border, y + border, innerW, innerH);
}

void DrawHeldControls(Image& canvas, const Form& form, const Surface& holder, int originX, int originY,
                      const Clip& clip) {
  using Look = Control::Look;
  // Rows first: most controls of a small repaint lie above or below it.
  const auto meets = [&](const VisualControl& control) {
    if (!control.Visible()) return false;
    const int top = originY + control.PixelTop();
    if (top >= clip.y + clip.height || top + control.PixelHeight() <= clip.y) return false;
    const int left = originX + control.PixelLeft();
    return left < clip.x + clip.width && left + control.PixelWidth() > clip.x;
  };
  // Windowless controls lie under every windowed one.
  for (const auto& each : form.AllControls()) {
    const Control& control = *each;
    const Look look = control.Drawn();
    // Skips controls inside other boxes, which are drawn with their box. The casts below are
    // unchecked and rely on Drawn() naming the control's real class.
    if ((look != Look::Label && look != Look::Line) || &control.Holder() != &holder) continue;
    if (look == Look::Label) {
      const auto& label = static_cast<const Label&>(control);
      if (meets(label)) DrawLabel(canvas, label, originX, originY);
    } else if (const auto& line = static_cast<const LineControl&>(control); line.Visible()) {
      DrawLineControl(canvas, line, originX, originY);
    }
  }
  // List order is stacking order within this pass: a later control paints over an earlier one.
  for (const auto& each : form.AllControls()) {
    const Control& control = *each;
    const Look look = control.Drawn();
    if ((look != Look::PictureBox && look != Look::Button) || &control.Holder() != &holder) continue;
    if (look == Look::PictureBox) {
      const auto& box = static_cast<const PictureBox&>(control);
      if (meets(box)) DrawPictureBox(canvas, form, box, originX, originY);
    } else {
      const auto& button = static_cast<const CommandButton&>(control);
      if (meets(button)) DrawButton(canvas, button, originX, originY, form.FocusMarked() == &button);
    }
  }
}

// The windowed control drawn last over the rectangle, when it is a picture
// box that covers all of it, holds nothing and whose image fills its inside:
// that box alone gives every pixel, so nothing under it needs drawing. A read-out
// repainting its own box is the usual case.
const PictureBox* CoveringBox(const Form& form, const Clip& clip) {
  using Look = Control::Look;
  const PictureBox* top = nullptr;
  for (const auto& each : form.AllControls()) {
    const Control& control = *each;
    const Look look = control.Drawn();
    if ((look != Look::PictureBox && look != Look::Button) || &control.Holder() != &form) continue;
    const auto& visual = static_cast<const VisualControl&>(control);
    if (!visual.Visible()) continue;
    const int left = visual.PixelLeft(), upper = visual.PixelTop();
    const int width = visual.PixelWidth(), height = visual.PixelHeight();
    if (!clip.Meets(left, upper, width, height)) continue;
    // Any later control that reaches into the rectangle takes the place of the one found before. A
    // button overlapping a covering box therefore leaves nullptr, and the caller draws everything.
    top = nullptr;
    if (look != Look::PictureBox || left > clip.x || upper > clip.y || left + width < clip.x + clip.width ||
        upper + height < clip.y + clip.height) {
      continue;
    }
    const auto& box = static_cast<const PictureBox&>(control);
    const int border = box.BorderPixels();
    const Image& inside = box.PersistentImage();
    if (inside.Width() >= width - 2 * border && inside.Height() >= height - 2 * border && !HoldsControls(form, box)) {
      top = &box;
    }
  }
  return top;
}

}  // namespace

Image ComposeForm(const Form& form) {
  // Controls are drawn over all of it: the canvas is dense even where the form's image is not.
  Image canvas(form.PersistentImage(), Image::Storage::Dense);
  DrawHeldControls(canvas, form, form, 0, 0, kEverything);
  return canvas;
}

Image ComposeForm(const Form& form, int clipX, int clipY, int clipWidth, int clipHeight) {
  Image canvas;
  ComposeForm(form, clipX, clipY, clipWidth, clipHeight, canvas);
  return canvas;
}

void ComposeForm(const Form& form, int clipX, int clipY, int clipWidth, int clipHeight, Image& into) {
  clipWidth = std::max(clipWidth, 0);
  clipHeight = std::max(clipHeight, 0);
  // A reused image still holds its previous pixels, so each path below has to overwrite all of
  // them.
  if (into.Width() != clipWidth || into.Height() != clipHeight) into = Image(clipWidth, clipHeight, 0);
  if (const PictureBox* box = CoveringBox(form, Clip{clipX, clipY, clipWidth, clipHeight})) {
    // The negated corner becomes the origin: with clipX = 120, a box at 150 is drawn at column 30.
    // CoveringBox is asked in client pixels, before this shift.
    DrawPictureBox(into, form, *box, -clipX, -clipY);
    return;
  }
  const Image& back = form.PersistentImage();
  // Paste leaves pixels beyond the form's image untouched, so they are cleared first. With an
  // image 300 wide, clipX = 280 and a width of 50, columns 20 to 49 would otherwise keep old
  // content.
  if (clipX < 0 || clipY < 0 || clipX + clipWidth > back.Width() || clipY + clipHeight > back.Height()) into.Fill(0);
  Paste(into, back, -clipX, -clipY, 0, 0, into.Width(), into.Height());
  // Drawn with the rectangle's corner as origin: the clip is then the whole canvas.
  DrawHeldControls(into, form, form, -clipX, -clipY, Clip{0, 0, into.Width(), into.Height()});
}

// Searches from the highest index down, so of two overlapping buttons the later one wins. Only
// buttons standing on the form itself are tested, since their bounds are already client pixels. A
// disabled button is returned as well, and the pointer gives the caller no ownership.
CommandButton* ButtonAt(const Form& form, int x, int y) {
  for (int i = form.ControlsCount() - 1; i >= 0; --i) {
    auto* button = dynamic_cast<CommandButton*>(form.Controls(i).get());
    if (!button || !button->Visible() || &button->Holder() != &form) continue;
    if (x >= button->PixelLeft() && x < button->PixelLeft() + button->PixelWidth() && y >= button->PixelTop() &&
        y < button->PixelTop() + button->PixelHeight()) {
      return button;
    }
  }
  return nullptr;
}

}  // namespace platform
