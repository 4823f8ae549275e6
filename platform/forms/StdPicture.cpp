/*
 * Answers a picture's Width and Height by name, from a table built on the first call and then
 * shared by every StdPicture.
 */
#include "platform/forms/StdPicture.h"

#include "automation/InterfaceBuilder.h"
#include "platform/forms/Units.h"

namespace platform {

const automation::InterfaceInfo& StdPicture::Interface() const {
  using automation::Variant;
  using automation::VariantType;
  static const automation::InterfaceInfo info = [] {
    // Both sizes multiply before dividing, in whole numbers, so the fraction is dropped only once:
    // 32 pixels give 81280 / 96 = 846.
    automation::InterfaceBuilder<StdPicture> b;
    b.Names("Picture", "StdPicture");
    // Measured in HIMETRIC, as pictures are: 2540 to the inch, 96 pixels to the inch.
    b.Get("Width", VariantType::Long,
          [](StdPicture& p) { return Variant(static_cast<std::int32_t>(p.GetImage().Width() * 2540 / 96)); })
        .Get("Height", VariantType::Long,
             [](StdPicture& p) { return Variant(static_cast<std::int32_t>(p.GetImage().Height() * 2540 / 96)); });
    return b.Build();
  }();
  return info;
}

}  // namespace platform
