/*
 * Turns a run-time error number into an exception that carries number, source and text. A fixed
 * table supplies the wording, Make adds an optional detail and the product name, and Raise throws
 * what Make returns, so both give the same error for the same arguments.
 */
#include "automation/AutomationError.h"

namespace automation {

// The base is initialised first and copies the text, so what() and Description() agree; only then
// is the parameter moved from.
AutomationError::AutomationError(std::int32_t number, std::string source, std::string description)
    : std::runtime_error(description),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)) {}

namespace RuntimeError {

namespace {
struct Entry {
  std::int32_t number;
  const char* text;
};
constexpr Entry kDescriptions[] = {
    {kInvalidProcedureCall, "Invalid procedure call or argument"},
    {kOverflow, "Overflow"},
    {11, "Division by zero"},
    {kTypeMismatch, "Type mismatch"},
    {kFileNotFound, "File not found"},
    {kPathFileAccess, "Path/File access error"},
    {kObjectNotSet, "Object variable or With block variable not set"},
    {kInvalidUseOfNull, "Invalid use of Null"},
    {kInvalidPropertyValue, "Invalid property value"},
    {kPropertyWriteOnly, "Property is write-only"},
    {kNotSupported, "Object doesn't support this property or method"},
    {kArgumentNotOptional, "Argument not optional"},
    {kInvalidPicture, "Invalid picture"},
};
}  // namespace

const char* DescriptionOf(std::int32_t number) {
  for (const Entry& entry : kDescriptions) {
    if (entry.number == number) return entry.text;
  }
  return "";
}

AutomationError Make(std::int32_t number, const std::string& detail) {
  std::string description = DescriptionOf(number);
  // Number 13 with detail "Width" gives "Type mismatch (Width)".
  if (!detail.empty()) description += " (" + detail + ")";
  return AutomationError(number, kProductName, description);
}

void Raise(std::int32_t number, const std::string& detail) { throw Make(number, detail); }

}  // namespace RuntimeError
}  // namespace automation
