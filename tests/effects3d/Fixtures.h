#pragma once
// Small forms to paint on, pixel reads, and a stand-in surface that is no
// drawing surface: it reaches a real form by member name and logs each access.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/InterfaceInfo.h"
#include "automation/Object.h"
#include "effects3d/C3D.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/raster/Colour.h"
#include "tests/support/ErrorOf.h"

namespace fixtures {

using platform::Colour;

// Resolved colours of the classic scheme, and a background none of them uses.
inline constexpr Colour kGreen = 0x0000FF00;
inline constexpr Colour kFace = 0x00C0C0C0;
inline constexpr Colour kGrey = 0x00808080;   // button shadow
inline constexpr Colour kWhite = 0x00FFFFFF;  // 3-D highlight
inline constexpr Colour kBlack = 0x00000000;  // 3-D dark shadow
inline constexpr Colour kRed = 0x000000FF;

using test_support::ErrorOf;

// A borderless form of `width` x `height` pixels in twips, cleared to green.
inline std::shared_ptr<platform::Form> Canvas(int width = 320, int height = 200) {
  auto form = std::make_shared<platform::Form>("frmCanvas");
  form->BorderStyle(platform::FormBorder::kNone);
  form->Move(0, 0, width * 15.0, height * 15.0);
  form->BackColor(kGreen);
  return form;
}

// A label placed in pixels of its holder (the form unless given).
inline std::shared_ptr<platform::Label> LabelAt(platform::Form& form, int left, int top, int width, int height,
                                                std::string caption = {}, platform::Surface* holder = nullptr) {
  auto label = form.Add<platform::Label>("Label1", -1, holder);
  label->SetBoundsTwips(left * 15.0, top * 15.0, width * 15.0, height * 15.0);
  label->Caption(std::move(caption));
  return label;
}

inline Colour PixelAt(const platform::Surface& surface, int x, int y) { return surface.PersistentImage().Pixel(x, y); }

// Publishes the members of `target` (less those in `withheld`) under its own
// table, each forwarding to the target, and logs every access as
// "Get Name", "Let Name=value" or "Call Name".
class NamedSurface : public automation::Object {
 public:
  NamedSurface(std::shared_ptr<automation::Object> target, std::vector<std::string> withheld = {})
      : target_(std::move(target)) {
    info_.name = "NamedSurface";
    info_.className = "NamedSurface";
    for (const automation::MemberInfo& member : target_->Interface().members) {
      bool hidden = false;
      for (const auto& name : withheld) hidden = hidden || automation::NamesEqual(name, member.name);
      if (hidden) continue;
      automation::MemberInfo copy = member;
      copy.call = [original = member.call, kind = member.kind, name = member.name](
                      automation::Object& self, std::span<automation::Variant> arguments) {
        auto& named = static_cast<NamedSurface&>(self);
        std::string entry = kind == automation::MemberKind::PropertyGet   ? "Get " + name
                            : kind == automation::MemberKind::Method      ? "Call " + name
                                                                          : "Let " + name;
        if (kind == automation::MemberKind::PropertyLet) {
          const automation::Variant& value = arguments.back();
          entry += "=" + Text(value);
        }
        named.log.push_back(entry);
        return original(*named.target_, arguments);
      };
      info_.members.push_back(std::move(copy));
    }
  }

  const automation::InterfaceInfo& Interface() const override { return info_; }

  // Numbers as the shortest text ("3", "8.25"), booleans as -1 or 0.
  static std::string Text(const automation::Variant& value) {
    if (!value.IsNumeric()) return value.ToString();
    std::string text = std::to_string(value.ToDouble());
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  }

  std::vector<std::string> log;

 private:
  std::shared_ptr<automation::Object> target_;
  automation::InterfaceInfo info_;
};

}  // namespace fixtures
