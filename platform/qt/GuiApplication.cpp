#include "platform/qt/GuiApplication.h"

#include <QAccessible>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputDevice>
#include <QLibraryInfo>
#include <QString>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <langinfo.h>
#include <pthread.h>
#include <strings.h>
#include <sys/mman.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <optional>
#include <semaphore>
#include <string>
#include <utility>

#include "platform/qt/DisplayLoss.h"
#include "platform/qt/LayerShell.h"
#include "platform/qt/WidgetsPart.h"

namespace platform {

namespace {

QtMessageHandler defaultHandler = nullptr;
ProgramIdentity identity{"tarnwick", "Tarnwick", nullptr, false};
// The display the application is connected to, as the user would name it.
std::string displayName;

// Without a session (a screenshot from a script, a test) Qt notes that it has
// no runtime directory and picks one itself, and the offscreen platform that
// it has no window manager to pass a window's size hints to: nothing for the
// user to act on. Its warning that the display's connection broke is the
// last thing it says before it ends the process: the program ends it in its
// own way instead.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
  if (message.contains(QLatin1String("does not support propagateSizeHints"))) return;
  if (type == QtWarningMsg && SaysDisplayIsLost(message.toStdString())) EndForLostDisplay(identity.name, displayName);
  if (defaultHandler) defaultHandler(type, context, message);
}

std::string DisplayName() {
  const QString platform = QGuiApplication::platformName();
  if (platform.startsWith(QLatin1String("xcb"))) return qEnvironmentVariable("DISPLAY").toStdString();
  if (platform.startsWith(QLatin1String("wayland"))) {
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    return name.isEmpty() ? "wayland-0" : name.toStdString();
  }
  return platform.toStdString();
}

void ChoosePlatform() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
  const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (!x11 && !wayland) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  } else if (x11 && wayland && identity.keepsPlace) {
    // A compositor with a layer shell keeps the place natively, as a layer
    // of the desktop; elsewhere XWayland does, as a window.
    qputenv("QT_QPA_PLATFORM", LayerShell::Offered() ? QByteArrayLiteral("wayland") : QByteArrayLiteral("xcb"));
  }
}

// Steps of the toolkit's start-up that run on a thread of their own while
// the toolkit starts (its plug-in look-up, the display connection), each
// waited for by the first use that needs it: on X11 the platform plug-in
// with the libraries it links (the toolkit's own load of the same file then
// finds it loaded); everywhere, fontconfig's configuration (parsing its XML
// files, the longest single step before the first text is measured). The
// thread takes no signals, and its stack is given back when it ends: a
// cached thread stack would keep its pages for the life of the process.
class StartUpLoad {
 public:
  explicit StartUpLoad(std::string platformPlugin) : platformPlugin_(std::move(platformPlugin)) {
    // Xlib (loaded with the toolkit) reads its locale's tables the first time
    // the X11 plug-in sets a window's title, as it connects. They are read
    // here, on the thread the toolkit is going to run on, while the other
    // thread loads (the toolkit then starts at once, with nothing to wait
    // for), and only while the locale is the one the toolkit keeps (it makes
    // a locale of another character set UTF-8). The function is looked up
    // before the load starts: a look-up waits for a library load to end.
    int (*supportsLocale)() = nullptr;
    if (!platformPlugin_.empty()) {
      // The locale the toolkit sets as it starts, set now for Xlib's tables.
      setlocale(LC_ALL, "");
      const char* characters = nl_langinfo(CODESET);
      if (strcasecmp(characters, "UTF-8") == 0 || strcasecmp(characters, "utf8") == 0) {
        supportsLocale = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "XSupportsLocale"));
      }
    }
    StartThread();
    if (supportsLocale != nullptr) supportsLocale();
  }
  // Without the thread, the toolkit loads all of it itself when it first
  // needs it. A program that ends before it asked for the fonts (no display)
  // has them not loaded at all.
  ~StartUpLoad() {
    if (!fontsAsked_) fontsGo_.release();
    if (started_) pthread_join(thread_, nullptr);
    if (stack_ != nullptr) munmap(stack_, kStackBytes);
  }
  StartUpLoad(const StartUpLoad&) = delete;
  StartUpLoad& operator=(const StartUpLoad&) = delete;

  // Once the display is known to open: the fonts are going to be needed.
  void LoadFonts() {
    if (std::exchange(fontsAsked_, true)) return;
    fontsWanted_ = true;
    fontsGo_.release();
  }

 private:
  static constexpr size_t kStackBytes = 512 * 1024;
  void StartThread() {
    stack_ = mmap(nullptr, kStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack_ == MAP_FAILED) {
      stack_ = nullptr;
      return;
    }
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, stack_, kStackBytes);
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    started_ = pthread_create(&thread_, &attributes, &Load, this) == 0;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    pthread_attr_destroy(&attributes);
  }
  static void* Load(void* self) {
    auto& load = *static_cast<StartUpLoad*>(self);
    const std::string& plugin = load.platformPlugin_;
    // As the toolkit loads its plug-ins (never unloaded); a failure is the
    // toolkit's to report when it tries.
    if (!plugin.empty()) {
      dlopen(plugin.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
      // The plug-in's cursors come from the X cursor library, which it loads
      // itself by this name as it connects.
      dlopen("libXcursor.so.1", RTLD_LAZY | RTLD_LOCAL);
    }
    load.fontsGo_.acquire();
    if (load.fontsWanted_) FcInit();
    return nullptr;
  }
  std::string platformPlugin_;
  std::binary_semaphore fontsGo_{0};
  bool fontsAsked_ = false;
  bool fontsWanted_ = false;
  void* stack_ = nullptr;
  pthread_t thread_{};
  bool started_ = false;
};

