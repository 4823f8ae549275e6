// The monitor's event loop leaves glib's only where GTK's platform theme,
// whose native dialogs need glib's loop, cannot be the one Qt picks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/qt/GuiApplication.h"

namespace {

// Checks which event loop is chosen for a given set of desktop variables. Each case starts from an
// Environment, which saves and clears all the variables listed here, then sets its own values and
// asks ThemeMayBeGtks and PreferQtEventLoop in turn. The second answers through the process
// environment, by setting QT_NO_GLIB, so that variable is in the list too. The destructor restores
// everything, so neither a case nor the caller's desktop affects the next case.
constexpr const char* kVariables[] = {"QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                                      "GNOME_DESKTOP_SESSION_ID", "QT_NO_GLIB"};

// Each variable the test sets is put back as it was.
class Environment {
 public:
  Environment() {
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      const char* value = std::getenv(kVariables[i]);
      // Copied into a string because setenv and unsetenv may invalidate what getenv returned;
      // nullopt keeps unset apart from set but empty.
      saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
      unsetenv(kVariables[i]);
    }
  }
  ~Environment() {
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  std::optional<std::string> saved_[std::size(kVariables)];
};

TEST(EventLoopChoice, GlibsLoopStaysWhereTheThemeMayBeGtks) {
  struct Case {
    const char* theme;
    const char* desktop;
    const char* session;
    const char* gnomeSession;
    bool gtk;
  };
  // The GNOME session id alone gives true but beside KDE gives false: a named desktop outweighs
  // it.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, false},        // a bare X server
      {nullptr, "GNOME", nullptr, nullptr, true},
      {nullptr, "ubuntu:GNOME", nullptr, nullptr, true},  // any name of the list counts
      {nullptr, "XFCE", nullptr, nullptr, true},
      {nullptr, "X-Cinnamon", nullptr, nullptr, true},
      {nullptr, "KDE", nullptr, nullptr, false},
      {nullptr, "LXQt", nullptr, nullptr, false},
      {nullptr, nullptr, "mate", nullptr, true},
      {nullptr, nullptr, nullptr, "this-is-deprecated", true},
      {nullptr, "KDE", nullptr, "this-is-deprecated", false},
      {"gtk3", "KDE", nullptr, nullptr, true},            // a named theme decides alone
      {"qt6ct", "GNOME", nullptr, nullptr, false},
      {"", "GNOME", nullptr, nullptr, true},             // an empty one names none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.theme ? c.theme : "-") + " / " + (c.desktop ? c.desktop : "-") + " / " +
                 (c.session ? c.session : "-") + " / " + (c.gnomeSession ? c.gnomeSession : "-"));
    // Made anew for each case; otherwise the QT_NO_GLIB set by the KDE row would still be there
    // for the gtk3 row.
    const Environment environment;
    const auto set = [](const char* name, const char* value) {
      // Null leaves the variable unset, while "" sets it empty, which the last row needs.
      if (value) setenv(name, value, 1);
    };
    set("QT_QPA_PLATFORMTHEME", c.theme);
    set("XDG_CURRENT_DESKTOP", c.desktop);
    set("DESKTOP_SESSION", c.session);
    set("GNOME_DESKTOP_SESSION_ID", c.gnomeSession);
    EXPECT_EQ(platform::ThemeMayBeGtks(), c.gtk);
    platform::PreferQtEventLoop();
    EXPECT_EQ(std::getenv("QT_NO_GLIB") != nullptr, !c.gtk);
  }
}

TEST(EventLoopChoice, AChoiceInTheEnvironmentIsKept) {
  const Environment environment;
  setenv("QT_NO_GLIB", "0", 1);
  platform::PreferQtEventLoop();
  // With the other variables cleared, as in the table's first row, PreferQtEventLoop would set
  // this one itself, so a surviving "0" shows it was not overwritten.
  EXPECT_STREQ(std::getenv("QT_NO_GLIB"), "0");
}

}  // namespace
