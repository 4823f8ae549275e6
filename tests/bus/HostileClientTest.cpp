// A client that sets out to hurt the server: sizes past the pixel budget,
// coordinates that are not numbers, names past the string cap, another
// connection's objects, answers it never reads. Each is refused or cut off,
// and the server goes on serving everyone else.
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "PrivateBus.h"
#include "RawClient.h"
#include "ServedBusTest.h"

namespace {

using namespace bus_test;

const QString kPrefix = QStringLiteral("org.tarnwick.Tarnwick95.");
const QString kSurface = QStringLiteral("org.tarnwick.Tarnwick95.Surface");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

class BusHostileClient : public ServedBusTest {
 protected:
  BusHostileClient() { bus.CaptureServerErrors(); }
  QDBusMessage MoveTo(const QString& path, const QString& kind, double width, double height) {
    return Call(bus.Client(), path, kPrefix + kind, QStringLiteral("Move"), {0.0, 0.0, width, height});
  }
};

TEST_F(BusHostileClient, SizesPastThePixelBudgetAreRefusedForEveryControlAndEveryRecording) {
  QDBusConnection& client = bus.Client();
  const QString form = CreateForm(client, false);
  // A million twips square is 4.4 G pixels: each kind is refused with 7 before
  // anything is drawn, and the form still composes.
  for (const QString& kind : {QStringLiteral("Label"), QStringLiteral("CommandButton"), QStringLiteral("PictureBox")}) {
    const QString control = AddControl(client, form, kind, kind + QStringLiteral("1"));
    EXPECT_EQ(ErrorNumber(MoveTo(control, kind, 1e6, 1e6)), 7) << kind.toStdString();
  }
  EXPECT_EQ(ErrorNumber(MoveTo(form, QStringLiteral("Form"), 1e6, 1e6)), 7);
  EXPECT_EQ(Call(client, form, kSurface, QStringLiteral("Image")).type(), QDBusMessage::ReplyMessage);

  // While the form is recorded, the same refusal, and the recording ends well.
  const QString label = AddControl(client, form, QStringLiteral("Label"), QStringLiteral("lblRecorded"));
  const QString file = bus.Folder() + QStringLiteral("/form.gif");
  Value(client, form, kSurface, QStringLiteral("StartRecording"), {file});
  EXPECT_EQ(ErrorNumber(MoveTo(label, QStringLiteral("Label"), 1e6, 1e6)), 7);
  Value(client, form, kSurface, QStringLiteral("StopRecording"));
  EXPECT_TRUE(QFile::exists(file));

  // A recording keeps pictures of its surface's size: 16 M pixels shown and
  // their recording's frames pass the 64 M pixel budget.
  const QString box = AddControl(client, form, QStringLiteral("PictureBox"), QStringLiteral("picLarge"));
  Value(client, box, kPrefix + QStringLiteral("PictureBox"), QStringLiteral("Move"), {0.0, 0.0, 60000.0, 60000.0});
  EXPECT_EQ(ErrorNumber(Call(client, box, kSurface, QStringLiteral("StartRecording"), {bus.Folder() + QStringLiteral("/box.webp")})),
            7);
  EXPECT_FALSE(QFile::exists(bus.Folder() + QStringLiteral("/box.webp")));
}

TEST_F(BusHostileClient, ACoordinateThatIsNotANumberIsRefusedWith380) {
  QDBusConnection& client = bus.Client();
  const QString form = CreateForm(client, false);
  const QString line = AddControl(client, form, QStringLiteral("Line"), QStringLiteral("Line1"));
  const QString typed = kPrefix + QStringLiteral("Form");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(ErrorNumber(Call(client, form, typed, QStringLiteral("Line"), {nan, 0.0, 100.0, 100.0, 0})), 380);
  EXPECT_EQ(ErrorNumber(Call(client, form, typed, QStringLiteral("PSet"), {10.0, -std::numeric_limits<double>::infinity(), 0})), 380);
  EXPECT_EQ(ErrorNumber(SetProperty(client, form, QStringLiteral("Form"), QStringLiteral("CurrentX"), nan)), 380);
  EXPECT_EQ(ErrorNumber(SetProperty(client, line, QStringLiteral("Line"), QStringLiteral("X2"), nan)), 380);
  EXPECT_EQ(Call(client, form, kSurface, QStringLiteral("Image")).type(), QDBusMessage::ReplyMessage);
}

TEST_F(BusHostileClient, NamesPastTheStringCapAreRefusedWithoutBeingRepeated) {
  QDBusConnection& client = bus.Client();
  const QString meter = CreateObject(client, QStringLiteral("Tarnwick.C3D"), false);
  const QString typed = kPrefix + QStringLiteral("_C3D");
  const QString huge(1000000, QLatin1Char('N'));
  const QDBusMessage refused[] = {
      Call(client, meter, kProperties, QStringLiteral("Get"), {typed, huge}),
      Call(client, meter, kProperties, QStringLiteral("Get"), {huge, QStringLiteral("FontName")}),
      Call(client, meter, kProperties, QStringLiteral("GetAll"), {huge}),
      Call(client, meter, kProperties, QStringLiteral("Set"), {typed, huge, QVariant::fromValue(QDBusVariant(1))}),
  };
  for (const QDBusMessage& reply : refused) {
    EXPECT_EQ(reply.errorName(), kInvalidArgs);
    EXPECT_LT(reply.errorMessage().size(), 200) << reply.errorMessage().left(80).toStdString();
  }
}

// Connection B puts its own label into a kept C3D: the kept object's
// reference is B's alone, and once B has gone it reads as Nothing.
TEST_F(BusHostileClient, AnotherConnectionsObjectIsNeverHandedOut) {
  QDBusConnection& first = bus.Client();
  const QString kept = CreateObject(first, QStringLiteral("Tarnwick.C3D"), true);
  QString secondName, label;
  {
    QDBusConnection second = bus.Connect(QStringLiteral("second"));
    secondName = second.name();
    label = AddControl(second, CreateForm(second, false), QStringLiteral("Label"), QStringLiteral("lblOwn"));
    ASSERT_EQ(SetProperty(second, kept, QStringLiteral("_C3D"), QStringLiteral("Container"), QVariant::fromValue(QDBusObjectPath(label)))
                  .type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(PathOf(GetProperty(second, kept, QStringLiteral("_C3D"), QStringLiteral("Container"))), label);
    EXPECT_EQ(PathOf(GetProperty(first, kept, QStringLiteral("_C3D"), QStringLiteral("Container"))), QStringLiteral("/"));
  }
  QDBusConnection::disconnectFromBus(secondName);
  for (int attempt = 0; attempt < 100 && Call(first, label, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                              QStringLiteral("Introspect"))
                                                 .errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownObject");
       ++attempt) {
    QThread::msleep(20);
  }
  QDBusConnection third = bus.Connect(QStringLiteral("third"));
  for (QDBusConnection* reader : {&first, &third}) {
    EXPECT_EQ(PathOf(GetProperty(*reader, kept, QStringLiteral("_C3D"), QStringLiteral("Container"))), QStringLiteral("/"));
    EXPECT_TRUE(PathsOf(Call(*reader, QLatin1String(kRoot), kPrefix + QStringLiteral("Factory"), QStringLiteral("Objects")))
                    .filter(QStringLiteral("Label"))
                    .isEmpty());
  }
}

// A form shown and released in one breath: its window, whose first map was
// still to come, must not show a form that has gone.
TEST_F(BusHostileClient, AFormReleasedBeforeItsWindowMapsIsNeverShown) {
  QDBusConnection& client = bus.Client();
  for (int i = 0; i < 20; ++i) {
    const QString form = CreateForm(client, false);
    const auto call = [&](const QString& interface, const QString& member) {
      return client.asyncCall(QDBusMessage::createMethodCall(QLatin1String(kService), form, interface, member));
    };
    call(kPrefix + QStringLiteral("Form"), QStringLiteral("Show"));
    QDBusPendingCall released = call(kPrefix + QStringLiteral("Dispatch"), QStringLiteral("Release"));
    released.waitForFinished();
  }
  QThread::msleep(200);
  EXPECT_EQ(Call(client, QLatin1String(kRoot), kPrefix + QStringLiteral("Factory"), QStringLiteral("Objects")).type(),
            QDBusMessage::ReplyMessage);
  bus.Server().terminate();
  ASSERT_TRUE(bus.Server().waitForFinished(20000));
  EXPECT_EQ(bus.Server().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(bus.Server().exitCode(), 0);
}

// A client that calls Image() again and again and reads nothing: once it has
// 64 MiB unread it is dropped (the bus daemon would queue a gigabyte for
// it, and stall every other client), and the others are served on.
TEST_F(BusHostileClient, AConnectionThatLeavesItsRepliesUnreadIsDropped) {
  QDBusConnection& client = bus.Client();
  const QString form = CreateForm(client, true);
  // 2,200 pixels square: 14.5 MB of RGB a reply.
  Value(client, form, kPrefix + QStringLiteral("Form"), QStringLiteral("Move"), {0.0, 0.0, 33120.0, 33405.0});
  // A client that reads answers its pings and may take any number of them.
  for (int i = 0; i < 8; ++i) {
    ASSERT_EQ(Call(client, form, kSurface, QStringLiteral("Image")).type(), QDBusMessage::ReplyMessage) << i;
  }
  RawClient raw(bus.Address().toStdString());
  ASSERT_TRUE(raw.Connected());
  raw.Call(kService, kRoot, (kPrefix + QStringLiteral("Factory")).toStdString(), "CreateObject",
           {std::string("Tarnwick.CLCD"), false});
  for (int i = 0; i < 20; ++i) raw.Call(kService, form.toStdString(), kSurface.toStdString(), "Image");

  QByteArray errors;
  for (int attempt = 0; attempt < 300 && !errors.contains("dropped"); ++attempt) {
    ASSERT_EQ(Call(client, QLatin1String(kRoot), kPrefix + QStringLiteral("Factory"), QStringLiteral("Objects")).type(),
              QDBusMessage::ReplyMessage);
    QThread::msleep(50);
    errors = bus.ServerErrors();
  }
  EXPECT_TRUE(errors.contains("MiB of replies unread; the connection is dropped and its objects released (1)"))
      << errors.toStdString();
  const QDBusMessage image = Call(client, form, kSurface, QStringLiteral("Image"));
  ASSERT_EQ(image.type(), QDBusMessage::ReplyMessage) << image.errorMessage().toStdString();
  EXPECT_EQ(image.arguments().value(2).toByteArray().size(), 2200 * 2200 * 3);
}

// Six connections that each stay under their own bound leave more than
// the server lets all connections leave together: large answers are then
// refused, to everyone, until those connections go.
TEST_F(BusHostileClient, WhatAllConnectionsLeaveUnreadIsBoundedTogether) {
  QDBusConnection& client = bus.Client();
  const QString small = CreateForm(client, true);
  const QString large = CreateForm(client, true);
  // 600 pixels square is 1.08 MB of RGB a reply, 2,200 pixels 14.5 MB.
  Value(client, small, kPrefix + QStringLiteral("Form"), QStringLiteral("Move"), {0.0, 0.0, 9120.0, 9405.0});
  Value(client, large, kPrefix + QStringLiteral("Form"), QStringLiteral("Move"), {0.0, 0.0, 33120.0, 33405.0});
  {
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 6; ++i) {
      idle.push_back(std::make_unique<RawClient>(bus.Address().toStdString()));
      ASSERT_TRUE(idle.back()->Connected());
      // 60 answers: under one connection's 64 MiB; six of them pass 256 MiB.
      for (int call = 0; call < 60; ++call) idle.back()->Call(kService, small.toStdString(), kSurface.toStdString(), "Image");
      // A kept form last: once it is listed, the connection's calls have all been served.
      idle.back()->Call(kService, kRoot, (kPrefix + QStringLiteral("Factory")).toStdString(), "CreateForm", {true});
    }
    const auto forms = [&] {
      return PathsOf(Call(client, QLatin1String(kRoot), kPrefix + QStringLiteral("Factory"), QStringLiteral("Objects"))).size();
    };
    for (int attempt = 0; attempt < 400 && forms() < 8; ++attempt) QThread::msleep(50);
    ASSERT_EQ(forms(), 8);
    const QDBusMessage refused = Call(client, large, kSurface, QStringLiteral("Image"));
    EXPECT_EQ(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded"));
    EXPECT_TRUE(refused.errorMessage().contains(QLatin1String("unread"))) << refused.errorMessage().toStdString();
    EXPECT_FALSE(bus.ServerErrors().contains("dropped"));
  }
  QDBusMessage image;
  for (int attempt = 0; attempt < 200 && image.type() != QDBusMessage::ReplyMessage; ++attempt) {
    QThread::msleep(50);
    image = Call(client, large, kSurface, QStringLiteral("Image"));
  }
  EXPECT_EQ(image.type(), QDBusMessage::ReplyMessage) << image.errorMessage().toStdString();
}

}  // namespace
