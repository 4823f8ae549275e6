// Who may use which object, how long objects live, and the server's limits.
#include <QDBusVariant>
#include <QThread>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <unistd.h>

#include "PrivateBus.h"
#include "ServedBusTest.h"

namespace {

using namespace bus_test;

// Checks ownership, lifetime and limits by calling a served bus from one or two client connections
// and judging the answers by D-Bus error name or by the list of paths the factory returns. Objects
// are made either kept, so that they outlive their connection, or bound to the connection that
// made them. AccessDenied marks an object that exists but belongs to another connection,
// UnknownObject one that is off the bus. The server learns of a departed connection
// asynchronously, so the test that disconnects one polls before it judges.
const QString kFactory = QStringLiteral("org.tarnwick.Tarnwick95.Factory");
const QString kDispatch = QStringLiteral("org.tarnwick.Tarnwick95.Dispatch");
const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");

class BusLifetime : public ServedBusTest {
 protected:
  // Introspect needs no arguments and no knowledge of the object's class, so it serves as a probe
  // for any path. An object that answers gives an empty string, because a normal reply has no
  // error name.
  QString ErrorAt(QDBusConnection& connection, const QString& path) {
    return Call(connection, path, kIntrospectable, QStringLiteral("Introspect")).errorName();
  }
  // Keeps the order of the reply; the release test compares whole lists, so it depends on objects
  // being listed in the order they were created.
  QStringList Listed(QDBusConnection& connection) {
    return PathsOf(Call(connection, QLatin1String(kRoot), kFactory, QStringLiteral("Objects")));
  }
};

TEST_F(BusLifetime, AConnectionSeesItsOwnAndTheKeptObjectsAndTheOthersGoWithTheirConnection) {
  // Declared outside the block because the bus name and the paths are still needed after the first
  // connection's handle is gone.
  QString firstName, kept, own, form, box;
  QDBusConnection& second = bus.Client();
  {
    // The block ends this handle's life before disconnectFromBus: Qt keeps a connection open for
    // as long as a QDBusConnection still refers to it.
    QDBusConnection first = bus.Connect(QStringLiteral("first"));
    firstName = first.name();
    kept = CreateObject(first, QStringLiteral("Tarnwick.CLCD"), true);
    own = CreateObject(first, QStringLiteral("Tarnwick.C3D"), false);
    form = CreateForm(first, false);
    box = AddControl(first, form, QStringLiteral("PictureBox"), QStringLiteral("Picture1"));

    // The same call gives each connection its own view: one path for the second, four for the
    // first, which also sees its own C3D, form and picture box.
    EXPECT_EQ(Listed(second), QStringList{kept});
    EXPECT_EQ(Listed(first).size(), 4);
    // While its owner is connected the object answers AccessDenied; the wait further down looks
    // for the change from this to UnknownObject.
    EXPECT_EQ(ErrorAt(second, own), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    EXPECT_EQ(Call(second, box, QStringLiteral("org.tarnwick.Tarnwick95.Surface"), QStringLiteral("Image")).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    // Nor can another connection's object be handed over as an argument.
    EXPECT_EQ(SetProperty(second, kept, QStringLiteral("_CLCD"), QStringLiteral("Container"), QVariant::fromValue(QDBusObjectPath(box)))
                  .errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    // A kept object can be written by a connection that did not make it. The 2 is read back at the
    // end to show that the object and its state outlived the first connection.
    EXPECT_EQ(SetProperty(second, kept, QStringLiteral("_CLCD"), QStringLiteral("Alignment"), QVariant::fromValue(short{2})).type(),
              QDBusMessage::ReplyMessage);
  }
  QDBusConnection::disconnectFromBus(firstName);
  // The departure reaches the server as a signal, soon after.
  for (int attempt = 0; attempt < 100 && ErrorAt(second, own) != QLatin1String("org.freedesktop.DBus.Error.UnknownObject");
       ++attempt) {
    // A hundred rounds of 20 ms allow about two seconds plus the calls. Running out of rounds is
    // not reported here; the expectations below then fail.
    QThread::msleep(20);
  }
  // The wait watches the C3D alone, so this also requires the form and its picture box to be gone
  // by the time the C3D is.
  for (const QString& gone : {own, form, box}) {
    EXPECT_EQ(ErrorAt(second, gone), QStringLiteral("org.freedesktop.DBus.Error.UnknownObject")) << gone.toStdString();
  }
  EXPECT_EQ(GetProperty(second, kept, QStringLiteral("_CLCD"), QStringLiteral("Alignment")), QVariant::fromValue(short{2}));
}

// A released control still held by its form, read back from a kept
// object's reference, must not come back on the bus under a new path; the
// connection that made it reads its old path, any other Nothing.
TEST_F(BusLifetime, AReleasedControlReadBackFromAKeptObjectStaysOffTheBus) {
  QDBusConnection& second = bus.Client();
  QDBusConnection first = bus.Connect(QStringLiteral("first"));
  const QString form = CreateForm(first, false);
  const QString box = AddControl(first, form, QStringLiteral("PictureBox"), QStringLiteral("Picture1"));
  const QString kept = CreateObject(first, QStringLiteral("Tarnwick.C3D"), true);
  // From here the kept C3D refers to a control that is about to be released, while the form still
  // holds it.
  ASSERT_EQ(SetProperty(first, kept, QStringLiteral("_C3D"), QStringLiteral("Container"), QVariant::fromValue(QDBusObjectPath(box)))
                .type(),
            QDBusMessage::ReplyMessage);
  Value(first, box, kDispatch, QStringLiteral("Release"));

  // The root path "/" stands for Nothing, since a D-Bus object path cannot be empty.
  EXPECT_EQ(PathOf(GetProperty(second, kept, QStringLiteral("_C3D"), QStringLiteral("Container"))), QStringLiteral("/"));
  const QString handed = PathOf(GetProperty(first, kept, QStringLiteral("_C3D"), QStringLiteral("Container")));
  EXPECT_EQ(handed, box);
  // Getting the old path back does not revive the control: a call to that path finds no object.
  EXPECT_EQ(Call(first, handed, QStringLiteral("org.tarnwick.Tarnwick95.Surface"), QStringLiteral("Image")).errorName(),
            QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
}

TEST_F(BusLifetime, ReleaseTakesAnObjectOffTheBusAndAFormTakesItsControls) {
  QDBusConnection& client = bus.Client();
  const QString lcd = CreateObject(client, QStringLiteral("Tarnwick.CLCD"), true);
  const QString form = CreateForm(client, true);
  const QString label = AddControl(client, form, QStringLiteral("Label"), QStringLiteral("Label1"));
  const QString box = AddControl(client, form, QStringLiteral("PictureBox"), QStringLiteral("Picture1"));
  Value(client, label, kDispatch, QStringLiteral("Release"));
  EXPECT_EQ(ErrorAt(client, label), QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
  // The label went alone; its form and the picture box beside it stay listed.
  EXPECT_EQ(Listed(client), (QStringList{lcd, form, box}));
  Value(client, form, kDispatch, QStringLiteral("Release"));
  // Releasing the form removes the picture box without a call of its own, even though the form was
  // made as a kept object.
  EXPECT_EQ(Listed(client), QStringList{lcd});
  Value(client, lcd, kDispatch, QStringLiteral("Release"));
  EXPECT_TRUE(Listed(client).isEmpty());
}

TEST_F(BusLifetime, TheServerRefusesObjectsAndStringsBeyondItsLimits) {
  QDBusConnection& client = bus.Client();
  QStringList made;
  for (int i = 0; i < 1000; ++i) {
    // Called directly instead of through CreateObject so that a failure can report the index it
    // happened at and the server's message.
    const QDBusMessage reply = Call(client, QLatin1String(kRoot), kFactory, QStringLiteral("CreateObject"),
                                    {QStringLiteral("Tarnwick.C3D"), false});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << i << " " << reply.errorMessage().toStdString();
    made << PathOf(reply.arguments().value(0));
  }
  // Both factory methods are tried, one for a kept object and one for a form that is not kept, to
  // show that they share one limit.
  for (const QDBusMessage& refused :
       {Call(client, QLatin1String(kRoot), kFactory, QStringLiteral("CreateObject"), {QStringLiteral("Tarnwick.CLCD"), true}),
        Call(client, QLatin1String(kRoot), kFactory, QStringLiteral("CreateForm"), {false})}) {
    EXPECT_EQ(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded"));
    EXPECT_TRUE(refused.errorMessage().contains(QLatin1String("1000")));
  }
  // Brings the count from 1000 down to 999, which leaves room for the one object created next.
  Value(client, made.first(), kDispatch, QStringLiteral("Release"));
  const QString lcd = CreateObject(client, QStringLiteral("Tarnwick.CLCD"), false);

  // 64 * 1024 one-byte characters are 65,536 bytes, the largest string accepted; the next call
  // adds one character and is refused. The last object made is used because the first has been
  // released.
  const QString largest(64 * 1024, QLatin1Char('8'));
  EXPECT_EQ(SetProperty(client, made.last(), QStringLiteral("_C3D"), QStringLiteral("FontName"), largest).type(),
            QDBusMessage::ReplyMessage);
  const QDBusMessage tooLong = SetProperty(client, made.last(), QStringLiteral("_C3D"), QStringLiteral("FontName"), largest + QLatin1Char('8'));
  EXPECT_EQ(tooLong.errorName(), QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded"));
  EXPECT_TRUE(tooLong.errorMessage().contains(QLatin1String("FontName")));
  // Two-byte characters count as the bytes they take.
  const QDBusMessage wide = SetProperty(client, made.last(), QStringLiteral("_C3D"), QStringLiteral("FontName"),
                                        QString(40 * 1024, QChar(0x00E9)));
  // U+00E9 takes two bytes in UTF-8, so 40,960 characters become 81,920 bytes and pass the limit,
  // although their count is below 65,536.
  EXPECT_EQ(wide.errorName(), QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded"));
}

// A picture too large for one reply is refused; building that reply would
// end the server.
TEST_F(BusLifetime, AnImageTooLargeForOneReplyIsRefusedAndTheServerGoesOn) {
  QDBusConnection& client = bus.Client();
  const QString form = CreateForm(client, false);
  const QString box = AddControl(client, form, QStringLiteral("PictureBox"), QStringLiteral("picLarge"));
  const QString picture = QStringLiteral("org.tarnwick.Tarnwick95.PictureBox");
  const QString surface = QStringLiteral("org.tarnwick.Tarnwick95.Surface");
  // 4,800 pixels square (15 twips to a pixel): 69 MB of RGB, beyond what a
  // D-Bus array holds.
  Value(client, box, picture, QStringLiteral("Move"), {0.0, 0.0, 72000.0, 72000.0});
  const QDBusMessage refused = Call(client, box, surface, QStringLiteral("Image"));
  EXPECT_EQ(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded"));
  // The refusal has to point the caller to SavePicture, which writes the picture to a file.
  EXPECT_TRUE(refused.errorMessage().contains(QLatin1String("SavePicture")));

  // The same box at 1500 twips, 100 pixels at 15 twips each, must answer again, so the refusal
  // depends on the size at the time of the call.
  Value(client, box, picture, QStringLiteral("Move"), {0.0, 0.0, 1500.0, 1500.0});
  const QDBusMessage small = Call(client, box, surface, QStringLiteral("Image"));
  ASSERT_EQ(small.type(), QDBusMessage::ReplyMessage) << small.errorMessage().toStdString();
  const auto [width, height] = std::pair(small.arguments().value(0).toUInt(), small.arguments().value(1).toUInt());
  // Without this an empty picture would pass the next check, as zero bytes equal zero pixels times
  // three.
  EXPECT_GT(width * height, 0u);
  EXPECT_EQ(static_cast<uint>(small.arguments().value(2).toByteArray().size()), width * height * 3);
}

// A message far beyond every argument limit is refused, and the server goes
// on reading its connection afterwards.
TEST_F(BusLifetime, AMessageOfSeventyMegabytesIsRefusedAndTheServerStillReads) {
  QDBusConnection& client = bus.Client();
  const QString meter = CreateObject(client, QStringLiteral("Tarnwick.C3D"), false);
  const QString huge(70 * 1024 * 1024, QLatin1Char('8'));
  // The second round is the real proof: it can be refused by name only if the server still reads
  // the connection after the first huge message.
  for (int i = 0; i < 2; ++i) {
    const QDBusMessage refused = SetProperty(client, meter, QStringLiteral("_C3D"), QStringLiteral("FontName"), huge);
    EXPECT_EQ(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded")) << i;
  }
  EXPECT_EQ(SetProperty(client, meter, QStringLiteral("_C3D"), QStringLiteral("FontName"), QStringLiteral("12")).type(),
            QDBusMessage::ReplyMessage);
  EXPECT_EQ(GetProperty(client, meter, QStringLiteral("_C3D"), QStringLiteral("FontName")).toString(), QStringLiteral("12"));
}

// A client of another user on the same bus is turned away. Needs root, to
// run the client as "nobody", and python3-dbus for that client.
TEST_F(BusLifetime, AnotherUsersConnectionIsRefused) {
  const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
  // Changing to another user takes root, so a missing precondition skips the test instead of
  // failing it.
  if (geteuid() != 0 || setpriv.isEmpty() || !QFile::exists(QStringLiteral("/usr/bin/python3")))
    GTEST_SKIP() << "needs root, setpriv and /usr/bin/python3 to run a client as another user";
  if (bus.Run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbus")}) != 0)
    GTEST_SKIP() << "python3-dbus is not installed";
  // Adds rights to those already set, so the owner keeps access while other users may read and
  // enter the folder.
  QFile::setPermissions(bus.Folder(), QFile::permissions(bus.Folder()) | QFileDevice::ExeOther | QFileDevice::ReadOther);
  // Exit code 3 with the error name on standard output means the call was refused. get_object
  // stands outside the try, so a failure to connect ends in a traceback with another exit code and
  // no output.
  const QString script = QStringLiteral(
      "import dbus, sys\n"
      "factory = dbus.SessionBus().get_object('org.tarnwick.Tarnwick95', '/org/tarnwick/Tarnwick95')\n"
      "try:\n"
      "    factory.Objects(dbus_interface='org.tarnwick.Tarnwick95.Factory')\n"
      "except dbus.DBusException as error:\n"
      "    print(error.get_dbus_name()); sys.exit(3)\n");
  QByteArray errors;
  QProcess client;
  // SessionBus() finds its bus through the environment, so the client needs the private bus's
  // variables.
  client.setProcessEnvironment(bus.Environment());
  client.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                         QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"), script});
  ASSERT_TRUE(client.waitForFinished(30000));
  const QString output = QString::fromUtf8(client.readAllStandardOutput()).trimmed();
  // Tells a client that never got through, which skips, from one that was served: the latter exits
  // with 0 and no output, passes this test and fails the expectation of 3.
  if (output.isEmpty() && client.exitCode() != 0)
    GTEST_SKIP() << "the other user could not reach the private bus: " << client.readAllStandardError().toStdString();
  EXPECT_EQ(client.exitCode(), 3);
  EXPECT_EQ(output, QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
}

}  // namespace
