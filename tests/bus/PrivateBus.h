#pragma once
// A private session bus for one test, with an automation server on it and a
// client connection of the test's own: a dbus-daemon with its own config in
// a temporary folder, never the user's bus. Tests whose tools are missing
// skip themselves.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace bus_test {

inline constexpr const char* kService = "org.tarnwick.Tarnwick95";
inline constexpr const char* kRoot = "/org/tarnwick/Tarnwick95";

// The process's one QCoreApplication, made on first use.
void EnsureApplication();

// Collects the signals it is connected to.
class SignalLog : public QObject {
  Q_OBJECT
 public:
  std::vector<QDBusMessage> seen;
  // Runs the event loop until a signal named `member` arrived (true) or the time is up.
  bool WaitFor(const QString& member, int timeoutMs = 10000);
 public slots:
  void Record(const QDBusMessage& message) { seen.push_back(message); }
};

class PrivateBus {
 public:
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // Empty when the bus runs; else why the test cannot run.
  const QString& Missing() const { return missing_; }
  const QString& Address() const { return address_; }
  QString Folder() const { return folder_.path(); }

  // Writes a service file for activation: Exec= this build's server.
  void AddActivationFile();
  // Starts `tarnwick --automation --no-window` (with extra arguments) and waits
  // for its name; false if it did not appear.
  bool StartServer(const QStringList& extra = {}, const QProcessEnvironment& environment = {});
  QProcess& Server() { return *server_; }
  // Keeps what the next server started writes on stderr, for ServerErrors().
  void CaptureServerErrors() { captureErrors_ = true; }
  // Everything the server has written on stderr so far (when captured).
  QByteArray ServerErrors();
  qint64 ServerPid() const { return server_ ? server_->processId() : 0; }
  // Runs a process to its end with the bus address set; returns its exit code.
  int Run(const QString& program, const QStringList& arguments, QByteArray* errors = nullptr,
          const QProcessEnvironment& environment = {});

  // A new client connection (each one has its own unique name).
  QDBusConnection Connect(const QString& name);
  QDBusConnection& Client() { return client_; }
  QProcessEnvironment Environment() const;

 private:
  QString missing_;
  QTemporaryDir folder_;
  std::unique_ptr<QProcess> daemon_;
  std::unique_ptr<QProcess> server_;
  QString address_;
  QDBusConnection client_{QString()};
  QStringList connections_;
  bool captureErrors_ = false;
  QByteArray serverErrors_;
};

// The paths of the reply to the factory's Objects().
QStringList PathsOf(const QDBusMessage& objectsReply);

// Calls a method and waits for the answer (a reply or an error).
QDBusMessage Call(QDBusConnection& connection, const QString& path, const QString& interface, const QString& member,
                  const QVariantList& arguments = {});
// The same, failing the test on an error reply; returns the first out value.
QVariant Value(QDBusConnection& connection, const QString& path, const QString& interface, const QString& member,
               const QVariantList& arguments = {});
QString PathOf(const QVariant& value);

// Typed properties: interface "org.tarnwick.Tarnwick95.<typed>".
QDBusMessage SetProperty(QDBusConnection& connection, const QString& path, const QString& typed, const QString& name,
                         const QVariant& value);
QVariant GetProperty(QDBusConnection& connection, const QString& path, const QString& typed, const QString& name);

// The factory's calls.
QString CreateObject(QDBusConnection& connection, const QString& progId, bool keep);
QString CreateForm(QDBusConnection& connection, bool keep);
QString AddControl(QDBusConnection& connection, const QString& form, const QString& kind, const QString& name);

// The "number" of an org.tarnwick.Tarnwick95.Error reply, or 0.
int ErrorNumber(const QDBusMessage& reply);

}  // namespace bus_test
