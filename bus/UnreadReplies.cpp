#include "bus/UnreadReplies.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QMetaObject>
#include <QStringList>
#include <QVariant>
#include <algorithm>

#include "bus/BusNames.h"

namespace bus {

namespace {

// Outstanding bytes that make the server ask whether a connection reads.
constexpr std::int64_t kPingBytes = 4 * 1024 * 1024;
// Messages this small are sent whatever all connections leave unread.
constexpr std::int64_t kSmallBytes = 64 * 1024;
// A ping the connection never answers ends as NoReply after this long.
constexpr int kPingTimeoutMs = 30000;

std::int64_t SizeOf(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<QByteArray>()) return value.toByteArray().size();
  if (value.metaType() == QMetaType::fromType<QString>()) return 4 + 3 * std::int64_t{value.toString().size()};
  if (value.metaType() == QMetaType::fromType<QDBusVariant>()) return 8 + SizeOf(qvariant_cast<QDBusVariant>(value).variant());
  if (value.metaType() == QMetaType::fromType<QStringList>()) {
    std::int64_t size = 4;
    for (const QString& text : value.toStringList()) size += 4 + 3 * std::int64_t{text.size()};
    return size;
  }
  return 16;
}

}  // namespace

UnreadReplies::UnreadReplies(QDBusConnection connection, std::int64_t bound, std::int64_t boundOfAll, Drop drop,
                             QObject* parent)
    : QObject(parent),
      connection_(std::move(connection)),
      bound_(bound),
      boundOfAll_(boundOfAll),
      drop_(std::move(drop)) {}

std::int64_t UnreadReplies::SizeOf(const QDBusMessage& message) {
  std::int64_t size = 128 + 3 * std::int64_t{message.errorMessage().size()};
  for (const QVariant& argument : message.arguments()) size += bus::SizeOf(argument);
  return size;
}

bool UnreadReplies::Send(const QDBusMessage& message, const QString& destination, const QDBusMessage* call) {
  Peer& peer = peers_[destination];
  if (peer.dropped) return false;
  const std::int64_t size = SizeOf(message);
  if (peer.sent - peer.read + size > bound_) {
    peer.dropped = true;
    // Released from the event loop: the send may come from a member or a
    // timer tick of one of the connection's own objects.
    const std::int64_t unread = peer.sent - peer.read;
    QMetaObject::invokeMethod(
        this,
        [this, destination, unread] {
          if (peers_.contains(destination)) drop_(destination, unread);
        },
        Qt::QueuedConnection);
    return false;
  }
  if (unreadOfAll_ + size > boundOfAll_ && size > kSmallBytes) {
    if (call) {
      connection_.send(call->createErrorReply(
          QLatin1String(kLimitsExceeded),
          QStringLiteral("the server's clients have too many of its answers unread; try again once they read them")));
    }
    return false;
  }
  connection_.send(message);
  peer.sent += size;
  unreadOfAll_ += size;
  if (!peer.pinged && peer.sent - peer.read >= kPingBytes) Ping(destination, peer);
  return true;
}

void UnreadReplies::Forget(const QString& name) {
  auto found = peers_.find(name);
  if (found == peers_.end()) return;
  unreadOfAll_ -= found->sent - found->read;
  peers_.erase(found);
}

void UnreadReplies::Ping(const QString& name, Peer& peer) {
  peer.pinged = true;
  const std::int64_t mark = peer.sent;
  QDBusMessage ping = QDBusMessage::createMethodCall(name, QStringLiteral("/"), QLatin1String(kPeerInterface),
                                                     QLatin1String(kPing));
  auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(ping, kPingTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, name, mark](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    auto found = peers_.find(name);
    if (found == peers_.end()) return;
    Peer& answering = *found;
    answering.pinged = false;
    // Any answer, an error too, comes from a client that has read up to the
    // ping; the daemon's own errors (no reply, no such name) prove nothing.
    const QDBusError error = call->error();
    const bool answered = !error.isValid() || (error.type() != QDBusError::NoReply && error.type() != QDBusError::Timeout &&
                                               error.type() != QDBusError::ServiceUnknown &&
                                               error.type() != QDBusError::Disconnected);
    if (answered && mark > answering.read) {
      unreadOfAll_ -= mark - answering.read;
      answering.read = mark;
    }
    if (!answering.dropped && answered && answering.sent - answering.read >= kPingBytes) Ping(name, answering);
  });
}

}  // namespace bus
