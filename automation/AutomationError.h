#pragma once
// An error raised to the caller of an automation member: number, source and
// description, as a client sees them.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace automation {

inline constexpr const char* kProductName = "Tarnwick";

class AutomationError : public std::runtime_error {
 public:
  AutomationError(std::int32_t number, std::string source, std::string description);

  std::int32_t Number() const { return number_; }
  const std::string& Source() const { return source_; }
  const std::string& Description() const { return description_; }

 private:
  std::int32_t number_;
  std::string source_;
  std::string description_;
};

// The run time's own errors, with their standard numbers and texts.
namespace RuntimeError {
inline constexpr std::int32_t kInvalidProcedureCall = 5;
inline constexpr std::int32_t kOverflow = 6;
inline constexpr std::int32_t kTypeMismatch = 13;
inline constexpr std::int32_t kFileNotFound = 53;
inline constexpr std::int32_t kPathFileAccess = 75;
inline constexpr std::int32_t kObjectNotSet = 91;
inline constexpr std::int32_t kInvalidUseOfNull = 94;
inline constexpr std::int32_t kInvalidPropertyValue = 380;
inline constexpr std::int32_t kPropertyWriteOnly = 394;
inline constexpr std::int32_t kNotSupported = 438;
inline constexpr std::int32_t kArgumentNotOptional = 449;
inline constexpr std::int32_t kInvalidPicture = 481;

// The standard description of a run-time error number ("" when unknown).
const char* DescriptionOf(std::int32_t number);
// Builds the error with its standard description and the product as source;
// `detail` (a member name, a path) is appended in parentheses when given.
AutomationError Make(std::int32_t number, const std::string& detail = {});
[[noreturn]] void Raise(std::int32_t number, const std::string& detail = {});
}  // namespace RuntimeError

}  // namespace automation
