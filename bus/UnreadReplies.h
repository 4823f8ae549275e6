#pragma once
// What the server has sent each connection and not yet seen it read. A
// client that calls and never reads makes the bus daemon hold the answers,
// and past the daemon's limit every other client stalls with it; so each
// connection may have only so many bytes unread. Once a connection has a
// few megabytes outstanding it is pinged: the answer can only come after it
// has read everything sent before the ping. A message that would pass the
// bound is not sent, and the connection is dropped instead. What all
// connections leave unread together is bounded too: past that a large answer
// is refused with LimitsExceeded until some are read or their readers go.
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
  UnreadReplies(QDBusConnection connection, std::int64_t bound, std::int64_t boundOfAll, Drop drop,
                QObject* parent = nullptr);

  // Sends `message` to `destination`; false when it was not sent: the
  // destination was dropped (or had been), or, all unread answers being at
  // their bound, a large message was refused (a reply to `call`, when given,
  // becomes a LimitsExceeded error).
  bool Send(const QDBusMessage& message, const QString& destination, const QDBusMessage* call = nullptr);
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
  std::int64_t boundOfAll_;
  std::int64_t unreadOfAll_ = 0;
  Drop drop_;
  QHash<QString, Peer> peers_;
};

}  // namespace bus
