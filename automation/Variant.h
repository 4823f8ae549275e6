#pragma once
// An automation value: missing (an optional argument left out), Empty, Null,
// Boolean (true is -1), Integer (16-bit), Long (32-bit), Single, Double,
// String or an object reference, with the run time's conversions.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace automation {

class Object;
using ObjectRef = std::shared_ptr<Object>;

enum class VariantType { Missing, Empty, Null, Boolean, Integer, Long, Single, Double, String, Object };

class Variant {
 public:
  Variant() = default;  // Empty
  Variant(bool value);
  Variant(std::int16_t value);
  Variant(std::int32_t value);
  Variant(float value);
  Variant(double value);
  Variant(std::string value);
  Variant(const char* value);
  Variant(std::string_view value);
  Variant(ObjectRef value);
  template <typename T>
  Variant(std::shared_ptr<T> value) : Variant(std::static_pointer_cast<Object>(std::move(value))) {}

  static Variant Missing();
  static Variant Null();
  static Variant Nothing();  // an object reference to no object

  VariantType Type() const { return type_; }
  bool IsMissing() const { return type_ == VariantType::Missing; }
  bool IsEmpty() const { return type_ == VariantType::Empty; }
  bool IsNull() const { return type_ == VariantType::Null; }
  bool IsObject() const { return type_ == VariantType::Object; }
  bool IsNumeric() const;  // Boolean, Integer, Long, Single or Double

  // Conversions. Reals round half to even; out of range raises 6, text that
  // is no number (and an object) raises 13, Null raises 94. Empty converts to
  // 0, "" or false; Missing raises 449.
  bool ToBool() const;
  std::int16_t ToInteger() const;
  std::int32_t ToLong() const;
  float ToSingle() const;
  double ToDouble() const;
  std::string ToString() const;
  // The referenced object (nullptr for Nothing); anything but an object raises 13.
  ObjectRef ToObject() const;

  // Equality of type and value (object references by identity).
  bool operator==(const Variant& other) const;

 private:
  VariantType type_ = VariantType::Empty;
  std::variant<std::monostate, bool, std::int16_t, std::int32_t, float, double, std::string, ObjectRef>
      value_;
};

// The run time's Boolean as an Integer: -1 for true, 0 for false.
constexpr std::int16_t AsBoolean(bool value) { return value ? std::int16_t{-1} : std::int16_t{0}; }

}  // namespace automation
