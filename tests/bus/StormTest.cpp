// A storm of random calls, as a bus fuzzer sends them: random paths,
// interfaces, members, signatures and values. Afterwards the server still
// answers, and what it holds stays within its limits.
#include <QDBusArgument>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QFile>
#include <gtest/gtest.h>

#include <random>

#include <signal.h>

#include "PrivateBus.h"
#include "effects3d/C3D.h"
#include "lcd/CLCD.h"
#include "msgdisplay/CElectronicDisplay.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/LineControl.h"
#include "platform/forms/PictureBox.h"

namespace {

using namespace bus_test;

// Sends the server batches of random but repeatable calls and then checks that it lives, answers
// and has not grown too much. Storm makes the calls: Next builds one from lists of known members,
// interfaces and paths mixed with made-up words, and Learn adds object paths found in replies to
// those lists. A whole batch is built and sent before its replies are read, so new objects become
// targets from the next batch on. Many calls are meant to fail; an error reply is as good an
// answer as a result.
constexpr int kCalls = 10000;
// Must divide kCalls: 10000 / 250 gives 40 batches. With 300 the loop would run 34 times and send
// 10200 calls, and the final count of answers would not match.
constexpr int kBatch = 250;

// Resident memory of a process, in kilobytes.
long ResidentKb(qint64 pid) {
  // The line reads like "VmRSS:   51200 kB": dropping six characters, trimming and taking the
  // first word leaves 51200. The result is -1 if the file cannot be opened or has no such line.
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  }
  return -1;
}

class Storm {
 public:
  explicit Storm(const QString& folder) : folder_(folder) {
    for (const automation::InterfaceInfo* info :
         {&lcd::CLCD::TypeInfo(), &effects3d::C3D::TypeInfo(), &msgdisplay::CElectronicDisplay::TypeInfo()}) {
      AddNames(*info);
    }
    // This form lives in the test process, not in the server, and serves only to list the members
    // of forms and controls. AddNames copies the names, so they outlast it.
    auto form = std::make_shared<platform::Form>("frmNames");
    AddNames(form->Interface());
    AddNames(form->Add<platform::PictureBox>("p")->Interface());
    AddNames(form->Add<platform::Label>("l")->Interface());
    AddNames(form->Add<platform::CommandButton>("c")->Interface());
    AddNames(form->Add<platform::LineControl>("n")->Interface());
    members_ << QStringLiteral("CreateObject") << QStringLiteral("CreateForm") << QStringLiteral("Objects")
             << QStringLiteral("AddControl") << QStringLiteral("Image") << QStringLiteral("GetIDsOfNames")
             << QStringLiteral("Invoke") << QStringLiteral("TypeInfo") << QStringLiteral("Release") << QStringLiteral("Get")
             << QStringLiteral("Set") << QStringLiteral("GetAll") << QStringLiteral("Introspect") << QStringLiteral("Ping");
    // The empty entry makes a call without an interface, which D-Bus allows; the receiver must
    // then find the member by name alone.
    interfaces_ << QString() << QStringLiteral("org.tarnwick.Tarnwick95.Factory") << QStringLiteral("org.tarnwick.Tarnwick95.Dispatch")
                << QStringLiteral("org.tarnwick.Tarnwick95.Surface") << QStringLiteral("org.tarnwick.Tarnwick95.HostedForm")
                << QStringLiteral("org.freedesktop.DBus.Properties") << QStringLiteral("org.freedesktop.DBus.Introspectable")
                << QStringLiteral("org.tarnwick.Tarnwick95.Nope");
    paths_ << QLatin1String(kRoot) << QStringLiteral("/org/tarnwick/Tarnwick95/CLCD/999999")
           << QStringLiteral("/org/tarnwick/Tarnwick95/CLCD") << QStringLiteral("/org/tarnwick") << QStringLiteral("/");
  }

