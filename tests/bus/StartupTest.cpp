// Starting the server: one per bus, local sockets only, by activation, the
// colour and font dialogs' module only when they may be shown, and a monitor
// without --automation stays off the bus.
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>

#include "PrivateBus.h"
#include "bus/BusAddress.h"

namespace {

using namespace bus_test;

// Checks how the server comes up and goes down: which bus addresses it accepts, what a second
// instance does, how it ends on SIGTERM or with its bus, and how a client's call activates it. The
// address test is a plain function call; the others use a private bus. The fixture does not start
// a server, so each test decides whether one runs, is refused or is started by the bus.
const QString kFactory = QStringLiteral("org.tarnwick.Tarnwick95.Factory");

TEST(BusAddress, OnlyLocalSocketsAreAccepted) {
  struct Case {
    const char* address;
    bool accepted;
  };
  // An address can list alternatives separated by semicolons, and one that is not a local socket
  // spoils the whole list. A unix entry must also name its socket with a non-empty path or
  // abstract key, so "unix:guid=0123" and "unix:path=" are refused.
  const Case cases[] = {
      {"unix:path=/run/user/1000/bus", true},
      {"unix:abstract=/tmp/dbus-x,guid=0123", true},
      {"unix:path=/tmp/a;unix:abstract=b", true},
      {"tcp:host=127.0.0.1,port=4444", false},
      {"unix:path=/tmp/a;tcp:host=localhost,port=1", false},
      {"nonce-tcp:host=localhost,port=1", false},
      {"unixexec:path=/bin/sh", false},
      {"autolaunch:", false},
      {"unix:guid=0123", false},
      {"unix:path=", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // The function returns a value when it refuses, hence the negation.
    EXPECT_EQ(!bus::RefuseNonLocalAddress(c.address).has_value(), c.accepted) << c.address;
  }
}

class BusStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!bus.Missing().isEmpty()) GTEST_SKIP() << bus.Missing().toStdString();
  }
  PrivateBus bus;
};

TEST_F(BusStartup, ASecondServerFindsTheNameTakenAndExitsWithOne) {
  ASSERT_TRUE(bus.StartServer());
  QByteArray errors;
  // Run gives the exit code of a second process on the same bus, whose name the first server
  // already owns.
  EXPECT_EQ(bus.Run(QLatin1String(TARNWICK_BINARY), {QStringLiteral("--automation"), QStringLiteral("--no-window")}, &errors), 1);
  EXPECT_TRUE(errors.contains("org.tarnwick.Tarnwick95 is taken")) << errors.toStdString();
  // The first server must still answer after the failed attempt.
  EXPECT_EQ(Call(bus.Client(), QLatin1String(kRoot), kFactory, QStringLiteral("Objects")).type(), QDBusMessage::ReplyMessage);
}

TEST_F(BusStartup, SigtermEndsTheServerWithZero) {
  ASSERT_TRUE(bus.StartServer());
  CreateObject(bus.Client(), QStringLiteral("Tarnwick.CElectronicDisplay"), true);
  // A shown form has a window, which must go before the application does.
  const QString form = CreateForm(bus.Client(), true);
  Value(bus.Client(), form, QStringLiteral("org.tarnwick.Tarnwick95.Form"), QStringLiteral("Show"));
  // One at the corner, under the pointer: its window is entered as it shows.
  const QString corner = CreateForm(bus.Client(), true);
  Value(bus.Client(), corner, QStringLiteral("org.tarnwick.Tarnwick95.Form"), QStringLiteral("Move"), {0.0, 0.0});
  Value(bus.Client(), corner, QStringLiteral("org.tarnwick.Tarnwick95.Form"), QStringLiteral("Show"));
  QThread::msleep(200);
  bus.Server().terminate();
  ASSERT_TRUE(bus.Server().waitForFinished(20000));
  EXPECT_EQ(bus.Server().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(bus.Server().exitCode(), 0);
}

TEST_F(BusStartup, ATcpBusAddressIsRefusedAtStartUp) {
  QProcessEnvironment environment = bus.Environment();
  // The tcp entry stands before the private bus's own address. A server that skipped it and tried
  // the next one would start up instead of exiting with 1.
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("tcp:host=127.0.0.1,port=1;") + bus.Address());
  QByteArray errors;
  EXPECT_EQ(bus.Run(QLatin1String(TARNWICK_BINARY), {QStringLiteral("--automation"), QStringLiteral("--no-window")}, &errors,
                    environment),
            1);
  EXPECT_TRUE(errors.contains("'tcp'")) << errors.toStdString();
}

