// The baseline of the bus benchmark: the least a QtDBus server can do for a
// call, answering it at once, with no values, as a property set is answered.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

namespace {

class Echo : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    connection.send(message.createReply());
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QDBusConnection connection = QDBusConnection::sessionBus();
  Echo echo;
  if (!connection.registerVirtualObject(QStringLiteral("/echo"), &echo, QDBusConnection::SubPath) ||
      !connection.registerService(QStringLiteral("org.tarnwick.Echo")))
    return 1;
  return QCoreApplication::exec();
}
