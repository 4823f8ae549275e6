/*
 * Decides what happens to an incoming call by the uid behind its sender: Admit passes it to the
 * serve callback, refuses it or queues it. The first queued call starts one asynchronous lookup,
 * whose answer sends the queue back through Admit in arrival order. Drop and Forget change the
 * tables that Admit reads, and so the fate of later calls.
 */
#include "bus/CallerAdmission.h"

#include <unistd.h>

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "bus/BusNames.h"

namespace bus {

namespace {

constexpr std::size_t kMaxWaitingCalls = 64;

}  // namespace

CallerAdmission::CallerAdmission(QDBusConnection connection, Serve serve, QObject* parent)
    : QObject(parent),
      connection_(std::move(connection)),
      serve_(std::move(serve)),
      serverUid_(static_cast<uint>(geteuid())) {}

// A connection's first call waits for its uid; later ones are checked at once.
void CallerAdmission::Admit(const QDBusMessage& message) {
  const QString sender = message.service();
  // Checked before the uid, so a connection dropped while its queue is being replayed gets no
  // further call served.
  if (dropped_.contains(sender)) return;
  auto known = uids_.constFind(sender);
  if (known != uids_.constEnd()) {
    if (*known == serverUid_) {
      serve_(message);
    } else if (message.isReplyRequired()) {
      connection_.send(message.createErrorReply(QString::fromLatin1(kAccessDenied),
                                                QStringLiteral("only the server's own user may use it")));
    }
    return;
  }
  std::deque<QDBusMessage>& queue = waiting_[sender];
  if (queue.size() >= kMaxWaitingCalls) {
    if (message.isReplyRequired())
      connection_.send(message.createErrorReply(QString::fromLatin1(kLimitsExceeded), QStringLiteral("too many calls")));
    return;
  }
  queue.push_back(message);
  // Only the step from empty to one starts a lookup; the calls queued behind it share its answer.
  if (queue.size() == 1) LookUpUid(sender);
}

void CallerAdmission::Drop(const QString& name) {
  dropped_.insert(name);
  waiting_.remove(name);
}

void CallerAdmission::Forget(const QString& name) {
  uids_.remove(name);
  dropped_.remove(name);
}

void CallerAdmission::LookUpUid(const QString& sender) {
  QDBusMessage query = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("GetConnectionUnixUser"));
  query << sender;
  auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(query), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, sender](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<uint> reply = *call;
    // Moved out and removed before the replay, so Admit touches no queue that is being walked.
    // After Drop the subscript yields an empty queue and nothing is replayed.
    std::deque<QDBusMessage> queue = std::move(waiting_[sender]);
    waiting_.remove(sender);
    // A connection that left before the answer has nothing more to be told.
    if (reply.isError()) return;
    // Stored before the replay; otherwise Admit would queue the calls again and ask once more.
    uids_.insert(sender, reply.value());
    for (const QDBusMessage& message : queue) Admit(message);
  });
}

}  // namespace bus
