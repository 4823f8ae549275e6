#include "platform/forms/TextControl.h"

#include "platform/forms/Form.h"

namespace platform {

TextControl::TextControl(Form& form, Surface& holder, std::string name, int index)
    : VisualControl(form, holder, std::move(name), index), FontHolder(form.GetFont()) {}

}  // namespace platform