  QDBusMessage Next() {
    // Now and then a call that creates something, so there are objects to hit.
    if (Chance(8)) {
      QDBusMessage create = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kRoot),
                                                           QStringLiteral("org.tarnwick.Tarnwick95.Factory"),
                                                           Chance(3) ? QStringLiteral("CreateForm") : QStringLiteral("CreateObject"));
      if (create.member() == QLatin1String("CreateForm")) {
        create << Chance(4);
      } else {
        static const QStringList ids{QStringLiteral("Tarnwick.C3D"), QStringLiteral("Tarnwick.CLCD"),
                                     QStringLiteral("Tarnwick.CElectronicDisplay"), QStringLiteral("Tarnwick.X")};
        create << Pick(ids) << Chance(4);
      }
      return create;
    }
    QString path = Pick(paths_);
    if (Chance(30)) path = QStringLiteral("/org/tarnwick/Tarnwick95/") + Word();
    QString interface = Pick(interfaces_);
    // With purely random pairs few calls would get past the interface check, so half of those to a
    // path other than the root use the interface that fits it.
    if (!paths_.isEmpty() && path != QLatin1String(kRoot) && Chance(2)) interface = TypedFor(path);
    QString member = Chance(20) ? Word() : Pick(members_);
    QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(kService), path, interface, member);
    QVariantList arguments;
    // Arguments for these members get the right shape, so that the random part, the value or the
    // name, reaches the code behind the signature check.
    if (member == QLatin1String("Set") || member == QLatin1String("Get") || member == QLatin1String("GetAll")) {
      arguments << (Chance(4) ? Word() : TypedFor(path));
      if (member != QLatin1String("GetAll")) arguments << Pick(members_);
      if (member == QLatin1String("Set")) arguments << QVariant::fromValue(QDBusVariant(Value()));
    } else if (member == QLatin1String("Invoke")) {
      static const QStringList kinds{QStringLiteral("method"), QStringLiteral("get"), QStringLiteral("let"), QStringLiteral("set"),
                                     QStringLiteral("x")};
      arguments << static_cast<int>(Chance(3) ? Number(0, 100) : 0x68030000 + Number(0, 0x100)) << Pick(kinds);
      // Built by hand to go out as an array of variants. The element type is given up front
      // because the list may be empty and still needs its signature.
      QDBusArgument list;
      list.beginArray(QMetaType::fromType<QDBusVariant>());
      for (int i = Number(0, 4); i > 0; --i) list << QDBusVariant(Value());
      list.endArray();
      arguments << QVariant::fromValue(list);
    } else if (member == QLatin1String("AddControl")) {
      static const QStringList kinds{QStringLiteral("PictureBox"), QStringLiteral("Label"), QStringLiteral("CommandButton"),
                                     QStringLiteral("Line"), QStringLiteral("Timer")};
      arguments << Pick(kinds) << Word();
    } else {
      for (int i = Number(0, 4); i > 0; --i) arguments << (Chance(3) ? QVariant::fromValue(QDBusVariant(Value())) : Value());
    }
    message.setArguments(arguments);
    return message;
  }

  // Takes only single object paths, not lists of them. Paths are never removed, so later batches
  // also call objects that went away with an earlier connection. The cap of 400 bounds the list.
  void Learn(const QDBusMessage& reply) {
    for (const QVariant& value : reply.arguments()) {
      if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
        const QString path = PathOf(value);
        if (path.startsWith(QLatin1String(kRoot)) && !paths_.contains(path) && paths_.size() < 400) paths_ << path;
      }
    }
  }

 private:
  void AddNames(const automation::InterfaceInfo& info) {
    for (const automation::MemberInfo& member : info.members) {
      if (!members_.contains(QString::fromStdString(member.name))) members_ << QString::fromStdString(member.name);
    }
  }
  bool Chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(random_) == 1; }
  // Both ends are included, so a list's last index is size - 1 and Pick must not be given an empty
  // list.
  int Number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  const QString& Pick(const QStringList& list) { return list[Number(0, static_cast<int>(list.size()) - 1)]; }
  QString Word() {
    // Names the bus accepts (it refuses malformed ones before they reach the server).
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    // Indices 0 to 51 are the letters only, since a D-Bus member name may not begin with a digit;
    // the later characters use all 63. A word has 1 to 12 characters.
    QString word(1, QLatin1Char(kLetters[Number(0, 51)]));
    for (int i = Number(0, 11); i > 0; --i) word += QLatin1Char(kLetters[Number(0, 62)]);
    return word;
  }
  QString TypedFor(const QString& path) {
    // Section 4 is the part after Tarnwick95: "/org/tarnwick/Tarnwick95/CLCD/999999" gives CLCD
    // and so "org.tarnwick.Tarnwick95._CLCD". A path too short to have one, or with a number
    // there, is treated as a form.
    QString kind = path.section(QLatin1Char('/'), 4, 4);
    if (kind.isEmpty() || kind[0].isDigit()) kind = QStringLiteral("Form");
    static const QStringList underscored{QStringLiteral("C3D"), QStringLiteral("CLCD"), QStringLiteral("CElectronicDisplay")};
    return QStringLiteral("org.tarnwick.Tarnwick95.") + (underscored.contains(kind) ? QStringLiteral("_") : QString()) + kind;
  }
  QVariant Value() {
    switch (Number(0, 12)) {
      case 0: return Chance(2);
      case 1: return QVariant::fromValue(static_cast<short>(Number(-32768, 32767)));
      case 2: return Number(-3000, 3000);
      case 3: return static_cast<int>(random_());
      case 4: return QVariant::fromValue(static_cast<uint>(random_()));
      // A 32-bit number shifted by at most 31 stays below 2^63, so the shift cannot overflow and
      // the value is never negative.
      case 5: return QVariant::fromValue(static_cast<qlonglong>(random_()) << Number(0, 31));
      case 6: {
        // Values at the edges of conversions: 32767.5 lies just above the largest short and
        // 2147483648.0 is one past the largest int, while NaN and infinity fit no integer at all.
        static const double specials[] = {0.0, -0.0, 1e308, -1e308, 5e-324, 1e6, -7.5, 32767.5, 2147483648.0,
                                          std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
        return specials[Number(0, 10)];
      }
      case 7: return std::uniform_real_distribution<double>(-20000, 20000)(random_);
      case 8: {
        QString text = Word();
        // Starts at 1 because a D-Bus string cannot contain a null character, and ends well below
        // the surrogates, so each code unit is a valid character by itself.
        for (int i = Number(0, 3); i > 0; --i) text += QChar(static_cast<char16_t>(Number(1, 0x2FF)));
        return text;
      }
      case 9: return Chance(50) ? QString(70000, QLatin1Char('x')) : QStringLiteral("12:34 -5.6,7");
      case 10: return QVariant::fromValue(QDBusObjectPath(Pick(paths_)));
      case 11: return QVariant::fromValue(QByteArray(Number(0, 64), 'y'));
      default: {
        QDBusArgument structure;
        structure.beginStructure();
        structure << Word() << Number(0, 9);
        structure.endStructure();
        return QVariant::fromValue(structure);
      }
    }
  }

  QString folder_;
  // A fixed seed repeats the same numbers on each run with the same standard library. The calls
  // can still differ, as the paths learned depend on the replies.
  std::mt19937 random_{20261220};
  QStringList members_, interfaces_, paths_;
};

