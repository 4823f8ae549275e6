/*
 * Tries the X11 and Wayland displays named in the environment and puts into words why none can be
 * used. A platform already chosen in QT_QPA_PLATFORM is judged alone; otherwise both are tried,
 * and if just one works that variable is set for Qt. DisplayProblem therefore has to run before
 * the Qt application is created.
 */
#include "platform/qt/DisplayProbe.h"

#include <QByteArray>
#include <QDir>
#include <QLibraryInfo>
#include <QStringList>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>

namespace platform {

namespace {

bool XDisplayOpens(const QByteArray& name) {
  // xcb_connect returns an object even when it fails, so the error is asked for separately and the
  // object is released either way.
  xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
  const bool opened = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return opened;
}

// A Wayland display is a socket in the runtime directory (or an absolute path).
bool WaylandDisplayAnswers(const QByteArray& name) {
  QByteArray path = name;
  if (!path.startsWith('/')) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) return false;
    path = runtime + '/' + name;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path needs room for its closing NUL, which the zeroed address supplies; with Linux's
  // 108-byte field, 107 bytes is the longest path accepted.
  if (path.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) return false;
  std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
  const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socketFd < 0) return false;
  const bool answered = connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  close(socketFd);
  return answered;
}

bool WaylandPluginInstalled() {
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
  return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

std::string CannotOpen(const QByteArray& name) { return "cannot open display " + name.toStdString(); }

}  // namespace

std::optional<std::string> DisplayProblem() {
  const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
  const QByteArray x11 = qgetenv("DISPLAY");
  const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
  // Only the start is compared, because the value may carry options after the platform's name.
  if (chosen.startsWith("xcb")) {
    if (x11.isEmpty() || !XDisplayOpens(x11)) return CannotOpen(x11.isEmpty() ? QByteArray("(DISPLAY is not set)") : x11);
    return std::nullopt;
  }
  if (chosen.startsWith("wayland")) {
    if (wayland.isEmpty() || !WaylandDisplayAnswers(wayland))
      return CannotOpen(wayland.isEmpty() ? QByteArray("(WAYLAND_DISPLAY is not set)") : wayland);
    if (!WaylandPluginInstalled())
      return CannotOpen(wayland) + " (Qt's Wayland platform plug-in, package qt6-wayland, is not installed)";
    return std::nullopt;
  }
  if (!chosen.isEmpty()) return std::nullopt;  // offscreen, vnc, ...: Qt's own affair

  if (x11.isEmpty() && wayland.isEmpty())
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set "
           "(use --screenshot FILE to render the window without one)";
  const bool x11Opens = !x11.isEmpty() && XDisplayOpens(x11);
  const bool waylandOpens = !wayland.isEmpty() && WaylandPluginInstalled() && WaylandDisplayAnswers(wayland);
  // With both usable the variable stays unset and the choice is left to Qt.
  if (x11Opens && waylandOpens) return std::nullopt;
  if (x11Opens) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
  if (waylandOpens) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("wayland"));
  if (x11Opens || waylandOpens) return std::nullopt;
  // Wayland is known to be unusable here, so if its socket answers, the plug-in is what is
  // missing. When DISPLAY is set, its name is reported instead.
  if (x11.isEmpty() && WaylandDisplayAnswers(wayland))
    return CannotOpen(wayland) + " (Qt's Wayland platform plug-in, package qt6-wayland, is not installed)";
  return CannotOpen(!x11.isEmpty() ? x11 : wayland);
}

}  // namespace platform
