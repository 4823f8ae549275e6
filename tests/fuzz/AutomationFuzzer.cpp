// Variants and dispatch. Random values go through every conversion, which
// either gives a value that agrees with the others or raises one of the
// conversion errors. Then the three display classes (and the controls they
// paint on) are driven through GetIDsOfNames, Invoke, Get, Let, Set and
// CallByRef with random names, DISPIDs, kinds, counts and types of
// arguments: whatever is asked, only an AutomationError may come out, and a
// name finds exactly the members that bear it.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "automation/InterfaceInfo.h"
#include "automation/Object.h"
#include "automation/Variant.h"
#include "effects3d/C3D.h"
#include "lcd/CLCD.h"
#include "msgdisplay/CElectronicDisplay.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/LineControl.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Recorders.h"
#include "platform/forms/Services.h"
#include "platform/forms/Surface.h"
#include "tests/fuzz/Check.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/RecordedServices.h"

namespace {

using automation::AutomationError;
using automation::MemberKind;
using automation::ObjectRef;
using automation::Variant;
using automation::VariantType;
using fuzz::Quoted;

constexpr int kStepLimit = 32;

// Texts that read as numbers, nearly do, or are the Boolean words.
constexpr const char* kNumberTexts[] = {"0", " 12 ", "-1", "+7", "1e308", "1e309", "-1e-320", "32767.5", "32768",
                                        "-32768.5", "2147483647.5", "2147483648", "1.5E3", "0x10", "1,5", "nan",
                                        "inf", "True", "fALSE", "", " ", "1 2", "."};

Variant MakeVariant(fuzz::FuzzInput& input, const std::vector<ObjectRef>& objects) {
  switch (input.Range(0, 13)) {
    case 0: return Variant::Missing();
    case 1: return Variant();
    case 2: return Variant::Null();
    case 3: return Variant(input.Bool());
    case 4: return Variant(input.Bits<std::int16_t>());
    case 5: return Variant(input.Bits<std::int32_t>());
    case 6: return Variant(input.Bits<float>());
    case 7: return Variant(input.Bits<double>());
    case 8: return Variant(input.Text(40));
    case 9: return Variant(kNumberTexts[input.Range(0, std::size(kNumberTexts) - 1)]);
    case 10: return Variant(static_cast<double>(input.Range(-40000, 40000)) / 2);
    default: {
      const auto index = static_cast<std::size_t>(input.Range(0, static_cast<std::int64_t>(objects.size())));
      return index < objects.size() ? Variant(objects[index]) : Variant::Nothing();
    }
  }
}

// The number a conversion raised, or nullopt when it gave a value.
template <typename Convert>
std::optional<std::int32_t> Raised(Convert convert) {
  try {
    convert();
  } catch (const AutomationError& error) {
    return error.Number();
  }
  return std::nullopt;
}

bool IsConversionError(std::int32_t number) {
  using namespace automation::RuntimeError;
  return number == kOverflow || number == kTypeMismatch || number == kInvalidUseOfNull ||
         number == kArgumentNotOptional;
}

// A conversion the invariants rely on; raising here is itself a finding.
template <typename Convert>
auto Must(Convert convert, const std::string& what) {
  try {
    return convert();
  } catch (const AutomationError& error) {
    fuzz::Broken("conversion succeeds", __FILE__, __LINE__, what + " raised " + std::to_string(error.Number()));
  }
}

// What converting a real to a whole type must give: the even-rounded value,
// or an overflow outside the type.
template <typename T>
void CheckWhole(double real, std::optional<std::int32_t> raised, T value, const std::string& what) {
  const double rounded = std::nearbyint(real);
  const bool fits = rounded >= std::numeric_limits<T>::min() && rounded <= std::numeric_limits<T>::max();
  if (!fits) {
    FUZZ_CHECK(raised == automation::RuntimeError::kOverflow, what);
    return;
  }
  FUZZ_CHECK(!raised && static_cast<double>(value) == rounded, what);
  FUZZ_CHECK(std::fabs(rounded - real) <= 0.5, what);
  if (std::fabs(rounded - real) == 0.5) FUZZ_CHECK(std::fmod(rounded, 2.0) == 0, what);
}

void CheckVariant(const Variant& v) {
  const std::string what = "variant of type " + std::to_string(static_cast<int>(v.Type()));
  bool asBool = false;
  std::int16_t asInteger = 0;
  std::int32_t asLong = 0;
  float asSingle = 0;
  double asDouble = 0;
  std::string asString;
  const auto boolRaised = Raised([&] { asBool = v.ToBool(); });
  const auto integerRaised = Raised([&] { asInteger = v.ToInteger(); });
  const auto longRaised = Raised([&] { asLong = v.ToLong(); });
  const auto singleRaised = Raised([&] { asSingle = v.ToSingle(); });
  const auto doubleRaised = Raised([&] { asDouble = v.ToDouble(); });
  const auto stringRaised = Raised([&] { asString = v.ToString(); });
  const auto objectRaised = Raised([&] { (void)v.ToObject(); });
  for (const auto& raised : {boolRaised, integerRaised, longRaised, singleRaised, doubleRaised, stringRaised,
                             objectRaised}) {
    if (raised) FUZZ_CHECK(IsConversionError(*raised), what + " raised " + std::to_string(*raised));
  }

  const Variant copy = v;
  const bool isNan = doubleRaised == std::nullopt && std::isnan(asDouble);
  if (!isNan) FUZZ_CHECK(copy == v, what);
  FUZZ_CHECK(v.IsNumeric() == (v.Type() == VariantType::Boolean || v.Type() == VariantType::Integer ||
                               v.Type() == VariantType::Long || v.Type() == VariantType::Single ||
                               v.Type() == VariantType::Double),
             what);

  switch (v.Type()) {
    case VariantType::Missing:
      for (const auto& raised : {boolRaised, integerRaised, longRaised, singleRaised, doubleRaised, stringRaised,
                                 objectRaised}) {
        FUZZ_CHECK(raised == automation::RuntimeError::kArgumentNotOptional, what);
      }
      return;
    case VariantType::Null:
      for (const auto& raised : {boolRaised, integerRaised, longRaised, singleRaised, doubleRaised, stringRaised}) {
        FUZZ_CHECK(raised == automation::RuntimeError::kInvalidUseOfNull, what);
      }
      return;
    case VariantType::Object:
      for (const auto& raised : {boolRaised, integerRaised, longRaised, singleRaised, doubleRaised, stringRaised}) {
        FUZZ_CHECK(raised == automation::RuntimeError::kTypeMismatch, what);
      }
      FUZZ_CHECK(!objectRaised, what);
      return;
    default:
      FUZZ_CHECK(objectRaised == automation::RuntimeError::kTypeMismatch, what);
      break;
  }
  FUZZ_CHECK(!stringRaised, what);

  if (doubleRaised) {
    // Only text can fail to be a number, and then every numeric view fails alike.
    FUZZ_CHECK(v.Type() == VariantType::String, what);
    FUZZ_CHECK(integerRaised == doubleRaised && longRaised == doubleRaised && singleRaised == doubleRaised,
               what + " " + Quoted(asString));
    return;
  }
  const std::string shown = what + " " + Quoted(asString);
  if (v.Type() != VariantType::String) FUZZ_CHECK(!boolRaised && asBool == (asDouble != 0), shown);
  CheckWhole<std::int16_t>(asDouble, integerRaised, asInteger, shown + " as Integer");
  CheckWhole<std::int32_t>(asDouble, longRaised, asLong, shown + " as Long");
  if (std::isfinite(asDouble) && std::fabs(asDouble) > std::numeric_limits<float>::max()) {
    FUZZ_CHECK(singleRaised == automation::RuntimeError::kOverflow, shown);
  } else {
    FUZZ_CHECK(!singleRaised, shown);
    if (!std::isnan(asDouble)) FUZZ_CHECK(asSingle == static_cast<float>(asDouble), shown);
  }

  // Text and back: whole numbers exactly, reals to the digits they are shown with.
  if (v.Type() == VariantType::String || !std::isfinite(asDouble)) return;
  const Variant text(asString);
  switch (v.Type()) {
    case VariantType::Boolean:
      FUZZ_CHECK(Must([&] { return text.ToBool(); }, shown) == asBool, shown);
      break;
    case VariantType::Integer:
    case VariantType::Long:
      FUZZ_CHECK(Must([&] { return text.ToLong(); }, shown) == asLong, shown);
      break;
    case VariantType::Single: {
      const double back = Must([&] { return text.ToDouble(); }, shown);
      FUZZ_CHECK(std::fabs(back - asDouble) <= 5e-7 * std::fabs(asDouble), shown);
      break;
    }
    case VariantType::Double: {
      // Shown to 15 digits, the largest Doubles round up past the largest
      // Double, and their text reads as an overflow, as in the run time.
      if (std::fabs(asDouble) >= 1.797693134862315e308) {
        const auto raised = Raised([&] { (void)text.ToDouble(); });
        FUZZ_CHECK(!raised || raised == automation::RuntimeError::kOverflow, shown);
        break;
      }
      const double back = Must([&] { return text.ToDouble(); }, shown);
      FUZZ_CHECK(std::fabs(back - asDouble) <= 1e-14 * std::fabs(asDouble), shown);
      FUZZ_CHECK(Variant(back).ToString() == asString, shown);
      break;
    }
    default:
      break;
  }
}

// Case-insensitive for ASCII letters, written apart from the code.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A member's name in a random spelling, one a character off, or any text.
std::string MakeName(fuzz::FuzzInput& input, const automation::InterfaceInfo& info) {
  const std::uint8_t how = input.Byte();
  if (info.members.empty() || how % 4 == 3) return input.Text(24);
  std::string name = info.members[static_cast<std::size_t>(input.Range(0, info.members.size() - 1))].name;
  for (char& c : name) {
    if (input.Bool() && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) c = static_cast<char>(c ^ 0x20);
  }
  if (how % 4 == 2 && !name.empty()) name[static_cast<std::size_t>(input.Range(0, name.size() - 1))] ^= input.Byte();
  return name;
}

void CheckNames(fuzz::FuzzInput& input, const automation::InterfaceInfo& info) {
  const std::string name = MakeName(input, info);
  const std::optional<automation::DispId> id = automation::GetIDsOfNames(info, name);
  const automation::MemberInfo* bearer = nullptr;
  for (const auto& member : info.members) {
    if (SameName(member.name, name)) {
      bearer = &member;
      break;
    }
  }
  FUZZ_CHECK(id.has_value() == (bearer != nullptr), info.name + " " + Quoted(name));
  if (bearer != nullptr) FUZZ_CHECK(*id == bearer->dispId, info.name + " " + Quoted(name));
  FUZZ_CHECK(info.HasName(name) == (bearer != nullptr), info.name + " " + Quoted(name));
}

// Every class publishes each name and kind once, and the accessors of one
// property share their DISPID.
void CheckTable(const automation::InterfaceInfo& info) {
  for (const auto& a : info.members) {
    for (const auto& b : info.members) {
      if (&a == &b || !SameName(a.name, b.name)) continue;
      FUZZ_CHECK(a.kind != b.kind, info.name + " lists " + a.name + " twice");
      FUZZ_CHECK(a.dispId == b.dispId, info.name + " " + a.name + " has two DISPIDs");
    }
  }
}

// Hosts for the classes and colours and fonts for their dialogs, all from the
// input; the recorders, a base, are installed before the hosts are made.
struct Stage : fuzz::RecordedServices {
  std::shared_ptr<platform::Form> form = std::make_shared<platform::Form>("frmHost");
  std::shared_ptr<platform::PictureBox> box = form->Add<platform::PictureBox>("picBox");
  std::shared_ptr<platform::PictureBox> inner = form->Add<platform::PictureBox>("picInner", -1, box.get());
  std::shared_ptr<platform::Label> label = form->Add<platform::Label>("lblCaption");
  std::shared_ptr<platform::LineControl> line = form->Add<platform::LineControl>("linRule");
  std::shared_ptr<platform::CommandButton> button = form->Add<platform::CommandButton>("cmdGo");
  std::shared_ptr<effects3d::C3D> c3d = std::make_shared<effects3d::C3D>();
  std::shared_ptr<lcd::CLCD> lcd = std::make_shared<lcd::CLCD>();
  std::shared_ptr<msgdisplay::CElectronicDisplay> sign = msgdisplay::CElectronicDisplay::Create();
  // Two more, so that C3D objects can hold each other through Container.
  std::shared_ptr<effects3d::C3D> c3dPair = std::make_shared<effects3d::C3D>();
  std::shared_ptr<effects3d::C3D> c3dThird = std::make_shared<effects3d::C3D>();