TEST(BusStorm, TenThousandRandomCallsLeaveTheServerAnsweringWithinItsLimits) {
  PrivateBus bus;
  if (!bus.Missing().isEmpty()) GTEST_SKIP() << bus.Missing().toStdString();
  // A small quarantine keeps the sanitizer's own holding of freed memory out of the figure.
  QProcessEnvironment environment = bus.Environment();
  environment.insert(QStringLiteral("ASAN_OPTIONS"),
                     environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":quarantine_size_mb=8"));
  ASSERT_TRUE(bus.StartServer({}, environment));
  // Taken once the server is up, so the comparison at the end covers the storm and not the start.
  const long before = ResidentKb(bus.ServerPid());

  Storm storm(bus.Folder());
  int answered = 0;
  for (int sent = 0; sent < kCalls; sent += kBatch) {
    // Each batch comes from a connection of its own, which then leaves.
    QDBusConnection connection = bus.Connect(QStringLiteral("storm"));
    std::vector<QDBusPendingCall> calls;
    // Runs parallel to calls, so a failure can name the call with the same index.
    std::vector<QDBusMessage> messages;
    for (int i = 0; i < kBatch; ++i) {
      messages.push_back(storm.Next());
      // Nothing is awaited here, so the server may have up to 250 calls queued from one client.
      calls.push_back(connection.asyncCall(messages.back(), 30000));
    }
    for (std::size_t i = 0; i < calls.size(); ++i) {
      QDBusPendingCall& call = calls[i];
      call.waitForFinished();
      const QDBusMessage reply = call.reply();
      if (reply.type() == QDBusMessage::ReplyMessage || reply.errorName().startsWith(QLatin1String("org.tarnwick")) ||
          reply.errorName().startsWith(QLatin1String("org.freedesktop.DBus.Error.")))
        ++answered;
      // NoReply begins with the accepted prefix and has just been counted, so it needs its own
      // check: it means the call timed out or the server left without answering.
      ASSERT_NE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.NoReply"))
          << "the server stopped answering at " << messages[i].path().toStdString() << " "
          << messages[i].interface().toStdString() << "." << messages[i].member().toStdString() << " ("
          << messages[i].signature().toStdString() << ")";
      storm.Learn(reply);
    }
    const QString name = connection.name();
    // A connection closes only when its last handle is gone, so this one is let go before
    // disconnectFromBus; the name is read first because the empty handle no longer has it.
    connection = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(name);
  }
  EXPECT_EQ(answered, kCalls);
  // The bus itself answers calls to an absent service with an error that counts above, so the
  // count alone does not prove the process survived. Signal 0 tests for it without disturbing it.
  ASSERT_EQ(::kill(static_cast<pid_t>(bus.ServerPid()), 0), 0) << "the server has gone";

  const QDBusMessage ping = Call(bus.Client(), QLatin1String(kRoot), QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
  EXPECT_EQ(ping.type(), QDBusMessage::ReplyMessage);
  const QDBusMessage objects = Call(bus.Client(), QLatin1String(kRoot), QStringLiteral("org.tarnwick.Tarnwick95.Factory"),
                                    QStringLiteral("Objects"));
  ASSERT_EQ(objects.type(), QDBusMessage::ReplyMessage);
  // Only kept objects outlive the storm's connections, and never more than the limit.
  const qsizetype kept = PathsOf(objects).size();
  EXPECT_LE(kept, 1000);
  // Shows that the storm really created objects; with none, the upper limit would prove nothing.
  EXPECT_GT(kept, 0);
  const long after = ResidentKb(bus.ServerPid());
  EXPECT_LT(after - before, 300 * 1024) << "resident memory grew from " << before << " kB to " << after << " kB";
}

}  // namespace
