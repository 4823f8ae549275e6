#pragma once
#include <string>

namespace platform {

// A surface's or control's font members.
struct Font {
  std::string name = "MS Sans Serif";
  double size = 8.25;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethru = false;

  bool operator==(const Font&) const = default;
};

}  // namespace platform
