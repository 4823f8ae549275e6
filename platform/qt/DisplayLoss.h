#pragma once
// When the connection to the display breaks (the X server or the compositor
// ends, as some sessions end), the toolkit ends the process at once, after
// one warning: on X11 from the event loop, on Wayland from its own event
// thread, without running any exit handler. That warning is the program's
// last moment: the form's onDisplayLost keeps what must outlive the window,
// one line names the display, and the process ends with status 1. No Qt in
// this header.
#include <memory>
#include <string>

namespace platform {

class Form;

// The form whose onDisplayLost runs when the display goes; one per process,
// the last one given. Without one, or once it is gone, the line and the
// status are all.
void KeepWhenDisplayIsLost(std::weak_ptr<Form> form);

// Whether a warning of the toolkit's says the display's connection broke.
bool SaysDisplayIsLost(const std::string& warning);

// Runs the form's onDisplayLost on the user-interface thread (from another
// thread, that thread is asked and waited for, two seconds at most, as it
// may itself be waiting for the toolkit), prints "PROGRAM: lost the
// connection to the display NAME" and ends the process with status 1.
[[noreturn]] void EndForLostDisplay(const std::string& program, const std::string& display);

}  // namespace platform
