#pragma once
#include <string>

namespace platform::App {

// The product name from the program's version information.
inline const std::string& ProductName() {
  static const std::string name = "Tarnwick";
  return name;
}

// Ends the system: every form's window closes and the event loop stops; the
// program then exits with `exitCode` (1 when the job failed, as a save that
// could not be done).
void End(int exitCode = 0);

}  // namespace platform::App
