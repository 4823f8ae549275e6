// What the classes tell on their own: the finished notice of a sign, a CLCD's
// message box, an error raised in a remote display's timer tick.
#include <QDBusVariant>
#include <gtest/gtest.h>

#include "PrivateBus.h"
#include "ServedBusTest.h"

namespace {

using namespace bus_test;

// Provokes events in a running server through bus calls and checks the signals that come back to
// the client. Each test builds its objects, calls Listen for one signal, causes the event with a
// property or a Release, then waits on the log and inspects what arrived. Listen has to come
// before the cause, because the bus keeps no signals for late subscribers. The fixture's log holds
// the recorded messages in order of arrival, and the helpers read from it.
const QString kDispatch = QStringLiteral("org.tarnwick.Tarnwick95.Dispatch");

class BusSignals : public ServedBusTest {
 protected:
  // The slot takes the whole QDBusMessage, so a test can check the sender's path as well as the
  // arguments. A failed ASSERT_TRUE here ends only this helper, not the test that called it.
  void Listen(const QString& path, const QString& interface, const QString& name) {
    ASSERT_TRUE(bus.Client().connect(QLatin1String(kService), path, interface, name, &log, SLOT(Record(QDBusMessage))));
  }
  // Gives the first recorded signal of that name, or null. The pointer leads into log.seen, so the
  // tests wait for the signal first and read the message before more can be recorded.
  const QDBusMessage* Seen(const QString& member) {
    for (const QDBusMessage& message : log.seen) {
      if (message.member() == member) return &message;
    }
    return nullptr;
  }
  // A sign on a hosted form: Effect 1 shows the caption at once and finishes.
  struct Sign {
    QString form, box, display;
  };
  // Leaves Caption unset on purpose: setting it starts the show, so a test can subscribe or change
  // the delay first.
  Sign MakeSign() {
    QDBusConnection& client = bus.Client();
    Sign sign;
    sign.form = CreateForm(client, false);
    sign.box = AddControl(client, sign.form, QStringLiteral("PictureBox"), QStringLiteral("picSign"));
    sign.display = CreateObject(client, QStringLiteral("Tarnwick.CElectronicDisplay"), false);
    const QString typed = QStringLiteral("_CElectronicDisplay");
    // EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_EQ(SetProperty(client, sign.display, typed, QStringLiteral("Container"), QVariant::fromValue(QDBusObjectPath(sign.box))).type(),
              QDBusMessage::ReplyMessage);
    SetProperty(client, sign.display, typed, QStringLiteral("Effect"), QVariant::fromValue(short{1}));
    SetProperty(client, sign.display, typed, QStringLiteral("NotifyWhenFinished"), true);
    return sign;
  }
  SignalLog log;
};

TEST_F(BusSignals, AFinishedSignOnAHostedFormIsSignalledWithTheDisplay) {
  const Sign sign = MakeSign();
  Listen(sign.form, QStringLiteral("org.tarnwick.Tarnwick95.HostedForm"), QStringLiteral("DorvelElectronicDisplay_Finished"));
  SetProperty(bus.Client(), sign.display, QStringLiteral("_CElectronicDisplay"), QStringLiteral("Caption"), QStringLiteral("HELLO"));
  ASSERT_TRUE(log.WaitFor(QStringLiteral("DorvelElectronicDisplay_Finished")));
  const QDBusMessage* finished = Seen(QStringLiteral("DorvelElectronicDisplay_Finished"));
  EXPECT_EQ(finished->path(), sign.form);
  EXPECT_EQ(PathOf(finished->arguments().value(0)), sign.display);
}

TEST_F(BusSignals, AnErrorInARemoteDisplaysTickIsSignalledFromTheDisplay) {
  const Sign sign = MakeSign();
  Listen(sign.display, kDispatch, QStringLiteral("AutomationError"));
  // The delay has to be set before Caption, to leave room for the form's release below.
  SetProperty(bus.Client(), sign.display, QStringLiteral("_CElectronicDisplay"), QStringLiteral("NotifyDelay"), QVariant::fromValue(short{1}));
  SetProperty(bus.Client(), sign.display, QStringLiteral("_CElectronicDisplay"), QStringLiteral("Caption"), QStringLiteral("HELLO"));
  // The form goes before the notice is due: the display's picture box has no form to call back.
  Value(bus.Client(), sign.form, kDispatch, QStringLiteral("Release"));
  ASSERT_TRUE(log.WaitFor(QStringLiteral("AutomationError")));
  const QDBusMessage* error = Seen(QStringLiteral("AutomationError"));
  EXPECT_EQ(error->arguments().value(0).toInt(), 91);
  EXPECT_EQ(error->arguments().value(1).toString(), QStringLiteral("Tarnwick"));
  EXPECT_FALSE(error->arguments().value(2).toString().isEmpty());
  // The server carries on.
  EXPECT_EQ(GetProperty(bus.Client(), sign.display, QStringLiteral("_CElectronicDisplay"), QStringLiteral("Caption")),
            QVariant(QStringLiteral("HELLO")));
}

TEST_F(BusSignals, ACLCDFailureIsSignalledAsAMessageBoxAndTheCallReturns) {
  const QString lcd = CreateObject(bus.Client(), QStringLiteral("Tarnwick.CLCD"), false);
  const QString form = CreateForm(bus.Client(), false);
  const QString label = AddControl(bus.Client(), form, QStringLiteral("Label"), QStringLiteral("Label1"));
  Listen(lcd, kDispatch, QStringLiteral("MessageBox"));
  // No container is set yet, which is what the first box reports; the Label given next is the
  // wrong kind of control and brings the second.
  EXPECT_EQ(SetProperty(bus.Client(), lcd, QStringLiteral("_CLCD"), QStringLiteral("Caption"), QStringLiteral("12")).type(),
            QDBusMessage::ReplyMessage);
  EXPECT_EQ(SetProperty(bus.Client(), lcd, QStringLiteral("_CLCD"), QStringLiteral("Container"), QVariant::fromValue(QDBusObjectPath(label))).type(),
            QDBusMessage::ReplyMessage);
  ASSERT_TRUE(log.WaitFor(QStringLiteral("MessageBox")));
  // The first wait promises only one box. No signal is called "none", so each round just lets
  // messages in, up to 100 times, until the second is there.
  for (int i = 0; i < 100 && log.seen.size() < 2; ++i) log.WaitFor(QStringLiteral("none"), 20);
  ASSERT_EQ(log.seen.size(), 2u);
  const QVariantList first = log.seen[0].arguments();
  EXPECT_EQ(first, (QVariantList{QStringLiteral("The Container property has not been set!"), 48, QStringLiteral("Tarnwick")}));
  EXPECT_EQ(log.seen[1].arguments().value(0), QVariant(QStringLiteral("LCD container is not a PictureBox!")));
  EXPECT_EQ(log.seen[1].arguments().value(1), QVariant(16));
}

}  // namespace