// The application object of a program without the Qt Widgets part.
QGuiApplication* MakeGuiApplication(int& argc, char** argv) {
  static QGuiApplication application(argc, argv);
  return &application;
}

// The file of the platform plug-in the toolkit is going to load, where that
// is already certain: X11's, from the toolkit's own plug-in folder. Empty
// where the platform is still to be chosen, or where the environment points
// the toolkit at other plug-in folders.
std::string PlatformPluginToLoad() {
  if (!qEnvironmentVariableIsEmpty("QT_PLUGIN_PATH") || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH")) return {};
  const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
  const bool x11 = chosen.isEmpty() ? !qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                    : chosen == "xcb" || chosen.startsWith("xcb:") || chosen.startsWith("xcb;");
  if (!x11) return {};
  return (QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so")).toStdString();
}

// What the toolkit is told through the environment, set before any other
// thread runs: one that reads the environment while it changes may read freed
// memory.
void SetToolkitEnvironment() {
  // On X11 the toolkit's windows (the widgets and dialogs; form windows, the
  // message boxes among them, send their pixels themselves) go through shared
  // memory by default, and every repaint of a region the server may still be
  // reading first waits for a round trip, which blocks this thread and wakes
  // Qt's event thread: a clock widget repainting its read-out once a second
  // would sleep three times a second instead of once. Such repaints are a few
  // small rectangles, which cost less sent over the connection. A value in
  // the environment is left as it is.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}

// The load under way, waited for once the application object exists (or at
// exit, when the program ends before that).
std::optional<StartUpLoad>& PendingLoad() {
  static std::optional<StartUpLoad> load;
  return load;
}

}  // namespace

void StartToolkitLoad() {
  if (QCoreApplication::instance() != nullptr || PendingLoad()) return;
  SetToolkitEnvironment();
  PendingLoad().emplace(PlatformPluginToLoad());
}

// Unknown desktop names are taken as not GTK's: Qt looks for a theme plug-in
// of that name, and there is none for them.
bool ThemeMayBeGtks() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME")) {
    return qEnvironmentVariable("QT_QPA_PLATFORMTHEME").contains(QLatin1String("gtk"), Qt::CaseInsensitive);
  }
  static constexpr const char* kGtkDesktops[] = {"gnome", "x-cinnamon", "cinnamon", "unity", "mate", "xfce", "lxde"};
  const auto names = [](const char* variable) {
    return qEnvironmentVariable(variable).toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts);
  };
  for (const char* variable : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"}) {
    for (const QString& name : names(variable)) {
      for (const char* gtk : kGtkDesktops) {
        if (name == QLatin1String(gtk)) return true;
      }
    }
  }
  return qEnvironmentVariable("XDG_CURRENT_DESKTOP").isEmpty() && qEnvironmentVariableIsSet("GNOME_DESKTOP_SESSION_ID");
}

void PreferQtEventLoop() {
  if (QCoreApplication::instance() != nullptr || qEnvironmentVariableIsSet("QT_NO_GLIB") || ThemeMayBeGtks()) return;
  qputenv("QT_NO_GLIB", QByteArrayLiteral("1"));
}

void SetProgramIdentity(const ProgramIdentity& programIdentity) { identity = programIdentity; }

void EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  ChoosePlatform();
  // Qt keeps references to argc and argv for the application's whole life;
  // X11 takes the window's instance name from argv[0].
  static int argc = 1;
  static QByteArray name(identity.name);
  static char* argv[] = {name.data(), nullptr};
  QCoreApplication::setApplicationName(QString::fromUtf8(identity.windowClass));
  if (identity.desktopFileName != nullptr) {
    QGuiApplication::setDesktopFileName(QString::fromUtf8(identity.desktopFileName));
  }
  // Destroyed at exit, after everything that was created while it lived;
  // leaving it alive instead makes Qt drop its font cache half-way at exit.
  defaultHandler = qInstallMessageHandler(QuietHandler);
  SetToolkitEnvironment();
  // The toolkit's list of input devices is made now, so that it is destroyed
  // after the application: on a platform that registers no pointer
  // (offscreen), entering a window makes one as a child of the application,
  // and that one leaves the list as the application goes at exit.
  static_cast<void>(QInputDevice::devices());
  // The same for the lists of accessibility observers and of accessible
  // objects' factories, which a clean-up the application runs at exit
  // empties: made later (when a screen reader switches accessibility on, when
  // the first form window installs its factory) they would be gone by then,
  // and the exit would crash.
  QAccessible::removeActivationObserver(nullptr);
  QAccessible::removeFactory(nullptr);
  {
    StartToolkitLoad();
    if (PendingLoad()) PendingLoad()->LoadFonts();
    if (const WidgetsPart* part = RegisteredWidgetsPart()) {
      part->makeApplication(argc, argv);
    } else {
      MakeGuiApplication(argc, argv);
    }
    PendingLoad().reset();
  }
  displayName = DisplayName();
  if (identity.keepsPlace && !WindowsCanBePlaced() && LayerShell::Instance() == nullptr) {
    std::fprintf(stderr,
                 "%s: on Wayland the window's place and on-top state are not available "
                 "(with DISPLAY set and QT_QPA_PLATFORM unset it runs through XWayland, where they are)\n",
                 identity.name);
  }
}

const char* ProgramName() { return identity.name; }

const std::string& ConnectedDisplayName() { return displayName; }

bool WindowsCanBePlaced() {
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace platform
