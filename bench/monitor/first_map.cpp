// Starts a program and reports how long it took to map its first top-level
// window. The root window is watched for MapNotify before the program starts,
// so no map can be missed and no polling delay is counted.
// Usage: first_map TIMEOUT_S PROGRAM [ARGS...]
// Prints "PID MILLISECONDS" (MILLISECONDS is -1 when nothing mapped in time)
// and leaves the program running; its output goes to /dev/null.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s TIMEOUT_S PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const double timeout = std::atof(argv[1]);
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "first_map: cannot open the display\n");
    return 2;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
  // A round trip: once it returns, the server is reporting maps to us.
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    setsid();  // the script ends it by its pid; our exit must not touch it
    execvp(argv[2], argv + 2);
    _exit(127);
  }

  double milliseconds = -1;
  const Clock::time_point deadline = start + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(timeout));
  pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
  while (milliseconds < 0 && Clock::now() < deadline) {
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(connection), &std::free);
    if (!event) {
      if (xcb_connection_has_error(connection)) break;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      poll(&descriptor, 1, static_cast<int>(left > 0 ? left : 0));
      continue;
    }
    if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
    const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
    if (map->override_redirect) continue;  // pop-ups and tool tips are no program window
    milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  std::printf("%d %.1f\n", static_cast<int>(pid), milliseconds);
  xcb_disconnect(connection);
  return 0;
}
