#pragma once
// An invariant a fuzz target states. A broken one aborts, which the fuzzer
// records as a finding with the input that broke it.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

[[noreturn]] inline void Broken(const char* condition, const char* file, int line, const std::string& detail) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
  if (!detail.empty()) std::fprintf(stderr, "  %s\n", detail.c_str());
  std::abort();
}

// With FUZZ_TRACE set in the environment, targets tell each step they take:
// replaying a finding that way shows how it came about.
inline void Trace(const std::string& step) {
  static const bool on = std::getenv("FUZZ_TRACE") != nullptr;
  if (on) std::fprintf(stderr, "  step: %s\n", step.c_str());
}

// Bytes as a C string literal would spell them, for messages.
inline std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      out += escape;
    }
  }
  return out + "\"";
}

}  // namespace fuzz

#define FUZZ_CHECK(condition, detail)                                                    \
  do {                                                                                   \
    if (!(condition)) ::fuzz::Broken(#condition, __FILE__, __LINE__, std::string(detail)); \
  } while (false)

// For checking code that walks every pixel: it should not steer the fuzzer,
// nor pay a coverage callback on every comparison.
#if defined(__clang__)
#define FUZZ_UNGUIDED __attribute__((no_sanitize("coverage")))
#else
#define FUZZ_UNGUIDED
#endif
