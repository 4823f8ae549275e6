/*
 * Lays out a message box once, in the constructor, reckoning in pixels and converting to twips as
 * bounds are set. Wrap breaks the prompt into lines; their measured size and the icon's then fix
 * the text position, the button row and the client size, in that order. Centring comes last
 * because it needs the form's final outer size.
 */
#include "platform/forms/MessageBoxForm.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/CommandButton.h"
#include "platform/forms/MessageBoxIcon.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Services.h"
#include "platform/forms/Units.h"
#include "platform/raster/TextEngine.h"

namespace platform {

namespace {

// The byte after the UTF-8 character that starts at `at`.
std::size_t NextCharacter(std::string_view text, std::size_t at) {
  // UTF-8 continuation bytes look like 10xxxxxx and are skipped: from 0 in the two bytes C3 A9 the
  // result is 2. The first step is taken without a test, so `at` must lie inside the text.
  ++at;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

double Centred(double start, double room, double size) {
  // Rounds to a whole pixel. If a pixel is 15 twips, a size of 300 in a room of 1000 from 0 gives
  // 350, which becomes 23 pixels, or 345.
  return std::round((start + (room - size) / 2) / kTwipsPerPixel) * kTwipsPerPixel;
}

}  // namespace

std::vector<std::string> MessageBoxForm::Wrap(const Font& font, std::string_view text, int maxWidth, int maxLines) {
  TextEngine& engine = CurrentTextEngine();
  const auto fits = [&](std::string_view line) { return engine.Measure(font, line).width <= maxWidth; };
  std::vector<std::string> lines;
  const auto full = [&] { return static_cast<int>(lines.size()) >= maxLines; };
  std::size_t start = 0;
  // One paragraph a round. An empty one still gives an empty line, so "a\n\nb" makes three lines
  // and an empty text makes one, as long as maxLines allows.
  while (!full()) {
    const std::size_t breakAt = text.find_first_of("\r\n", start);
    const std::string_view paragraph = text.substr(start, breakAt == std::string_view::npos ? text.npos : breakAt - start);
    std::string line;
    // Needed beside line.empty(): in " a" the first word is empty, yet the space before "a" has to
    // be kept.
    bool begun = false;
    for (std::size_t at = 0; at <= paragraph.size() && !full();) {
      const std::size_t space = std::min(paragraph.find(' ', at), paragraph.size());
      const std::string_view word = paragraph.substr(at, space - at);
      std::string joined = begun ? line + ' ' + std::string(word) : std::string(word);
      // The first word is taken even if too wide; the loop below then splits it.
      if (!begun || fits(joined)) {
        line = std::move(joined);
      } else {
        lines.push_back(std::move(line));
        line = std::string(word);
      }
      begun = true;
      // A word too wide for any line: as many characters as fit, at least one.
      while (!full() && !fits(line) && NextCharacter(line, 0) < line.size()) {
        // One character is taken unmeasured, so each round shortens the line and the loop ends
        // even when maxWidth is narrower than a character.
        std::size_t cut = NextCharacter(line, 0);
        for (std::size_t next = NextCharacter(line, cut); next < line.size(); next = NextCharacter(line, next)) {
          if (!fits(std::string_view(line).substr(0, next))) break;
          cut = next;
        }
        lines.push_back(line.substr(0, cut));
        // The rest stays in `line`, where the next word may still join it.
        line.erase(0, cut);
      }
      at = space + 1;
    }
    if (!full()) lines.push_back(std::move(line));
    if (breakAt == std::string_view::npos) break;
    // "\r\n" is stepped over as one break; otherwise it would add an empty line.
    start = breakAt + (text.compare(breakAt, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

MessageBoxForm::MessageBoxForm(const std::string& prompt, int flags, const std::string& title) : Form("MsgBox") {
  Caption(title);
  BorderStyle(FormBorder::kFixedDialog);
  MinButton(false);
  MaxButton(false);
  ShowInTaskbar(false);
  Alert(true);

  prompt_ = Add<PictureBox>("picPrompt");
  prompt_->BorderStyle(0);
  prompt_->AutoRedraw(true);
  prompt_->ScaleMode(ScaleMode::Pixels);
  const Font font = prompt_->GetFont();
  TextEngine& engine = CurrentTextEngine();
  lines_ = Wrap(font, prompt, kMaxTextWidth, kMaxLines);
  int textWidth = 0, textHeight = 0;
  for (const std::string& line : lines_) {
    const TextExtent extent = engine.Measure(font, line);
    textWidth = std::max(textWidth, extent.width);
    textHeight += extent.height;
  }

  // The form's own colour fills the pixels outside the icon's shape. Flags that ask for no icon
  // give an empty image, and icon_ then stays null.
  const Image picture = MessageBoxIcon(flags, ResolveColour(BackColor()));
  const int iconSize = picture.Width();
  if (iconSize > 0) {
    icon_ = Add<PictureBox>("picIcon");
    icon_->BorderStyle(0);
    icon_->AutoRedraw(true);
    icon_->SetBoundsTwips(kMargin * kTwipsPerPixel, kMargin * kTwipsPerPixel, iconSize * kTwipsPerPixel,
                          iconSize * kTwipsPerPixel);
    icon_->Picture(StdPicture::FromImage(picture));
    icon_->AccessibleName(MessageBoxIconName(flags));
  }

  // A prompt shorter than the icon stands level with its middle.
  const int textLeft = kMargin + (iconSize > 0 ? iconSize + kMargin : 0);
  const int body = std::max(iconSize, textHeight);
  // A 13-pixel line beside a 32-pixel icon starts at 12 + 19 / 2 = 21; text taller than the icon
  // starts at the margin, 12.
  const int textTop = kMargin + (body - textHeight) / 2;
  prompt_->SetBoundsTwips(textLeft * kTwipsPerPixel, textTop * kTwipsPerPixel, textWidth * kTwipsPerPixel,
                          textHeight * kTwipsPerPixel);
  // Printed after the bounds are set, since they determine the size of the surface drawn on.
  for (const std::string& line : lines_) prompt_->Print(line);
  prompt_->ShownText(prompt);

  Font titleFont = font;
  titleFont.bold = true;
  // The widest of three needs: icon and text, the button with its margins (75 + 24 = 99), and the
  // title measured in bold beside the title bar's buttons.
  const int width = std::max({textLeft + textWidth + kMargin, kButtonWidth + 2 * kMargin,
                              engine.Measure(titleFont, title).width + kTitleButtonsWidth});
  const int buttonTop = kMargin + body + kMargin;
  SetClientSizeTwips(width * kTwipsPerPixel, (buttonTop + kButtonHeight + kMargin) * kTwipsPerPixel);

  ok_ = Add<CommandButton>("cmdOK");
  ok_->Caption("OK");
  ok_->Cancel(true);
  // Halved in whole pixels before the conversion to twips, so the button starts on a pixel: a
  // width of 200 gives 62.
  ok_->SetBoundsTwips((width - kButtonWidth) / 2 * kTwipsPerPixel, buttonTop * kTwipsPerPixel,
                      kButtonWidth * kTwipsPerPixel, kButtonHeight * kTwipsPerPixel);
  ok_->onClick = [this] { Unload(); };
  // The box is answered from the keyboard: its button shows the focus at once.
  ShowFocusCues();

  const std::vector<ScreenArea> screens = Services::Screens().Available();
  // With no screen known, the form is left where it is.
  if (!screens.empty()) {
    const ScreenArea& screen = screens.front();
    Move(Centred(screen.left, screen.width, Width()), Centred(screen.top, screen.height, Height()));
  }
}

}  // namespace platform