  explicit Stage(fuzz::FuzzInput& input) {
    form->BorderStyle(platform::FormBorder::kNone);
    form->Move(0, 0, Twips(input, 400), Twips(input, 300));
    for (platform::VisualControl* control :
         {static_cast<platform::VisualControl*>(box.get()), static_cast<platform::VisualControl*>(inner.get()),
          static_cast<platform::VisualControl*>(label.get()), static_cast<platform::VisualControl*>(button.get())}) {
      control->SetBoundsTwips(Twips(input, 100, true), Twips(input, 100, true), Twips(input, 200), Twips(input, 60));
    }
    line->X1(Twips(input, 200, true));
    line->Y1(Twips(input, 200, true));
    line->X2(Twips(input, 200, true));
    line->Y2(Twips(input, 200, true));
    label->Caption(input.Text(24));
    // Most clients set the containers first; the run starts from there as
    // often as not.
    const std::uint8_t wiring = input.Byte();
    if (wiring & 1) lcd->Container(wiring & 2 ? inner : box);
    if (wiring & 4) sign->Container(wiring & 8 ? inner : box);
    if (wiring & 16) c3d->Container(wiring & 32 ? ObjectRef(box) : ObjectRef(form));
    // Rings through Container, left for the run to change or keep: one
    // holding itself, a pair, or a loop of three.
    switch ((wiring >> 6) & 3) {
      case 1: c3dThird->Container(c3dThird); break;
      case 2:
        c3dPair->Container(c3dThird);
        c3dThird->Container(c3dPair);
        break;
      case 3:
        c3d->Container(c3dPair);
        c3dPair->Container(c3dThird);
        c3dThird->Container(c3d);
        break;
      default: break;
    }
    for (int i = 0; i < 3; ++i) {
      if (input.Bool()) dialogs.colourAnswers.push_back(std::nullopt);
      else dialogs.colourAnswers.push_back(input.Bits<platform::Colour>());
      platform::FontChoice font;
      font.font.name = input.Bool() ? input.Text(16) : "Courier";
      font.font.size = input.Bool() ? input.Bits<double>() : static_cast<double>(input.Range(0, 40));
      font.font.bold = input.Bool();
      font.font.italic = input.Bool();
      font.colour = input.Bits<platform::Colour>();
      dialogs.fontAnswers.push_back(input.Bool() ? std::optional(font) : std::nullopt);
    }
  }
  // A running sign is held by its own hidden form until it stops; the C3D
  // objects are left however the run tied them.
  ~Stage() { sign->Shutdown(); }