TEST_F(BusStartup, AClientsFirstCallStartsTheServerThroughActivationAndItEndsWithTheBus) {
  // Kept outside the block, because it is needed after the inner bus has been destroyed.
  uint pid = 0;
  {
    PrivateBus own;
    // No StartServer here: the activation file has to be in place before the first call, which
    // makes the bus launch the server.
    own.AddActivationFile();
    const QString lcd = CreateObject(own.Client(), QStringLiteral("Tarnwick.CLCD"), false);
    EXPECT_TRUE(lcd.startsWith(QLatin1String(kRoot))) << lcd.toStdString();
    const QDBusReply<uint> started = own.Client().interface()->servicePid(QLatin1String(kService));
    // Must stop the test on failure: with pid 0, kill would address this process's own group and
    // succeed.
    ASSERT_TRUE(started.isValid());
    pid = started.value();
  }
  // The bus has gone; the server it started goes after it.
  for (int i = 0; i < 100 && ::kill(static_cast<pid_t>(pid), 0) == 0; ++i) QThread::msleep(50);
  // Signal 0 delivers nothing and only asks whether the process exists. The loop above allows 100
  // waits of 50 ms, five seconds in all.
  EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0) << "the activated server outlived its bus";

  // The file the install rules put in place names the installed server the same way.
  QFile installed(QStringLiteral(TARNWICK_SOURCE_DIR "/bus/org.tarnwick.Tarnwick95.service.in"));
  ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
  const QByteArray text = installed.readAll();
  EXPECT_TRUE(text.contains("Name=org.tarnwick.Tarnwick95\n"));
  EXPECT_TRUE(text.contains("/tarnwick --automation --no-window\n"));
}

// The files a running process has mapped.
QByteArray MappedFiles(qint64 pid) {
  QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
  return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

TEST_F(BusStartup, OnlyAServerThatMayShowDialogsLoadsTheirModule) {
  struct Case {
    QStringList extra;
    bool dialogs;
  };
  for (const Case& c : {Case{{}, false}, Case{{QStringLiteral("--allow-dialogs")}, true}}) {
    SCOPED_TRACE(c.extra.join(QLatin1Char(' ')).toStdString());
    PrivateBus own;
    ASSERT_TRUE(own.StartServer(c.extra));
    const QByteArray maps = MappedFiles(own.ServerPid());
    ASSERT_FALSE(maps.isEmpty());
    EXPECT_EQ(maps.contains("/qt-dialogs.so\n"), c.dialogs);
    EXPECT_EQ(maps.contains("/libQt6Widgets.so"), c.dialogs);
    Value(own.Client(), QLatin1String(kRoot), kFactory, QStringLiteral("Objects"));
  }
}

// The module lies where the install puts it beside the program: a copy of the
// program elsewhere finds none, and says so rather than serve without it.
TEST_F(BusStartup, AServerThatCannotLoadItsDialogsEndsWithOne) {
  const QString copy = bus.Folder() + QStringLiteral("/tarnwick");
  ASSERT_TRUE(QFile::copy(QLatin1String(TARNWICK_BINARY), copy));
  ASSERT_TRUE(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner));
  QByteArray errors;
  EXPECT_EQ(bus.Run(copy, {QStringLiteral("--automation"), QStringLiteral("--no-window"), QStringLiteral("--allow-dialogs")},
                    &errors),
            1);
  EXPECT_TRUE(errors.contains("tarnwick: --allow-dialogs: cannot load the colour and font dialogs: ")) << errors.toStdString();
  EXPECT_TRUE(errors.contains("/qt-dialogs.so")) << errors.toStdString();
  EXPECT_FALSE(bus.Client().interface()->isServiceRegistered(QLatin1String(kService)));
}

// No connection of the monitor shows up on the bus while it renders.
TEST_F(BusStartup, AMonitorWithoutAutomationNeverConnects) {
  SignalLog log;
  // The bus daemon gives every connection a unique name and announces it with NameOwnerChanged, so
  // even a brief connection would be logged.
  ASSERT_TRUE(bus.Client().connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                   QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), &log,
                                   SLOT(Record(QDBusMessage))));
  const QString picture = bus.Folder() + QStringLiteral("/monitor.png");
  EXPECT_EQ(bus.Run(QLatin1String(TARNWICK_BINARY), {QStringLiteral("--screenshot"), picture}), 0);
  // Nothing is called "none": this only gives late signals time to arrive before the log is
  // expected to be empty.
  log.WaitFor(QStringLiteral("none"), 300);
  EXPECT_TRUE(log.seen.empty()) << log.seen.size() << " names came and went";
  // Shows that the monitor really ran and rendered, without which an empty log would prove
  // nothing.
  EXPECT_TRUE(QFile::exists(picture));
}

}  // namespace
