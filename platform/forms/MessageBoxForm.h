#pragma once
// A message box as a form of its own: the title as its caption, the icon
// the flags ask for at the top left, the prompt beside it wrapped at word
// boundaries (and at each line break) to at most kMaxTextWidth pixels, and
// one OK button centred below. OK, Return, Space and Escape press the
// button, which unloads the form. A fixed dialog in the dialog's system
// colours, out of the task bar, centred on the primary screen; whoever
// shows it decides whether it is modal.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/raster/Font.h"

namespace platform {

class CommandButton;
class PictureBox;

class MessageBoxForm : public Form {
 public:
  // Pixels of the client area.
  static constexpr int kMargin = 12;  // round the icon, the text and the button, and between them
  static constexpr int kMaxTextWidth = 400;
  static constexpr int kButtonWidth = 75, kButtonHeight = 23;
  // Room the title bar's buttons take beside the title.
  static constexpr int kTitleButtonsWidth = 48;
  // A longer prompt is cut after this many lines; assistive technologies
  // still hear all of it.
  static constexpr int kMaxLines = 40;

  // Laid out with the text engine installed now.
  MessageBoxForm(const std::string& prompt, int flags, const std::string& title);

  // The prompt's lines as shown.
  const std::vector<std::string>& Lines() const { return lines_; }
  PictureBox* IconBox() const { return icon_.get(); }  // nullptr without an icon
  PictureBox& PromptBox() const { return *prompt_; }
  CommandButton& OkButton() const { return *ok_; }

  // The lines of `text` in `font` no wider than `maxWidth` pixels: broken at
  // each line break ("\n", "\r\n" or "\r") and, within a line, at the space
  // before the first word that does not fit; a word wider than the whole
  // width is broken between characters. At most `maxLines`.
  static std::vector<std::string> Wrap(const Font& font, std::string_view text, int maxWidth, int maxLines);

 private:
  std::vector<std::string> lines_;
  std::shared_ptr<PictureBox> icon_;
  std::shared_ptr<PictureBox> prompt_;
  std::shared_ptr<CommandButton> ok_;
};

}  // namespace platform
