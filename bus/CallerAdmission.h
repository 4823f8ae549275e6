#pragma once
// Who may call the server: connections of the server's own user only. A
// connection's uid is asked of the bus once, without blocking; its first
// calls wait for the answer (a bounded number of them), and every call of a
// connection of another user is refused.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <deque>
#include <functional>

namespace bus {

class CallerAdmission : public QObject {
  Q_OBJECT

 public:
  using Serve = std::function<void(const QDBusMessage& message)>;
  CallerAdmission(QDBusConnection connection, Serve serve, QObject* parent = nullptr);

  // Serves the call now, once its uid is known, or refuses it.
  void Admit(const QDBusMessage& message);
  // From now on the connection's calls go unanswered.
  void Drop(const QString& name);
  // A connection that has left the bus.
  void Forget(const QString& name);

 private:
  void LookUpUid(const QString& sender);

  QDBusConnection connection_;
  Serve serve_;
  uint serverUid_;
  QHash<QString, uint> uids_;
  QHash<QString, std::deque<QDBusMessage>> waiting_;
  QSet<QString> dropped_;
};

}  // namespace bus
