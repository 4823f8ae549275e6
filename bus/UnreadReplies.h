#pragma once
// What the server has sent each connection and not yet seen it read. A
// client that calls and never reads makes the bus daemon hold the answers,
// and past the daemon's limit every other client stalls with it; so each
// connection may have only so many bytes unread. Once a connection has a
// few megabytes outstanding it is pinged: the answer can only come after it
// has read everything sent before the ping. A message that would pass the
// bound is not sent, and the connection is dropped instead.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

namespace bus {

class UnreadReplies : public QObject {
  Q_OBJECT

 public:
  // Called, from the event loop, with the connection's name and what it left unread.
  using Drop = std::function<void(const QString& name, std::int64_t unread)>;
  UnreadReplies(QDBusConnection connection, std::int64_t bound, Drop drop, QObject* parent = nullptr);

  // Sends `message` to `destination`; false when the destination was dropped
  // instead (or had been).
  bool Send(const QDBusMessage& message, const QString& destination);
  // A connection that has left the bus.
  void Forget(const QString& name);

  // The bytes a message takes on the bus, near enough: its header and the
  // sizes of its strings and byte arrays.
  static std::int64_t SizeOf(const QDBusMessage& message);

 private:
  struct Peer {
    std::int64_t sent = 0;
    std::int64_t read = 0;
    bool pinged = false;
    bool dropped = false;
  };
  void Ping(const QString& name, Peer& peer);

  QDBusConnection connection_;
  std::int64_t bound_;
  Drop drop_;
  QHash<QString, Peer> peers_;
};

}  // namespace bus
