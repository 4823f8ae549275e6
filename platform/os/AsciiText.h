#pragma once
// Small ASCII text helpers the OS-layer parsers share.
#include <string>
#include <string_view>

namespace platform {

// Lower case for A-Z only: names in profile files and registry paths compare
// this way whatever the locale.
inline std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

inline std::string_view Trim(std::string_view text, std::string_view blanks = " \t") {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return text.substr(text.size());
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace platform
