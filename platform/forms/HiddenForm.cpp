/*
 * Strips a form of its border, buttons and taskbar entry, and adds picture boxes to it; a returned
 * box is shared with the form's control list, which keeps it alive too.
 */
#include "platform/forms/HiddenForm.h"

namespace platform {

void SetUpHiddenForm(Form& form) {
  form.BorderStyle(FormBorder::kNone);
  form.ControlBox(false);
  form.MinButton(false);
  form.MaxButton(false);
  form.ShowInTaskbar(false);
}

std::shared_ptr<PictureBox> AddWorkPicture(Form& form, std::string name, double leftTwips, double topTwips,
                                           double widthTwips, double heightTwips) {
  auto box = form.Add<PictureBox>(std::move(name));
  box->BorderStyle(0);
  box->SetBoundsTwips(leftTwips, topTwips, widthTwips, heightTwips);
  box->AutoRedraw(true);
  return box;
}

}  // namespace platform
