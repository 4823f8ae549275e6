// A server started with --allow-dialogs shows a remote caller the real colour
// dialog, on the display the server runs on.
#include <QDBusPendingCall>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "PrivateBus.h"
#include "tests/desktop/XSession.h"

namespace {

using namespace bus_test;
using namespace std::chrono_literals;

TEST(BusDialogs, ARemoteCallerGetsTheColourDialogWhereTheServerAllowsIt) {
  std::string missing;
  if (!desktop_test::HasTools({"Xvfb", "xwininfo"}, missing)) GTEST_SKIP() << "missing: " << missing;
  desktop_test::XSession x(false);
  if (x.display().empty()) GTEST_SKIP() << x.why();
  PrivateBus bus;
  if (!bus.Missing().isEmpty()) GTEST_SKIP() << bus.Missing().toStdString();
  QProcessEnvironment environment = bus.Environment();
  environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(x.display()));
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  ASSERT_TRUE(bus.StartServer({QStringLiteral("--allow-dialogs")}, environment));
  const QString lcd = CreateObject(bus.Client(), QStringLiteral("Tarnwick.CLCD"), true);
  // The call waits for the dialog's answer, which never comes here.
  const QDBusPendingCall call = bus.Client().asyncCall(
      QDBusMessage::createMethodCall(QLatin1String(kService), lcd, QStringLiteral("org.tarnwick.Tarnwick95._CLCD"),
                                     QStringLiteral("SelectForeColor")));
  std::string tree;
  EXPECT_TRUE(desktop_test::Eventually(
      [&] {
        tree = x.Tool({"xwininfo", "-root", "-tree"}).output;
        return tree.find("\"Select Color\": (\"tarnwick\"") != std::string::npos;
      },
      20s))
      << tree;
  EXPECT_FALSE(call.isFinished());
}

}  // namespace
