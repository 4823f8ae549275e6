#pragma once
// SIGTERM, SIGINT and SIGHUP end a program the way its window's close does.
// The handler only writes a byte to a pipe; the event loop reads it and does
// the work. No Qt in this header.
#include <functional>

namespace platform {

class Form;

// From now on an ending signal calls `request` from the event loop, until a
// call returns true (the request was taken); later signals are then ignored,
// since the first one's close may still be showing a message. A signal the
// program was started ignoring (SIGHUP under nohup, SIGINT in a script's
// background job) stays ignored. False when the pipe cannot be made.
bool CatchEndingSignals(std::function<bool()> request);

// The close request a signal makes of a form: its onCloseRequest, or, with
// none, it unloads and the system ends. An automation error goes to the
// error reporter.
void AskToClose(Form& form);

}  // namespace platform