  // Pixels as twips: up to `limit` pixels, or a little before the holder's edge.
  static double Twips(fuzz::FuzzInput& input, int limit, bool signedValue = false) {
    return 15.0 * static_cast<double>(input.Range(signedValue ? -20 : 0, limit));
  }

  std::vector<ObjectRef> Objects() const {
    return {form, box, inner, label, line, button, c3d, lcd, sign, c3dPair, c3dThird};
  }
};

void Drive(fuzz::FuzzInput& input, Stage& stage) {
  const std::vector<ObjectRef> objects = stage.Objects();
  auto& registry = automation::ClassRegistry::Instance();
  for (int step = 0; step < kStepLimit && !input.Empty(); ++step) {
    const std::uint8_t choice = input.Byte();
    // The three classes (objects 6 to 8) take most of the calls, the other
    // two C3D objects and the form and controls the rest.
    const auto target = static_cast<std::size_t>(input.Range(0, 9));
    automation::Object& object = *objects[target < 6 ? 6 + target % 3 : target < 8 ? 3 + target : choice % 6];
    const automation::InterfaceInfo& info = object.Interface();
    std::vector<Variant> arguments;
    const auto count = static_cast<std::size_t>(input.Range(0, 5));
    auto fill = [&] {
      for (std::size_t i = 0; i < count; ++i) arguments.push_back(MakeVariant(input, objects));
    };
    fuzz::Trace(info.name + ", call kind " + std::to_string(choice % 9) + ", " + std::to_string(count) + " arguments");
    try {
      switch (choice % 9) {
        case 0:
          CheckNames(input, info);
          break;
        case 1: {
          automation::DispId id = input.Bits<automation::DispId>();
          if (!info.members.empty() && input.Bool()) {
            id = info.members[static_cast<std::size_t>(input.Range(0, info.members.size() - 1))].dispId;
          }
          const auto kind = static_cast<MemberKind>(input.Range(0, 3));
          fill();
          CheckVariant(automation::Invoke(object, id, kind, arguments));
          break;
        }
        case 2:
          CheckVariant(object.Get(MakeName(input, info)));
          break;
        case 3: {
          const std::string name = MakeName(input, info);
          const Variant value = MakeVariant(input, objects);
          fuzz::Trace("Let " + name + " = " + (value.IsNumeric() ? value.ToString() : "?"));
          object.Let(name, value);
          break;
        }
        case 4: {
          const std::string name = MakeName(input, info);
          const auto index = static_cast<std::size_t>(input.Range(0, static_cast<std::int64_t>(objects.size())));
          object.Set(name, index < objects.size() ? Variant(objects[index]) : MakeVariant(input, objects));
          break;
        }
        case 5: {
          const std::string name = MakeName(input, info);
          fill();
          CheckVariant(object.CallByRef(name, arguments));
          for (const Variant& argument : arguments) CheckVariant(argument);
          break;
        }
        case 6:
          CheckVariant(MakeVariant(input, objects));
          break;
        case 7: {
          const std::string name = input.Bool() ? input.Text(24) : "Tarnwick.CLCD";
          ObjectRef made = registry.CreateObject(name);
          FUZZ_CHECK(made != nullptr, Quoted(name));
          if (auto madeSign = std::dynamic_pointer_cast<msgdisplay::CElectronicDisplay>(made)) madeSign->Shutdown();
          break;
        }
        default:
          // Timers of the sign run between calls, as events do.
          stage.scheduler.Advance(input.Range(0, 300));
          break;
      }
    } catch (const AutomationError& error) {
      FUZZ_CHECK(error.Number() != 0 && !error.Description().empty(),
                 info.name + " raised " + std::to_string(error.Number()) + " " + Quoted(error.Description()));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    // A host that lets clients size surfaces bounds what they may hold
    // together, as the automation server does; past it a resize raises 7.
    platform::Surface::PixelBudget(std::int64_t{64} * 1024 * 1024);
    effects3d::C3D::Register();
    lcd::CLCD::Register();
    msgdisplay::CElectronicDisplay::Register();
    for (const auto& entry : automation::ClassRegistry::Instance().Classes()) CheckTable(*entry.info);
    return true;
  }();
  (void)registered;

  fuzz::FuzzInput input(data, size);
  if (input.Bool()) {
    // Values alone: conversions only.
    while (!input.Empty()) CheckVariant(MakeVariant(input, {}));
    return 0;
  }
  std::vector<std::weak_ptr<effects3d::C3D>> c3ds;
  {
    Stage stage(input);
    c3ds = {stage.c3d, stage.c3dPair, stage.c3dThird};
    Drive(input, stage);
  }
  // However the run tied them to each other, nothing outside holds them now.
  for (const auto& c3d : c3ds) FUZZ_CHECK(c3d.expired(), "a C3D object outlived every reference to it");
  return 0;
}
