#include "automation/Variant.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "automation/AutomationError.h"
#include "automation/Rounding.h"

namespace automation {

using RuntimeError::Raise;

// Each constructor pairs a type with the alternative std::get later asks for; a mismatch would
// throw std::bad_variant_access.
Variant::Variant(bool value) : type_(VariantType::Boolean), value_(value) {}
Variant::Variant(std::int16_t value) : type_(VariantType::Integer), value_(value) {}
Variant::Variant(std::int32_t value) : type_(VariantType::Long), value_(value) {}
Variant::Variant(float value) : type_(VariantType::Single), value_(value) {}
Variant::Variant(double value) : type_(VariantType::Double), value_(value) {}
Variant::Variant(std::string value) : type_(VariantType::String), value_(std::move(value)) {}
// A null pointer becomes "", since std::string can't be built from one.
Variant::Variant(const char* value) : Variant(std::string(value ? value : "")) {}
Variant::Variant(std::string_view value) : Variant(std::string(value)) {}
Variant::Variant(ObjectRef value) : type_(VariantType::Object), value_(std::move(value)) {}

Variant Variant::Missing() {
  // Missing, Empty and Null hold the same std::monostate; the type alone tells them apart.
  Variant v;
  v.type_ = VariantType::Missing;
  return v;
}

Variant Variant::Null() {
  Variant v;
  v.type_ = VariantType::Null;
  return v;
}

Variant Variant::Nothing() { return Variant(ObjectRef{}); }

bool Variant::IsNumeric() const {
  switch (type_) {
    case VariantType::Boolean:
    case VariantType::Integer:
    case VariantType::Long:
    case VariantType::Single:
    case VariantType::Double:
      return true;
    default:
      return false;
  }
}

namespace {

// The whole text, blanks around it allowed, as a number; nothing else converts.
double ParseNumber(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t");
  std::size_t last = text.find_last_not_of(" \t");
  // Empty or all-blank text has no first character, and the offsets below would be meaningless.
  if (first == std::string::npos) Raise(RuntimeError::kTypeMismatch);
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  // std::from_chars takes a leading minus but no plus, so " +12.5 " is read from the 1.
  if (*begin == '+') ++begin;
  double value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec == std::errc::result_out_of_range) Raise(RuntimeError::kOverflow);
  // Stopping short of end means trailing text: "12abc" and "1 2" raise 13 rather than give 12 and
  // 1.
  if (ec != std::errc() || ptr != end) Raise(RuntimeError::kTypeMismatch);
  return value;
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return i == a.size() && b[i] == '\0';
}

// Always with a full stop, whatever the locale: texts like these go into
// files and come back as numbers.
std::string FormatReal(double value, int digits) {
  if (std::isnan(value)) return "NaN";
  char buffer[40];
  // digits counts significant digits, and 40 characters hold the longest result for the 7 and 15
  // used here. 1e20 comes out as 1e+20, and the loop below makes it 1E+20.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

}  // namespace

double Variant::ToDouble() const {
  switch (type_) {
    // Raise is [[noreturn]], so these cases can't fall into the next one.
    case VariantType::Missing: Raise(RuntimeError::kArgumentNotOptional);
    case VariantType::Empty: return 0;
    case VariantType::Null: Raise(RuntimeError::kInvalidUseOfNull);
    case VariantType::Boolean: return std::get<bool>(value_) ? -1 : 0;
    case VariantType::Integer: return std::get<std::int16_t>(value_);
    case VariantType::Long: return std::get<std::int32_t>(value_);
    case VariantType::Single: return std::get<float>(value_);
    case VariantType::Double: return std::get<double>(value_);
    case VariantType::String: return ParseNumber(std::get<std::string>(value_));
    case VariantType::Object: Raise(RuntimeError::kTypeMismatch);
  }
  Raise(RuntimeError::kTypeMismatch);
}

std::int16_t Variant::ToInteger() const {
  if (type_ == VariantType::Integer) return std::get<std::int16_t>(value_);
  // The qualifier is needed, as the member hides the free function of the same name. 2.5 gives 2,
  // while 32767.5 rounds to 32768 and raises 6.
  return automation::ToInteger(ToDouble());
}

std::int32_t Variant::ToLong() const {
  if (type_ == VariantType::Long) return std::get<std::int32_t>(value_);
  return automation::ToLong(ToDouble());
}

float Variant::ToSingle() const {
  // Infinities and NaN pass the check below and stay as they are.
  const double value = ToDouble();
  // The bound is the largest Single itself: a written-out 3.402823466E+38
  // lies just below it and would refuse a Single's own largest values.
  if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) Raise(RuntimeError::kOverflow);
  return static_cast<float>(value);
}

bool Variant::ToBool() const {
  if (type_ == VariantType::Boolean) return std::get<bool>(value_);
  if (type_ == VariantType::String) {
    const std::string& text = std::get<std::string>(value_);
    if (EqualsIgnoringCase(text, "True")) return true;
    if (EqualsIgnoringCase(text, "False")) return false;
  }
  // Other text must parse as a number: "0" is false, "-1" is true, and "yes" raises 13.
  return ToDouble() != 0;
}

std::string Variant::ToString() const {
  switch (type_) {
    case VariantType::Missing: Raise(RuntimeError::kArgumentNotOptional);
    case VariantType::Empty: return {};
    case VariantType::Null: Raise(RuntimeError::kInvalidUseOfNull);
    case VariantType::Boolean: return std::get<bool>(value_) ? "True" : "False";
    case VariantType::Integer: return std::to_string(std::get<std::int16_t>(value_));
    case VariantType::Long: return std::to_string(std::get<std::int32_t>(value_));
    // Seven digits hide the noise of widening: 0.1 as a Single widens to about 0.1000000015 and
    // still prints 0.1.
    case VariantType::Single: return FormatReal(std::get<float>(value_), 7);
    case VariantType::Double: return FormatReal(std::get<double>(value_), 15);
    case VariantType::String: return std::get<std::string>(value_);
    case VariantType::Object: Raise(RuntimeError::kTypeMismatch);
  }
  Raise(RuntimeError::kTypeMismatch);
}

ObjectRef Variant::ToObject() const {
  // Tested first, or a left-out argument would raise 13 instead of 449.
  if (type_ == VariantType::Missing) Raise(RuntimeError::kArgumentNotOptional);
  if (type_ != VariantType::Object) Raise(RuntimeError::kTypeMismatch);
  return std::get<ObjectRef>(value_);
}

bool Variant::operator==(const Variant& other) const {
  // Without the type check Empty and Null would compare equal. Integer 1 and Long 1 differ.
  return type_ == other.type_ && value_ == other.value_;
}

}  // namespace automation
