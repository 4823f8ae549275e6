/*
 * Runs a dbus-daemon of the test's own in a temporary folder, starts the automation server against
 * it and wraps the D-Bus calls tests make to that server. The constructor starts the daemon and
 * reads its address, which Environment() hands to child processes and Connect() uses for new
 * connections. If that fails, missing_ holds the reason and client_ has no bus behind it, so
 * Missing() has to be checked before anything else. The free functions build on Call(), and
 * Value() turns an error reply into a test failure.
 */
#include "PrivateBus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <csignal>

#include "platform/qt/GuiApplication.h"

namespace bus_test {

// The in-process renderings the tests compare with need Qt's fonts, so the
// application is the platform's GUI one (offscreen in tests).
void EnsureApplication() { platform::EnsureGuiApplication(); }

// Record() fills `seen` while processEvents() runs here. The whole log is searched on each pass,
// so a signal recorded before the call counts too and returns true at once; clear `seen` to wait
// for a fresh one.
bool SignalLog::WaitFor(const QString& member, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < timeoutMs) {
    for (const QDBusMessage& message : seen) {
      if (message.member() == member) return true;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return false;
}

namespace {

// The limits are a desktop session bus's, far above what one test sends.
const char* kConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <servicedir>%1/services</servicedir>
  <limit name="max_incoming_bytes">1000000000</limit>
  <limit name="max_outgoing_bytes">1000000000</limit>
  <limit name="max_message_size">1000000000</limit>
  <limit name="max_replies_per_connection">50000</limit>
  <limit name="max_match_rules_per_connection">50000</limit>
  <limit name="service_start_timeout">120000</limit>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// A test that dies takes its daemon and server with it.
void DieWithTheTest(QProcess& process) {
  // The modifier runs in the child between fork and exec and the setting survives exec, so SIGTERM
  // arrives even when the test crashes and no destructor runs.
  process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

}  // namespace

PrivateBus::PrivateBus() {
  EnsureApplication();
  const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
  if (daemon.isEmpty()) {
    missing_ = QStringLiteral("dbus-daemon is not installed (Debian package dbus-daemon)");
    return;
  }
  QDir(folder_.path()).mkpath(QStringLiteral("services"));
  QFile config(folder_.filePath(QStringLiteral("session.conf")));
  config.open(QIODevice::WriteOnly);
  // arg() replaces both %1 marks, so the socket and the services folder land in the same temporary
  // folder.
  config.write(QString::fromLatin1(kConfig).arg(folder_.path()).toUtf8());
  config.close();
  daemon_ = std::make_unique<QProcess>();
  DieWithTheTest(*daemon_);
  // address_ is still empty here, so the daemon gets no session bus address at all, not even the
  // user's.
  daemon_->setProcessEnvironment(Environment());
  // With --nofork the daemon stays this process's direct child, which terminate() and the death
  // signal need; the address comes on its standard output, read below.
  daemon_->start(daemon, {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                          QStringLiteral("--print-address=1")});
  QElapsedTimer clock;
  clock.start();
  while (address_.isEmpty() && clock.elapsed() < 10000) {
    daemon_->waitForReadyRead(100);
    address_ = QString::fromUtf8(daemon_->readLine()).trimmed();
  }
  if (address_.isEmpty()) {
    missing_ = QStringLiteral("dbus-daemon did not start");
    return;
  }
  client_ = Connect(QStringLiteral("client"));
}

PrivateBus::~PrivateBus() {
  // Clients go first, then the server, then the daemon, so that the server can shut down while its
  // bus still exists. Each process is asked to end and killed only if it outlasts its wait.
  for (const QString& name : connections_) QDBusConnection::disconnectFromBus(name);
  if (server_) {
    server_->terminate();
    if (!server_->waitForFinished(10000)) server_->kill();
    server_->waitForFinished(2000);
  }
  if (daemon_) {
    daemon_->terminate();
    if (!daemon_->waitForFinished(5000)) daemon_->kill();
    daemon_->waitForFinished(2000);
  }
}

QProcessEnvironment PrivateBus::Environment() const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // The inherited address was removed above, so before the daemon has reported one a child finds
  // none instead of the user's bus.
  if (!address_.isEmpty()) environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
  return environment;
}

void PrivateBus::AddActivationFile() {
  QFile file(folder_.filePath(QStringLiteral("services/org.tarnwick.Tarnwick95.service")));
  file.open(QIODevice::WriteOnly);
  file.write(QStringLiteral("[D-BUS Service]\nName=org.tarnwick.Tarnwick95\nExec=%1 --automation --no-window\n")
                 .arg(QLatin1String(TARNWICK_BINARY))
                 .toUtf8());
  file.close();
  Call(client_, QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
       QStringLiteral("ReloadConfig"));
}

// A non-empty `environment` replaces the default one entirely, so build it from Environment() or
// the server won't know the bus address. The server counts as started once its name is on the bus,
// polled every 20 ms for up to 20 seconds.
bool PrivateBus::StartServer(const QStringList& extra, const QProcessEnvironment& environment) {
  server_ = std::make_unique<QProcess>();
  DieWithTheTest(*server_);
  server_->setProcessEnvironment(environment.isEmpty() ? Environment() : environment);
  // The choice is fixed at start, so CaptureServerErrors() must come before StartServer().
  // Uncaptured errors appear in the test's own stderr.
  server_->setProcessChannelMode(captureErrors_ ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
  // Makes waitForReadyRead() in ServerErrors() wait for stderr rather than stdout.
  server_->setReadChannel(QProcess::StandardError);
  server_->start(QLatin1String(TARNWICK_BINARY), QStringList{QStringLiteral("--automation"), QStringLiteral("--no-window")} + extra);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 20000) {
    if (client_.interface()->isServiceRegistered(QLatin1String(kService))) return true;
    if (server_->state() == QProcess::NotRunning) return false;
    QThread::msleep(20);
  }
  return false;
}

// Waits at most 50 ms for new output and adds it to what earlier calls collected, so a test
// expecting a certain line may have to call this repeatedly.
QByteArray PrivateBus::ServerErrors() {
  if (server_ && captureErrors_) {
    server_->waitForReadyRead(50);
    serverErrors_ += server_->readAllStandardError();
  }
  return serverErrors_;
}

int PrivateBus::Run(const QString& program, const QStringList& arguments, QByteArray* errors,
                    const QProcessEnvironment& environment) {
  QProcess process;
  DieWithTheTest(process);
  process.setProcessEnvironment(environment.isEmpty() ? Environment() : environment);
  process.start(program, arguments);
  // Also false when the program could not be started. Both that and the 60 second limit give -1,
  // with `errors` left untouched; a crash gives -1 too, but with `errors` filled.
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return -1;
  }
  if (errors) *errors = process.readAllStandardError();
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Qt keeps connections in a process-wide table by name and hands back the existing one for a known
// name. The static counter therefore runs on across PrivateBus objects: "client" may become
// "client-1" in one test and "client-2" in the next. The names are kept for the destructor to
// disconnect.
QDBusConnection PrivateBus::Connect(const QString& name) {
  static int counter = 0;
  const QString unique = QStringLiteral("%1-%2").arg(name).arg(++counter);
  connections_.push_back(unique);
  return QDBusConnection::connectToBus(address_, unique);
}

QStringList PathsOf(const QDBusMessage& objectsReply) {
  QStringList paths;
  // Must be const: on a non-const QDBusArgument, beginStructure() picks the overload that writes
  // instead of reads.
  const QDBusArgument list = qvariant_cast<QDBusArgument>(objectsReply.arguments().value(0));
  list.beginArray();
  while (!list.atEnd()) {
    QDBusObjectPath path;
    QString className;
    list.beginStructure();
    // The class name is not returned, but it has to be read to get past it in the structure.
    list >> path >> className;
    list.endStructure();
    paths << path.path();
  }
  list.endArray();
  return paths;
}

QDBusMessage Call(QDBusConnection& connection, const QString& path, const QString& interface, const QString& member,
                  const QVariantList& arguments) {
  QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(kService), path, interface, member);
  message.setArguments(arguments);
  // Block runs no event loop while waiting, so signals reach a SignalLog only when the test
  // processes events later. No answer within 30 seconds comes back as an error message.
  return connection.call(message, QDBus::Block, 30000);
}

QVariant Value(QDBusConnection& connection, const QString& path, const QString& interface, const QString& member,
               const QVariantList& arguments) {
  const QDBusMessage reply = Call(connection, path, interface, member, arguments);
  // EXPECT marks the test failed but lets it go on, so callers still get a value after an error; a
  // reply without arguments gives an invalid QVariant.
  EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
      << member.toStdString() << ": " << reply.errorName().toStdString() << " " << reply.errorMessage().toStdString();
  return reply.arguments().isEmpty() ? QVariant() : reply.arguments().first();
}

// Anything that is not an object path gives an empty string, which is also what the creating
// helpers below return then.
QString PathOf(const QVariant& value) { return qvariant_cast<QDBusObjectPath>(value).path(); }

QDBusMessage SetProperty(QDBusConnection& connection, const QString& path, const QString& typed, const QString& name,
                         const QVariant& value) {
  // Set takes a variant, hence the QDBusVariant around the value; its inner type is sent as given,
  // so a 16-bit property needs a short, not an int. The reply is returned unchecked so that tests
  // can examine a refusal.
  return Call(connection, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
              {QStringLiteral("org.tarnwick.Tarnwick95.") + typed, name, QVariant::fromValue(QDBusVariant(value))});
}

QVariant GetProperty(QDBusConnection& connection, const QString& path, const QString& typed, const QString& name) {
  const QVariant boxed = Value(connection, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                               {QStringLiteral("org.tarnwick.Tarnwick95.") + typed, name});
  // Get answers with a variant, so the value has to be unwrapped once more.
  return qvariant_cast<QDBusVariant>(boxed).variant();
}

QString CreateObject(QDBusConnection& connection, const QString& progId, bool keep) {
  return PathOf(Value(connection, QLatin1String(kRoot), QStringLiteral("org.tarnwick.Tarnwick95.Factory"),
                      QStringLiteral("CreateObject"), {progId, keep}));
}

QString CreateForm(QDBusConnection& connection, bool keep) {
  return PathOf(Value(connection, QLatin1String(kRoot), QStringLiteral("org.tarnwick.Tarnwick95.Factory"),
                      QStringLiteral("CreateForm"), {keep}));
}

QString AddControl(QDBusConnection& connection, const QString& form, const QString& kind, const QString& name) {
  return PathOf(Value(connection, form, QStringLiteral("org.tarnwick.Tarnwick95.HostedForm"), QStringLiteral("AddControl"),
                      {kind, name}));
}

int ErrorNumber(const QDBusMessage& reply) {
  if (reply.type() != QDBusMessage::ErrorMessage || reply.errorName() != QLatin1String("org.tarnwick.Tarnwick95.Error"))
    return 0;
  // The number stands before the first '|': a message starting "75|" gives 75. Text that is no
  // number gives 0, the same as a reply of another kind.
  return reply.errorMessage().section(QLatin1Char('|'), 0, 0).toInt();
}

}  // namespace bus_test
