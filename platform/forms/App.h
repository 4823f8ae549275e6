#pragma once
#include <string>

namespace platform::App {

// The product name from the program's version information.
inline const std::string& ProductName() {
  static const std::string name = "Tarnwick";
  return name;
}

// Ends the system: every form's window closes and the event loop stops.
void End();

}  // namespace platform::App
